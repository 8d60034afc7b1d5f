// Integration over surface patches: area, scalar times normal and flux, and
// the pressure and viscous forces split into segments.

#include "common/CScriptedPrompt.h"
#include "common/QtPrinters.h"
#include "selection/CGridFixture.h"

#include "selection/CSelectable.h"
#include "selection/CSurfaceSelectable.h"

#include <array>
#include <cmath>
#include <string>

namespace
{
using SurfaceIntegrationTest = CGridFixture;

double constant(double value, qint64, qint64, qint64)
{
    return value;
}

bool finite(const DVector3D& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The default call of the force integration: one segment holding every face.
QVector<SForceSegment> forces(const CSelectable& surface, qint64 pressure, qint64 u, qint64 temperature,
                              qint64 factor = -1)
{
    return surface.integrateForce(DVector3D(), QPointF(0, 0), 2, DVector3D(), pressure, u, -1, -1, temperature,
                                  factor, -1);
}
} // namespace

TEST_F(SurfaceIntegrationTest, FlatPatchGivesAreaNormalIntegralAndFlux)
{
    const IVector3D dimension(3, 3, 2);
    CTestItem* item = addBlock(dimension);
    using namespace std::placeholders;
    const qint64 scalar = addField(item, dimension, std::bind(constant, 1.0, _1, _2, _3));
    const qint64 zero = addField(item, dimension, std::bind(constant, 0.0, _1, _2, _3));
    const qint64 one = addField(item, dimension, std::bind(constant, 1.0, _1, _2, _3));
    CSurfaceSelectable kmin(1, simulation(), 1, item->getId(), Face_Kmin, false);

    const SScalarIntegral all = kmin.integrateScalar(scalar, zero, zero, one, 2.5);
    EXPECT_EQ(all.m_dArea, 4.0);
    EXPECT_EQ(all.m_ScalarNormal, DVector3D(0, 0, 4));
    EXPECT_EQ(all.m_dFlux, 4.0);
    EXPECT_EQ(all.m_dTimeCode, 2.5);
    // Velocity components not chosen count as 0, but without any the flux is not had; without a
    // scalar the area is had and the integrals are not.
    const SScalarIntegral still = kmin.integrateScalar(scalar, -1, -1, -1, 0);
    EXPECT_EQ(still.m_ScalarNormal, DVector3D(0, 0, 4));
    EXPECT_EQ(still.m_ScalarMissing, "");
    EXPECT_EQ(still.m_FluxMissing, SScalarIntegral::noVelocity());
    EXPECT_EQ(kmin.integrateScalar(scalar, -1, -1, one, 0).m_FluxMissing, "");
    const SScalarIntegral none = kmin.integrateScalar(-1, zero, zero, one, 7);
    EXPECT_EQ(none.m_dArea, 4.0);
    EXPECT_EQ(none.m_ScalarMissing, SScalarIntegral::noScalar());
    EXPECT_EQ(none.m_dTimeCode, 7.0);
    // The base selectable integrates nothing.
    CSelectable& base = kmin;
    EXPECT_EQ(base.CSelectable::integrateScalar(scalar, zero, zero, one, 3).m_dTimeCode, 0.0);
    EXPECT_TRUE(base.CSelectable::integrateForce(DVector3D(), QPointF(), 2, DVector3D(), scalar, -1, -1, -1, -1, -1,
                                                 0)
                    .isEmpty());
}

TEST_F(SurfaceIntegrationTest, FacesTouchingABlankedNodeAreLeftOut)
{
    const IVector3D dimension(3, 3, 2);
    const struct
    {
        IVector3D blanked;
        double area;
    } cases[] = {{IVector3D(2, 2, 1), 0.0}, {IVector3D(1, 1, 1), 3.0}, {IVector3D(2, 2, 2), 4.0}};
    for (const auto& c : cases) {
        SetUp();
        CTestItem* item = addBlock(dimension);
        const qint64 scalar = addField(item, dimension, [](qint64, qint64, qint64) { return 1.0; });
        addField(
            item, dimension,
            [&](qint64 i, qint64 j, qint64 k) { return IVector3D(i, j, k) == c.blanked ? 0.0 : 1.0; },
            VariablePosition_Nodes, true);
        CSurfaceSelectable kmin(1, simulation(), 1, item->getId(), Face_Kmin, false);
        EXPECT_EQ(kmin.integrateScalar(scalar, -1, -1, -1, 0).m_dArea, c.area) << c.blanked.i;
        const QVector<SForceSegment> segments = forces(kmin, scalar, -1, -1);
        ASSERT_EQ(segments.size(), 1);
        EXPECT_EQ(segments.at(0).m_dWeightedArea, c.area);
        TearDown();
    }
}

TEST_F(SurfaceIntegrationTest, CellValuesAverageTheTwoCellsOfAFace)
{
    const IVector3D dimension(3, 3, 4);
    const IVector3D cells(2, 2, 3);
    CTestItem* item = addBlock(dimension);
    const qint64 scalar =
        addField(item, cells, [](qint64, qint64, qint64 k) { return 10.0 * double(k); }, VariablePosition_CellCentres);
    const struct
    {
        qint64 value;
        double integral;
    } cases[] = {{1, 40.0}, {2, 60.0}, {4, 120.0}};
    for (const auto& c : cases) {
        CSurfaceSelectable surface(1, simulation(), 1, item->getId(), Direction_K, c.value, IVector3D(1, 1, 1),
                                   dimension, false);
        EXPECT_EQ(surface.integrateScalar(scalar, -1, -1, -1, 0).m_ScalarNormal.z, c.integral) << c.value;
    }
    // With the upper cell blanked the lower one stands alone.
    addField(item, cells, [](qint64, qint64, qint64 k) { return k == 2 ? 0.0 : 1.0; }, VariablePosition_CellCentres,
             true);
    CSurfaceSelectable inner(1, simulation(), 1, item->getId(), Direction_K, 2, IVector3D(1, 1, 1), dimension, false);
    EXPECT_EQ(inner.integrateScalar(scalar, -1, -1, -1, 0).m_ScalarNormal.z, 40.0);
}

TEST_F(SurfaceIntegrationTest, UniformPressureOnAClosedBoxSumsToZero)
{
    const IVector3D dimension(3, 4, 5);
    CTestItem* item = addBlock(dimension, [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(0.5 * double(i), 0.3 * double(j) + 0.01 * double(i), 0.7 * double(k));
    });
    const double p = 101325.0;
    const qint64 pressure = addField(item, dimension, [p](qint64, qint64, qint64) { return p; });
    DVector3D total;
    double area = 0.0;
    for (int face = Face_Imin; face <= Face_Kmax; ++face) {
        CSurfaceSelectable surface(1, simulation(), 1, item->getId(), Face_e(face), false);
        const QVector<SForceSegment> segments = forces(surface, pressure, -1, -1);
        ASSERT_EQ(segments.size(), 1);
        total += segments.at(0).m_PressureForce;
        area += segments.at(0).m_dWeightedArea;
        EXPECT_EQ(segments.at(0).m_nSelectableId, surface.getSelectableId());
    }
    EXPECT_GT(area, 0.0);
    EXPECT_LE(total.length(), 1e-12 * p * area);

    // On the Kmin face the normal points into the block (+z), so the force points along -z.
    CSurfaceSelectable kmin(1, simulation(), 1, item->getId(), Face_Kmin, false);
    const SForceSegment bottom = forces(kmin, pressure, -1, -1).at(0);
    EXPECT_LT(bottom.m_PressureForce.z, 0.0);
    EXPECT_GT(bottom.m_AreaVector.z, 0.0);
}

TEST_F(SurfaceIntegrationTest, SegmentsSplitTheAreaBetweenPlanes)
{
    const IVector3D dimension(3, 3, 2);
    CTestItem* item = addBlock(dimension);
    const qint64 pressure = addField(item, dimension, [](qint64, qint64, qint64) { return 1.0; });
    const qint64 factor = addField(item, dimension, [](qint64, qint64, qint64) { return 2.0; });
    CSurfaceSelectable kmin(1, simulation(), 1, item->getId(), Face_Kmin, false);

    const QVector<SForceSegment> whole = forces(kmin, pressure, -1, -1, factor);
    ASSERT_EQ(whole.size(), 1);
    EXPECT_EQ(whole.at(0).m_dWeightedArea, 8.0);
    EXPECT_EQ(whole.at(0).m_Centroid, DVector3D(1, 1, 0));
    EXPECT_EQ(whole.at(0).m_AreaVector, DVector3D(0, 0, 8));
    EXPECT_EQ(whole.at(0).m_PressureForce, DVector3D(0, 0, -8));
    // The normal area's moment about the pivot: the pressure moment of a unit pressure, reversed.
    EXPECT_EQ(whole.at(0).m_AreaMoment, DVector3D(8, -8, 0));
    EXPECT_EQ(whole.at(0).m_PressureMoment, DVector3D(-8, 8, 0));

    // Planes at x = 0, 1, 2 (offsets minus the positions) and a pivot at the origin.
    const QVector<SForceSegment> halves = kmin.integrateForce(DVector3D(1, 0, 0), QPointF(0, -2), 3,
                                                              DVector3D(), pressure, -1, -1, -1, -1, -1, 0);
    ASSERT_EQ(halves.size(), 2);
    EXPECT_DOUBLE_EQ(halves.at(0).m_dWeightedArea, 2.0);
    EXPECT_DOUBLE_EQ(halves.at(1).m_dWeightedArea, 2.0);
    EXPECT_DOUBLE_EQ(halves.at(0).m_Centroid.x, 0.5);
    EXPECT_DOUBLE_EQ(halves.at(1).m_Centroid.x, 1.5);
    // (1.5, 1, 0) x (0, 0, -2) about the origin.
    EXPECT_DOUBLE_EQ(halves.at(1).m_PressureMoment.x, -2.0);
    EXPECT_DOUBLE_EQ(halves.at(1).m_PressureMoment.y, 3.0);
    EXPECT_DOUBLE_EQ(halves.at(1).m_AreaMoment.x, 2.0);
    EXPECT_DOUBLE_EQ(halves.at(1).m_AreaMoment.y, -3.0);

    EXPECT_TRUE(kmin.integrateForce(DVector3D(), QPointF(), 1, DVector3D(), pressure, -1, -1, -1, -1, -1, 0)
                    .isEmpty());
    // No grid: the default segment with the selectable's id.
    CSurfaceSelectable gridless(1, simulation(), 1, addItem(dimension)->getId(), Face_Kmin, false);
    const QVector<SForceSegment> empty = forces(gridless, pressure, -1, -1);
    ASSERT_EQ(empty.size(), 1);
    EXPECT_EQ(empty.at(0).m_dWeightedArea, 0.0);
    EXPECT_EQ(empty.at(0).m_nSelectableId, gridless.getSelectableId());
}

TEST_F(SurfaceIntegrationTest, WallShearFollowsSutherlandsLaw)
{
    const IVector3D dimension(2, 2, 2);
    // Layer 2 at z = 1, or on top of layer 1 when the test flattens the block.
    bool flat = false;
    auto cube = [&flat](qint64 i, qint64 j, qint64 k) {
        return DVector3D(double(i - 1), double(j - 1), flat ? 0.0 : double(k - 1));
    };
    const struct
    {
        bool flat;
        double temperature;
        bool withTemperature;
        double expected;
    } cases[] = {
        {false, 300.0, true, 1.846451433659827e-05},
        {false, 300.0, false, 0.0},
        {false, 0.0, true, 0.0},
        {false, -20.0, true, 0.0},
        {true, 300.0, true, 0.0},
    };
    for (const auto& c : cases) {
        SetUp();
        flat = c.flat;
        CTestItem* item = addBlock(dimension, cube);
        const qint64 u = addField(item, dimension, [](qint64, qint64, qint64) { return 1.0; });
        const double t = c.temperature;
        const qint64 temperature =
            c.withTemperature ? addField(item, dimension, [t](qint64, qint64, qint64) { return t; }) : -1;
        for (Face_e face : {Face_Kmin, Face_Kmax}) {
            CSurfaceSelectable surface(1, simulation(), 1, item->getId(), face, false);
            const QVector<SForceSegment> segments = forces(surface, -1, u, temperature);
            ASSERT_EQ(segments.size(), 1);
            const SForceSegment& s = segments.at(0);
            EXPECT_DOUBLE_EQ(s.m_ViscousForce.x, c.expected) << c.temperature << " " << c.flat;
            EXPECT_EQ(s.m_ViscousForce.y, 0.0);
            EXPECT_EQ(s.m_ViscousForce.z, 0.0);
            EXPECT_TRUE(finite(s.m_ViscousMoment) && finite(s.m_Centroid) && finite(s.m_PressureForce));
        }
        TearDown();
    }
}

// A variable whose file cannot be read gives no values: the integrals that need it say
// so, and the area, which does not, is still had; no grid gives nothing at all.
TEST_F(SurfaceIntegrationTest, ValuesWhoseFileCannotBeReadAreMissingNotZero)
{
    const IVector3D dimension(3, 3, 2);
    CTestItem* item = addBlock(dimension);
    item->setName("wall", 0);
    using namespace std::placeholders;
    const qint64 scalar = addField(item, dimension, std::bind(constant, 1.0, _1, _2, _3));
    const qint64 cut = addVariable();
    VariableManager()->getVariable(cut)->setName("R");
    SolutionManager()->addSolution(simulation(), item->getId(), cut, m_Dir.filePath("gone.f"), 0, 0, -1, dimension,
                                   IVector3D(1, 1, 1), false);
    CSurfaceSelectable kmin(1, simulation(), 1, item->getId(), Face_Kmin, false);
    const QString noR = "R has no values on " + item->getFullName();

    const SScalarIntegral noScalar = kmin.integrateScalar(cut, scalar, -1, -1, 0);
    EXPECT_EQ(noScalar.m_dArea, 4.0);
    EXPECT_EQ(noScalar.m_ScalarMissing, noR);
    const SScalarIntegral noFlux = kmin.integrateScalar(scalar, -1, -1, cut, 0);
    EXPECT_TRUE(noFlux.m_ScalarMissing.isEmpty());
    EXPECT_EQ(noFlux.m_ScalarNormal, DVector3D(0, 0, 4));
    EXPECT_EQ(noFlux.m_FluxMissing, noR);
    const QVector<SForceSegment> force =
        kmin.integrateForce(DVector3D(), QPointF(), 2, DVector3D(), cut, -1, -1, -1, -1, -1, 0);
    ASSERT_EQ(force.size(), 1);
    EXPECT_EQ(force.at(0).m_Missing, noR);
    EXPECT_TRUE(force.at(0).m_CutMissing.isEmpty());

    // An item without a grid: nothing of the surface can be had.
    CTestItem* bare = addItem(dimension);
    CSurfaceSelectable none(1, simulation(), 1, bare->getId(), Face_Kmin, false);
    EXPECT_EQ(none.integrateScalar(scalar, -1, -1, -1, 0).m_CutMissing, bare->getFullName() + " has no grid");
}

namespace
{
// Twice the signed area of a polygon in the x-y plane.
double twiceArea(const QVector<DVector3D>& polygon)
{
    double twice = 0.0;
    for (int c = 0; c < polygon.size(); ++c)
        twice += polygon[c].x * polygon[(c + 1) % polygon.size()].y - polygon[(c + 1) % polygon.size()].x * polygon[c].y;
    return twice;
}

// The part of a polygon in the x-y plane with x between lo and hi, clipped
// by each of the two lines (the area of a concave polygon clipped so is exact).
QVector<DVector3D> slab(QVector<DVector3D> polygon, double lo, double hi)
{
    for (const double side : {1.0, -1.0}) {
        const double at = side > 0.0 ? lo : hi;
        QVector<DVector3D> kept;
        for (int c = 0; c < polygon.size(); ++c) {
            const DVector3D& a = polygon[c];
            const DVector3D& b = polygon[(c + 1) % polygon.size()];
            const double fa = side * (a.x - at), fb = side * (b.x - at);
            if (fa >= 0.0)
                kept.append(a);
            if ((fa > 0.0 && fb < 0.0) || (fa < 0.0 && fb > 0.0))
                kept.append(a + (b - a) * (fa / (fa - fb)));
        }
        polygon = kept;
    }
    return polygon;
}
} // namespace

namespace
{
// Twice the area of a triangle, component by component in long double: an
// independent measure of the triangles a face is to be split into.
long double triangleAreaOf(const DVector3D& a, const DVector3D& b, const DVector3D& c)
{
    const long double u[3] = {(long double)b.x - a.x, (long double)b.y - a.y, (long double)b.z - a.z};
    const long double v[3] = {(long double)c.x - a.x, (long double)c.y - a.y, (long double)c.z - a.z};
    const long double w[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    return 0.5L * std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
}
} // namespace

// A concave wall face measures its own area whichever of its corners is the
// reflex one, planar or warped by 1e-9 to 1e-3 of its diagonal, at the origin
// and far from it: the area, the pressure force and the parts of the area
// between planes are those of the two triangles on the diagonal through its
// reflex corner, computed here on their own, and move with the warp as the
// geometry does (a convex face keeps the diagonal from its first corner).
TEST_F(SurfaceIntegrationTest, AConcaveFaceMeasuresItsOwnAreaPlanarOrWarped)
{
    struct SCase
    {
        const char* name;
        QVector<DVector3D> top; // the corners of the face K = 2 in order (1, 1), (2, 1), (2, 2), (1, 2)
        int reflex;             // -1 for a convex face
    } cases[] = {
        {"a square", {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, -1},
        {"a dart, the reflex corner first", {{0.6, 0.6, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, 0},
        {"a dart, the reflex corner second", {{0, 0, 1}, {0.4, 0.6, 1}, {1, 1, 1}, {0, 1, 1}}, 1},
        {"a dart, the reflex corner third", {{0, 0, 1}, {1, 0, 1}, {0.4, 0.4, 1}, {0, 1, 1}}, 2},
        {"a dart, the reflex corner last", {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0.6, 0.4, 1}}, 3},
    };
    for (const SCase& c : cases) {
        for (const double far : {0.0, 1e6}) {
            double planar = -1.0;
            for (const double warp : {0.0, 1e-9, 1e-7, 1e-5, 1e-3}) {
                const std::string name =
                    std::string(c.name) + (far > 0.0 ? " far" : "") + " warped " + std::to_string(warp);
                // Each corner out of the plane by its own part of the warp times the diagonal.
                QVector<DVector3D> top;
                const double lift[4] = {1.0, -0.5, 0.75, -1.0};
                for (int m = 0; m < 4; ++m)
                    top.append(c.top[m] + DVector3D(far, far, far + warp * std::sqrt(2.0) * lift[m]));
                SetUp();
                const IVector3D dimension(2, 2, 2);
                CTestItem* item = addBlock(dimension, [&top](qint64 i, qint64 j, qint64 k) {
                    const DVector3D p = top[j == 1 ? int(i - 1) : int(4 - i)];
                    return k == 2 ? p : DVector3D(p.x, p.y, p.z - 1.0);
                });
                const qint64 pressure = addField(item, dimension, [](qint64, qint64, qint64) { return 2.0; });
                CSurfaceSelectable kmax(1, simulation(), 1, item->getId(), Face_Kmax, false);
                // The two triangles on the diagonal through the reflex corner (from corner 0 for a convex face).
                const int r = c.reflex < 0 ? 0 : c.reflex;
                const DVector3D& a = top[r];
                const DVector3D& b = top[(r + 1) % 4];
                const DVector3D& d = top[(r + 2) % 4];
                const DVector3D& e = top[(r + 3) % 4];
                const double area = double(triangleAreaOf(a, b, d) + triangleAreaOf(a, d, e));
                const SScalarIntegral integral = kmax.integrateScalar(pressure, -1, -1, -1, 0);
                EXPECT_NEAR(integral.m_dArea, area, 1e-12) << name;
                EXPECT_TRUE(integral.m_Doubt.isEmpty()) << name;
                // No jump at any warp: the area moves less than the warp does.
                if (planar < 0.0)
                    planar = area;
                EXPECT_NEAR(integral.m_dArea, planar, warp * planar + 1e-12) << name;
                const QVector<SForceSegment> whole = forces(kmax, pressure, -1, -1);
                ASSERT_EQ(whole.size(), 1) << name;
                EXPECT_NEAR(whole.at(0).m_dWeightedArea, area, 1e-12) << name;
                // The pressure pushes against the normal into the block, so out of its K-max face.
                EXPECT_NEAR(whole.at(0).m_PressureForce.length(), 2.0 * area, 1e-11) << name;
                EXPECT_GT(whole.at(0).m_PressureForce.z, 0.0) << name;
                // The parts between the planes x = x0, x0 + 0.5, x0 + 1: each triangle is planar, so its
                // part is its area times that of its shadow's part.
                const double x0 = far;
                const QVector<SForceSegment> halves = kmax.integrateForce(
                    DVector3D(1, 0, 0), QPointF(-x0, -x0 - 1.0), 3, DVector3D(), pressure, -1, -1, -1, -1, -1, 0);
                ASSERT_EQ(halves.size(), 2) << name;
                for (int s = 0; s < 2; ++s) {
                    double part = 0.0;
                    for (const auto& triangle :
                         {std::array<DVector3D, 3>{a, b, d}, std::array<DVector3D, 3>{a, d, e}}) {
                        QVector<DVector3D> shadow;
                        for (const DVector3D& p : triangle)
                            shadow.append(DVector3D(p.x - x0, p.y - far, 0.0));
                        const double whole2D = 0.5 * std::fabs(twiceArea(shadow));
                        const double slice = 0.5 * std::fabs(twiceArea(slab(shadow, 0.5 * s, 0.5 * (s + 1))));
                        part += whole2D > 0.0
                                    ? double(triangleAreaOf(triangle[0], triangle[1], triangle[2])) * slice / whole2D
                                    : 0.0;
                    }
                    EXPECT_NEAR(halves.at(s).m_dWeightedArea, part, 1e-11) << name << " " << s;
                }
                TearDown();
            }
        }
    }
}

// A wall over a folded cell (a layer turned back over its neighbours) or with
// a face whose sides cross says so beside its figures and tells it once, with
// the block and the cell; its sums stay those of its faces, and of the
// distribution only the segments the cell reaches are marked. Sound walls of
// darts, of a pole's collapsed faces or of a left-handed block say nothing.
TEST_F(SurfaceIntegrationTest, FoldedCellsAndFacesCrossingThemselvesAreMarkedAndTold)
{
    struct SCase
    {
        const char* name;
        IVector3D size;
        Coordinates node;
        double area;          // of the faces
        QString note;         // the start of the note, empty for none
        QVector<bool> marked; // of the segments between x = 20, 21, 22, 23
    } cases[] = {
        {"a folded layer",
         IVector3D(5, 2, 2),
         [](qint64 i, qint64 j, qint64 k) {
             const double x[5] = {20, 21, 20.5, 22, 23};
             return DVector3D(x[i - 1], double(j - 1), double(k - 1));
         },
         4.0,
         "Counts folded cells of Block (the first at cell (2, 1, 1))",
         {true, false, false}},
        {"a bow-tie face",
         IVector3D(4, 2, 2),
         [](qint64 i, qint64 j, qint64 k) {
             // The nodes (2, 2, 1) and (3, 2, 1) swapped: face (2, 1) of K = 1 crosses itself.
             const qint64 at = k == 1 && j == 2 && (i == 2 || i == 3) ? 5 - i : i;
             return DVector3D(19.0 + double(at), double(j - 1), double(k - 1));
         },
         -1.0,
         "Counts cells of Block whose faces cross themselves (the first at cell (2, 1, 1))",
         {false, true, false}},
        {"a left-handed block",
         IVector3D(4, 2, 2),
         [](qint64 i, qint64 j, qint64 k) { return DVector3D(24.0 - double(i), double(j - 1), double(k - 1)); },
         3.0,
         QString(),
         {false, false, false}},
    };
    for (const SCase& c : cases) {
        SetUp();
        CTestItem* item = addBlock(c.size, c.node);
        const qint64 pressure = addField(item, c.size, [](qint64, qint64, qint64) { return 1.0; });
        CSurfaceSelectable kmin(1, simulation(), 1, item->getId(), Face_Kmin, false);
        const SScalarIntegral integral = kmin.integrateScalar(pressure, -1, -1, -1, 0);
        if (c.area > 0.0) {
            EXPECT_NEAR(integral.m_dArea, c.area, 1e-12) << c.name;
        }
        EXPECT_EQ(integral.m_Doubt.left(c.note.size()), c.note) << c.name << ": " << integral.m_Doubt.toStdString();
        EXPECT_EQ(integral.m_Doubt.isEmpty(), c.note.isEmpty()) << c.name;
        const QVector<SForceSegment> segments =
            kmin.integrateForce(DVector3D(1, 0, 0), QPointF(-20, -23), 4, DVector3D(), pressure, -1, -1, -1, -1, -1, 0);
        ASSERT_EQ(segments.size(), 3) << c.name;
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(!segments.at(s).m_Doubt.isEmpty(), c.marked.at(s)) << c.name << " segment " << s;
        // Told once, however often it is integrated.
        kmin.integrateScalar(pressure, -1, -1, -1, 0);
        QCoreApplication::processEvents();
        const QStringList told = TestPrompt().messages();
        if (c.note.isEmpty()) {
            EXPECT_TRUE(told.isEmpty()) << c.name;
        } else {
            ASSERT_EQ(told.size(), 1) << c.name;
            EXPECT_TRUE(told.first().startsWith("Grid Cells: Block: ")) << told.first().toStdString();
            EXPECT_TRUE(told.first().contains("cell (2, 1, 1)")) << told.first().toStdString();
            EXPECT_TRUE(told.first().endsWith("The figures that count such cells are marked in the tables."))
                << told.first().toStdString();
        }
        TestPrompt().clear();
        TearDown();
    }
}
