// The Corvu solver dock in the running program: "Solver..." shows it bound to
// the new simulation; a choice of simulation type is undone from the window;
// after a close, a new simulation and an open it shows the simulation it
// edits; a whole number typed is stored once, a text its field cannot take is
// marked and stores nothing. Opened beside a page wider than its share, the
// first page shows whole.

#include "modules/corvu/CCorvuWindowFixture.h"

#include "modules/common/SolverDockWidth.h"

#include "modules/corvu/docks/CCorvuSolverDataDock.h"
#include "ui/CWindowCommandTest.h"

#include "modules/corvu/solver/CCorvuSolver.h"
#include "ui/widgets/CLineEdit.h"
#include "ui/widgets/CTabWidget.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBox>

#include <iterator>

namespace
{
class CCorvuSolverDataDockWindowTest : public CCorvuWindowFixture
{
protected:
    CCorvuSolverDataDock* solverDock() const
    {
        for (CDockWidget* dock : m_pWindow->getDockList())
            if (auto* found = dynamic_cast<CCorvuSolverDataDock*>(dock))
                return found;
        return nullptr;
    }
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
} // namespace

TEST_F(CCorvuSolverDataDockWindowTest, SolverActionShowsTheDockAndUndoRestoresTheSimulationType)
{
    ASSERT_TRUE(openWindow());
    CCorvuSolverDataDock* dock = solverDock();
    ASSERT_TRUE(dock);
    EXPECT_FALSE(dock->isVisible());
    QAction* solver = moduleAction("Solver...");
    ASSERT_TRUE(solver);
    solver->trigger();
    ASSERT_TRUE(dock->isVisible());
    EXPECT_EQ(dock->getSimulationId(), m_nSimulationId);
    EXPECT_EQ(m_pWindow->dockWidgetArea(dock), Qt::RightDockWidgetArea);
    EXPECT_EQ(dock->findChild<QToolBox*>("m_pToolBox")->currentIndex(), 0);
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);

    auto* type = dock->findChild<QComboBox*>("m_pSimulationTypeCB");
    auto* rtol = dock->findChild<QLineEdit*>("m_pablation_decompositionRtolE");
    ASSERT_TRUE(type && rtol);
    EXPECT_FALSE(rtol->isEnabled());
    type->setCurrentIndex(type->findText("Ablation"));
    EXPECT_EQ(m_pSimulation->getSolver().getParameterInt("Physical.SimulationType", 0), 1);
    EXPECT_TRUE(rtol->isEnabled());

    QAction* undo = windowAction(m_pWindow.get(), "Undo");
    ASSERT_TRUE(undo);
    undo->trigger();
    EXPECT_EQ(m_pSimulation->getSolver().getParameterInt("Physical.SimulationType", -1), -1);
    EXPECT_EQ(type->currentText(), "Heat Transfer");
    EXPECT_FALSE(rtol->isEnabled());
    EXPECT_TRUE(dock->isVisible());

    // A whole number typed as the conductivity is stored once it is finished, in one step.
    const qint64 steps = m_pSimulation->getUndoCount();
    typeInto(dock, "m_pKappaE", "12");
    EXPECT_EQ(m_pSimulation->getSolver().getParameterInt("HeatTransfer.Kappa", -1), 12);
    EXPECT_EQ(m_pSimulation->getUndoCount(), steps + 1);
}

TEST_F(CCorvuSolverDataDockWindowTest, ANumberTheFieldCannotTakeIsMarkedAndStoresNothing)
{
    ASSERT_TRUE(openWindow());
    CCorvuSolverDataDock* dock = solverDock();
    ASSERT_TRUE(dock);
    moduleAction("Solver...")->trigger();
    ASSERT_TRUE(dock->isVisible());
    const CCorvuSolver& solver = m_pSimulation->getSolver();
    // Unsteady: the heat capacity and the time step are open to edits.
    dock->findChild<QComboBox*>("m_pTimeMarchingCB")->setCurrentIndex(1);
    typeInto(dock, "m_pKappaE", "3");
    typeInto(dock, "m_pRcpE", "40");
    ASSERT_TRUE(exportInputFile("whole").contains("\t-kappa 3\n\t-rcp 40\n"));

    // Kappa and rcp are whole numbers, the time step not negative: the whole text or nothing.
    const struct
    {
        const char* field;
        const char* typed;
        const char* reason;
    } cases[] = {{"m_pKappaE", "0.5", "\"0.5\" is not a whole number."},
                 {"m_pRcpE", "1.2e6", "\"1.2e6\" is not a whole number."},
                 {"m_pTimeStepE", "-0.1", "\"-0.1\" is not a number of 0 or more."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        auto* field = dock->findChild<CLineEdit*>(c.field);
        ASSERT_TRUE(field);
        const QByteArray before = solver.saveToByteArray();
        const qint64 steps = m_pSimulation->getUndoCount();
        // Not even the part typed before the refused character is stored.
        typeInto(dock, c.field, c.typed);
        EXPECT_EQ(field->palette().color(QPalette::Text), QColor(Qt::red));
        EXPECT_EQ(field->toolTip(), c.reason);
        EXPECT_EQ(solver.saveToByteArray(), before);
        EXPECT_EQ(m_pSimulation->getUndoCount(), steps);
    }
    EXPECT_TRUE(exportInputFile("refused").contains("\t-kappa 3\n\t-rcp 40\n"));
    // A number the field takes clears the mark and the reason.
    auto* kappa = dock->findChild<CLineEdit*>("m_pKappaE");
    typeInto(dock, "m_pKappaE", "5");
    EXPECT_NE(kappa->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(kappa->toolTip(), QString());
    EXPECT_EQ(solver.getParameterInt("HeatTransfer.Kappa", -1), 5);
}

TEST_F(CCorvuSolverDataDockWindowTest, AfterCloseNewAndOpenTheDockShowsTheSimulationItEdits)
{
    ASSERT_TRUE(openWindow());
    CCorvuSolverDataDock* dock = solverDock();
    ASSERT_TRUE(dock);
    moduleAction("Solver...")->trigger();
    ASSERT_TRUE(dock->isVisible());
    // Each field and the line of the input file that writes its value (none when it is empty).
    const struct
    {
        const char* field;
        const char* line;
    } shown[] = {{"m_pPressureE", "-Pg"}, {"m_pTemperatureE", "-Ts"}, {"m_pKappaE", "-kappa"}};
    const auto expectShownAsExported = [&](const QString& name, const QStringList& texts) {
        const QString text = exportInputFile(name);
        for (int i = 0; i < int(std::size(shown)); ++i) {
            auto* field = dock->findChild<QLineEdit*>(shown[i].field);
            EXPECT_EQ(field->text(), texts.at(i)) << name.toStdString() << " " << shown[i].field;
            EXPECT_NE(field->palette().color(QPalette::Text), QColor(Qt::red)) << shown[i].field;
            if (texts.at(i).isEmpty())
                EXPECT_FALSE(text.contains(QString("\t%1 ").arg(shown[i].line))) << shown[i].line;
            else
                EXPECT_TRUE(text.contains(QString("\n\t%1 %2\n").arg(shown[i].line, texts.at(i))))
                    << name.toStdString() << " " << shown[i].line;
        }
    };
    typeInto(dock, "m_pPressureE", "50000");
    typeInto(dock, "m_pTemperatureE", "250");
    typeInto(dock, "m_pKappaE", "12");
    dock->findChild<QComboBox*>("m_pTimeMarchingCB")->setCurrentIndex(1);
    typeInto(dock, "m_pTimeStepE", "1,5");
    ASSERT_EQ(dock->findChild<QLineEdit*>("m_pTimeStepE")->palette().color(QPalette::Text), QColor(Qt::red));
    const qint64 first = m_nSimulationId;
    TestPrompt().answer(m_Folder.filePath("case"));
    m_pWindow->SlotSaveAsSimulation();
    const QString saved = m_Folder.filePath("case.tavlo");
    ASSERT_TRUE(QFile::exists(saved));

    auto* tabs = m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList");
    ASSERT_TRUE(tabs);
    TestPrompt().answer(int(PromptButton::Yes));
    emit tabs->tabCloseRequested(0);
    ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
    menuAction(topMenu(m_pWindow.get(), "File"), "Corvu")->trigger();
    ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 1);
    // It takes an id of its own, never the closed one's.
    EXPECT_NE(SimulationManager()->getSimulationIdList().first(), first);
    moduleAction("Solver...")->trigger();
    ASSERT_TRUE(dock->isVisible());
    expectShownAsExported("new", {"101325", "288", ""});
    EXPECT_EQ(dock->findChild<QLineEdit*>("m_pTimeStepE")->text(), "0.1");

    m_pWindow->SlotOpenSimulation(saved);
    ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 2);
    ASSERT_TRUE(dock->isVisible());
    expectShownAsExported("opened", {"50000", "250", "12"});
    auto* timeStep = dock->findChild<QLineEdit*>("m_pTimeStepE");
    EXPECT_EQ(timeStep->text(), "0.1");
    EXPECT_NE(timeStep->palette().color(QPalette::Text), QColor(Qt::red));

    // Hidden while an edit is undone, the dock shows the undone value when it opens again.
    typeInto(dock, "m_pKappaE", "13");
    dock->findChild<QPushButton*>("m_pCloseB")->click();
    ASSERT_FALSE(dock->isVisible());
    windowAction(m_pWindow.get(), "Undo")->trigger();
    moduleAction("Solver...")->trigger();
    expectShownAsExported("undone", {"50000", "250", "12"});
}

TEST_F(CCorvuSolverDataDockWindowTest, OpenedBesideAWiderPageItShowsItsFirstPageWhole)
{
    ASSERT_TRUE(openWindow());
    if (QGuiApplication::platformName() == "offscreen" || !QTest::qWaitForWindowExposed(m_pWindow.get()))
        GTEST_SKIP() << "no display";
    CCorvuSolverDataDock* dock = solverDock();
    ASSERT_TRUE(dock);
    expectTheSolverDockOpensWhole(m_pWindow.get(), dock, [this] { moduleAction("Solver...")->trigger(); });
}
