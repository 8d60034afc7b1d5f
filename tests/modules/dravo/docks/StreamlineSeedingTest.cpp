// The seed geometry of the streamline dock: typed points, segments, tubes,
// rectangles, default ranges and computational planes.

#include "modules/dravo/docks/StreamlineSeeding.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace StreamlineSeeding;

namespace
{
// Checks the seeding functions on plain values, with no dock, zone or simulation: text is read
// into points and numbers, and ranges, counts and increments become lists of points or node
// indices. Results are compared in order as well as in value, since callers see the seeds as a
// list. Exact comparison is used where the arithmetic gives exact doubles; the tubes, computed in
// single precision, go through a comparison by coordinate with a tolerance.
void expectNear(const QVector<DVector3D>& actual, const QVector<DVector3D>& expected, double tolerance)
{
    // Keeps the loop from reading past the shorter list. The ASSERT leaves only this helper, so
    // the calling test goes on after a failure.
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual.at(i).x, expected.at(i).x, tolerance) << i;
        EXPECT_NEAR(actual.at(i).y, expected.at(i).y, tolerance) << i;
        EXPECT_NEAR(actual.at(i).z, expected.at(i).z, tolerance) << i;
    }
}
} // namespace

TEST(StreamlineSeedingTest, TypedPointsAreReadAtBlanksThenAtCommas)
{
    struct SCase
    {
        const char* text;
        bool ok;
        DVector3D point;
    };
    // The point of a refused text is not compared, so those rows carry a default one. "1e999" is
    // refused because it overflows a double, as are nan and inf written out.
    const SCase cases[] = {
        {"1 2 3", true, DVector3D(1, 2, 3)},   {"1,2,3", true, DVector3D(1, 2, 3)},
        {" 4 5 ", true, DVector3D(4, 5, 0)},   {"7", true, DVector3D(7, 0, 0)},
        {"1, 2, 3", true, DVector3D(1, 2, 3)}, {"-0.5 1e2 3", true, DVector3D(-0.5, 100, 3)},
        {"1  2", false, DVector3D()},          {"1 2 3 4", false, DVector3D()},
        {"a b c", false, DVector3D()},         {"", false, DVector3D()},
        {"nan 0 0", false, DVector3D()},       {"1,inf,3", false, DVector3D()},
        {"1e999", false, DVector3D()},
    };
    for (const SCase& c : cases) {
        DVector3D point;
        EXPECT_EQ(readPoint(c.text, &point), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(point, c.point) << c.text;
        }
    }
    // Starts as true, so the false expected below must have been written by the call. The returned
    // point of 999999s marks the failure as well.
    bool ok = true;
    EXPECT_EQ(extractPoint("", " ", ok), DVector3D(999999, 999999, 999999));
    EXPECT_FALSE(ok);
    // Split at blanks, "1," is no number.
    extractPoint("1, 2, 3", " ", ok);
    EXPECT_FALSE(ok);
}

TEST(StreamlineSeedingTest, ASegmentSeedsEvenlyWithBothEnds)
{
    const DVector3D start(-100, 0, 0);
    const DVector3D end(100, 0, 0);
    // Five seeds leave four gaps: 200 / 4 = 50 between neighbours.
    EXPECT_EQ(segmentSeeds(start, end, 5), QVector<DVector3D>({DVector3D(-100, 0, 0), DVector3D(-50, 0, 0),
                                                               DVector3D(0, 0, 0), DVector3D(50, 0, 0),
                                                               DVector3D(100, 0, 0)}));
    // Both ends are returned even for counts below 2, where dividing the length by count - 1 would
    // give no usable step.
    for (qint64 count : {2, 1, 0, -3})
        EXPECT_EQ(segmentSeeds(start, end, count), QVector<DVector3D>({start, end})) << count;
    // Fields that are no finite number read as 0, counts as whole numbers only.
    EXPECT_EQ(readNumber("nan"), 0.0);
    EXPECT_EQ(readNumber(" 2.5 "), 2.5);
    EXPECT_EQ(readCount("4"), 4);
    EXPECT_EQ(readCount("2.5"), 0);
}

TEST(StreamlineSeedingTest, TubesSeedTheCentreAndRingsInSinglePrecision)
{
    // The centre comes first, then one ring of four seeds a quarter turn apart in the plane across
    // the normal.
    expectNear(tubeSeeds(DVector3D(1, 0, 0), DVector3D(), 1.0, 1, 4),
               {DVector3D(0, 0, 0), DVector3D(0, 0, -1), DVector3D(0, 1, 0), DVector3D(0, 0, 1), DVector3D(0, -1, 0)},
               1e-6);
    const QVector<DVector3D> rings = tubeSeeds(DVector3D(1, 0, 0), DVector3D(1, 2, 3), 1.0, 2, 4);
    // One centre and 2 rings of 4 make 9. Indices 1 to 4 are the inner ring at half the radius, 5
    // to 8 the outer ring at the full radius.
    ASSERT_EQ(rings.size(), 9);
    EXPECT_NEAR((rings.at(1) - DVector3D(1, 2, 3)).length(), 0.5, 1e-6);
    EXPECT_NEAR((rings.at(8) - DVector3D(1, 2, 3)).length(), 1.0, 1e-6);
    // With no rings, or no seeds on a ring, the centre alone remains.
    EXPECT_EQ(tubeSeeds(DVector3D(1, 0, 0), DVector3D(1, 2, 3), 1.0, 0, 4), QVector<DVector3D>{DVector3D(1, 2, 3)});
    EXPECT_EQ(tubeSeeds(DVector3D(1, 0, 0), DVector3D(1, 2, 3), 1.0, 2, 0), QVector<DVector3D>{DVector3D(1, 2, 3)});

    // A normal along -Y gives finite seeds on a circle around it; a zero normal gives nothing.
    const QVector<DVector3D> down = tubeSeeds(DVector3D(0, -1, 0), DVector3D(), 2.0, 1, 4);
    ASSERT_EQ(down.size(), 5);
    for (const DVector3D& seed : down) {
        EXPECT_TRUE(std::isfinite(seed.x) && std::isfinite(seed.y) && std::isfinite(seed.z));
        EXPECT_NEAR(seed.y, 0.0, 1e-6);
    }
    EXPECT_NEAR(down.at(1).length(), 2.0, 1e-6);
    EXPECT_TRUE(tubeSeeds(DVector3D(0, 0, 0), DVector3D(), 1.0, 1, 4).isEmpty());
    EXPECT_TRUE(tubeCircle(DVector3D(0, 0, 0), DVector3D(), 1.0).isEmpty());
    // The normal has length 3 and the circle still has radius 2, so only the normal's direction
    // counts.
    const QVector<DVector3D> circle = tubeCircle(DVector3D(0, 0, 3), DVector3D(), 2.0);
    ASSERT_EQ(circle.size(), 360);
    EXPECT_NEAR(circle.at(90).length(), 2.0, 1e-6);
}

TEST(StreamlineSeedingTest, RectanglesSeedFromTheStartsAndRangesDefaultToTheMiddle)
{
    // Two steps over 0 to 10 are 5 long and start at 0, so the ends at 10 get no seed. The first
    // in-plane direction runs fastest.
    EXPECT_EQ(rectangleSeeds(0, 0, 10, 0, 10, 5, 2, 2),
              QVector<DVector3D>({DVector3D(0, 0, 5), DVector3D(5, 0, 5), DVector3D(0, 5, 5), DVector3D(5, 5, 5)}));
    // The axis table places (m, n, c).
    EXPECT_EQ(planePoint(1, 1, 2, 3), DVector3D(1, 3, 2));
    EXPECT_EQ(planePoint(2, 1, 2, 3), DVector3D(3, 1, 2));
    EXPECT_TRUE(rectangleSeeds(0, 0, 10, 0, 10, 5, 0, 2).isEmpty());
    // The corners go round the outline, so a curve through them in this order does not cross
    // itself.
    EXPECT_EQ(rectangleCorners(0, 0, 1, 2, 3, 4),
              QVector<DVector3D>({DVector3D(1, 2, 4), DVector3D(1, 3, 4), DVector3D(0, 3, 4), DVector3D(0, 2, 4)}));

    EXPECT_EQ(defaultRange(QPointF(-10, 10)), QPointF(-5, 5));
    EXPECT_EQ(defaultRange(QPointF(0, 10)), QPointF(2.5, 7.5));
    // A range away from 0 keeps its start below its end and the value inside.
    EXPECT_EQ(defaultRange(QPointF(10, 20)), QPointF(12.5, 17.5));
    EXPECT_EQ(defaultValue(QPointF(10, 20)), 15.0);
    EXPECT_EQ(defaultValue(QPointF(-10, 10)), 0.0);
}

TEST(StreamlineSeedingTest, PlaneSeedsStepThroughTheNodes)
{
    // The direction with increment 0 is held at the last argument, here K at 2.
    EXPECT_EQ(planeSeedIndices(IVector3D(9, 5, 3), IVector3D(4, 2, 0), 2),
              QVector<IVector3D>({IVector3D(1, 1, 2), IVector3D(1, 3, 2), IVector3D(1, 5, 2), IVector3D(5, 1, 2),
                                  IVector3D(5, 3, 2), IVector3D(5, 5, 2), IVector3D(9, 1, 2), IVector3D(9, 3, 2),
                                  IVector3D(9, 5, 2)}));
    // The proposed increments (the node counts) give the corners.
    EXPECT_EQ(planeSeedIndices(IVector3D(9, 5, 3), IVector3D(0, 5, 3), 4),
              QVector<IVector3D>({IVector3D(4, 1, 1), IVector3D(4, 1, 3), IVector3D(4, 5, 1), IVector3D(4, 5, 3)}));
    // Increment 1 on 3 nodes: four positions, the last two at node 3.
    const QVector<IVector3D> ones = planeSeedIndices(IVector3D(3, 1, 1), IVector3D(1, 0, 0), 1);
    EXPECT_EQ(ones, QVector<IVector3D>({IVector3D(1, 1, 1), IVector3D(2, 1, 1), IVector3D(3, 1, 1),
                                        IVector3D(3, 1, 1)}));
    // Increment 3 on 5 nodes: nodes 1 and 4.
    EXPECT_EQ(planeSeedIndices(IVector3D(5, 1, 1), IVector3D(3, 0, 0), 1).size(), 2);
}
