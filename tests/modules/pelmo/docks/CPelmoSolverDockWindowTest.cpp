// The Pelmo solver dock in the real main window: opened by the module's
// "Solver..." command, edited, undone through the window, and rows deleted
// with the Delete key.

#include "modules/pelmo/CPelmoWindowFixture.h"

#include "modules/pelmo/docks/CPelmoSolverDataDock.h"
#include "ui/CWindowCommandTest.h"
#include "ui/widgets/CTableWidget.h"

#include <QComboBox>
#include <QTest>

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
