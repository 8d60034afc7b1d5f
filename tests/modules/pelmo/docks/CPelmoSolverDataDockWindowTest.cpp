// The Pelmo solver dock in the real main window: opened by "Solver...", an
// edit stored and undone through the window's "Undo", an edit that reaches
// the exported input file, a typed number that is one undo step, the values
// of the simulation it edits after a close, a new simulation and an open, and
// a number its field cannot take marked and not stored.

#include "modules/pelmo/CPelmoWindowFixture.h"

#include "modules/pelmo/docks/CPelmoSolverDataDock.h"
#include "ui/widgets/CLineEdit.h"
#include "ui/widgets/CTabWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolBox>

#include <iterator>

namespace
{
class CPelmoSolverDataDockWindowTest : public CPelmoWindowFixture
{
protected:
    // Opens the window and the solver dock; null when either fails.
    CPelmoSolverDataDock* openDock()
    {
        if (!openWindow())
            return nullptr;
        QAction* solver = moduleAction("Solver...");
        if (!solver)
            return nullptr;
        solver->trigger();
        auto* dock = m_pWindow->findChild<CPelmoSolverDataDock*>();
        return dock && dock->isVisible() ? dock : nullptr;
    }
    QAction* undo() const { return findAction(m_pWindow->getActionList(), "Undo"); }
    // Types into a field of the dock as the user does and presses Return.
    static void typeInto(QWidget* dock, const char* name, const QString& text)
    {
        auto* field = dock->findChild<QLineEdit*>(name);
        ASSERT_TRUE(field) << name;
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
};

// Whether a field shows its text in red, as the number fields mark a text they refuse.
bool isMarked(const QLineEdit* field)
{
    return field->palette().color(QPalette::Text) == QColor(Qt::red);
}
}

TEST_F(CPelmoSolverDataDockWindowTest, EquationOfStateChosenAndUndone)
{
    CPelmoSolverDataDock* dock = openDock();
    ASSERT_TRUE(dock);
    auto* eos = dock->findChild<QComboBox*>("m_pEOSCB");
    auto* flux = dock->findChild<QComboBox*>("m_pConvectionFluxCB");
    ASSERT_TRUE(eos && flux);
    const CPelmoSolver& solver = m_pSimulation->getSolver();

    eos->setCurrentIndex(eos->findText("Equilibrium Gas"));
    EXPECT_TRUE(dock->findChild<QWidget*>("MultiComponentGas")->isEnabled());
    EXPECT_EQ(solver.getParameterInt("Physical.EOS", 0), 1);
    EXPECT_EQ(solver.getParameterInt("Numerical.ConvectionFlux", -7), -7);
    EXPECT_EQ(solver.getParameterInt("Numerical.ConvectionJacobian", -7), -7);
    EXPECT_EQ(flux->currentText(), "AUSM");

    ASSERT_TRUE(undo());
    for (int i = 0; i < 3 && solver.getParameterInt("Physical.EOS", 0) != 0; ++i)
        undo()->trigger();
    EXPECT_EQ(solver.getParameterInt("Physical.EOS", -7), -7);
    EXPECT_EQ(eos->currentText(), "Ideal Air");
    EXPECT_EQ(flux->count(), 4);
    EXPECT_FALSE(dock->findChild<QWidget*>("MultiComponentGas")->isEnabled());
}

TEST_F(CPelmoSolverDataDockWindowTest, EditedMachReachesTheExportedFile)
{
    CPelmoSolverDataDock* dock = openDock();
    ASSERT_TRUE(dock);
    auto* mach = dock->findChild<QLineEdit*>("m_pMachE");
    ASSERT_TRUE(mach);
    mach->setText("0.85");
    emit mach->editingFinished();

    QMenu* file = topMenu(m_pWindow.get(), "File");
    QAction* input = file ? menuAction(file, "Input File...") : nullptr;
    ASSERT_TRUE(input);
    const QString path = m_Folder.filePath("pelmo_input");
    TestPrompt().answer(path);
    input->trigger();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(text.contains("\n\t-Mach 0.85\n"));
    EXPECT_FALSE(text.contains("-Mach 0.4"));
}

TEST_F(CPelmoSolverDataDockWindowTest, IterationsTypedAreOneUndoStepTakenWhenTheFieldIsLeft)
{
    CPelmoSolverDataDock* dock = openDock();
    ASSERT_TRUE(dock);
    if (QGuiApplication::platformName() == "offscreen" || !QTest::qWaitForWindowExposed(m_pWindow.get()))
        GTEST_SKIP() << "no display";
    QApplication::setActiveWindow(m_pWindow.get());
    auto* box = dock->findChild<QSpinBox*>("m_pIterationE");
    ASSERT_TRUE(box);
    dock->findChild<QToolBox*>("m_pToolBox")->setCurrentWidget(dock->findChild<QWidget*>("m_pStepsAndIterationsPage"));
    const CPelmoSolver& solver = m_pSimulation->getSolver();
    QAction* redo = findAction(m_pWindow->getActionList(), "Redo");
    ASSERT_TRUE(undo() && redo);

    // Left by Tab, then by Return: each typed number is one step, and the file's line.
    const struct
    {
        Qt::Key leave;
        qint64 typed;
    } cases[] = {{Qt::Key_Tab, 1234}, {Qt::Key_Return, 4321}};
    for (const auto& c : cases)
    {
        const qint64 before = solver.getParameterInt("Steps.IterationCount", 1000);
        const qint64 steps = m_pSimulation->getUndoCount();
        box->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::number(c.typed));
        EXPECT_EQ(m_pSimulation->getUndoCount(), steps) << c.typed;
        QTest::keyClick(box, c.leave);
        EXPECT_EQ(solver.getParameterInt("Steps.IterationCount", 1000), c.typed);
        EXPECT_EQ(m_pSimulation->getUndoCount(), steps + 1) << c.typed;

        QMenu* file = topMenu(m_pWindow.get(), "File");
        QAction* input = file ? menuAction(file, "Input File...") : nullptr;
        ASSERT_TRUE(input);
        const QString path = m_Folder.filePath(QString("iterations%1").arg(c.typed));
        TestPrompt().answer(path);
        input->trigger();
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(written.readAll()).contains(QString("\n\t-iterations %1\n").arg(c.typed)));

        undo()->trigger();
        EXPECT_EQ(solver.getParameterInt("Steps.IterationCount", 1000), before) << c.typed;
        EXPECT_EQ(box->value(), before) << c.typed;
        redo->trigger();
        EXPECT_EQ(solver.getParameterInt("Steps.IterationCount", 1000), c.typed);
        EXPECT_EQ(box->value(), c.typed);
    }
}

TEST_F(CPelmoSolverDataDockWindowTest, AfterCloseNewAndOpenTheDockShowsTheSimulationItEdits)
{
    CPelmoSolverDataDock* dock = openDock();
    ASSERT_TRUE(dock);
    // Each field and the line of the input file that writes its value.
    const struct
    {
        const char* field;
        const char* line;
    } shown[] = {{"m_pMachE", "-Mach"},
                 {"m_pPressureE", "-p"},
                 {"m_pTemperatureE", "-T"},
                 {"m_pAlphaE", "-alpha"},
                 {"m_pBetaE", "-beta"}};
    const auto expectShownAsExported = [&](const QString& name, const QStringList& texts) {
        const QString text = exportInputFile(name);
        for (int i = 0; i < int(std::size(shown)); ++i) {
            auto* field = dock->findChild<QLineEdit*>(shown[i].field);
            EXPECT_EQ(field->text(), texts.at(i)) << name.toStdString() << " " << shown[i].field;
            EXPECT_FALSE(isMarked(field)) << name.toStdString() << " " << shown[i].field;
            EXPECT_TRUE(text.contains(QString("\n\t%1 %2\n").arg(shown[i].line, texts.at(i))))
                << name.toStdString() << " " << shown[i].line;
        }
    };
    typeInto(dock, "m_pMachE", "0.9");
    typeInto(dock, "m_pPressureE", "50000");
    typeInto(dock, "m_pTemperatureE", "250");
    // A text the field refuses stays marked in this simulation's dock.
    typeInto(dock, "m_pBetaE", "1,5");
    EXPECT_TRUE(isMarked(dock->findChild<QLineEdit*>("m_pBetaE")));
    const qint64 first = m_nSimulationId;
    TestPrompt().answer(m_Folder.filePath("case"));
    m_pWindow->SlotSaveAsSimulation();
    const QString saved = m_Folder.filePath("case.tavlo");
    ASSERT_TRUE(QFile::exists(saved));

    // Closed, then a new simulation: the dock shows the new one's values, as its file writes them.
    auto* tabs = m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList");
    ASSERT_TRUE(tabs);
    TestPrompt().answer(int(PromptButton::Yes));
    emit tabs->tabCloseRequested(0);
    ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
    menuAction(topMenu(m_pWindow.get(), "File"), "Pelmo")->trigger();
    ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 1);
    // It takes the closed one's id.
    EXPECT_EQ(SimulationManager()->getSimulationIdList().first(), first);
    moduleAction("Solver...")->trigger();
    ASSERT_TRUE(dock->isVisible());
    expectShownAsExported("new", {"0.4", "101325", "288", "0", "0"});
    // An edit now goes to the new simulation, beside its own values.
    typeInto(dock, "m_pAlphaE", "7");
    expectShownAsExported("new_alpha", {"0.4", "101325", "288", "7", "0"});

    // The saved case opened: its values, and none of the texts typed into the closed one.
    m_pWindow->SlotOpenSimulation(saved);
    ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 2);
    ASSERT_TRUE(dock->isVisible());
    expectShownAsExported("opened", {"0.9", "50000", "250", "0", "0"});
}

TEST_F(CPelmoSolverDataDockWindowTest, ANumberTheFieldCannotTakeIsMarkedAndNotStored)
{
    CPelmoSolverDataDock* dock = openDock();
    ASSERT_TRUE(dock);
    const CPelmoSolver& solver = m_pSimulation->getSolver();
    typeInto(dock, "m_pLimiterParameterE", "4");
    ASSERT_EQ(solver.getParameterInt("Numerical.LimiterParameter", 999999), 4);
    ASSERT_TRUE(exportInputFile("four").contains("\t-mlp.k 4\n"));

    // The limiter parameter is a whole number, a Schmidt number not negative (on the page of the
    // equilibrium gas), an acceleration a number.
    auto* eos = dock->findChild<QComboBox*>("m_pEOSCB");
    eos->setCurrentIndex(eos->findText("Equilibrium Gas"));
    const struct
    {
        const char* field;
        const char* typed;
        const char* reason;
    } cases[] = {
        {"m_pLimiterParameterE", "3.5", "\"3.5\" is not a whole number."},
        {"m_pSchmidtE", "-2", "\"-2\" is not a number of 0 or more."},
        {"m_pExternalAccelerationXE", "9,81", "\"9,81\" is not a finite number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        auto* field = dock->findChild<CLineEdit*>(c.field);
        ASSERT_TRUE(field);
        const QByteArray before = solver.saveToByteArray();
        const qint64 steps = m_pSimulation->getUndoCount();
        typeInto(dock, c.field, c.typed);
        EXPECT_TRUE(isMarked(field));
        EXPECT_EQ(field->toolTip(), c.reason);
        EXPECT_EQ(solver.saveToByteArray(), before);
        EXPECT_EQ(m_pSimulation->getUndoCount(), steps);
    }
    EXPECT_TRUE(exportInputFile("refused").contains("\t-mlp.k 4\n"));
}
