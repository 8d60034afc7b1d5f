/*
 * Checks the fixed option tables of the Corvu solver and the plot and log help lists parsed from
 * text. The table tests only call getters, with indexes inside and outside the valid range. The
 * help list tests work on data shared by the whole process: it is cleared, filled by an extract
 * call, then read back by scope number, so a clear must come before each extract.
 */
#include "modules/corvu/solver/CorvuHelpLists.h"
#include "modules/corvu/solver/CorvuTables.h"

#include <QFile>
#include <QTemporaryDir>

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

TEST(CorvuTables, ScopesItemsAndConditions)
{
    // Scopes run from 0 to 6, so 7 and -1 are the nearest indexes outside; they give an empty
    // result.
    EXPECT_TRUE(getCorvuScopeHeaderList(7).isEmpty());
    EXPECT_TRUE(getCorvuScopeHeaderList(-1).isEmpty());
    EXPECT_EQ(getCorvuScopeHeaderList(2), QStringList{"--solve"});
    EXPECT_EQ(getCorvuScopeHeaderList(6), QStringList{"ablation.grid.movement"});
    EXPECT_EQ(getCorvuScopeNameList().size(), 7);
    EXPECT_FALSE(getCorvuScopeIcon(6).isNull());
    EXPECT_TRUE(getCorvuScopeIcon(7).isNull());
    EXPECT_EQ(getCorvuItemTypeName(0), "Blocks");
    EXPECT_EQ(getCorvuItemTypeName(2), "");
    EXPECT_EQ(getCorvuItemTypeSingleName(-1), "");
    EXPECT_TRUE(getCorvuItemTypeIcon(1).isNull());
    EXPECT_EQ(getCorvuBCSubTypeList(0), (QVector<int>{1, 2, 3, 4, 5}));
    for (int type : {1, 3, 7})
        EXPECT_TRUE(getCorvuBCSubTypeList(type).isEmpty()) << type;
    // The fifth, empty name has no partner among the four values, so an index into the names is
    // not always valid for the values.
    EXPECT_EQ(getCorvuBCTypeDisplayNameList(), (QStringList{"Wall", "Axis", "Symmetry", "2D", ""}));
    EXPECT_EQ(getCorvuBCTypeValueList().size(), 4);
    EXPECT_EQ(getCorvuBCTypeNameList().first(), "solid.wall");
    EXPECT_EQ(getCorvuBCSubTypeNameList().at(2), "heat_flux");
}

TEST(CorvuTables, OptionLists)
{
    // With true, index 0 holds value 1; with false it holds value 0. A list position therefore
    // can't stand in for the value.
    EXPECT_EQ(getCorvuTimeMarchingValueList(true), QVector<int>{1});
    EXPECT_EQ(getCorvuTimeMarchingDisplayNameList(true), QStringList{"Unsteady"});
    EXPECT_EQ(getCorvuTimeMarchingValueList(false), (QVector<int>{0, 1}));
    EXPECT_EQ(getCorvuTimeMarchingDisplayNameList(false).first(), "Steady State");
    EXPECT_EQ(getCorvuLimiterValueList().size(), 4);
    EXPECT_EQ(getCorvuLimiterNameList().size(), 5);
    EXPECT_EQ(getCorvuLimiterDisplayNameList().size(), 5);
    EXPECT_EQ(getCorvuMethodNameList(), (QStringList{".petsc", ".euler"}));
    EXPECT_EQ(getCorvuEOSNameList(), QStringList{"eos.ablation"});
    QStringList first = getCorvuTurbOrderNameList();
    // Changing the returned list must leave the table intact for the next caller.
    first[2] = "changed";
    EXPECT_EQ(getCorvuTurbOrderNameList().at(2), "mean-flow");
}

namespace
{
class CorvuHelpListsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Puts the default text back, so entries parsed from a test's own file don't leak into
        // later tests.
        clearCorvuData();
        extractCorvuData();
    }
    QTemporaryDir m_Folder;
};
}

TEST_F(CorvuHelpListsTest, ShippedTextFillsTheScopes)
{
    clearCorvuData();
    extractCorvuData();
    const struct
    {
        int scope;
        int plots;
        int logs;
    } expected[] = {{0, 0, 17}, {1, 0, 0}, {2, 4, 5}, {3, 4, 2}, {4, 7, 2}, {5, 4, 2}, {6, 2, 0}};
    for (const auto& e : expected)
    {
        EXPECT_EQ(getCorvuPlotParameterList(e.scope).size(), e.plots) << e.scope;
        // Names and descriptions pair up by index, so their counts must match.
        EXPECT_EQ(getCorvuPlotParameterDescription(e.scope).size(), e.plots) << e.scope;
        EXPECT_EQ(getCorvuLogParameterList(e.scope).size(), e.logs) << e.scope;
        EXPECT_TRUE(getCorvuTableParameterList(e.scope).isEmpty());
        EXPECT_TRUE(getCorvuTableParameterDescription(e.scope).isEmpty());
    }
    EXPECT_EQ(getCorvuPlotParameterList(3), (QStringList{"residual", "relax", "Ts", "qs"}));
    EXPECT_EQ(getCorvuPlotParameterDescription(3).first(), "Residual field");
    EXPECT_EQ(getCorvuLogParameterList(2), (QStringList{"iter", "step", "pos", "time", "exec.time"}));
    EXPECT_TRUE(getCorvuLogParameterList(0).contains("mz"));
    EXPECT_TRUE(getCorvuPlotParameterList(9).isEmpty());
}

TEST_F(CorvuHelpListsTest, ParserRules)
{
    const QString path = m_Folder.filePath("help.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Entries before a valid kind are dropped, and "{-plot }" with its inner blank is not one.
    // Indented headers count. The repeated "<residual>" keeps its first description, and "<bare>"
    // gets an empty one.
    file.write("\t[--solve]\n"
               "<early> before a kind\n"
               "{-plot }\n"
               "<blank> no kind\n"
               "  {-plot}\n"
               "<residual>\t\tResidual field\twith\ttabs\n"
               "<residual> again\n"
               "<bare>\n"
               "[--BC]\n"
               "{-log}\n"
               "<ignored> no scope\n"
               "[ablation.gas] extra text\n"
               "{-log}\n"
               "<residual> gas residual > cut\n");
    // Closing flushes the buffered text before the parser reads the file by its path.
    file.close();
    clearCorvuData();
    extractCorvuData(path);
    EXPECT_EQ(getCorvuPlotParameterList(2), (QStringList{"residual", "bare"}));
    EXPECT_EQ(getCorvuPlotParameterDescription(2), (QStringList{"Residual field\twith\ttabs", ""}));
    EXPECT_TRUE(getCorvuLogParameterList(1).isEmpty());
    // Text after "]" doesn't spoil the header, and the second ">" ends the description, leaving
    // "gas residual".
    EXPECT_EQ(getCorvuLogParameterList(4), QStringList{"residual"});
    EXPECT_EQ(getCorvuLogParameterDescription(4), QStringList{"gas residual"});
}
