// A new Dravo simulation made in the main window writes the defaults of the
// solver settings into its input file, and a changed setting changes its line.

#include "modules/dravo/CDravoDockWindowFixture.h"

namespace
{
class CSolverDefaultsWindowTest : public CDravoDockWindowFixture
{
};
} // namespace

TEST_F(CSolverDefaultsWindowTest, NewSimulationExportsTheDefaultSchemeLines)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    CDravoSimulation* simulation = newSimulation();
    ASSERT_TRUE(simulation);

    const QString path = exportInputFile("case");
    const QStringList lines = readFile(path + "_solver").split('\n');
    EXPECT_TRUE(lines.contains("-solve equationset turbulent"));
    EXPECT_TRUE(lines.contains("-solve scheme lgs"));
    EXPECT_TRUE(lines.contains("-solve limiter vanalbada"));

    simulation->getSolver().setNumericalLimiter(LimiterKoren);
    const QStringList changed = readFile(exportInputFile("koren") + "_solver").split('\n');
    EXPECT_TRUE(changed.contains("-solve limiter koren"));
    EXPECT_FALSE(changed.contains("-solve limiter vanalbada"));
}
