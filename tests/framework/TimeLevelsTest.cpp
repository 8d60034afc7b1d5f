/*
 * Checks a table that pairs time codes with time steps and converts between code, step and
 * position in the table. Levels may be added in any order; positions count from 1 and may be
 * fractional, with values between two levels interpolated linearly.
 */
#include "framework/CTimeLevels.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace
{
CTimeLevels threeLevels()
{
    CTimeLevels levels;
    levels.add(2.0, 20);
    levels.add(0.5, 5);
    levels.add(1.0, 10);
    return levels;
}
}

TEST(TimeLevels, InsertionKeepsCodesAscendingAndUnique)
{
    CTimeLevels levels = threeLevels();
    EXPECT_EQ(levels.codes(), (QVector<double>{0.5, 1.0, 2.0}));
    EXPECT_EQ(levels.steps(), (QVector<qint64>{5, 10, 20}));

    // An existing code takes the new step, 11 for 10, while negative and non-finite codes are
    // ignored.
    levels.add(1.0, 11);
    levels.add(-1.0, 99);
    levels.add(std::numeric_limits<double>::quiet_NaN(), 99);
    levels.add(std::numeric_limits<double>::infinity(), 99);
    EXPECT_EQ(levels.codes(), (QVector<double>{0.5, 1.0, 2.0}));
    EXPECT_EQ(levels.steps(), (QVector<qint64>{5, 11, 20}));

    CTimeLevels many;
    for (int code : {7, 3, 9, 1, 5, 8, 2, 6, 4, 0})
        many.add(code, code * 10);
    EXPECT_EQ(many.codes(), (QVector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(many.steps(), (QVector<qint64>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
}

TEST(TimeLevels, ConversionsInterpolateBetweenLevels)
{
    const CTimeLevels levels = threeLevels();
    const struct
    {
        double index;
        double code;
    } indexToCode[] = {{2.5, 1.5}, {0.0, 0.5}, {1.0, 0.5}, {3.0, 2.0}, {7.0, 2.0}};
    for (const auto& c : indexToCode)
        EXPECT_DOUBLE_EQ(levels.indexToCode(c.index), c.code) << c.index;

    const struct
    {
        double code;
        double index;
    } codeToIndex[] = {{1.5, 2.5}, {2.0, 3.0}, {9.0, 3.0}, {0.5, 1.0}, {-1.0, 1.0}, {0.75, 1.5},
                       // Below the first level: the first index.
                       {0.1, 1.0}, {-7.0, 1.0}};
    for (const auto& c : codeToIndex)
        EXPECT_DOUBLE_EQ(levels.codeToIndex(c.code), c.index) << c.code;

    EXPECT_DOUBLE_EQ(levels.indexToStep(1.5), 7.5);
    // Step 15 lies midway between the second and third levels.
    EXPECT_DOUBLE_EQ(levels.stepToIndex(15.0), 2.5);
    EXPECT_DOUBLE_EQ(levels.codeToIndex(std::numeric_limits<double>::quiet_NaN()), -1.0);
}

TEST(TimeLevels, WithoutOrWithOneLevel)
{
    CTimeLevels none;
    // Without levels the answer is -1, which no valid code or position can be.
    EXPECT_EQ(none.indexToCode(1.0), -1.0);
    EXPECT_EQ(none.codeToIndex(1.0), -1.0);
    EXPECT_EQ(none.indexToStep(2.0), -1.0);

    CTimeLevels one;
    one.add(4.0, 40);
    // A single level leaves nothing to interpolate, so it answers for any value.
    EXPECT_EQ(one.codeToIndex(9.0), 1.0);
    EXPECT_EQ(one.indexToCode(5.0), 4.0);
}
