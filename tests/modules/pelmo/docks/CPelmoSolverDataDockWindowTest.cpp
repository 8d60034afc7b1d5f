// The Pelmo solver dock in the real main window: opened by "Solver...", an
// edit stored and undone through the window's "Undo", and an edit that reaches
// the exported input file.

#include "modules/pelmo/CPelmoWindowFixture.h"

#include "modules/pelmo/docks/CPelmoSolverDataDock.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>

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
};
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
