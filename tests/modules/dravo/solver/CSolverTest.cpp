/*
 * Checks the solver's settings as stored data: default requests, gas species and presets, rows and
 * ids, the removal of deleted items, and CFL schedules. Most tests use a CSolver on its own; the
 * undo test uses the one inside a fake simulation, since undo steps are recorded there. Comparing
 * saveToByteArray before and after a call shows whether any stored value changed, including ones
 * no getter reads here.
 */
#include "modules/dravo/solver/CSolver.h"
#include "modules/common/GasComponents.h"

#include "modules/dravo/CFakeDravoSimulation.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class CSolverPack : public ::testing::Test
{
protected:
    // The component data lives outside CSolver, and one test below reloads it from a path that
    // does not exist. Loading it before each test keeps that from reaching the others.
    void SetUp() override { ExtractYuVOComponents(); }

    bool hasDominantKey(const CSolver& solver) const
    {
        // Looks for the stored key itself, because getParameterInt returns the caller's default
        // for a missing key and so cannot tell an absent value from an equal one.
        return solver.getIntParameterNameList("Yuvo").contains("DominantComponent");
    }
};
}

TEST_F(CSolverPack, NewSettingsHoldTheDefaultRequestsAndTheFiveSpecies)
{
    CSolver solver;
    solver.initializeData();
    EXPECT_EQ(solver.getYuvoActiveIdList(), (QVector<qint64>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(hasDominantKey(solver));
    EXPECT_EQ(solver.getParameterInt("Yuvo.MCGPreset", 3), 3);

    ASSERT_EQ(solver.getOutputFileCount(), 2);
    EXPECT_EQ(solver.getOutputFileName(0), "global_c");
    EXPECT_FALSE(solver.getOutputFileWriteOnNodes(0));
    EXPECT_EQ(solver.getOutputFileParameterList(0), QStringList{"TAVLO.ERR"});
    EXPECT_EQ(solver.getOutputFileName(1), "global_n");
    EXPECT_TRUE(solver.getOutputFileWriteOnNodes(1));
    EXPECT_EQ(solver.getOutputFileParameterList(1), QStringList{"xyzb"});
    for (int row = 0; row < 2; ++row)
    {
        ASSERT_EQ(solver.getOutputFileDataCount(row), 1);
        EXPECT_EQ(solver.getOutputFileDataScopeId(row, 0), -1);
        EXPECT_EQ(solver.getOutputFileDataType(row, 0), 0);
    }
    ASSERT_EQ(solver.getLogFileCount(), 1);
    EXPECT_EQ(solver.getLogFileName(0), "global");
    EXPECT_EQ(solver.getLogFileParameterList(0), (QStringList{"default", "ITIME", "STIME"}));
    // Scopes pair with the columns by index, so three columns need three entries, even for
    // "default".
    EXPECT_EQ(solver.getLogFileScopeIdList(0), (QVector<qint64>{-1, -1, -1}));

    // No CFL key and no physical model are stored.
    EXPECT_TRUE(solver.getCFLList(0).isEmpty());
    EXPECT_EQ(solver.getNumericalPhysicalModel(), 0);
    EXPECT_EQ(solver.getNumericalEquationSet(), 2);
}

TEST_F(CSolverPack, PresetsAndComponentSwitching)
{
    CSolver solver;
    solver.initializeData();

    solver.setMCGPreset(MCGPresetPark93_11sp);
    EXPECT_EQ(solver.getYuvoActiveIdList(), (QVector<qint64>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(solver.getParameterInt("Yuvo.DominantComponent", 0), 0);
    // Component 0 is dominant, which equals the default, so no key is stored: reading gives 0
    // while the key is absent.
    EXPECT_FALSE(hasDominantKey(solver));

    solver.setMCGPreset(MCGPresetCustom);
    EXPECT_EQ(solver.getYuvoActiveIdList().size(), 11);
    EXPECT_EQ(solver.getParameterInt("Yuvo.MCGPreset", 3), 0);

    // From an empty set, the first component switched on becomes dominant. Switching it off passes
    // the role to one still active, here from 0 to 1, and switching off the last one leaves -1.
    // After that 7 takes the role and keeps it when the lower id 3 joins.
    solver.clearActiveComponents();
    EXPECT_EQ(solver.getParameterInt("Yuvo.DominantComponent", 0), -1);
    solver.setComponentActive(0, true);
    solver.setComponentActive(1, true);
    EXPECT_EQ(solver.getParameterInt("Yuvo.DominantComponent", 0), 0);
    solver.setComponentActive(0, false);
    EXPECT_EQ(solver.getParameterInt("Yuvo.DominantComponent", 0), 1);
    solver.setComponentActive(1, false);
    EXPECT_EQ(solver.getParameterInt("Yuvo.DominantComponent", 0), -1);
    EXPECT_TRUE(solver.getYuvoActiveIdList().isEmpty());
    solver.setComponentActive(7, true);
    EXPECT_EQ(solver.getParameterInt("Yuvo.DominantComponent", 0), 7);
    solver.setComponentActive(3, true);
    EXPECT_EQ(solver.getParameterInt("Yuvo.DominantComponent", 0), 7);

    // A damaged preset is stored as it is and takes the five species.
    solver.setMCGPreset(9);
    EXPECT_EQ(solver.getParameterInt("Yuvo.MCGPreset", 3), 9);
    EXPECT_EQ(solver.getYuvoActiveIdList(), (QVector<qint64>{0, 1, 2, 3, 4}));
    EXPECT_EQ(solver.getParameterInt("Yuvo.DominantComponent", 0), 0);

    EXPECT_EQ(solver.getYuvoComponentFraction(1), 22.0);
    EXPECT_EQ(solver.getYuvoComponentFraction(0), 0.00001);
    // An id far beyond the component list gives the same small fraction as component 0 instead of
    // failing.
    EXPECT_EQ(solver.getYuvoComponentFraction(100000), 0.00001);
}

TEST_F(CSolverPack, PresetWithoutSpeciesListLeavesNoDominantComponent)
{
    // Without the data file there are no species for the preset to switch on. The dominant
    // component must then be -1, as 0 would name a component that is not active.
    ExtractYuVOComponents(QString("/nonexistent/thermo.inp"));
    CSolver solver;
    solver.setMCGPreset(MCGPresetPark90_5sp);
    EXPECT_TRUE(solver.getYuvoActiveIdList().isEmpty());
    EXPECT_EQ(solver.getParameterInt("Yuvo.DominantComponent", 0), -1);
}

TEST_F(CSolverPack, RowsMapToIdsThatAreNeverRenumbered)
{
    CSolver solver;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(solver.addOutputFile(false), i);
    // Removing row 1 leaves ids 0 and 2, now at rows 0 and 1. The next file gets id 3, one above
    // the highest, so the gap at 1 is not filled.
    solver.removeOutputFile(1);
    EXPECT_EQ(solver.getOutputFileCount(), 2);
    EXPECT_EQ(solver.getOutputFileId(0), 0);
    EXPECT_EQ(solver.getOutputFileId(1), 2);
    EXPECT_EQ(solver.addOutputFile(false), 2);
    EXPECT_EQ(solver.getOutputFileId(2), 3);
    // Removing the file with id 3 makes 2 the highest again, so the next one gets 3 once more. An
    // id can therefore return after its owner is gone.
    solver.removeOutputFile(2);
    solver.addOutputFile(false);
    EXPECT_EQ(solver.getOutputFileId(2), 3);
    EXPECT_EQ(solver.getOutputFileId(3), -1);
    EXPECT_EQ(solver.getOutputFileName(2), "NONAME");
    EXPECT_EQ(solver.getOutputFileDataCount(2), 0);

    // Setters of missing rows write nothing.
    const QByteArray before = solver.saveToByteArray();
    solver.setOutputFileName(7, "x");
    // Row 0 exists but has no scope 5, and there is no log file at all; neither call may create an
    // entry.
    solver.setOutputFileDataType(0, 5, 2);
    solver.setLogFileName(0, "x");
    EXPECT_EQ(solver.saveToByteArray(), before);

    // A scope for a row without an output file creates no entry.
    EXPECT_EQ(solver.addOutputFileData(9), -1);
    EXPECT_EQ(solver.saveToByteArray(), before);

    const int row = solver.addOutputFile(true);
    // The file came with scope 0, so the added scope has index 1.
    EXPECT_EQ(solver.addOutputFileData(row), 1);
    EXPECT_EQ(solver.getOutputFileDataId(row, 1), 1);
    EXPECT_EQ(solver.getOutputFileDataIJKMax(row, 1), IVector3D(1, 1, 1));
}

TEST_F(CSolverPack, DeletedItemLeavesEveryRequest)
{
    CSolver solver;
    const int log = solver.addLogFile();
    solver.setLogFileParameterList(log, {"default", "CD", "CL"});
    solver.setLogFileScopeIdList(log, {-1, 7, 7});
    const int output = solver.addOutputFile(true);
    solver.addOutputFileData(output);
    solver.setOutputFileDataScopeId(output, 1, 7);
    solver.addOutputFileData(output);
    solver.setOutputFileDataScopeId(output, 2, 8);
    const int other = solver.addOutputFile(true);
    solver.setOutputFileDataScopeId(other, 0, 7);

    // In the log file a column goes together with its scope: "CD" and "CL" were on 7, so only
    // "default" on -1 stays. In the output file scopes -1, 7, 8 become -1, 8. The third request
    // loses its single scope but stays as a file.
    solver.itemIdDeleted(7);
    EXPECT_EQ(solver.getLogFileScopeIdList(log), QVector<qint64>{-1});
    EXPECT_EQ(solver.getLogFileParameterList(log), QStringList{"default"});
    ASSERT_EQ(solver.getOutputFileDataCount(output), 2);
    EXPECT_EQ(solver.getOutputFileDataScopeId(output, 0), -1);
    EXPECT_EQ(solver.getOutputFileDataScopeId(output, 1), 8);
    EXPECT_EQ(solver.getOutputFileCount(), 2);
    EXPECT_EQ(solver.getOutputFileDataCount(other), 0);

    // A scope list longer than its columns loses its scopes all the same.
    solver.setLogFileParameterList(log, {});
    solver.setLogFileScopeIdList(log, {8, 8});
    solver.itemIdDeleted(8);
    EXPECT_TRUE(solver.getLogFileScopeIdList(log).isEmpty());
    EXPECT_EQ(solver.getLogFileCount(), 1);
}

// Several deleted items at once leave the bytes that deleting each in turn leaves.
TEST_F(CSolverPack, DeletedItemsTogetherLeaveWhatEachInTurnLeaves)
{
    // Builds the same settings on each call, so the two solvers can differ only by how the items
    // are deleted.
    const auto filled = [] {
        auto solver = std::make_unique<CSolver>();
        const int log = solver->addLogFile();
        // Fewer columns than scopes: the last scopes have none.
        solver->setLogFileParameterList(log, {"default", "CD", "CL", "CM"});
        solver->setLogFileScopeIdList(log, {-1, 9, 7, 8, 7, 9});
        const int second = solver->addLogFile();
        solver->setLogFileParameterList(second, {"default"});
        solver->setLogFileScopeIdList(second, {-1});
        const int output = solver->addOutputFile(true);
        for (qint64 scope : {7, 8, 9, 7}) {
            const int data = solver->addOutputFileData(output);
            solver->setOutputFileDataScopeId(output, data, scope);
        }
        return solver;
    };
    std::unique_ptr<CSolver> eachInTurn = filled();
    std::unique_ptr<CSolver> together = filled();
    // The single deletions run 9 then 7, while the joint call gets 7 then 9, so the result must
    // not depend on the order.
    eachInTurn->itemIdDeleted(9);
    eachInTurn->itemIdDeleted(7);
    together->itemIdsDeleted({7, 9});
    EXPECT_EQ(together->saveToByteArray(), eachInTurn->saveToByteArray());
    // The pairs are default/-1, CD/9, CL/7 and CM/8, followed by scopes 7 and 9 without a column.
    // Taking out 7 and 9 leaves default/-1 and CM/8.
    EXPECT_EQ(together->getLogFileScopeIdList(0), (QVector<qint64>{-1, 8}));
    EXPECT_EQ(together->getLogFileParameterList(0), (QStringList{"default", "CM"}));
    ASSERT_EQ(together->getOutputFileDataCount(0), 2);
    EXPECT_EQ(together->getOutputFileDataScopeId(0, 1), 8);
}

TEST_F(CSolverPack, CflSchedulesRoundTripThroughTheBytes)
{
    // The number 999999 appears in each of the three places of an entry, and must come back
    // unchanged from the list and from the bytes.
    const QVector<SCFL> schedule{{GrowthLinear, 100, 1.0},
                                 {GrowthExponential, 999999, 50.0},
                                 {999999, 999999, 999999.0},
                                 {GrowthTanH, 20, 999999.0}};
    CSolver solver;
    solver.setCFLList(1, schedule);
    EXPECT_EQ(solver.getCFLList(1), schedule);

    CSolver copy;
    ASSERT_TRUE(copy.loadFromByteArray(solver.saveToByteArray(), 1.7));
    EXPECT_EQ(copy.getCFLList(1), schedule);
    EXPECT_TRUE(copy.getCFLList(0).isEmpty());

    // An empty list removes the stored keys instead of leaving empty ones, so the "CFL" group has
    // no names left.
    copy.setCFLList(1, {});
    EXPECT_TRUE(copy.getCFLList(1).isEmpty());
    EXPECT_TRUE(copy.getSubParameterNameList("CFL").isEmpty());
}

TEST_F(CSolverPack, CflSchedulesSurviveUndoAndRedo)
{
    CFakeDravoSimulation simulation;
    CSolver& solver = simulation.m_Solver;
    const QVector<SCFL> schedule{{GrowthLinear, 100, 1.0}, {999999, 999999, 999999.0}, {GrowthTanH, 999999, 3.0}};

    // startAction and endAction enclose one undo step. The two edits make two steps, so the first
    // undo brings back the first schedule, the second brings back the empty state, and one redo
    // returns to the first schedule.
    simulation.startAction();
    solver.setCFLList(0, schedule);
    simulation.endAction(false);
    simulation.startAction();
    solver.setCFLList(0, {{GrowthExponential, 5, 2.0}});
    simulation.endAction(false);
    ASSERT_EQ(simulation.getUndoCount(), 2);

    simulation.undoAction();
    EXPECT_EQ(simulation.m_Solver.getCFLList(0), schedule);
    simulation.undoAction();
    EXPECT_TRUE(simulation.m_Solver.getCFLList(0).isEmpty());
    simulation.redoAction();
    EXPECT_EQ(simulation.m_Solver.getCFLList(0), schedule);
}
