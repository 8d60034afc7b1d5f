// Faces of one wall surface that lie on another: counted on planar grids
// whose overlap is known by hand.

#include "modules/dravo/model/CWallSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace
{
const double g_dDegree = 3.14159265358979323846 / 180.0;

// A surface of countA x countB points placed by a function of (a, b).
std::unique_ptr<CWallSurface> surface(qint64 countA, qint64 countB,
                                      const std::function<void(qint64, qint64, double*)>& place)
{
    std::vector<double> x, y, z;
    for (qint64 b = 0; b < countB; ++b)
        for (qint64 a = 0; a < countA; ++a) {
            double p[3];
            place(a, b, p);
            x.push_back(p[0]);
            y.push_back(p[1]);
            z.push_back(p[2]);
        }
    return std::make_unique<CWallSurface>(countA, countB, x, y, z);
}

// The unit grid of 5 x 5 points on z = 0, x and y from 0 to 4.
std::unique_ptr<CWallSurface> unitPlane()
{
    return surface(5, 5, [](qint64 a, qint64 b, double* p) {
        p[0] = double(a);
        p[1] = double(b);
        p[2] = 0.0;
    });
}
} // namespace

TEST(CWallSurfaceTest, FacesAndTheirMeanArea)
{
    const auto plane = unitPlane();
    EXPECT_EQ(plane->getFaceCount(), 16);
    EXPECT_DOUBLE_EQ(plane->getMeanFaceArea(), 1.0);
    EXPECT_DOUBLE_EQ(plane->getExtent(), 4.0);
    // A row of points has no face, and no tree.
    const auto line = surface(5, 1, [](qint64 a, qint64, double* p) {
        p[0] = double(a);
        p[1] = p[2] = 0.0;
    });
    EXPECT_EQ(line->getFaceCount(), 0);
    EXPECT_EQ(line->getMeanFaceArea(), 0.0);
    EXPECT_FALSE(line->buildTree(0.1));
    EXPECT_EQ(line->coveredFaceCount(*unitPlane(), 0.1, 0.0), 0);
}

TEST(CWallSurfaceTest, CoveredFacesByDistanceAndNormal)
{
    struct SCase
    {
        const char* name;
        qint64 countA;
        qint64 countB;
        std::function<void(qint64, qint64, double*)> place;
        double reach;
        double angle;          // degrees
        qint64 coveredOfPlane; // faces of the unit plane on the other
        qint64 coveredOfOther; // faces of the other on the unit plane
    };
    // The unit plane's faces from x = 2 on, and a half-step grid over x and y from 1 to 3.
    const auto shifted = [](double lift) {
        return [lift](qint64 a, qint64 b, double* p) {
            p[0] = 2.0 + double(a);
            p[1] = double(b);
            p[2] = lift;
        };
    };
    const SCase cases[] = {
        {"half of it, coincident", 5, 5, shifted(0.0), 1e-9, 30.0, 8, 8},
        {"lifted within the reach", 5, 5, shifted(0.05), 0.1, 30.0, 8, 8},
        {"lifted beyond the reach", 5, 5, shifted(0.05), 0.04, 30.0, 0, 0},
        {"turned over: the normals agree either way", 5, 5,
         [](qint64 a, qint64 b, double* p) {
             p[0] = 6.0 - double(a);
             p[1] = double(b);
             p[2] = 0.0;
         },
         1e-9, 30.0, 8, 8},
        {"a finer patch inside", 5, 5,
         [](qint64 a, qint64 b, double* p) {
             p[0] = 1.0 + 0.5 * double(a);
             p[1] = 1.0 + 0.5 * double(b);
             p[2] = 0.0;
         },
         1e-9, 30.0, 4, 16},
        {"meeting along an edge only", 5, 5,
         [](qint64 a, qint64 b, double* p) {
             p[0] = 4.0 + double(a);
             p[1] = double(b);
             p[2] = 0.0;
         },
         1e-9, 30.0, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto plane = unitPlane();
        const auto other = surface(c.countA, c.countB, c.place);
        ASSERT_TRUE(plane->buildTree(c.reach));
        ASSERT_TRUE(other->buildTree(c.reach));
        const double cosine = std::cos(c.angle * g_dDegree);
        EXPECT_EQ(plane->coveredFaceCount(*other, c.reach, cosine), c.coveredOfPlane);
        EXPECT_EQ(other->coveredFaceCount(*plane, c.reach, cosine), c.coveredOfOther);
    }
}

TEST(CWallSurfaceTest, ATiltedSurfaceWithinReachCountsWhileItsNormalsAgree)
{
    // Hinged at x = 2 and turned 20 degrees up: the unit plane's points from
    // x = 2 on lie at most 0.7 from it, those before 1 or more.
    const double tilt = 20.0 * g_dDegree;
    const auto plane = unitPlane();
    const auto tilted = surface(5, 5, [tilt](qint64 a, qint64 b, double* p) {
        p[0] = 2.0 + double(a) * std::cos(tilt);
        p[1] = double(b);
        p[2] = double(a) * std::sin(tilt);
    });
    ASSERT_TRUE(plane->buildTree(0.9));
    ASSERT_TRUE(tilted->buildTree(0.9));
    EXPECT_EQ(plane->coveredFaceCount(*tilted, 0.9, std::cos(30.0 * g_dDegree)), 8);
    EXPECT_EQ(plane->coveredFaceCount(*tilted, 0.9, std::cos(10.0 * g_dDegree)), 0);
}
