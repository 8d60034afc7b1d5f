// Iso-surface selectables: base items, lazy extraction by marching cubes,
// duplicates and the extreme of a variable over the surface.

#include "common/QtPrinters.h"
#include "selection/CGridFixture.h"

#include "core/CAlgebra.h"
#include "core/SCloudTriangle.h"
#include "core/SEdgeNodes.h"
#include "data/grid/IGrid.h"
#include "framework/CDisposer.h"
#include "selection/CISOSurfaceSelectable.h"

#include <QSignalSpy>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
// One cell (2 x 2 x 2 nodes, unit spaced) whose corner (1, 1, 1) is 0 and the rest 1.
class ISOSurfaceTest : public CGridFixture
{
protected:
    // The base fixture goes first, because the block and its field are made with what it sets up.
    void SetUp() override
    {
        CGridFixture::SetUp();
        m_pItem = addBlock(m_Cell);
        // Node indices start at 1, so i + j + k is 3 at (1, 1, 1) only; the seven other corners
        // get 1.
        m_nVariable = addField(m_pItem, m_Cell, [](qint64 i, qint64 j, qint64 k) {
            return i + j + k == 3 ? 0.0 : 1.0;
        });
    }
    // An iso-surface of the variable at the value over the items, extracted.
    std::unique_ptr<CISOSurfaceSelectable> surface(double value, const QVector<qint64>& items)
    {
        // Cuts m_nVariable whatever the items are, so a test with a block of its own puts its
        // values under that variable. The setters come before refreshPointClouds because they only
        // outdate the clouds; the extraction happens in the refresh.
        auto iso = std::make_unique<CISOSurfaceSelectable>(1, simulation(), 1, -1, false);
        iso->setItemIdList(items);
        iso->setISOVariable(m_nVariable);
        iso->setISOValue(value);
        iso->refreshPointClouds();
        return iso;
    }

    const IVector3D m_Cell{2, 2, 2};
    CTestItem* m_pItem = nullptr;
    qint64 m_nVariable = -1;
};

// One NaN or infinite coordinate is enough to make the point fail.
bool finite(const DVector3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
} // namespace

// The value 0.5 lies halfway between the 0 of corner (1, 1, 1), which sits at the origin, and the
// 1 of its three neighbours. The cell is cut on those three edges, each at its midpoint, which
// makes one triangle.
TEST_F(ISOSurfaceTest, OneCornerBelowGivesOneTriangleAtEdgeMidpoints)
{
    auto iso = surface(0.5, {m_pItem->getId()});
    ASSERT_EQ(iso->getItemIdList(), QVector<qint64>{m_pItem->getId()});
    const QVector<DVector3D>& points = iso->getPointCloudList().at(0);
    ASSERT_EQ(points.size(), 3);
    // Sorts a copy, so the check does not depend on the order in which the vertices were made.
    // Descending order puts the vertex on the x axis first, then y, then z. The original stays in
    // step with the node and factor lists.
    QVector<DVector3D> sorted = points;
    std::sort(sorted.begin(), sorted.end(), [](const DVector3D& a, const DVector3D& b) {
        return std::make_tuple(a.x, a.y, a.z) > std::make_tuple(b.x, b.y, b.z);
    });
    EXPECT_EQ(sorted, (QVector<DVector3D>{DVector3D(0.5, 0, 0), DVector3D(0, 0.5, 0), DVector3D(0, 0, 0.5)}));
    // At a midpoint the factor is 0.5 seen from either end, so this holds whichever way round an
    // edge is stored.
    EXPECT_EQ(iso->getFactorList().at(0), (QVector<double>{0.5, 0.5, 0.5}));
    EXPECT_EQ(iso->getTriangleList().at(0), (QVector<SCloudTriangle>{SCloudTriangle(0, 1, 2)}));
    for (int v = 0; v < 3; ++v) {
        const IVector3D a = iso->getNodeList().at(0).at(v).firstNode();
        const IVector3D b = iso->getNodeList().at(0).at(v).secondNode();
        // Either end may be the low corner, as the direction of an edge is left open here; that
        // one of them is the corner is what counts.
        EXPECT_TRUE(a == IVector3D(1, 1, 1) || b == IVector3D(1, 1, 1));
    }
    EXPECT_EQ(iso->getNotRefreshedPointCloudCount(), 0);
    VariableManager()->getVariable(m_nVariable)->setName("Mach");
    EXPECT_EQ(iso->getStatusbarString(), "ISO Surface: Mach = 0.5");
    // A surface without a variable still has column texts: the placeholder for the variable and 0
    // for the value.
    CISOSurfaceSelectable unset(1, simulation(), 1, -1, false);
    EXPECT_EQ(unset.getColumnText(0), "Not Set");
    EXPECT_EQ(unset.getColumnText(1), "0");
    EXPECT_EQ(unset.getColumnText(2), "");
}

// The three cases have nothing to cut for different reasons: 2.0 lies above all values, -1.0 below
// them, and the flat block has a single layer of nodes in k and therefore no cells. Each must
// leave one empty cloud that counts as refreshed, or it would be taken as outdated again and
// again.
TEST_F(ISOSurfaceTest, NothingToCutStillCountsAsRefreshed)
{
    CTestItem* flat = addBlock(IVector3D(2, 2, 1));
    // The flat block's values do cross 0.5 between i = 1 and i = 2, so its empty cloud comes from
    // the missing thickness and not from the values.
    setValues(flat, m_nVariable, IVector3D(2, 2, 1), [](qint64 i, qint64, qint64) { return i == 1 ? 0.0 : 1.0; });
    const struct
    {
        double value;
        CTestItem* item;
    } cases[] = {{2.0, m_pItem}, {-1.0, m_pItem}, {0.5, flat}};
    for (const auto& c : cases) {
        auto iso = surface(c.value, {c.item->getId()});
        // Asserted because the next line reads entry 0.
        ASSERT_EQ(iso->getPointCloudList().size(), 1);
        EXPECT_TRUE(iso->getPointCloudList().at(0).isEmpty()) << c.value;
        EXPECT_EQ(iso->getNotRefreshedPointCloudCount(), 0);
    }
}

TEST_F(ISOSurfaceTest, CellsWithANonFiniteCornerAreSkipped)
{
    // Two cells side by side along i. The nodes at i = 2 are 1 and the others 0, so both cells
    // cross 0.5. The node without a value, (3, 1, 1), belongs to the second cell only.
    const IVector3D dimension(3, 2, 2);
    CTestItem* item = addBlock(dimension);
    setValues(item, m_nVariable, dimension, [](qint64 i, qint64 j, qint64 k) {
        // The second cell crosses too, but one of its corners has no value.
        if (i == 3 && j == 1 && k == 1)
            return std::nan("");
        return i == 2 ? 1.0 : 0.0;
    });
    auto iso = surface(0.5, {item->getId()});
    const QVector<DVector3D>& points = iso->getPointCloudList().at(0);
    // The first cell must still be cut; without this check an empty cloud would pass the loop
    // below.
    EXPECT_FALSE(points.isEmpty());
    for (const DVector3D& p : points) {
        EXPECT_TRUE(finite(p));
        // The first cell spans x from 0 to 1, so a larger x would mean a vertex of the skipped
        // cell.
        EXPECT_LE(p.x, 1.0);
    }
}

TEST_F(ISOSurfaceTest, BaseItemsAreTheItemsAndDescendantsWithAGrid)
{
    // The container has zero dimensions and so no grid of its own. It adds nothing to the base
    // items except through its child m_pItem.
    CTestItem* container = addItem(IVector3D());
    container->addChild(m_pItem->getId(), false);
    CTestItem* other = addBlock(m_Cell);
    CISOSurfaceSelectable iso(1, simulation(), 1, -1, false);
    iso.addItemId(container->getId());
    iso.addItemId(m_pItem->getId());
    iso.addItemId(m_pItem->getId());
    // m_pItem arrives three times, once under the container and twice by itself, and is a base
    // item once. The chosen list keeps the container as it was given and drops only the repeated
    // id.
    EXPECT_EQ(iso.getItemIdList(), QVector<qint64>{m_pItem->getId()});
    EXPECT_EQ(iso.getChosenItemIdList(), (QVector<qint64>{container->getId(), m_pItem->getId()}));

    // Surviving base items keep their clouds.
    iso.setISOVariable(m_nVariable);
    iso.setISOValue(0.5);
    iso.refreshPointClouds();
    // The id 999 belongs to no item and is dropped. m_pItem stays and keeps its three points, so
    // only the newcomer is waiting for extraction, hence the count of 1 below.
    iso.setItemIdList({m_pItem->getId(), other->getId(), 999});
    EXPECT_EQ(iso.getItemIdList(), (QVector<qint64>{m_pItem->getId(), other->getId()}));
    EXPECT_EQ(iso.getNotRefreshedPointCloudCount(), 1);
    EXPECT_EQ(iso.getPointCloudList().at(0).size(), 3);
    iso.removeItemId(other->getId());
    EXPECT_EQ(iso.getItemIdList(), QVector<qint64>{m_pItem->getId()});
}

TEST_F(ISOSurfaceTest, OnlyRealChangesOutdateTheClouds)
{
    auto iso = surface(0.5, {m_pItem->getId()});
    // Starts after the surface is complete, so the updates caused by building it are not counted.
    QSignalSpy updates(SelectableManager(), &CSelectableManager::SignalUpdateSelectable);
    iso->setISOValue(0.5);
    iso->setISOVariable(m_nVariable);
    // The surface was made with 1, so a time change that carries 2 does not concern it, while the
    // one below that carries 1 outdates its cloud.
    emit SimulationManager()->SignalSimulationTimeChanged(2, simulation());
    EXPECT_EQ(iso->getNotRefreshedPointCloudCount(), 0);
    EXPECT_EQ(updates.count(), 0);
    emit SimulationManager()->SignalSimulationTimeChanged(1, simulation());
    EXPECT_EQ(iso->getNotRefreshedPointCloudCount(), 1);
    iso->refreshPointClouds();
    // The next double above 0.5 already counts as a change, so the value is compared exactly. The
    // total of 1 update also shows that neither the time change nor the refresh before it sent
    // this signal.
    iso->setISOValue(std::nextafter(0.5, 1.0));
    EXPECT_EQ(iso->getNotRefreshedPointCloudCount(), 1);
    EXPECT_EQ(updates.count(), 1);
}

TEST_F(ISOSurfaceTest, DuplicateShowsTheSameTrianglesAtOnce)
{
    auto iso = surface(0.5, {m_pItem->getId()});
    std::unique_ptr<ISelectable> copy(iso->createDuplicate(1, -1));
    auto* duplicate = dynamic_cast<CISOSurfaceSelectable*>(copy.get());
    ASSERT_NE(duplicate, nullptr);
    // The duplicate has the clouds before anything refreshed it, and they count as up to date, so
    // no second extraction is needed to show it.
    EXPECT_EQ(duplicate->getPointCloudList(), iso->getPointCloudList());
    EXPECT_EQ(duplicate->getISOVariable(), m_nVariable);
    EXPECT_EQ(duplicate->getISOValue(), 0.5);
    EXPECT_EQ(duplicate->getNotRefreshedPointCloudCount(), 0);
    // Emptying the duplicate with a value above the whole field must not touch the three points of
    // the surface it came from.
    duplicate->setISOValue(2.0);
    duplicate->refreshPointClouds();
    EXPECT_TRUE(duplicate->getPointCloudList().at(0).isEmpty());
    EXPECT_EQ(iso->getPointCloudList().at(0).size(), 3);
    // The unique_ptr still owns the duplicate, so it is taken off the manager here, before it is
    // destroyed at the end of the test.
    SelectableManager()->removeSelectable(duplicate, false);
}

TEST_F(ISOSurfaceTest, ExtremesAreBlendedAlongTheVertexEdges)
{
    // The weight is 7 at the low corner and 8, 9 and 11 at its neighbours along i, j and k.
    // Halfway along these edges it is 7.5, 8 and 9, so the least lies on the x axis and the
    // greatest on the z axis.
    const qint64 weight = addField(m_pItem, m_Cell, [](qint64 i, qint64 j, qint64 k) { return i + 2.0 * j + 4.0 * k; });
    CISOSurfaceSelectable empty(1, simulation(), 1, -1, false);
    // Without vertices the minimum keeps its starting value DBL_MAX, which any real value would
    // undercut.
    EXPECT_EQ(empty.getScalarExtreme(weight).m_dMin, DBL_MAX);

    auto iso = surface(0.5, {m_pItem->getId()});
    const SScalarExtreme extreme = iso->getScalarExtreme(weight);
    EXPECT_EQ(extreme.m_dMin, 7.5);
    EXPECT_EQ(extreme.m_MinXYZ, DVector3D(0.5, 0, 0));
    EXPECT_EQ(extreme.m_dMax, 9.0);
    EXPECT_EQ(extreme.m_MaxXYZ, DVector3D(0, 0, 0.5));
    EXPECT_EQ(extreme.m_nMinSelectableId, m_pItem->getId());
    EXPECT_FALSE(iso->getScalarExtreme(-1).isValid());
}

TEST_F(ISOSurfaceTest, AnExtremeIsSearchedOnTheSurfaceAsItStandsNow)
{
    const qint64 weight = addField(m_pItem, m_Cell, [](qint64 i, qint64 j, qint64 k) { return i + 2.0 * j + 4.0 * k; });
    auto iso = surface(0.5, {m_pItem->getId()});
    // A new value is announced before anything extracts the surface again: an extreme point
    // searches it then. The vertices lie a quarter along the corner's edges.
    iso->setISOValue(0.25);
    // Makes sure the cloud is outdated when the search starts. A search over the old cloud would
    // give 7.5 and 9 instead of the values below, where a quarter of the way gives 7 + 0.25 * 1
    // and 7 + 0.25 * 4.
    ASSERT_EQ(iso->getNotRefreshedPointCloudCount(), 1);
    const SScalarExtreme extreme = iso->getScalarExtreme(weight);
    EXPECT_EQ(extreme.m_dMin, 7.25);
    EXPECT_EQ(extreme.m_MinXYZ, DVector3D(0.25, 0, 0));
    EXPECT_EQ(extreme.m_dMax, 8.0);
    EXPECT_EQ(extreme.m_MaxXYZ, DVector3D(0, 0, 0.25));
    // The search has refreshed the surface itself, so nobody needs to call refreshPointClouds
    // first.
    EXPECT_EQ(iso->getNotRefreshedPointCloudCount(), 0);
}

TEST_F(ISOSurfaceTest, AnyNumberOfThreadsGivesTheSameTrianglesAsTheLookups)
{
    // A warped block big enough for hundreds of lookup boxes, with a wavy field crossing it many times.
    const IVector3D dimension(41, 37, 26);
    CTestItem* item = addBlock(dimension, [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(i + 0.3 * std::sin(0.7 * j), j + 0.2 * std::cos(0.5 * k), k + 0.01 * i * j);
    });
    // Kept in a variable because the checks below evaluate it again at the nodes. The same
    // function gives the same bits as the stored values, which the exact comparisons rely on.
    const auto field = [](qint64 i, qint64 j, qint64 k) {
        return std::sin(0.4 * i) + std::cos(0.3 * j) * std::sin(0.5 * k) + 0.01 * i;
    };
    setValues(item, m_nVariable, dimension, field);
    QThreadPool* pool = QThreadPool::globalInstance();
    // The pool is shared by the whole process. Its limit is noted here and put back before the
    // first assertion, since a failing ASSERT leaves the test at once and would leave the changed
    // limit to the tests that follow.
    const int threads = pool->maxThreadCount();
    for (double value : {0.0, 0.35, -0.8}) {
        pool->setMaxThreadCount(1);
        auto alone = surface(value, {item->getId()});
        pool->setMaxThreadCount(6);
        auto shared = surface(value, {item->getId()});
        pool->setMaxThreadCount(threads);
        const QVector<DVector3D>& points = alone->getPointCloudList().at(0);
        ASSERT_GT(alone->getTriangleCount(), 100) << value;
        // Triangles meeting at an edge share its point, inside a lookup box and across boxes.
        EXPECT_LT(points.size(), 2 * alone->getTriangleCount()) << value;
        // Order included: vertices and triangles must stand at the same indices for one thread and
        // for six, not merely form the same set.
        EXPECT_EQ(shared->getPointCloudList().at(0), points) << value;
        EXPECT_EQ(shared->getNodeList().at(0), alone->getNodeList().at(0)) << value;
        EXPECT_EQ(shared->getFactorList().at(0), alone->getFactorList().at(0)) << value;
        EXPECT_EQ(shared->getTriangleList().at(0), alone->getTriangleList().at(0)) << value;
        // Each point once: no two points lie on the same edge the same way round.
        std::vector<std::pair<quint64, quint64>> edges;
        for (const SEdgeNodes& nodes : alone->getNodeList().at(0))
            edges.emplace_back(nodes.first, nodes.second);
        // adjacent_find sees only neighbours, so the edges are sorted first to bring equal ones
        // together.
        std::sort(edges.begin(), edges.end());
        EXPECT_EQ(std::adjacent_find(edges.begin(), edges.end()), edges.end()) << value;
        // Every vertex is the blend the grid's and the solution's lookups give, bit for bit.
        CDisposer disposer;
        IGrid* grid = GridManager()->getGrid(simulation(), item->getId(), -1, -1.0);
        disposer.append(grid);
        ASSERT_NE(grid, nullptr);
        for (int v = 0; v < points.size(); ++v) {
            const IVector3D a = alone->getNodeList().at(0).at(v).firstNode();
            const IVector3D b = alone->getNodeList().at(0).at(v).secondNode();
            const double fa = field(a.i, a.j, a.k);
            // The share of the way from a to b at which the value lies, and so the weight of b.
            // With fa = 0, 1 at b and a value of 0.25 it is 0.25.
            const double t = (value - fa) / (field(b.i, b.j, b.k) - fa);
            // The form of the blend matters: a + (b - a) * t is the same in exact arithmetic but
            // may round differently and fail this comparison.
            ASSERT_EQ(points.at(v), grid->getP(b.i, b.j, b.k) * t + grid->getP(a.i, a.j, a.k) * (1.0 - t)) << v;
        }
        // The triangles, as runs of three points, are those of each cell's case one cell at a
        // time, each corner at the blend of its case edge: sharing the points changes none.
        using STriangle = std::array<double, 9>;
        std::vector<STriangle> cells;
        const CAlgebra& algebra = Algebra();
        // A cell is named by its lowest node, so each index stops one short of the dimension: 40 x
        // 36 x 25 cells here.
        for (qint64 k = 1; k < dimension.k; ++k)
            for (qint64 j = 1; j < dimension.j; ++j)
                for (qint64 i = 1; i < dimension.i; ++i) {
                    IVector3D node[8];
                    double f[8];
                    int kind = 0;
                    for (int c = 0; c < 8; ++c) {
                        // The bits of the corner number are the steps along the axes: bit 0 for i,
                        // bit 1 for j, bit 2 for k. Corner 5, binary 101, is (i + 1, j, k + 1).
                        node[c] = IVector3D(i + (c & 1), j + ((c >> 1) & 1), k + (c >> 2));
                        f[c] = field(node[c].i, node[c].j, node[c].k);
                        // Sets bit c for a corner strictly below the value; an equal one counts as
                        // not below. With corners 0 and 3 below, the case is 1 + 8 = 9.
                        kind |= f[c] < value ? 1 << c : 0;
                    }
                    const qint64* edges = algebra.m_pTriangleEdges.at(kind);
                    // Six entries make a triangle: three vertices, each given by the two corner
                    // numbers of its edge. A count of 12 gives runs at 0 and 6, and a count of 0
                    // none, for a cell that is not cut.
                    for (qint64 e = 0; e + 5 < algebra.m_nTriangleEdgeCount.at(kind); e += 6) {
                        STriangle triangle;
                        for (int v = 0; v < 3; ++v) {
                            const int a = int(edges[e + 2 * v]);
                            const int b = int(edges[e + 2 * v + 1]);
                            const double t = (value - f[a]) / (f[b] - f[a]);
                            const DVector3D p = grid->getP(node[b]) * t + grid->getP(node[a]) * (1.0 - t);
                            triangle[size_t(3 * v)] = p.x;
                            triangle[size_t(3 * v + 1)] = p.y;
                            triangle[size_t(3 * v + 2)] = p.z;
                        }
                        cells.push_back(triangle);
                    }
                }
        std::vector<STriangle> made;
        for (const SCloudTriangle& t : alone->getTriangleList().at(0)) {
            const DVector3D corners[3] = {points.at(int(t.i)), points.at(int(t.j)), points.at(int(t.k))};
            made.push_back({corners[0].x, corners[0].y, corners[0].z, corners[1].x, corners[1].y, corners[1].z,
                            corners[2].x, corners[2].y, corners[2].z});
        }
        // The two lists are made in different orders, so both are sorted before comparing. The
        // nine numbers of a triangle stay as they are, so its corners must still come in the same
        // order, and a triangle that is missing or doubled shows up.
        std::sort(cells.begin(), cells.end());
        std::sort(made.begin(), made.end());
        EXPECT_EQ(made, cells) << value;
    }
}

TEST_F(ISOSurfaceTest, ARefreshOverAnEarlierCloudGivesAFreshCloudAndLeavesCopiesAlone)
{
    const IVector3D dimension(17, 13, 11);
    CTestItem* item = addBlock(dimension);
    setValues(item, m_nVariable, dimension, [](qint64 i, qint64 j, qint64 k) {
        return std::sin(0.5 * i) * std::cos(0.4 * j) + 0.1 * k;
    });
    auto iso = surface(0.3, {item->getId()});
    // The values in turn give more, fewer and no vertices than the one before.
    for (double value : {0.0, 0.6, 5.0, 0.3}) {
        // These copies share their data with the surface's own lists, as Qt containers do until
        // one side writes. The refresh must therefore not write its new vertices into that shared
        // memory.
        const QVector<DVector3D> earlierPoints = iso->getPointCloudList().at(0);
        const QVector<double> earlierWeights = iso->getFactorList().at(0);
        // Built from iterators to get memory of its own. A plain copy would share the same data as
        // earlierPoints, and the check after the refresh would compare that data with itself.
        const QVector<DVector3D> pointsBefore(earlierPoints.cbegin(), earlierPoints.cend());
        iso->setISOValue(value);
        iso->refreshPointClouds();
        // The reference has never held another cloud, so anything left over from the earlier value
        // shows up as a difference.
        auto fresh = surface(value, {item->getId()});
        EXPECT_EQ(iso->getPointCloudList(), fresh->getPointCloudList()) << value;
        EXPECT_EQ(iso->getNodeList(), fresh->getNodeList()) << value;
        EXPECT_EQ(iso->getTriangleList(), fresh->getTriangleList()) << value;
        EXPECT_EQ(iso->getFactorList(), fresh->getFactorList()) << value;
        EXPECT_EQ(earlierPoints, pointsBefore) << value;
        EXPECT_EQ(earlierWeights.size(), pointsBefore.size()) << value;
    }
    // The field stays below 1 + 0.1 * 11 = 2.1, so 5.0 cuts nothing. This confirms that the loop
    // really went through an empty cloud and filled it again with 0.3.
    EXPECT_TRUE(surface(5.0, {item->getId()})->getPointCloudList().at(0).isEmpty());
}

// On a 21 x 21 x 21 block over x, y in [-1, 1] and z in [0, 2], an iso value
// equal to the values of a layer of nodes gives each face of that layer once,
// as a value between the layers does: area 4 and two triangles for each of the
// 20 x 20 cells, whichever side of the layer the values below the iso value lie.
TEST_F(ISOSurfaceTest, AValueEqualToNodeValuesGivesEachFaceOnce)
{
    const IVector3D dimension(21, 21, 21);
    // Node 11 is the middle of each axis. The divisions give exactly 0 for x and exactly 1 for z
    // there, so the values 0.0 and -1.0 below meet that layer of nodes precisely.
    CTestItem* block = addBlock(dimension, [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(double(i - 11) / 10.0, double(j - 11) / 10.0, double(k - 1) / 10.0);
    });
    const qint64 x = addField(block, dimension, [](qint64 i, qint64, qint64) { return double(i - 11) / 10.0; });
    // Falls as k grows, whereas x rises with i, so the two variables have their lower values on
    // opposite sides of the layer.
    const qint64 minusZ = addField(block, dimension, [](qint64, qint64, qint64 k) { return -double(k - 1) / 10.0; });
    struct SCase
    {
        const char* name;
        qint64 variable;
        double value;
    } cases[] = {
        {"x = 0, node values", x, 0.0},
        {"x = 0.05", x, 0.05},
        {"-z = -1, node values", minusZ, -1.0},
        {"-z = -1.05", minusZ, -1.05},
    };
    for (const SCase& c : cases) {
        // Built by hand, because the fixture's helper would cut m_nVariable instead of the
        // variable of the case.
        CISOSurfaceSelectable iso(1, simulation(), 1, -1, false);
        iso.setItemIdList({block->getId()});
        iso.setISOVariable(c.variable);
        iso.setISOValue(c.value);
        iso.refreshPointClouds();
        const QVector<DVector3D>& points = iso.getPointCloudList().at(0);
        // 20 x 20 cells with two triangles each. A layer taken from the cells on both sides would
        // give 1600, and one taken from neither would give 0.
        ASSERT_EQ(iso.getTriangleCount(), 800) << c.name;
        double area = 0.0;
        for (const SCloudTriangle& t : iso.getTriangleList().at(0)) {
            const DVector3D a = points.at(int(t.j)) - points.at(int(t.i));
            const DVector3D b = points.at(int(t.k)) - points.at(int(t.i));
            // Half the length of the cross product of two sides is the area of the triangle. Each
            // one is half of a 0.1 x 0.1 face, 0.005, and 800 of them add up to 4.
            area += 0.5 * std::sqrt(std::pow(a.y * b.z - a.z * b.y, 2) + std::pow(a.z * b.x - a.x * b.z, 2) +
                                    std::pow(a.x * b.y - a.y * b.x, 2));
        }
        EXPECT_NEAR(area, 4.0, 1e-12) << c.name;
    }
}

TEST_F(ISOSurfaceTest, ARemovedVariableLeavesTheSurfacesThatCutItWithoutOne)
{
    // It is 0 at i = 1 and 1 at i = 2, so the inherited value 0.5 cuts this variable too and gives
    // a cloud to keep.
    const qint64 other = addField(m_pItem, m_Cell, [](qint64 i, qint64, qint64) { return double(i - 1); });
    auto iso = surface(0.5, {m_pItem->getId()});
    // Registered copies, as the simulations make them: one of the variable, one of another.
    std::unique_ptr<ISelectable> gone(iso->createDuplicate(1, -1));
    std::unique_ptr<ISelectable> kept(iso->createDuplicate(1, -1));
    auto* cut = dynamic_cast<CISOSurfaceSelectable*>(gone.get());
    auto* keeps = dynamic_cast<CISOSurfaceSelectable*>(kept.get());
    ASSERT_TRUE(cut && keeps);
    keeps->setISOVariable(other);
    keeps->refreshPointClouds();
    // Taken before the variable goes, and checked not to be empty, so that the comparison at the
    // end has something to say.
    const auto keptClouds = keeps->getPointCloudList();
    ASSERT_FALSE(keptClouds.at(0).isEmpty());

    VariableManager()->removeVariable(m_nVariable);
    // Removing the variable reaches the surface without a call on it: its variable falls back to
    // -1 and its cloud is outdated. The refresh below then leaves an empty cloud instead of the
    // old triangles.
    EXPECT_EQ(cut->getISOVariable(), -1);
    EXPECT_EQ(cut->getColumnText(0), "Not Set");
    EXPECT_EQ(cut->getNotRefreshedPointCloudCount(), 1);
    cut->refreshPointClouds();
    EXPECT_TRUE(cut->getPointCloudList().at(0).isEmpty());
    EXPECT_EQ(keeps->getISOVariable(), other);
    // A surface of another variable is not even marked as outdated, so the removal costs it no new
    // extraction.
    EXPECT_EQ(keeps->getNotRefreshedPointCloudCount(), 0);
    EXPECT_EQ(keeps->getPointCloudList(), keptClouds);
    SelectableManager()->removeSelectable(cut, false);
    SelectableManager()->removeSelectable(keeps, false);
}
