// The Pelmo solver dock in the real main window: opened by the module's
// "Solver..." command, edited, undone through the window, rows deleted with
// the Delete key, parameters chosen in the scope dialog kept in order, and a
// gas or table left at its placeholders refused by the input-file export.

#include "modules/pelmo/CPelmoWindowFixture.h"

#include "modules/pelmo/docks/CPelmoSolverDataDock.h"
#include "modules/pelmo/solver/PelmoHelpLists.h"
#include "modules/pelmo/solver/PelmoTables.h"
#include "ui/CWindowCommandTest.h"
#include "ui/widgets/CTableWidget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace
{
class CPelmoSolverDockWindowTest : public CPelmoWindowFixture
{};
} // namespace

TEST_F(CPelmoSolverDockWindowTest, SolverCommandEditUndoAndDeleteKey)
{
    ASSERT_TRUE(openWindow());
    addLogFiles({"forces", "history"});
    const qint64 logs = m_pSimulation->getSolver().getLogFileCount();
    ASSERT_GE(logs, 2);
    QAction* solverAction = moduleAction("Solver...");
    ASSERT_TRUE(solverAction);
    solverAction->trigger();
    auto* dock = m_pWindow->findChild<CPelmoSolverDataDock*>();
    ASSERT_TRUE(dock);
    EXPECT_TRUE(dock->isVisible());
    EXPECT_EQ(dock->getSimulationId(), m_nSimulationId);
    EXPECT_EQ(dock->findChild<QLineEdit*>("m_pMachE")->text(), "0.4");

    auto* preset = dock->findChild<QComboBox*>("m_pCFLPresetCB");
    ASSERT_TRUE(preset);
    preset->setCurrentIndex(3);
    EXPECT_EQ(m_pSimulation->getSolver().getParameterInt("CFL.Preset", 1), 3);
    EXPECT_FALSE(dock->findChild<QWidget*>("m_pInitialMFCFLE")->isHidden());

    QAction* undo = windowAction(m_pWindow.get(), "Undo");
    ASSERT_TRUE(undo);
    undo->trigger();
    EXPECT_EQ(m_pSimulation->getSolver().getParameterInt("CFL.Preset", -5), -5);
    EXPECT_EQ(preset->currentText(), "Balanced");
    for (const char* name : {"m_pMFCFLT", "m_pInitialMFCFLE", "m_pTurbCFLGrowthStepsE", "m_pTimeStepReductionE"})
        EXPECT_TRUE(dock->findChild<QWidget*>(name)->isHidden()) << name;

    auto* files = dock->findChild<CTableWidget*>("m_pLogFilesTable");
    ASSERT_TRUE(files);
    ASSERT_EQ(files->rowCount(), logs);
    const QString first = m_pSimulation->getSolver().getLogFileName(0);
    files->clearSelection();
    files->item(0, 0)->setSelected(true);
    files->item(logs - 1, 0)->setSelected(true);
    const qint64 steps = m_pSimulation->getUndoCount();
    QTest::keyClick(files, Qt::Key_Delete);
    EXPECT_EQ(m_pSimulation->getSolver().getLogFileCount(), logs - 2);
    EXPECT_EQ(files->rowCount(), logs - 2);
    EXPECT_EQ(m_pSimulation->getUndoCount(), steps + 1);
    undo->trigger();
    EXPECT_EQ(m_pSimulation->getSolver().getLogFileCount(), logs);
    EXPECT_EQ(files->rowCount(), logs);
    EXPECT_EQ(files->item(0, 0)->text(), first);
}

TEST_F(CPelmoSolverDockWindowTest, ScopesNameBlocksAndConditionsUntilTheirSelectablesGo)
{
    ASSERT_TRUE(openWindow());
    CUnsBlock* block = addBlock();
    ASSERT_TRUE(block);
    const qint64 blockId = block->getId();
    const qint64 wallId = block->getBCIdAt(0);
    ASSERT_EQ(block->getBCName(wallId), "WALL");
    const QString blockParameter = getPelmoLogParameterList(PelmoScopeBlocks).value(0);
    const QString wallParameter = getPelmoLogParameterList(PelmoScopeBoundaryCondition).value(0);
    ASSERT_FALSE(blockParameter.isEmpty());
    ASSERT_FALSE(wallParameter.isEmpty());
    CPelmoSolver& solver = m_pSimulation->getSolver();
    ASSERT_GE(solver.getLogFileCount(), 1);
    solver.setLogFileParameterList(0, {blockParameter, wallParameter});
    solver.setLogFileScopeInfoList(
        0, {IVector3D(PelmoScopeBlocks, blockId, 999999), IVector3D(PelmoScopeBoundaryCondition, blockId, wallId)});

    moduleAction("Solver...")->trigger();
    auto* dock = m_pWindow->findChild<CPelmoSolverDataDock*>();
    ASSERT_TRUE(dock && dock->isVisible());
    auto* logParameters = dock->findChild<CTableWidget*>("m_pLogParametersTable");
    ASSERT_EQ(logParameters->rowCount(), 2);
    ASSERT_TRUE(logParameters->item(1, 0));
    EXPECT_EQ(logParameters->item(0, 0)->text(), block->getFullName());
    EXPECT_EQ(logParameters->item(1, 0)->text(), "WALL");

    // The condition goes with its selectables: the pane drops its row at once.
    block->deleteBC(wallId);
    EXPECT_EQ(logParameters->rowCount(), 2);
    EXPECT_TRUE(logParameters->item(0, 0));
    EXPECT_FALSE(logParameters->item(1, 0));
}

TEST_F(CPelmoSolverDockWindowTest, ScopeDialogKeepsTheOrderOfTheFilesParameters)
{
    ASSERT_TRUE(openWindow());
    CUnsBlock* block = addBlock();
    ASSERT_TRUE(block);
    const QStringList meanFlow = getPelmoLogParameterList(PelmoScopeMeanFlow);
    const QString blockParameter = getPelmoLogParameterList(PelmoScopeBlocks).value(0);
    ASSERT_GE(meanFlow.size(), 2);
    ASSERT_FALSE(blockParameter.isEmpty());
    // The file holds a block parameter before a mean-flow one, as the tree lists them.
    CPelmoSolver& solver = m_pSimulation->getSolver();
    ASSERT_GE(solver.getLogFileCount(), 1);
    const QStringList stored{blockParameter, meanFlow.last()};
    const QVector<IVector3D> scopes{IVector3D(PelmoScopeBlocks, block->getId(), 999999),
                                    IVector3D(PelmoScopeMeanFlow, 999999, 999999)};
    solver.setLogFileParameterList(0, stored);
    solver.setLogFileScopeInfoList(0, scopes);

    moduleAction("Solver...")->trigger();
    auto* dock = m_pWindow->findChild<CPelmoSolverDataDock*>();
    ASSERT_TRUE(dock && dock->isVisible());
    dock->findChild<CTableWidget*>("m_pLogFilesTable")->setCurrentCell(0, 0);
    auto* add = dock->findChild<QAbstractButton*>("m_pAddLogParameterB");
    ASSERT_TRUE(add);
    // Answers the dialog: checks the leaves with the names (first of each), then OK.
    const auto okWith = [](const QStringList& names) {
        TestPrompt().answerDialog([names](QDialog* dialog) {
            auto* tree = dialog->findChild<QTreeWidget*>("m_pDataTree");
            for (const QString& name : names)
                if (QTreeWidgetItem* leaf = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).value(0))
                    leaf->setCheckState(0, Qt::Checked);
            dialog->findChild<QAbstractButton*>("m_pOKB")->click();
            return dialog->result();
        });
    };

    // OK on what the file holds keeps its order and makes no step, however often.
    const qint64 steps = m_pSimulation->getUndoCount();
    for (int round = 0; round < 2; ++round) {
        okWith({});
        add->click();
        EXPECT_EQ(solver.getLogFileParameterList(0), stored);
        EXPECT_EQ(solver.getLogFileScopeInfoList(0), scopes);
    }
    EXPECT_EQ(m_pSimulation->getUndoCount(), steps);

    // A newly checked parameter comes after them; the next OK keeps the three as they are.
    okWith({meanFlow.first()});
    add->click();
    EXPECT_EQ(solver.getLogFileParameterList(0), stored + QStringList{meanFlow.first()});
    EXPECT_EQ(m_pSimulation->getUndoCount(), steps + 1);
    okWith({});
    add->click();
    EXPECT_EQ(solver.getLogFileParameterList(0), stored + QStringList{meanFlow.first()});
    EXPECT_EQ(m_pSimulation->getUndoCount(), steps + 1);
    auto* parameters = dock->findChild<CTableWidget*>("m_pLogParametersTable");
    ASSERT_EQ(parameters->rowCount(), 3);
    ASSERT_TRUE(parameters->item(0, 1));
    EXPECT_EQ(parameters->item(0, 1)->text(), blockParameter);
}

// In the real window, an equilibrium gas left with no components and a table to create left with
// limits at their "Default" placeholder are refused by File > Input File..., which names the page,
// the table and the fields and leaves the file written before as it was; once given, they are
// written as typed, and a limit emptied again (or its edit undone) follows.
TEST_F(CPelmoSolverDockWindowTest, TheGasAndTheTableLeftAtTheirPlaceholdersAreRefusedByName)
{
    ASSERT_TRUE(openWindow());
    moduleAction("Solver...")->trigger();
    auto* dock = m_pWindow->findChild<CPelmoSolverDataDock*>();
    ASSERT_TRUE(dock && dock->isVisible());
    const auto type = [dock](const char* name, const QString& text) {
        auto* field = dock->findChild<QLineEdit*>(name);
        ASSERT_TRUE(field) << name;
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    };
    const QString before = exportInputFile("input.txt");
    ASSERT_TRUE(before.contains("\t-type eos.ideal.gas\n"));
    const auto refused = [this, &before] {
        const QStringList messages = messagesOf([this] { exportInputFile("input.txt"); }, {});
        QFile file(m_Folder.filePath("input.txt"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()) == before);
        return messages;
    };
    const QString noComponents = "Input Error: The equilibrium gas has no components: the components table of the "
                                 "Multi Component Gas page is empty (add components or press Set Default).";
    const QString table = "The table to create (Create Table on the Multi Component Gas page) has no value for ";

    dock->findChild<QComboBox*>("m_pEOSCB")->setCurrentIndex(1);
    dock->findChild<QAbstractButton*>("m_pTabulateCB")->click();
    type("m_pTabulatePMinE", "100");
    type("m_pTabulatePMaxE", "500");
    type("m_pTabulatePNumberOfPointsE", "50");
    type("m_pTabulateTMinE", "200");
    EXPECT_EQ(refused(), QStringList{noComponents + "\n" + table +
                                     "Temperature Limits Max, Temperature Limits Number of Points."});

    TestPrompt().answer(int(PromptButton::Yes));
    dock->findChild<QAbstractButton*>("m_pSetDefaultFractionB")->click();
    EXPECT_EQ(refused(),
              QStringList{"Input Error: " + table + "Temperature Limits Max, Temperature Limits Number of Points."});

    type("m_pTabulateTMaxE", "6000");
    type("m_pTabulateTNumberOfPointsE", "20");
    const QString written = exportInputFile("input.txt");
    EXPECT_TRUE(written.contains("\t-composition  N=0, N2=0.78, NO=0, O=0, O2=0.22 composition.end\n"));
    EXPECT_TRUE(written.contains("\t< -name p -n 50 -min 100 -max 500 > \n\t< -name T -n 20 -min 200 -max 6000 > \n"))
        << written.toStdString();

    // Emptied again, the maximum is not set: refused; its undo writes it again.
    type("m_pTabulateTMaxE", "");
    EXPECT_EQ(m_pSimulation->getSolver().getParameterDouble("Equillibrium.MaxTemperture", 0), 999999);
    EXPECT_EQ(messagesOf([this] { exportInputFile("again.txt"); }, {}),
              QStringList{"Input Error: " + table + "Temperature Limits Max."});
    EXPECT_FALSE(QFile::exists(m_Folder.filePath("again.txt")));
    windowAction(m_pWindow.get(), "Undo")->trigger();
    EXPECT_TRUE(exportInputFile("again.txt").contains("\t< -name T -n 20 -min 200 -max 6000 > \n"));
}
