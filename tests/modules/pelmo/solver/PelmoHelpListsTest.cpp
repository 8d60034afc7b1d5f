/*
 * Feeds help text to the parser and checks the plot and log parameter lists it builds for each
 * scope, names and descriptions side by side. The lists are shared by the whole program:
 * extractPelmoData fills them and clearPelmoData empties them, so a test that needs known content
 * clears first and extracts afterwards. Made-up text travels through a file in a temporary folder,
 * and the embedded text is loaded back when a test ends.
 */
#include "modules/pelmo/solver/PelmoHelpLists.h"
#include "modules/pelmo/solver/PelmoTables.h"

#include <QTemporaryDir>
#include <QFile>

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{
class PelmoHelpListsTest : public ::testing::Test
{
protected:
    // The embedded lists are read again for the tests that follow.
    void TearDown() override
    {
        // Without the clear, names left by the test's own text would remain beside the embedded
        // ones.
        clearPelmoData();
        extractPelmoData();
    }
    // A fatal failure here leaves only this helper; the calling test goes on with whatever the
    // lists held.
    void readText(const QByteArray& text)
    {
        const QString path = m_Folder.filePath("help.txt");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // Closed before parsing, so that the whole text is on disk when the path is opened again.
        file.close();
        clearPelmoData();
        extractPelmoData(path);
    }
    QTemporaryDir m_Folder;
};
}

TEST_F(PelmoHelpListsTest, EmbeddedTextFillsTheScopes)
{
    clearPelmoData();
    extractPelmoData();
    const struct
    {
        int scope;
        int plots;
        int logs;
    } expected[] = {{0, 0, 28}, {1, 0, 28}, {2, 4, 7}, {3, 32, 14}, {4, 2, 14}};
    // The row {2, 4, 7} asks scope 2 for 4 plot names, 4 plot descriptions, 7 log names and 7 log
    // descriptions.
    for (const auto& e : expected)
    {
        EXPECT_EQ(getPelmoPlotParameterList(e.scope).size(), e.plots) << e.scope;
        EXPECT_EQ(getPelmoPlotParameterDescription(e.scope).size(), e.plots) << e.scope;
        EXPECT_EQ(getPelmoLogParameterList(e.scope).size(), e.logs) << e.scope;
        EXPECT_EQ(getPelmoLogParameterDescription(e.scope).size(), e.logs) << e.scope;
    }
    EXPECT_EQ(getPelmoLogParameterList(1).first(), "wet.surface");
    EXPECT_EQ(getPelmoLogParameterList(1).last(), "mass.flow");
    EXPECT_EQ(getPelmoLogParameterList(0), getPelmoLogParameterList(1));
    EXPECT_EQ(getPelmoPlotParameterList(2), (QStringList{"rank", "part", "owner", "orig"}));
    EXPECT_EQ(getPelmoLogParameterList(2),
              (QStringList{"iter", "step", "pos", "time", "exec.time", "petsc.mem.usage", "petsc.mem.malloc"}));
    EXPECT_EQ(getPelmoPlotParameterList(3).mid(0, 9),
              (QStringList{"residual", "relax", "velocity", "u", "v", "w", "p", "Cp", "Cf"}));
    EXPECT_EQ(getPelmoPlotParameterList(3).last(), "dwdz");
    EXPECT_EQ(getPelmoPlotParameterList(4), (QStringList{"residual", "relax"}));
    EXPECT_EQ(getPelmoLogParameterList(4), getPelmoLogParameterList(3));
    // The scopes run from 0 to 4; an index just outside either end gives an empty list.
    EXPECT_TRUE(getPelmoPlotParameterList(5).isEmpty());
    EXPECT_TRUE(getPelmoLogParameterList(-1).isEmpty());

    // A second run adds nothing.
    extractPelmoData();
    EXPECT_EQ(getPelmoLogParameterList(1).size(), 28);
}

TEST_F(PelmoHelpListsTest, ParserRules)
{
    readText("<early> before any section\n"
             "{-plot}\n"
             "<stillEarly> no section yet\n"
             "  [--solve] trailing\n"
             "<beforeGroup> no group yet\n"
             "  {-Plot}\n"
             "<wrongCase> group names are exact\n"
             "\t{-plot}\n"
             "  <rank>   first  > second > third\n"
             "  <part>\n"
             "  #<comment> skipped\n"
             "{DOF}\n"
             "<dof> ignored group\n"
             "{-log}\n"
             "<iter>\tfirst description\n"
             "[turbulent.sa]\n"
             "{-log}\n"
             "<foreign> no scope\n"
             "[--solve]\n"
             "{-log}\n"
             "<iter> second description\n"
             "<step> a step\n");
    EXPECT_EQ(getPelmoPlotParameterList(PelmoScopeSolve), (QStringList{"rank", "part"}));
    // The description stops at the next ">" and is trimmed, so "first  > second > third" leaves
    // "first". A name without a description still gets an empty entry, which keeps both lists the
    // same length.
    EXPECT_EQ(getPelmoPlotParameterDescription(PelmoScopeSolve), (QStringList{"first", ""}));
    EXPECT_EQ(getPelmoLogParameterList(PelmoScopeSolve), (QStringList{"iter", "step"}));
    // Both [--solve] sections feed one list: the repeated "iter" keeps its first description and
    // "step" is appended.
    EXPECT_EQ(getPelmoLogParameterDescription(PelmoScopeSolve), (QStringList{"first description", "a step"}));
    for (int scope = 0; scope < PelmoScopeCount; ++scope)
        if (scope != PelmoScopeSolve)
        {
            EXPECT_TRUE(getPelmoPlotParameterList(scope).isEmpty()) << scope;
            EXPECT_TRUE(getPelmoLogParameterList(scope).isEmpty()) << scope;
        }
}

TEST_F(PelmoHelpListsTest, MissingFileChangesNothing)
{
    clearPelmoData();
    extractPelmoData();
    // No clear in between: a path that cannot be read must leave the 28 names in place.
    extractPelmoData(m_Folder.filePath("none.txt"));
    EXPECT_EQ(getPelmoLogParameterList(1).size(), 28);
}
