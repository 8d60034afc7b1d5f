/*
 * Pins the fixed tables of solver keywords, their numeric values and their display texts. Callers
 * get the lists by position or by a type, flag or scope index, so order, length and spelling all
 * count. Several lists that belong together differ in length, and the tests hold those differences
 * as they are.
 */
#include "modules/pelmo/solver/PelmoTables.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

TEST(PelmoTables, BoundaryConditionTypesAndSubTypes)
{
    EXPECT_EQ(getPelmoBCSubTypeList(0), (QVector<int>{1, 2, 3, 4}));
    EXPECT_EQ(getPelmoBCSubTypeList(1), (QVector<int>{1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    // 2 and 3 have display names but no subtypes, while 7 and -1 are no types at all; the answer
    // is an empty list for each.
    for (int type : {2, 3, 7, -1})
        EXPECT_TRUE(getPelmoBCSubTypeList(type).isEmpty()) << type;
    EXPECT_EQ(getPelmoBCTypeDisplayNameList(), (QStringList{"Wall", "Farfield", "Symmetry", "2D", ""}));
    EXPECT_EQ(getPelmoBCTypeNameList(), (QStringList{"", "", "symmetry", "2d"}));
    // Fatal checks, because at(16) below needs 17 entries and QList::at does not tolerate an index
    // past the end.
    ASSERT_EQ(getPelmoBCSubTypeNameList().size(), 17);
    ASSERT_EQ(getPelmoBCSubTypeDisplayNameList().size(), 17);
    EXPECT_EQ(getPelmoBCSubTypeNameList().at(16), "Stagnation-Inlet");
    // Subtype 4 has a display text but an empty keyword, so an empty keyword does not mean an
    // unused index.
    EXPECT_EQ(getPelmoBCSubTypeNameList().at(4), "");
    EXPECT_EQ(getPelmoBCSubTypeDisplayNameList().at(4), "No Slip (Wall Function)");
}

TEST(PelmoTables, ListsWhoseLengthsDiffer)
{
    // Three values stand against two names: an index into one list cannot simply be used in the
    // other.
    EXPECT_EQ(getPelmoExplicitMultistageValueList(), (QVector<int>{-1, 0, 1}));
    EXPECT_EQ(getPelmoExplicitMultistageNameList(), (QStringList{"euler", "rk3"}));
    EXPECT_EQ(getPelmoLimiterValueList().size(), 4);
    EXPECT_EQ(getPelmoLimiterNameList().size(), 5);
    EXPECT_EQ(getPelmoLimiterDisplayNameList().size(), 5);
    // The flag picks a different set of values, not a longer or shorter form of one list.
    EXPECT_EQ(getPelmoConvectionFluxValueList(false), (QVector<int>{2, 4, 5}));
    EXPECT_EQ(getPelmoConvectionFluxNameList(false), (QStringList{"ausm", "ausm.dv", "steger"}));
    EXPECT_EQ(getPelmoConvectionFluxValueList(true), (QVector<int>{0, 1, 2, 3}));
    EXPECT_EQ(getPelmoConvectionJacobianValueList(false), (QVector<int>{5}));
    EXPECT_EQ(getPelmoConvectionJacobianNameList(false), (QStringList{"steger"}));
    EXPECT_EQ(getPelmoConvectionJacobianNameList(true).size(), 5);
}

TEST(PelmoTables, KeywordsKeptExactly)
{
    // Spellings are compared letter by letter; tidying one up in the table fails here.
    EXPECT_EQ(getPelmoCellGradientEstimationNameList().at(5), "lease.square.5");
    EXPECT_EQ(getDistributionTypeNameList().at(0), "tahn");
    EXPECT_EQ(getPelmoWallFunctionNameList(),
              (QStringList{"nichols.wall.function", "automatic.wall.function", "noslip.wall"}));
    EXPECT_EQ(getPelmoEOSNameList(), (QStringList{"eos.ideal.gas", "eos.equilibrium.gas"}));
    EXPECT_EQ(getPelmoMethodNameList(), (QStringList{".petsc", ".pgs", ".euler"}));
    EXPECT_EQ(getPelmoImplicitMultistageNameList(), (QStringList{"", ".rk3.R", ".rk5.R", ".b2"}));
}

TEST(PelmoTables, Scopes)
{
    EXPECT_EQ(getPelmoScopeNameList(),
              (QStringList{"Blocks", "Boundary Condition", "Solve", "Mean-Flow", "Turbulence"}));
    EXPECT_EQ(getPelmoScopeHeaderList(3), (QStringList{"ideal.gas.mf.inviscid", "ideal.gas.mf.viscous",
                                                       "ideal.gas.mf.tnt", "ideal.gas.mf.sst"}));
    EXPECT_EQ(getPelmoScopeHeaderList(4), (QStringList{"turbulent.kw.tnt", "turbulent.kw.sst"}));
    EXPECT_TRUE(getPelmoScopeHeaderList(5).isEmpty());
    // An index outside the scopes gives a null icon.
    EXPECT_TRUE(getPelmoScopeIcon(5).isNull());
    EXPECT_TRUE(getPelmoScopeIcon(-1).isNull());
}
