// The Corvu solver dock in the running program: "Solver..." shows it bound to
// the new simulation; a choice of simulation type is undone from the window.

#include "modules/corvu/CCorvuWindowFixture.h"

#include "modules/corvu/docks/CCorvuSolverDataDock.h"
#include "ui/CWindowCommandTest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolBox>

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

    // A fraction typed as the conductivity changes nothing; a whole number is stored.
    auto* kappa = dock->findChild<QLineEdit*>("m_pKappaE");
    ASSERT_TRUE(kappa);
    kappa->setFocus();
    QTest::keyClicks(kappa, "0.5");
    EXPECT_EQ(m_pSimulation->getSolver().getParameterInt("HeatTransfer.Kappa", -1), 0);
    kappa->clear();
    QTest::keyClicks(kappa, "12");
    EXPECT_EQ(m_pSimulation->getSolver().getParameterInt("HeatTransfer.Kappa", -1), 12);
}
