/*
 * Checks how a block that is one point thick is turned about an axis into extra coordinate arrays,
 * kept beside the grid in single or double precision. GenerateRevolveVec either fills the arrays
 * that the getters then return, or refuses and leaves the getters returning null. The tests
 * compare single entries of those arrays with rotations worked out by hand.
 */
#include "core/CTransform.h"

#include "data/grid/GridTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// J is ignored because the block has one point there. Y is at least 1.25 and acts as the radius
// about X, so a turn moves every point.
DVector3D flatPoint(qint64 i, qint64, qint64 k)
{
    return DVector3D(0.5 * double(i), 1.0 + 0.25 * double(k), 0.0);
}
} // namespace

TEST(GridRevolve, FlatBlockRevolvesIntoQuarterTurns)
{
    auto grid = makeMemoryGrid<CGridDoublePrecision>(IVector3D(20, 1, 30), flatPoint);
    ASSERT_TRUE(grid->GenerateRevolveVec(X, 36, Precision_Single));
    EXPECT_EQ(grid->getRevolveDoubleVec(X), nullptr);
    const float* x = grid->getRevolveFloatVec(X);
    const float* y = grid->getRevolveFloatVec(Y);
    const float* z = grid->getRevolveFloatVec(Z);
    ASSERT_TRUE(x && y && z);
    // 36 steps of 10 degrees need 37 points in J, as the closing point repeats the first one.
    const qint64 ni = 20, nj = 37;
    auto at = [&](qint64 i, qint64 j, qint64 k) { return (i - 1) + ((k - 1) * nj + (j - 1)) * ni; };
    for (qint64 k : {1, 17, 30}) {
        for (qint64 i : {1, 20}) {
            const DVector3D p = flatPoint(i, 1, k);
            // Both ends must equal the source exactly, without rounding left from a full turn, or
            // the seam would not close.
            for (qint64 j : {1, 37}) {
                EXPECT_EQ(x[at(i, j, k)], float(p.x));
                EXPECT_EQ(y[at(i, j, k)], float(p.y));
                EXPECT_EQ(z[at(i, j, k)], 0.0f);
            }
            // An exact quarter turn about X: (x, y, z) -> (x, -z, y).
            EXPECT_EQ(y[at(i, 10, k)], 0.0f);
            EXPECT_EQ(z[at(i, 10, k)], float(p.y));
            EXPECT_EQ(y[at(i, 19, k)], float(-p.y));
            const DVector3D turned = CTransform::Rotate(M_PI / 18, X, p);
            EXPECT_EQ(z[at(i, 2, k)], float(turned.z));
            // This checks size and sign without relying on CTransform, which the line above takes
            // as its reference.
            EXPECT_NEAR(z[at(i, 2, k)], p.y * std::sin(M_PI / 18), 1e-6);
        }
    }
    grid->clearExtraVec();
    EXPECT_EQ(grid->getRevolveFloatVec(X), nullptr);
}

TEST(GridRevolve, RefusesWhatWouldLeaveGapsOrOverrun)
{
    auto solid = makeMemoryGrid(IVector3D(4, 3, 2));
    auto flat = makeMemoryGrid(IVector3D(4, 1, 2));
    auto shifted = makeMemoryGrid(IVector3D(4, 1, 2), cartesian, IVector3D(1, 2, 1));
    struct SCase
    {
        // In order: no one-point direction, a count that is no multiple of four, zero, a negative
        // count, and a one-point direction that starts at 2.
        CGridDoublePrecision* grid;
        qint64 count;
    } refused[] = {{solid.get(), 8}, {flat.get(), 6}, {flat.get(), 0}, {flat.get(), -4}, {shifted.get(), 8}};
    for (const SCase& c : refused) {
        EXPECT_FALSE(c.grid->GenerateRevolveVec(Z, c.count, Precision_Double)) << c.count;
        EXPECT_EQ(c.grid->getRevolveDoubleVec(X), nullptr);
    }
    // A second call replaces the arrays of the first.
    ASSERT_TRUE(flat->GenerateRevolveVec(Z, 4, Precision_Double));
    ASSERT_TRUE(flat->GenerateRevolveVec(Z, 8, Precision_Single));
    EXPECT_EQ(flat->getRevolveDoubleVec(X), nullptr);
    EXPECT_NE(flat->getRevolveFloatVec(X), nullptr);
}

TEST(GridRevolve, LineBlockLeavesZerosWhereNothingTurnsTo)
{
    // Both one-point directions grow; only the J direction is filled.
    auto line =
        makeMemoryGrid(IVector3D(3, 1, 1), [](qint64 i, qint64, qint64) { return DVector3D(double(i), 2.0, 0.0); });
    ASSERT_TRUE(line->GenerateRevolveVec(X, 4, Precision_Double));
    const double* y = line->getRevolveDoubleVec(Y);
    // (1, 1, 2) is never written: the k' = 2 layer stays zero.
    EXPECT_EQ(y[0 + (1 * 5 + 0) * 3], 0.0);
    EXPECT_EQ(y[0], 2.0);
    // One quarter turn about X carries y = 2 into z, at the second J point of the first layer.
    EXPECT_EQ(line->getRevolveDoubleVec(Z)[0 + 1 * 3], 2.0);
}
