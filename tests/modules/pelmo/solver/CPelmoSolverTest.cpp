/*
 * Checks the solver pack on its own, without a simulation or a window. Output, log and table rows
 * each hold a list of parameters and a list of scopes that belong together by position, and
 * lookup, removal and block deletion must keep the two in step. A scope has three parts, each of
 * which can be the "any" value. The remaining tests cover row numbers against ids, saving and
 * loading, and the rule that storing a default removes its key.
 */
#include "modules/pelmo/solver/CPelmoSolver.h"
#include "modules/pelmo/solver/PelmoTables.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{
// In a scope this value matches each number in its place, both in a stored request and in a
// question.
const qint64 Any = PelmoAnyScope;

// One output row holding a (3, *, *), b (0, 7, *), c (1, 7, 2), d (0, *, *).
CPelmoSolver solverWithScopes()
{
    CPelmoSolver solver;
    const qint64 row = solver.addOutputFile();
    // Each name takes the scope at the same position of the list below, so "c" belongs to (1, 7,
    // 2).
    solver.setOutputFileParameterList(row, {"a", "b", "c", "d"});
    solver.setOutputFileScopeInfoList(
        row, {IVector3D(3, Any, Any), IVector3D(0, 7, Any), IVector3D(1, 7, 2), IVector3D(0, Any, Any)});
    return solver;
}
}

TEST(CPelmoSolver, DefaultsHoldTheThreeFilesTheHelpTextAllows)
{
    CPelmoSolver solver;
    solver.initializeData();
    ASSERT_EQ(solver.getOutputFileCount(), 1);
    ASSERT_EQ(solver.getLogFileCount(), 1);
    ASSERT_EQ(solver.getTableFileCount(), 1);
    EXPECT_EQ(solver.getOutputFileId(0), 0);
    EXPECT_EQ(solver.getOutputFileName(0), "plot");
    EXPECT_EQ(solver.getOutputFileParameterList(0), (QStringList{"velocity", "p"}));
    // The scope is repeated because each parameter needs its own entry: one for "velocity" and one
    // for "p".
    EXPECT_EQ(solver.getOutputFileScopeInfoList(0), (QVector<IVector3D>{IVector3D(3, Any, Any), IVector3D(3, Any, Any)}));
    EXPECT_EQ(solver.getOutputFileWriteInterval(0), 200);
    EXPECT_EQ(solver.getLogFileName(0), "convergence");
    EXPECT_TRUE(solver.getLogFileWriteToScreen(0));
    EXPECT_EQ(solver.getLogFileWriteInterval(0), 0);
    // The same three names occur twice because they are requested for different scopes, and a
    // repeated name must not be merged.
    EXPECT_EQ(solver.getLogFileParameterList(0),
              (QStringList{"cfl", "residual", "log.residual", "iter", "exec.time", "cfl", "residual", "log.residual"}));
    const QVector<IVector3D> logScopes = solver.getLogFileScopeInfoList(0);
    ASSERT_EQ(logScopes.size(), 8);
    EXPECT_EQ(logScopes.at(3), IVector3D(2, Any, Any));
    EXPECT_EQ(logScopes.at(7), IVector3D(4, Any, Any));
    EXPECT_EQ(solver.getTableFileName(0), "table");
    EXPECT_TRUE(solver.getTableFileParameterList(0).isEmpty());
    // Nothing else is stored: every other key reads its default.
    EXPECT_EQ(solver.getSubParameterNameList(QString()), (QStringList{"Output", "Log", "Table"}));
}

TEST(CPelmoSolver, RowsAndIds)
{
    CPelmoSolver solver;
    for (int i = 0; i < 5; ++i)
        solver.addOutputFile();
    // The five rows have the ids 0 to 4. After this, rows 0, 1 and 2 have the ids 0, 1 and 4.
    solver.clearSubParameter("Output.2");
    solver.clearSubParameter("Output.3");
    ASSERT_EQ(solver.getOutputFileCount(), 3);
    // The return value is the row number, 3, while the new id is 5: one more than the highest in
    // use, not the free 2.
    EXPECT_EQ(solver.addOutputFile(), 3);
    EXPECT_EQ(solver.getOutputFileId(3), 5);
    // A row past the end or a negative one gives -1 as its id, and below, the placeholder name.
    EXPECT_EQ(solver.getOutputFileId(5), -1);
    EXPECT_EQ(solver.getOutputFileId(-1), -1);
    EXPECT_EQ(solver.getOutputFileName(9), "NONAME");
    EXPECT_EQ(CPelmoSolver().addLogFile(), 0);

    // The name lists read in one pass give what the rows give; a nested pack whose name is no id is no row.
    solver.setOutputFileName(0, "first");
    solver.setOutputFileName(3, "last");
    // "notes" is not a number, so this pack adds no row, and the count below stays at 4.
    solver.setParameter("Output.notes.Name", QString("not a row"), QString());
    ASSERT_EQ(solver.getOutputFileCount(), 4);
    EXPECT_EQ(solver.getOutputFileNameList(), (QStringList{"first", "NONAME", "NONAME", "last"}));
    for (qint64 row = 0; row < 4; ++row)
        EXPECT_EQ(solver.getOutputFileNameList().at(int(row)), solver.getOutputFileName(row));
    EXPECT_TRUE(solver.getLogFileNameList().isEmpty());
    EXPECT_TRUE(solver.getTableFileNameList().isEmpty());
}

TEST(CPelmoSolver, LookupMatchesAnyOnEitherSide)
{
    const CPelmoSolver solver = solverWithScopes();
    // "b" matches exactly and "d" through its stored any value. "c" has the same block 7 but
    // another first part.
    EXPECT_EQ(solver.getOutputFileScopeData(0, IVector3D(0, 7, Any)), (QStringList{"b", "d"}));
    EXPECT_EQ(solver.getOutputFileScopeData(0, IVector3D(1, 7, 2)), (QStringList{"c"}));
    // Here the any value is in the question and matches the 2 stored with "c".
    EXPECT_EQ(solver.getOutputFileScopeData(0, IVector3D(1, 7, Any)), (QStringList{"c"}));
    EXPECT_EQ(solver.getOutputFileScopeData(0, IVector3D(3, Any, Any)), (QStringList{"a"}));
}

// Deleting block 7 keeps the requests made for every block.
TEST(CPelmoSolver, DeletedBlockKeepsAllBlockRequests)
{
    CPelmoSolver solver = solverWithScopes();
    // Removes "b" and "c", whose block is 7. An any value does not count as a match here, unlike
    // in the lookup, otherwise "a" and "d" would be lost.
    solver.itemIdDeleted(7);
    EXPECT_EQ(solver.getOutputFileParameterList(0), (QStringList{"a", "d"}));
    EXPECT_EQ(solver.getOutputFileScopeInfoList(0), (QVector<IVector3D>{IVector3D(3, Any, Any), IVector3D(0, Any, Any)}));
    solver.itemIdDeleted(8);
    EXPECT_EQ(solver.getOutputFileParameterList(0).size(), 2);
}

TEST(CPelmoSolver, UnevenListsAreCutToTheShorter)
{
    CPelmoSolver solver;
    const qint64 row = solver.addLogFile();
    // Four names but three scopes: "d" has no partner and is ignored from here on.
    solver.setLogFileParameterList(row, {"a", "b", "c", "d"});
    solver.setLogFileScopeInfoList(row, {IVector3D(2, Any, Any), IVector3D(3, Any, Any), IVector3D(2, Any, Any)});
    EXPECT_EQ(solver.getLogFileScopeData(row, IVector3D(2, Any, Any)), (QStringList{"a", "c"}));
    // A removal that matches nothing still writes both lists back at the same length.
    solver.removeLogFileScopeData(row, IVector3D(4, Any, Any));
    EXPECT_EQ(solver.getLogFileParameterList(row), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(solver.getLogFileScopeInfoList(row).size(), 3);
    // One call removes each match, "a" and "c", and the remaining "b" keeps its own scope.
    solver.removeLogFileScopeData(row, IVector3D(2, Any, Any));
    EXPECT_EQ(solver.getLogFileParameterList(row), (QStringList{"b"}));
    // A scope made of any values matches all that is left, so both lists end up empty together.
    solver.removeLogFileScopeData(row, IVector3D(Any, Any, Any));
    EXPECT_TRUE(solver.getLogFileParameterList(row).isEmpty());
    EXPECT_TRUE(solver.getLogFileScopeInfoList(row).isEmpty());
}

TEST(CPelmoSolver, PackRoundTrips)
{
    CPelmoSolver solver = solverWithScopes();
    // Differs from the default 0.4, so the key is really stored and has to survive the round trip.
    solver.setParameter("Flow.Mach", 0.8, 0.4);
    CPelmoSolver copy;
    ASSERT_TRUE(copy.loadFromByteArray(solver.saveToByteArray(), 1.0));
    EXPECT_EQ(copy, solver);
    EXPECT_EQ(copy.getOutputFileScopeData(0, IVector3D(0, 7, Any)), (QStringList{"b", "d"}));
}

// A component leaves the active list when deactivated; its fraction stays for a later return.
TEST(CPelmoSolver, ComponentActivityAndFractionAreKeptApart)
{
    CPelmoSolver solver;
    solver.setComponentActive(3, true);
    solver.setComponentActive(1, true);
    solver.setComponentFraction(3, 0.25);
    // The ids come in the order of activation, 3 before 1, not sorted.
    EXPECT_EQ(solver.getSubParameterIdList("Equillibrium.Active"), (QVector<long long>{3, 1}));
    solver.setComponentActive(3, false);
    EXPECT_EQ(solver.getSubParameterIdList("Equillibrium.Active"), (QVector<long long>{1}));
    EXPECT_FALSE(solver.getComponentActive(3));
    EXPECT_DOUBLE_EQ(solver.getComponentFraction(3), 0.25);
    // A fraction of 0 is the default, so storing it removes the key.
    solver.setComponentFraction(3, 0);
    EXPECT_TRUE(solver.getSubParameterIdList("Equillibrium.ComponentFraction").isEmpty());
}

// The first list entry (and the empty path) is the default: storing it removes the key.
TEST(CPelmoSolver, GasModelSettersRemoveTheirDefaults)
{
    CPelmoSolver solver;
    solver.setThermodynamicsModel(1);
    solver.setTransportModel(1);
    solver.setDistributionType(2);
    // The leading blank is part of the path and must come back untrimmed.
    solver.setTransportDatabase(" a b.dat");
    solver.setThermoDatabase("thermo.dat");
    solver.setTablePath("t");
    EXPECT_EQ(solver.getThermodynamicsModel(), 1);
    EXPECT_EQ(solver.getTransportModel(), 1);
    EXPECT_EQ(solver.getDistributionType(), 2);
    EXPECT_EQ(solver.getTransportDatabase(), " a b.dat");
    EXPECT_EQ(solver.getThermoDatabase(), "thermo.dat");
    EXPECT_EQ(solver.getTablePath(), "t");
    solver.setThermodynamicsModel(0);
    solver.setTransportModel(0);
    solver.setDistributionType(0);
    solver.setTransportDatabase(QString());
    solver.setThermoDatabase(QString());
    solver.setTablePath(QString());
    // An empty pack shows that all six keys are gone; a default left stored under any of them
    // would fail here.
    EXPECT_TRUE(solver.isEmpty());
}
