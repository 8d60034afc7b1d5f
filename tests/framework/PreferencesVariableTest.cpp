/*
 * Checks how user variables, held in parallel lists of CPreferences, are queried, stored and
 * removed. The tests write the lists directly and then call the methods, so one index has to mean
 * the same variable in ids, positions, names, formulas and used ids. Removing a variable is
 * expected to take its direct and indirect dependants with it, the set that EffectedVariable
 * reports.
 */
#include "framework/CPreferences.h"

#include <gtest/gtest.h>

namespace
{
// Fills the user-variable table: ids, positions and used ids per variable.
void fill(CPreferences& preferences, const QStringList& ids, const QStringList& positions,
          const QVector<QStringList>& used)
{
    // The three arguments need equal lengths because their entries are matched by index.
    preferences.m_VariableIdList = ids;
    preferences.m_VariablePositionList = positions;
    preferences.m_UsedVariableList = used;
    preferences.m_VariableNameList.clear();
    preferences.m_VariableFormulaList.clear();
    // Names and formulas are derived from the id, "2" giving "v2" and "f2", so an expected list
    // shows which variables were picked.
    for (const QString& id : ids) {
        preferences.m_VariableNameList.append("v" + id);
        preferences.m_VariableFormulaList.append("f" + id);
    }
}
}

TEST(CPreferencesVariables, QueriesByPosition)
{
    CPreferences preferences;
    EXPECT_TRUE(preferences.VariableIdList(1).isEmpty());
    fill(preferences, {"1", "2", "3", "x"}, {"1", "2", "1", "1"}, {{}, {}, {}, {}});
    // Positions 1, 2, 1, 1 select the first, third and fourth entries. The id "x" is not a number
    // and comes out as 0 instead of being dropped.
    EXPECT_EQ(preferences.VariableIdList(1), QVector<long long>({1, 3, 0}));
    EXPECT_EQ(preferences.VariableNameList(1), QStringList({"v1", "v3", "vx"}));
    EXPECT_EQ(preferences.VariableFormulaList(2), QStringList{"f2"});
    EXPECT_TRUE(preferences.VariableNameList(0).isEmpty());
}

TEST(CPreferencesVariables, DependantsAreFoundDepthFirstAndRemovedTogether)
{
    CPreferences preferences;
    fill(preferences, {"1", "2", "3", "4", "5"}, {"1", "1", "1", "1", "1"}, {{"1"}, {"1"}, {"2"}, {"1"}, {"01"}});
    // Variable 3 uses 2, which uses 1, so 3 is reached through 2 and precedes 4; a breadth-first
    // walk would give 1, 2, 4, 3. Variable 1 lists itself without being reported twice, and "01"
    // does not match "1" because ids are compared as text.
    EXPECT_EQ(preferences.EffectedVariable("1"), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(preferences.EffectedVariable("3"), QStringList{"3"});
    // An unknown id leaves the table as it was.
    preferences.RemoveVariableFormula(7);
    EXPECT_EQ(preferences.m_VariableIdList.size(), 5);
    // Takes out 1, 2, 3 and 4. The five checks below confirm that the lists shrink together and
    // still describe variable 5.
    preferences.RemoveVariableFormula(1);
    EXPECT_EQ(preferences.m_VariableIdList, QStringList{"5"});
    EXPECT_EQ(preferences.m_VariableNameList, QStringList{"v5"});
    EXPECT_EQ(preferences.m_VariableFormulaList, QStringList{"f5"});
    EXPECT_EQ(preferences.m_VariablePositionList, QStringList{"1"});
    EXPECT_EQ(preferences.m_UsedVariableList, QVector<QStringList>{{"01"}});
}

TEST(CPreferencesVariables, CyclesEndTheWalk)
{
    CPreferences preferences;
    // 1 uses 3, 2 uses 1 and 3 uses 2. From 1 the walk goes to 2, then 3, and stops on meeting 1
    // again, so removing any member empties the table.
    fill(preferences, {"1", "2", "3"}, {"0", "0", "0"}, {{"3"}, {"1"}, {"2"}});
    EXPECT_EQ(preferences.EffectedVariable("1"), QStringList({"1", "2", "3"}));
    preferences.RemoveVariableFormula(2);
    EXPECT_TRUE(preferences.m_VariableIdList.isEmpty());
}

TEST(CPreferencesVariables, StoringReplacesTheEntryOfItsIdOrAppendsOne)
{
    CPreferences preferences;
    fill(preferences, {"1", "2"}, {"1", "1"}, {{}, {"1"}});
    // Id 2 exists, so its entry is overwritten in place, including its used ids, which go from
    // {"1"} to none. Id 7 is new and goes to the end.
    preferences.UpdateVariableFormula(2, 2, "Ratio", "<a>/<b>", {});
    preferences.UpdateVariableFormula(7, 0, "Half", "0.5", {"2"});
    EXPECT_EQ(preferences.m_VariableIdList, QStringList({"1", "2", "7"}));
    EXPECT_EQ(preferences.m_VariablePositionList, QStringList({"1", "2", "0"}));
    EXPECT_EQ(preferences.m_VariableNameList, QStringList({"v1", "Ratio", "Half"}));
    EXPECT_EQ(preferences.m_VariableFormulaList, QStringList({"f1", "<a>/<b>", "0.5"}));
    EXPECT_EQ(preferences.m_UsedVariableList, QVector<QStringList>({{}, {}, {"2"}}));
    // Stored, then removed with what uses it.
    preferences.RemoveVariableFormula(2);
    EXPECT_EQ(preferences.m_VariableIdList, QStringList{"1"});
}
