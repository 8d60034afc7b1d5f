// A run's "global.log" imported through File > Import > "Global.log..." of the
// real main window, and the input file written afterwards.

#include "modules/dravo/CDravoWindowFixture.h"

#include "modules/dravo/model/CZone.h"

namespace
{
class CGlobalLogWindow : public CDravoWindowFixture
{
protected:
    // An echo of one execution with the zone Wing, then the sections.
    static QStringList echo(const QStringList& sections)
    {
        return QStringList{"# Execution H-hour: 10:00", "########## boundary conditions and grid topology ##########",
                           "# zone Wing", "# zone size: 5 x 5 x 5", "#############"} +
               sections;
    }
    QAction* undo() const { return findAction(m_pWindow->getActionList(), "Undo"); }
};
} // namespace

TEST_F(CGlobalLogWindow, EquationSetSchemeAndDefaultsReachTheInputFile)
{
    CSolver& solver = m_pSimulation->getSolver();
    solver.setNumericalMethod(1);
    solver.setParameter("Numerical.AxisymmetricMode", true, false);

    // A truncated log: no equation set, no scheme; its defaults are read.
    ASSERT_TRUE(
        importGlobalLog(write(echo({"## Defaults ", "# detect.tolerance : 1e-6", "# detect : no", "#############"}),
                              "truncated/global.log")));
    ASSERT_EQ(m_pSimulation->getItemList(ItemTypeZone).size(), 1);
    QStringList lines = inputFile();
    EXPECT_FALSE(lines.contains("-solve precondition"));
    // Implicit without b2, axisymmetric: as before the import.
    EXPECT_FALSE(lines.contains("-solve b2"));
    EXPECT_TRUE(lines.contains("-solve axisymmetric uniform.dt"));
    EXPECT_TRUE(lines.contains("-sim detect.tolerance " + QString::number(1e-6, 'g', 20)));
    EXPECT_TRUE(lines.contains("-sim detect no"));

    // A log whose equation set does not switch low-Mach preconditioning off.
    ASSERT_TRUE(
        importGlobalLog(write(echo({"## Equation Set", "# Set: spg.turbulent", "#############"}), "full/global.log")));
    lines = inputFile();
    EXPECT_TRUE(lines.contains("-solve precondition"));
    EXPECT_FALSE(lines.contains("-solve b2"));

    // Each import is one step.
    ASSERT_TRUE(undo() && undo()->isEnabled());
    undo()->trigger();
    EXPECT_FALSE(inputFile().contains("-solve precondition"));
    EXPECT_EQ(m_pSimulation->getItemList(ItemTypeZone).size(), 1);
}
