// The Pelmo solver dock in the real main window: opened by "Solver...", an
// edit stored and undone through the window's "Undo", an edit that reaches
// the exported input file, and a typed number that is one undo step.

#include "modules/pelmo/CPelmoWindowFixture.h"

#include "modules/pelmo/docks/CPelmoSolverDataDock.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolBox>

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
