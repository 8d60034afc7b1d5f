// Values and integrals over a plane cut whose cloud is a fixed unit square in
// x = 0: the cut points, their blended values, cell-centred reads and holes.

#include "common/QtPrinters.h"
#include "selection/CGridFixture.h"

#include "core/DVector4D.h"
#include "selection/CPlaneIntersector.h"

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
                                    QVector<qint64>& boundaryPoints) const override
    {
        points = {DVector3D(0, 0, 0), DVector3D(0, 1, 0), DVector3D(0, 0, 1), DVector3D(0, 1, 1)};
        firstNodes = {IVector3D(1, 1, 1), IVector3D(2, 1, 1), IVector3D(1, 2, 1), IVector3D(2, 2, 1)};
        secondNodes = {IVector3D(1, 1, 2), IVector3D(2, 1, 2), IVector3D(1, 2, 2), IVector3D(2, 2, 2)};
        factors = {1.0, 1.0, 1.0, 0.5};
        triangles = {IVector3D(0, 1, 3), IVector3D(0, 3, 2)};
        polygons = {{0, 1, 3, 2}};
        boundaryPoints.clear();
    }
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
