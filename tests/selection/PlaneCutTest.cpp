// Values and integrals over a plane cut whose cloud is a fixed unit square in
// x = 0: the cut points, their blended values, cell-centred reads, holes, the
// scalar and force integrals, and the plane put through the subjects' box.

#include "common/QtPrinters.h"
#include "selection/CGridFixture.h"

#include "core/DVector4D.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"

#include <QSet>

namespace
{
// A main selectable whose cut is always the square (0, y, z), y, z in {0, 1}:
// point p sits on the edge from node (i, j, 1) to (i, j, 2) of a 2 x 2 x 2 block,
// with i = 1 + (p & 1), j = 1 + (p >> 1); point 3 halfway along its edge.
class CSquareCutSelectable : public CPlainSelectable
{
public:
    using CPlainSelectable::CPlainSelectable;

    void calculatePlaneIntersection(double, DVector4D, QVector<DVector3D>& points, QVector<IVector3D>& firstNodes,
                                    QVector<IVector3D>& secondNodes, QVector<double>& factors,
                                    QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                                    QVector<qint64>& boundaryPoints, const SPlaneCutSet&) const override
    {
        points = {DVector3D(0, 0, 0), DVector3D(0, 1, 0), DVector3D(0, 0, 1), DVector3D(0, 1, 1)};
        firstNodes = {IVector3D(1, 1, 1), IVector3D(2, 1, 1), IVector3D(1, 2, 1), IVector3D(2, 2, 1)};
        secondNodes = {IVector3D(1, 1, 2), IVector3D(2, 1, 2), IVector3D(1, 2, 2), IVector3D(2, 2, 2)};
        factors = {1.0, 1.0, 1.0, 0.5};
        triangles = {IVector3D(0, 1, 3), IVector3D(0, 3, 2)};
        polygons = {{0, 1, 3, 2}};
        boundaryPoints.clear();
    }
    // The box given to the test, cut along an axis between its faces.
    DVector3D getXYZMinimum() const override { return m_BoxMin; }
    DVector3D getXYZMaximum() const override { return m_BoxMax; }
    QPointF calculatePlaneNormalRange(const DVector3D& normal, double) const override
    {
        const auto along = [&normal](const DVector3D& p) { return normal.x * p.x + normal.y * p.y + normal.z * p.z; };
        return QPointF(along(m_BoxMin), along(m_BoxMax));
    }

    DVector3D m_BoxMin, m_BoxMax;
};

class PlaneCutTest : public CGridFixture
{
protected:
    void SetUp() override
    {
        CGridFixture::SetUp();
        m_pBlock = addBlock(m_Dimension);
        m_pSquare = std::make_unique<CSquareCutSelectable>(1, simulation(), 1, m_pBlock->getId(), true);
        m_pSquare->setIsMainSelectable(true);
        m_pSquare->setCanCalculatePlaneIntersection(true);
        m_pIntersector = std::make_unique<CPlaneIntersector>(simulation(), 1, -1);
        m_pIntersector->setSubjectIdList({m_pSquare->getSelectableId()});
        m_pIntersector->refreshPointClouds();
    }
    void TearDown() override
    {
        m_pIntersector.reset();
        m_pSquare.reset();
        CGridFixture::TearDown();
    }
    qint64 constant(double value, VariablePosition_e position = VariablePosition_Nodes, bool hole = false)
    {
        const IVector3D dimension = position == VariablePosition_CellCentres ? IVector3D(1, 1, 1) : m_Dimension;
        return addField(
            m_pBlock, dimension, [value](qint64, qint64, qint64) { return value; }, position, hole);
    }

    const IVector3D m_Dimension{2, 2, 2};
    CTestItem* m_pBlock = nullptr;
    std::unique_ptr<CSquareCutSelectable> m_pSquare;
    std::unique_ptr<CPlaneIntersector> m_pIntersector;
};
} // namespace

TEST_F(PlaneCutTest, ValuesAreBlendedAlongTheEdges)
{
    const qint64 s = addField(m_pBlock, m_Dimension, [](qint64 i, qint64 j, qint64 k) { return i + 10.0 * j + 100.0 * k; });
    const QVector<double> expected{111.0, 112.0, 121.0, 0.5 * 122.0 + 0.5 * 222.0};
    for (int p = 0; p < expected.size(); ++p)
        EXPECT_DOUBLE_EQ(m_pIntersector->getScalar(s, 0, p), expected.at(p)) << p;
    EXPECT_EQ(m_pIntersector->getScalarCloud(s), QVector<QVector<double>>{expected});

    QVector<DVector3D> positions{DVector3D(9, 9, 9)};
    QVector<double> values{9.0};
    m_pIntersector->getScalarCloud(s, positions, values);
    EXPECT_EQ(positions, m_pIntersector->getPointCloudList().at(0));
    EXPECT_EQ(values, expected);

    // A cell-centred solution is read in the cell whose lower corner is the node, clamped into its range.
    const qint64 cells = constant(7.0, VariablePosition_CellCentres);
    EXPECT_EQ(m_pIntersector->getScalarCloud(cells), QVector<QVector<double>>{QVector<double>(4, 7.0)});
    EXPECT_DOUBLE_EQ(m_pIntersector->getScalar(cells, 0, 3), 7.0);
}

TEST_F(PlaneCutTest, ValuesThatCannotBeGivenAreMissing)
{
    const qint64 s = constant(2.0);
    const qint64 unread = addVariable(); // registered, without a solution
    struct SCase
    {
        const char* name;
        qint64 variable, examined, point;
    };
    for (const SCase& c : {SCase{"no variable", -1, 0, 0}, SCase{"unknown variable", 4711, 0, 0},
                           SCase{"no solution", unread, 0, 0}, SCase{"examined index past the list", s, 1, 0},
                           SCase{"negative examined index", s, -1, 0}, SCase{"point past the cloud", s, 0, 4},
                           SCase{"negative point", s, 0, -1}})
        EXPECT_EQ(m_pIntersector->getScalar(c.variable, c.examined, c.point), 999999.0) << c.name;

    EXPECT_TRUE(m_pIntersector->getScalarCloud(-1).isEmpty());
    EXPECT_EQ(m_pIntersector->getScalarCloud(unread), QVector<QVector<double>>(1));
    QVector<DVector3D> positions{DVector3D()};
    QVector<double> values{1.0};
    m_pIntersector->getScalarCloud(-1, positions, values);
    EXPECT_TRUE(positions.isEmpty() && values.isEmpty());

    // A selectable gone from the manager keeps its cloud but gives no values.
    SelectableManager()->removeSelectable(m_pSquare.get(), false);
    EXPECT_EQ(m_pIntersector->getScalar(s, 0, 0), 999999.0);
}

TEST_F(PlaneCutTest, ClosedNodesDropPointsFromTheValueCloud)
{
    const qint64 s = constant(2.0);
    // Closed: node (1, 2, 2), the second node of point 2.
    addField(
        m_pBlock, m_Dimension, [](qint64 i, qint64 j, qint64 k) { return i == 1 && j == 2 && k == 2 ? 0.0 : 1.0; },
        VariablePosition_Nodes, true);
    QVector<DVector3D> positions;
    QVector<double> values;
    m_pIntersector->getScalarCloud(s, positions, values);
    const QVector<DVector3D>& points = m_pIntersector->getPointCloudList().at(0);
    EXPECT_EQ(positions, (QVector<DVector3D>{points.at(0), points.at(1), points.at(3)}));
    EXPECT_EQ(values, QVector<double>(3, 2.0));
    // The single values and the per-selectable lists take no hole test.
    EXPECT_EQ(m_pIntersector->getScalar(s, 0, 2), 2.0);
    EXPECT_EQ(m_pIntersector->getScalarCloud(s).at(0).size(), 4);
}

TEST_F(PlaneCutTest, ScalarIntegralsCoverTheSquare)
{
    const qint64 s = constant(2.0);
    const qint64 u = constant(3.0);
    const double time = m_pIntersector->getTimeCode();
    SScalarIntegral integral = m_pIntersector->integrateScalar(s, u, -1, -1, time);
    EXPECT_DOUBLE_EQ(integral.m_dArea, 1.0);
    EXPECT_EQ(integral.m_ScalarNormal, DVector3D(2, 0, 0));
    EXPECT_DOUBLE_EQ(integral.m_dFlux, 6.0);

    // Without velocity there is no flux, without a scalar no integral, the area there is all the
    // same; a cell-centred scalar is read by the same rule as the values.
    integral = m_pIntersector->integrateScalar(s, -1, -1, -1, time);
    EXPECT_DOUBLE_EQ(integral.m_dArea, 1.0);
    EXPECT_EQ(integral.m_FluxMissing, SScalarIntegral::noVelocity());
    integral = m_pIntersector->integrateScalar(-1, u, -1, -1, time);
    EXPECT_DOUBLE_EQ(integral.m_dArea, 1.0);
    EXPECT_EQ(integral.m_ScalarMissing, SScalarIntegral::noScalar());
    EXPECT_EQ(integral.m_FluxMissing, "");
    integral = m_pIntersector->integrateScalar(constant(7.0, VariablePosition_CellCentres), u, -1, -1, time);
    EXPECT_EQ(integral.m_ScalarNormal, DVector3D(7, 0, 0));
    EXPECT_DOUBLE_EQ(integral.m_dFlux, 21.0);
}

TEST_F(PlaneCutTest, ForcesAreSplitAlongTheDirection)
{
    const qint64 p = constant(1.0);
    const double time = m_pIntersector->getTimeCode();
    // Planes y = 1, 0.5 and 0; the pivot at the origin.
    const QVector<SForceSegment> halves =
        m_pIntersector->integrateForce(DVector3D(0, 1, 0), QPointF(-1, 0), 3, DVector3D(), p, -1, -1, -1, -1, -1, time);
    ASSERT_EQ(halves.size(), 2);
    // Triangle (0, 1, 3) has its centre at y = 2/3, z = 1/3 and 3/4 of its area in the upper half.
    const DVector3D areaMoments[2] = {DVector3D(0, 5.0 / 24, -7.0 / 24), DVector3D(0, 7.0 / 24, -5.0 / 24)};
    for (int m = 0; m < 2; ++m) {
        const SForceSegment& segment = halves.at(m);
        EXPECT_DOUBLE_EQ(segment.m_dWeightedArea, 0.5) << m;
        EXPECT_DOUBLE_EQ(segment.m_PressureForce.x, -0.5) << m;
        EXPECT_DOUBLE_EQ(segment.m_AreaVector.x, 0.5) << m;
        EXPECT_DOUBLE_EQ(segment.m_AreaMoment.y, areaMoments[m].y) << m;
        EXPECT_DOUBLE_EQ(segment.m_AreaMoment.z, areaMoments[m].z) << m;
        // A unit pressure's moment is the normal area's moment reversed.
        EXPECT_DOUBLE_EQ(segment.m_PressureMoment.y, -areaMoments[m].y) << m;
        EXPECT_DOUBLE_EQ(segment.m_PressureMoment.z, -areaMoments[m].z) << m;
        EXPECT_EQ(segment.m_nSelectableId, -1);
    }

    EXPECT_TRUE(m_pIntersector->integrateForce(DVector3D(0, 1, 0), QPointF(-1, 0), 1, DVector3D(), p, -1, -1, -1, -1,
                                               -1, time)
                    .isEmpty());
    // Without a direction the whole area goes to the first record.
    const QVector<SForceSegment> first =
        m_pIntersector->integrateForce(DVector3D(), QPointF(-1, 0), 3, DVector3D(0, 1, 1), p, -1, -1, -1, -1, -1, time);
    ASSERT_EQ(first.size(), 2);
    EXPECT_DOUBLE_EQ(first.at(0).m_dWeightedArea, 1.0);
    EXPECT_DOUBLE_EQ(first.at(0).m_Centroid.y, 0.5);
    EXPECT_DOUBLE_EQ(first.at(0).m_AreaMoment.y, -0.5);
    EXPECT_DOUBLE_EQ(first.at(0).m_AreaMoment.z, 0.5);
    EXPECT_EQ(first.at(1).m_dWeightedArea, 0.0);
    EXPECT_EQ(first.at(1).m_Centroid, DVector3D());
}

TEST_F(PlaneCutTest, ClosedNodesRemoveTheirTrianglesFromTheIntegrals)
{
    const qint64 s = constant(2.0);
    addField(
        m_pBlock, m_Dimension, [](qint64 i, qint64 j, qint64 k) { return i == 1 && j == 2 && k == 2 ? 0.0 : 1.0; },
        VariablePosition_Nodes, true);
    const double time = m_pIntersector->getTimeCode();
    EXPECT_DOUBLE_EQ(m_pIntersector->integrateScalar(s, -1, -1, -1, time).m_dArea, 0.5);
    const QVector<SForceSegment> force =
        m_pIntersector->integrateForce(DVector3D(), QPointF(), 2, DVector3D(), s, -1, -1, -1, -1, -1, time);
    ASSERT_EQ(force.size(), 1);
    EXPECT_DOUBLE_EQ(force.at(0).m_dWeightedArea, 0.5);
    EXPECT_DOUBLE_EQ(force.at(0).m_PressureForce.x, -1.0);
}

TEST_F(PlaneCutTest, PlaneCrossesTheLongestExtentOfTheSubjects)
{
    struct SCase
    {
        DVector3D extent;
        DVector3D normal;
    };
    for (const SCase& c : {SCase{DVector3D(2, 2, 1), DVector3D(1, 0, 0)}, SCase{DVector3D(1, 2, 2), DVector3D(0, 1, 0)},
                           SCase{DVector3D(1, 1, 2), DVector3D(0, 0, 1)}}) {
        m_pSquare->m_BoxMin = DVector3D(1, 1, 1);
        m_pSquare->m_BoxMax = DVector3D(1, 1, 1) + c.extent;
        // The subject changed: its cut and its box are taken anew.
        m_pIntersector->setIsPointCloudRefreshed(0, false);
        m_pIntersector->setPlane(DVector3D(1, 1, 1), 0.0);
        m_pIntersector->initializeBySubjects();
        EXPECT_EQ(m_pIntersector->getPlaneNormal(), c.normal) << c.extent.x << c.extent.y << c.extent.z;
        // The middle of the cut range along the axis.
        EXPECT_DOUBLE_EQ(m_pIntersector->getPlaneValue(), 1.0 + 0.5 * (c.extent.x * c.normal.x + c.extent.y * c.normal.y +
                                                                       c.extent.z * c.normal.z));
    }
}

namespace
{
// A 21 x 21 x 21 block over x, y in [-1, 1] and z in [0, 2] (a node plane
// every 0.1), cut whole through its main selectable by a coordinate surface;
// nodal s = 1 + x^2 + y z and a constant velocity (2, 0, 3).
class NodePlaneCutTest : public CGridFixture
{
protected:
    void SetUp() override
    {
        CGridFixture::SetUp();
        CTestItem* block = addBlock(m_Dimension, [](qint64 i, qint64 j, qint64 k) {
            return DVector3D(double(i - 11) / 10.0, double(j - 11) / 10.0, double(k - 1) / 10.0);
        });
        m_pMain = std::make_unique<CPlainSelectable>(1, simulation(), 1, block->getId(), true);
        m_pMain->setIsMainSelectable(true);
        m_pMain->setCanCalculatePlaneIntersection(true);
        m_nScalar = addField(block, m_Dimension, [](qint64 i, qint64 j, qint64 k) {
            const double x = double(i - 11) / 10.0, y = double(j - 11) / 10.0, z = double(k - 1) / 10.0;
            return 1.0 + x * x + y * z;
        });
        for (const double component : {2.0, 0.0, 3.0})
            m_nVelocity.append(addField(block, m_Dimension, [component](qint64, qint64, qint64) { return component; }));
    }
    void TearDown() override
    {
        m_pMain.reset();
        CGridFixture::TearDown();
    }

    const IVector3D m_Dimension{21, 21, 21};
    std::unique_ptr<CPlainSelectable> m_pMain;
    qint64 m_nScalar = -1;
    QVector<qint64> m_nVelocity;
};
} // namespace

// A face lying on the plane is counted once: on a node plane the area, the
// integral of s and the flux are those of the plane moved off the nodes, and
// so are the number of cut points and of triangles.
TEST_F(NodePlaneCutTest, AreaIntegralFluxAndPointsAreExactOnAndOffNodePlanes)
{
    CCoordinateSurfaceSelectable surface(2, simulation(), 1, -1, true);
    CPlaneIntersector* cutter = surface.getPlaneIntersector();
    cutter->setSubjectIdList({m_pMain->getSelectableId()});
    struct SCase
    {
        const char* name;
        DVector3D normal;
        double value, integral;
    } cases[] = {
        {"x = 0, a node plane", DVector3D(1, 0, 0), 0.0, 4.0},
        {"x = 0.05", DVector3D(1, 0, 0), 0.05, 4.01},
        {"z = 1.0, a node plane", DVector3D(0, 0, 1), 1.0, 16.0 / 3.0},
        {"z = 1.05", DVector3D(0, 0, 1), 1.05, 16.0 / 3.0},
        {"z = 1.0 seen from below", DVector3D(0, 0, -1), -1.0, 16.0 / 3.0},
    };
    const DVector3D velocity(2, 0, 3);
    auto dot = [](const DVector3D& a, const DVector3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    for (const SCase& c : cases) {
        cutter->setPlane(c.normal, c.value);
        const SScalarIntegral integral = surface.integrateScalar(m_nScalar, m_nVelocity[0], m_nVelocity[1],
                                                                 m_nVelocity[2], cutter->getTimeCode());
        EXPECT_NEAR(integral.m_dArea, 4.0, 1e-12) << c.name;
        const double along = dot(integral.m_ScalarNormal, c.normal);
        // Values blended along the edges and triangle means: an error of order h^2 (h = 0.1) for s.
        EXPECT_NEAR(along, c.integral, 2e-2) << c.name;
        EXPECT_NEAR(integral.m_dFlux, dot(velocity, c.normal) * c.integral, 6e-2) << c.name;
        EXPECT_NEAR(integral.m_dFlux, dot(velocity, c.normal) * along, 1e-12) << c.name;
        // Two triangles for each of the 20 x 20 cells that hold the cut, over the 21 x 21 points
        // their corners share.
        EXPECT_EQ(cutter->getIntersectCount(), 441) << c.name;
        EXPECT_EQ(cutter->getTriangleList().value(0).size(), 800) << c.name;
    }
}

namespace
{
// Node (i, j, k) of a 17 x 17 x 17 block over x, y in [-1, 1] and z in [0, 2].
const IVector3D g_Base(17, 17, 17);
DVector3D baseNode(qint64 i, qint64 j, qint64 k)
{
    return DVector3D(double(i - 9) / 8.0, double(j - 9) / 8.0, double(k - 1) / 8.0);
}

// Blocks cut together by one coordinate surface, each with nodal s = 1 + x^2 + y z
// at its nodes and the velocity (2, 1, 3).
class BlockSetCutTest : public CGridFixture
{
protected:
    void TearDown() override
    {
        m_Mains.clear();
        CGridFixture::TearDown();
    }
    // A block of that size with the nodes, its scalar and velocity, and its main selectable.
    CTestItem* addZone(const IVector3D& size, const Coordinates& node)
    {
        CTestItem* block = addBlock(size, node);
        if (m_nScalar == -1) {
            m_nScalar = addVariable();
            for (int c = 0; c < 3; ++c)
                m_nVelocity.append(addVariable());
        }
        setValues(block, m_nScalar, size, [&node](qint64 i, qint64 j, qint64 k) {
            const DVector3D p = node(i, j, k);
            return 1.0 + p.x * p.x + p.y * p.z;
        });
        const double velocity[3] = {2.0, 1.0, 3.0};
        for (int c = 0; c < 3; ++c)
            setValues(block, m_nVelocity[c], size, [&velocity, c](qint64, qint64, qint64) { return velocity[c]; });
        auto main = std::make_unique<CPlainSelectable>(1, simulation(), 1, block->getId(), true);
        main->setIsMainSelectable(true);
        main->setCanCalculatePlaneIntersection(true);
        m_Mains.push_back(std::move(main));
        return block;
    }
    QVector<qint64> subjects() const
    {
        QVector<qint64> ids;
        for (const auto& main : m_Mains)
            ids.append(main->getSelectableId());
        return ids;
    }

    std::vector<std::unique_ptr<CPlainSelectable>> m_Mains;
    qint64 m_nScalar = -1;
    QVector<qint64> m_nVelocity;
};

const DVector3D g_Velocity(2.0, 1.0, 3.0);
double along(const DVector3D& a, const DVector3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
} // namespace

// A face on the plane counts once over every block the cut takes: two zones
// meeting on it (side by side, the second mirrored, stacked), the two sides of
// an O-grid's seam and a turned zone's node plane give the area, integral,
// flux and points of the exact cut; faces on the set's outer boundary still count.
TEST_F(BlockSetCutTest, AFaceOnThePlaneCountsOnceOverTheBlocks)
{
    const auto shifted = [](const DVector3D& by) {
        return [by](qint64 i, qint64 j, qint64 k) { return baseNode(i, j, k) + by; };
    };
    const auto mirrored = [](qint64 i, qint64 j, qint64 k) { return baseNode(18 - i, j, k) + DVector3D(1, 0, 0); };
    // A ring r in [0.5, 1.5] (j), z in [0, 1] (k) around z, its first and last i nodes on y = 0, x > 0.
    const IVector3D ringSize(17, 5, 3);
    const auto ring = [](qint64 i, qint64 j, qint64 k) {
        const double angle = 2.0 * M_PI * double(i - 1) / 16.0, r = 0.5 + 0.25 * double(j - 1);
        return DVector3D(r * std::cos(angle), r * std::sin(angle), 0.5 * double(k - 1));
    };
    const double turn = M_PI / 6.0;
    const auto turned = [turn](qint64 i, qint64 j, qint64 k) {
        const DVector3D p = baseNode(i, j, k);
        return DVector3D(std::cos(turn) * p.x - std::sin(turn) * p.y, std::sin(turn) * p.x + std::cos(turn) * p.y, p.z);
    };
    // Nodes evenly over a box.
    const auto box = [](const DVector3D& lo, const DVector3D& hi, const IVector3D& n) {
        return std::pair<IVector3D, Coordinates>(n, [lo, hi, n](qint64 i, qint64 j, qint64 k) {
            const DVector3D f(double(i - 1) / double(n.i - 1), double(j - 1) / double(n.j - 1),
                              double(k - 1) / double(n.k - 1));
            return DVector3D(lo.x + f.x * (hi.x - lo.x), lo.y + f.y * (hi.y - lo.y), lo.z + f.z * (hi.z - lo.z));
        });
    };
    // Integral of s over x in [0.5, 1.5] (both sides of the ring's cut), z in [0, 1].
    const double ringIntegral = 2.0 * (1.0 + (1.5 * 1.5 * 1.5 - 0.5 * 0.5 * 0.5) / 3.0);
    struct SCase
    {
        const char* name;
        QVector<std::pair<IVector3D, Coordinates>> zones;
        DVector3D normal;
        double value;
        double area, integral;
        qint64 points;
    } cases[] = {
        {"side by side, on the face they share",
         {{g_Base, shifted(DVector3D(-1, 0, 0))}, {g_Base, shifted(DVector3D(1, 0, 0))}},
         DVector3D(1, 0, 0),
         0.0,
         4.0,
         4.0,
         1024},
        {"side by side, on the face they share seen from the other side",
         {{g_Base, shifted(DVector3D(-1, 0, 0))}, {g_Base, shifted(DVector3D(1, 0, 0))}},
         DVector3D(-1, 0, 0),
         0.0,
         4.0,
         4.0,
         1024},
        {"side by side, on the outer face x = -2",
         {{g_Base, shifted(DVector3D(-1, 0, 0))}, {g_Base, shifted(DVector3D(1, 0, 0))}},
         DVector3D(1, 0, 0),
         -2.0,
         4.0,
         20.0,
         1024},
        {"side by side, on the outer face x = 2",
         {{g_Base, shifted(DVector3D(-1, 0, 0))}, {g_Base, shifted(DVector3D(1, 0, 0))}},
         DVector3D(1, 0, 0),
         2.0,
         4.0,
         20.0,
         1024},
        {"the second zone mirrored",
         {{g_Base, shifted(DVector3D(-1, 0, 0))}, {g_Base, mirrored}},
         DVector3D(1, 0, 0),
         0.0,
         4.0,
         4.0,
         1024},
        {"stacked in z, on the face they share",
         {{g_Base, baseNode}, {g_Base, shifted(DVector3D(0, 0, -2))}},
         DVector3D(0, 0, 1),
         0.0,
         4.0,
         4.0 + 4.0 / 3.0,
         1024},
        {"an O-grid through its seam", {{ringSize, ring}}, DVector3D(0, 1, 0), 0.0, 2.0, ringIntegral, 64},
        {"a turned zone on a node plane",
         {{g_Base, turned}},
         DVector3D(std::cos(turn), std::sin(turn), 0),
         0.0,
         4.0,
         4.0 + 1.0 / 3.0,
         1024},
        {"two zones whose nodes on the face do not coincide",
         {box(DVector3D(-2, -1, 0), DVector3D(0, 1, 2), IVector3D(17, 17, 17)),
          box(DVector3D(0, -1, 0), DVector3D(2, 1, 2), IVector3D(9, 13, 11))},
         DVector3D(1, 0, 0),
         0.0,
         4.0,
         4.0,
         1024},
        {"the same, the coarse zone below the face",
         {box(DVector3D(-2, -1, 0), DVector3D(0, 1, 2), IVector3D(9, 13, 11)),
          box(DVector3D(0, -1, 0), DVector3D(2, 1, 2), IVector3D(17, 17, 17))},
         DVector3D(1, 0, 0),
         0.0,
         4.0,
         4.0,
         480},
        {"three zones of their own nodes meeting on z = 0",
         {box(DVector3D(-1, 0, -1), DVector3D(0, 1, 0), IVector3D(5, 9, 5)),
          box(DVector3D(0, 0, -1), DVector3D(1, 1, 0), IVector3D(7, 6, 4)),
          box(DVector3D(-1, 0, 0), DVector3D(1, 1, 1), IVector3D(11, 8, 6))},
         DVector3D(0, 0, 1),
         0.0,
         2.0,
         8.0 / 3.0,
         248},
    };
    for (const SCase& c : cases) {
        // Each case's blocks are new items; those of cases before are no subjects.
        m_Mains.clear();
        for (const auto& zone : c.zones)
            addZone(zone.first, zone.second);
        CCoordinateSurfaceSelectable surface(2, simulation(), 1, -1, true);
        CPlaneIntersector* cutter = surface.getPlaneIntersector();
        cutter->setSubjectIdList(subjects());
        cutter->setPlane(c.normal, c.value);
        const SScalarIntegral integral =
            surface.integrateScalar(m_nScalar, m_nVelocity[0], m_nVelocity[1], m_nVelocity[2], cutter->getTimeCode());
        const DVector3D normal = c.normal.normalized();
        EXPECT_NEAR(integral.m_dArea, c.area, 1e-12) << c.name;
        // Values blended along the edges and triangle means: an error of order h^2 for s.
        EXPECT_NEAR(along(integral.m_ScalarNormal, normal), c.integral, 3e-2) << c.name;
        EXPECT_NEAR(integral.m_dFlux, along(g_Velocity, normal) * along(integral.m_ScalarNormal, normal), 1e-12)
            << c.name;
        EXPECT_TRUE(integral.m_ScalarMissing.isEmpty() && integral.m_FluxMissing.isEmpty()) << c.name;
        // Two triangles a quadrilateral cell; each point once, however many cells give it.
        qint64 triangles = 0;
        for (const QVector<SCloudTriangle>& list : cutter->getTriangleList())
            triangles += list.size();
        EXPECT_EQ(triangles, c.points / 2) << c.name;
        EXPECT_LT(cutter->getIntersectCount(), triangles) << c.name;
        for (int k = 0; k < cutter->getPointCloudList().size(); ++k) {
            QSet<QString> seen;
            for (int p = 0; p < cutter->getPointCloudList().at(k).size(); ++p) {
                const DVector3D& point = cutter->getPointCloudList().at(k).at(p);
                const SEdgeNodes& nodes = cutter->getNodeList().at(k).at(p);
                seen.insert(QString("%1 %2 %3 %4 %5 %6")
                                .arg(point.x, 0, 'g', 17)
                                .arg(point.y, 0, 'g', 17)
                                .arg(point.z, 0, 'g', 17)
                                .arg(nodes.first)
                                .arg(nodes.second)
                                .arg(cutter->getFactorList().at(k).at(p), 0, 'g', 17));
            }
            EXPECT_EQ(seen.size(), cutter->getPointCloudList().at(k).size()) << c.name;
        }
    }
}

// Where a variable chosen has no values on a block the cut takes, the area
// still counts the block; the integrals that need the values cannot be had
// and say why, and so do the forces. Beside that block they are had.
TEST_F(BlockSetCutTest, IntegralsWithoutValuesOnABlockSayWhy)
{
    CTestItem* left =
        addZone(g_Base, [](qint64 i, qint64 j, qint64 k) { return baseNode(i, j, k) - DVector3D(1, 0, 0); });
    CTestItem* right =
        addZone(g_Base, [](qint64 i, qint64 j, qint64 k) { return baseNode(i, j, k) + DVector3D(1, 0, 0); });
    // A scalar on the left block alone, a velocity component on the right one alone.
    const qint64 leftOnly = addVariable();
    VariableManager()->getVariable(leftOnly)->setName("S");
    setValues(left, leftOnly, g_Base, [](qint64, qint64, qint64) { return 2.0; });
    const qint64 rightOnly = addVariable();
    VariableManager()->getVariable(rightOnly)->setName("Q");
    setValues(right, rightOnly, g_Base, [](qint64, qint64, qint64) { return 5.0; });
    const QString noS = "S has no values on " + right->getFullName();
    const QString noQ = "Q has no values on " + left->getFullName();

    CCoordinateSurfaceSelectable surface(2, simulation(), 1, -1, true);
    CPlaneIntersector* cutter = surface.getPlaneIntersector();
    cutter->setSubjectIdList(subjects());
    struct SCase
    {
        double x;
        qint64 scalar, u;
        QString scalarMissing, fluxMissing;
    } cases[] = {
        {-0.5, leftOnly, m_nVelocity[0], QString(), QString()},
        {0.5, leftOnly, m_nVelocity[0], noS, QString()},
        {-0.5, m_nScalar, rightOnly, QString(), noQ},
        {0.5, m_nScalar, rightOnly, QString(), QString()},
    };
    for (const SCase& c : cases) {
        cutter->setPlane(DVector3D(1, 0, 0), c.x);
        const SScalarIntegral integral = surface.integrateScalar(c.scalar, c.u, -1, -1, cutter->getTimeCode());
        EXPECT_NEAR(integral.m_dArea, 4.0, 1e-12) << c.x;
        EXPECT_EQ(integral.m_ScalarMissing, c.scalarMissing) << c.x;
        EXPECT_EQ(integral.m_FluxMissing, c.fluxMissing) << c.x;
        if (c.scalarMissing.isEmpty() && c.scalar == leftOnly)
            EXPECT_NEAR(integral.m_ScalarNormal.x, 8.0, 1e-12);
    }
    // The forces of a pressure on the left block alone, cut in the right one.
    cutter->setPlane(DVector3D(1, 0, 0), 0.5);
    const QVector<SForceSegment> force = surface.integrateForce(DVector3D(), QPointF(), 2, DVector3D(), leftOnly, -1,
                                                                -1, -1, -1, -1, cutter->getTimeCode());
    ASSERT_EQ(force.size(), 1);
    EXPECT_EQ(force.at(0).m_Missing, noS);
    cutter->setPlane(DVector3D(1, 0, 0), -0.5);
    const QVector<SForceSegment> had = surface.integrateForce(DVector3D(), QPointF(), 2, DVector3D(), leftOnly, -1, -1,
                                                              -1, -1, -1, cutter->getTimeCode());
    ASSERT_EQ(had.size(), 1);
    EXPECT_TRUE(had.at(0).m_Missing.isEmpty());
    EXPECT_NEAR(had.at(0).m_PressureForce.x, -8.0, 1e-12);
}

// A scalar or pressure whose file cannot be read has no values on the cut: its integrals
// say so, never counting it as 0; the area is still had.
TEST_F(PlaneCutTest, ValuesWhoseFileCannotBeReadAreMissing)
{
    m_pBlock->setName("block", 0);
    const qint64 cut = addVariable();
    VariableManager()->getVariable(cut)->setName("R");
    SolutionManager()->addSolution(simulation(), m_pBlock->getId(), cut, m_Dir.filePath("gone.f"), 0, 0, -1,
                                   m_Dimension, IVector3D(1, 1, 1), false);
    const QString noR = "R has no values on " + m_pBlock->getFullName();
    const double time = m_pIntersector->getTimeCode();
    const SScalarIntegral integral = m_pIntersector->integrateScalar(cut, constant(3.0), -1, -1, time);
    EXPECT_DOUBLE_EQ(integral.m_dArea, 1.0);
    EXPECT_EQ(integral.m_ScalarMissing, noR);
    const QVector<SForceSegment> force =
        m_pIntersector->integrateForce(DVector3D(), QPointF(), 2, DVector3D(), cut, -1, -1, -1, -1, -1, time);
    ASSERT_EQ(force.size(), 1);
    EXPECT_EQ(force.at(0).m_Missing, noR);
}

namespace
{
// The square moved along y by its offset, so that each subject's cloud is its own.
class CMovedSquareCutSelectable : public CSquareCutSelectable
{
public:
    using CSquareCutSelectable::CSquareCutSelectable;

    void calculatePlaneIntersection(double value, DVector4D plane, QVector<DVector3D>& points,
                                    QVector<IVector3D>& firstNodes, QVector<IVector3D>& secondNodes,
                                    QVector<double>& factors, QVector<IVector3D>& triangles,
                                    QVector<QVector<qint64>>& polygons, QVector<qint64>& boundaryPoints,
                                    const SPlaneCutSet& set) const override
    {
        CSquareCutSelectable::calculatePlaneIntersection(value, plane, points, firstNodes, secondNodes, factors,
                                                         triangles, polygons, boundaryPoints, set);
        for (DVector3D& point : points)
            point.y += m_dOffset;
    }
    double m_dOffset = 0.0;
};
} // namespace

TEST_F(PlaneCutTest, SubjectsTakenAwayTogetherLeaveTheOthersCloudsWithTheirIds)
{
    std::vector<std::unique_ptr<CMovedSquareCutSelectable>> squares;
    QVector<qint64> ids;
    for (int s = 0; s < 5; ++s) {
        squares.push_back(std::make_unique<CMovedSquareCutSelectable>(1, simulation(), 1, addBlock(m_Dimension)->getId(), true));
        squares.back()->setIsMainSelectable(true);
        squares.back()->setCanCalculatePlaneIntersection(true);
        squares.back()->m_dOffset = 10.0 * (s + 1);
        ids.append(squares.back()->getSelectableId());
    }
    CPlaneIntersector cut(simulation(), 1, -1);
    cut.setSubjectIdList(ids);
    cut.refreshPointClouds();
    ASSERT_EQ(cut.getExaminedIdList(), ids);
    QHash<qint64, QVector<DVector3D>> cloudOf;
    for (int k = 0; k < ids.size(); ++k)
        cloudOf.insert(ids.at(k), cut.getPointCloudList().at(k));

    cut.removeSubjectIds({ids.at(0), ids.at(2), ids.at(3)});
    const QVector<qint64> left{ids.at(1), ids.at(4)};
    EXPECT_EQ(cut.getExaminedIdList(), left);
    ASSERT_EQ(cut.getPointCloudList().size(), 2);
    ASSERT_EQ(cut.getTriangleList().size(), 2);
    ASSERT_EQ(cut.getPolygonList().size(), 2);
    ASSERT_EQ(cut.getNodeList().size(), 2);
    for (int k = 0; k < left.size(); ++k) {
        EXPECT_EQ(cut.getPointCloudList().at(k), cloudOf.value(left.at(k))) << k;
        EXPECT_EQ(cut.getPointCloudList().at(k).first().y, cloudOf.value(left.at(k)).first().y) << k;
    }
    // What stays is as cut: another refresh gives the same clouds.
    cut.refreshPointClouds();
    for (int k = 0; k < left.size(); ++k)
        EXPECT_EQ(cut.getPointCloudList().at(k), cloudOf.value(left.at(k))) << k;
    // A subject put back comes last with its own cloud.
    cut.setSubjectIdList({ids.at(1), ids.at(4), ids.at(0)});
    cut.refreshPointClouds();
    EXPECT_EQ(cut.getExaminedIdList(), (QVector<qint64>{ids.at(1), ids.at(4), ids.at(0)}));
    EXPECT_EQ(cut.getPointCloudList().at(2), cloudOf.value(ids.at(0)));
}
