// Block surfaces: index lists, parametrisation, setters, holes, outline-only
// evaluation, limits, values, picking, refresh decisions and the clamp of
// stored ranges to the block; without drawing (see SurfaceDrawingTest).

#include "common/QtPrinters.h"
#include "common/WaitFor.h"
#include "view/CPickItems.h"
#include "view/CDisplayListsTest.h"
#include "view/CSurfaceBlockFixture.h"

#include "data/io/registry/CGridManager.h"
#include "data/memory/CMemoryManager.h"
#include "data/task/TaskStatus.h"
#include "data/variable/IVariable.h"
#include "framework/CPreferences.h"
#include "core/Axis.h"
#include "core/CTransform.h"
#include "core/DMatrix4x4.h"
#include "view/CGLLine.h"
#include "view/CGLPoint.h"
#include "view/CGLTriangle.h"
#include "view/CSurfaceDrawable.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace
{
const double g_dNaN = std::numeric_limits<double>::quiet_NaN();

// A block surface whose protected parts tests may reach.
class CTestSurface : public CSurfaceDrawable
{
public:
    using CSurfaceDrawable::CSurfaceDrawable;
    using CSurfaceFrame::acceptSurfaceSize;
};

// A block surface that counts its geometry passes.
class CCountingSurface : public CSurfaceDrawable
{
public:
    using CSurfaceDrawable::CSurfaceDrawable;
    int m_nGeometryPasses = 0;
    // The preparations that fetched the grid and the placement.
    int m_nFetchingPreparations = 0;

protected:
    void prepareSurfaceGeometry() override
    {
        ++m_nGeometryPasses;
        CSurfaceDrawable::prepareSurfaceGeometry();
    }
    void beginPrepare() override
    {
        ++m_nFetchingPreparations;
        CSurfaceDrawable::beginPrepare();
    }
};

// A block surface that notes the placement each geometry pass is made in.
class CPlacementSurface : public CSurfaceDrawable
{
public:
    using CSurfaceDrawable::CSurfaceDrawable;
    std::vector<QMatrix4x4> m_Placements;

protected:
    void prepareSurfaceGeometry() override
    {
        m_Placements.push_back(getModelTransform().m_ShaderMatrix);
        CSurfaceDrawable::prepareSurfaceGeometry();
    }
};

// Node (i, j, k) at (i, j, k): a flat grid in every plane of constant index.
DVector3D atIndex(qint64 i, qint64 j, qint64 k)
{
    return DVector3D(double(i), double(j), double(k));
}

// Brings a drawable to rest as a paint does: prepares it and uploads every
// shown need's arrays (without a context the uploads only set the flags).
void settle(CSurfaceFrame& surface)
{
    surface.prepareArrays();
    surface.updateSurfaceGeometry();
    for (SurfaceNeed_e need : {SurfaceNeed_Surface, SurfaceNeed_Vector}) {
        surface.updateSurfaceSolution(surface.getModel(need));
        surface.updateSurfaceThreshold(surface.getModel(need));
        surface.updateSurfaceVec(surface.getModel(need));
    }
}

// The draw limits of a drawable alone, under the matrix.
std::pair<DVector3D, DVector3D> drawLimits(const CSurfaceFrame& surface, const QMatrix4x4& matrix = QMatrix4x4())
{
    double low[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
    double high[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    surface.getDrawLimits(low, high, matrix);
    return {DVector3D(low), DVector3D(high)};
}

QVector<unsigned int> indices(std::initializer_list<unsigned int> list)
{
    return QVector<unsigned int>(list);
}

class SurfaceDrawableTest : public CDisplayListsTest
{
};
} // namespace

TEST_F(SurfaceDrawableTest, IndexListsFollowTheRowsTheColumnsAndTheBorder)
{
    const struct
    {
        IVector3D block;
        QVector<unsigned int> shaded, wireframe, outline;
    } cases[] = {
        {IVector3D(2, 2, 1), indices({1, 3, 0, 2, 3, 0}), indices({0, 1, 3, 2, 0, 1, 3}), indices({0, 1, 3, 2, 0})},
        {IVector3D(3, 2, 1), indices({1, 3, 0, 2, 3, 0, 3, 5, 2, 4, 5, 2}), indices({0, 1, 3, 2, 4, 5, 3, 1, 0, 2, 4}),
         indices({0, 1, 3, 5, 4, 2, 0})},
        {IVector3D(1, 4, 1), {}, indices({0, 1, 2, 3, 2, 1, 0}), indices({0, 1, 2, 3, 2, 1, 0})},
    };
    for (const auto& c : cases) {
        CSurfaceBlockFixture block(c.block, atIndex);
        CSurfaceDrawable surface(block.simulationId(), 1, block.itemId());
        surface.setDisplayType(DisplayType_Shaded);
        surface.prepareArrays();
        const SSurfaceArrays& a = surface.getSurfaceArrays(SurfaceNeed_Surface);
        EXPECT_EQ(a.m_vShadedIndex, c.shaded) << c.block.i << "x" << c.block.j;
        EXPECT_EQ(a.m_vWireframeIndex, c.wireframe) << c.block.i << "x" << c.block.j;
        EXPECT_EQ(a.m_vOutlineIndex, c.outline) << c.block.i << "x" << c.block.j;
        // Vertex (a, b) = (i, j) at number (a - 1) * Jmax + (b - 1), b fastest.
        ASSERT_EQ(a.m_vPoint.size(), int(c.block.i * c.block.j));
        EXPECT_EQ(a.m_vPoint.last(), DVector3D(double(c.block.i), double(c.block.j), 1.0));
        EXPECT_EQ(a.m_vIJ.value(1), DVector3D(1.0, 2.0, 0.0));
    }

    // One node wide: no cell, every node on the border, every normal (0, 0, 1).
    CSurfaceBlockFixture wide(IVector3D(1, 4, 1), [](qint64 i, qint64 j, qint64) { return DVector3D(j, 2.0 * i, j); });
    CSurfaceDrawable line(wide.simulationId(), 1, wide.itemId());
    line.setDisplayType(DisplayType_Shaded);
    line.prepareArrays();
    const SSurfaceArrays& a = line.getSurfaceArrays(SurfaceNeed_Surface);
    EXPECT_EQ(a.m_vNormal, QVector<DVector3D>(4, DVector3D(0, 0, 1)));
    EXPECT_EQ(a.m_vIsOutline, QVector<float>(4, 1.0f));
}

// Surfaces of one size share their index lists: surfaces of many sizes (single rows and columns,
// whose cell lists are empty, among them) made and destroyed in turn each keep the lists of their size.
TEST_F(SurfaceDrawableTest, SurfacesOfManySizesComingAndGoingKeepTheIndexListsOfTheirSize)
{
    CSurfaceBlockFixture block(IVector3D(40, 40, 1), atIndex);
    std::vector<std::pair<qint64, qint64>> sizes;
    for (qint64 n = 1; n <= 40; ++n)
        sizes.insert(sizes.end(), {{1, n}, {n, 1}, {n, 2}, {3, n}});
    struct SMade
    {
        std::unique_ptr<CSurfaceDrawable> surface;
        qint64 imax = 0;
        qint64 jmax = 0;
        QVector<unsigned> shaded, wireframe, outline;
    };
    // Whether the lists are those of an imax x jmax grid: triangles within one cell each, a path
    // along grid lines over every line, and the border once round.
    const auto check = [](const SMade& m) {
        const SSurfaceArrays& a = m.surface->getSurfaceArrays(SurfaceNeed_Surface);
        const qint64 n = m.imax * m.jmax;
        const auto along = [&](unsigned p, unsigned q) {
            const qint64 d = qint64(q) - qint64(p);
            return (std::abs(d) == 1 && qint64(p) / m.jmax == qint64(q) / m.jmax) || std::abs(d) == m.jmax;
        };
        const auto path = [&](const QVector<unsigned>& index) {
            for (int e = 0; e + 1 < index.size(); ++e)
                if (qint64(index.at(e)) >= n || !along(index.at(e), index.at(e + 1)))
                    return false;
            return true;
        };
        bool cells = a.m_vShadedIndex.size() == 6 * (m.imax - 1) * (m.jmax - 1);
        for (int e = 0; cells && e < a.m_vShadedIndex.size(); e += 3) {
            const auto* t = a.m_vShadedIndex.constData() + e;
            const qint64 low = std::min({t[0], t[1], t[2]});
            const qint64 high = std::max({t[0], t[1], t[2]});
            cells = high < n && high - low == m.jmax + 1;
        }
        const bool grid = a.m_vWireframeIndex.size() == 2 * n - 1 && path(a.m_vWireframeIndex);
        const qint64 round = m.imax >= 2 && m.jmax >= 2 ? 2 * (m.imax + m.jmax) - 3 : 2 * n - 1;
        const bool border = a.m_vOutlineIndex.size() == round && path(a.m_vOutlineIndex) &&
                            a.m_vOutlineIndex.constFirst() == 0 && a.m_vOutlineIndex.constLast() == 0;
        return cells && grid && border && a.m_vShadedIndex == m.shaded && a.m_vWireframeIndex == m.wireframe &&
               a.m_vOutlineIndex == m.outline;
    };
    std::vector<SMade> surfaces;
    for (int round = 0; round < 2; ++round) {
        for (const auto& size : sizes) {
            SMade m;
            m.imax = size.first;
            m.jmax = size.second;
            m.surface = std::make_unique<CSurfaceDrawable>(block.simulationId(), 1, block.itemId());
            ASSERT_TRUE(m.surface->setIJKRange(IVector3D(1, 1, 1), IVector3D(m.imax, m.jmax, 1)));
            m.surface->setDisplayType(DisplayType_Shaded);
            m.surface->prepareArrays();
            const SSurfaceArrays& a = m.surface->getSurfaceArrays(SurfaceNeed_Surface);
            m.shaded = QVector<unsigned>(a.m_vShadedIndex.begin(), a.m_vShadedIndex.end());
            m.wireframe = QVector<unsigned>(a.m_vWireframeIndex.begin(), a.m_vWireframeIndex.end());
            m.outline = QVector<unsigned>(a.m_vOutlineIndex.begin(), a.m_vOutlineIndex.end());
            surfaces.push_back(std::move(m));
        }
        // Every third goes; the others are checked once more after the next round.
        for (size_t s = 0; s < surfaces.size(); ++s)
            if (surfaces[s].surface && s % 3 == size_t(round))
                surfaces[s].surface.reset();
        for (const SMade& m : surfaces)
            if (m.surface)
                EXPECT_TRUE(check(m)) << m.imax << "x" << m.jmax << " round " << round;
    }
}

TEST_F(SurfaceDrawableTest, TheConstantDirectionTurnsTheOtherTwoIntoAAndB)
{
    CSurfaceDrawable surface(-1, 1, -1, Direction_J, IVector3D(0, 7, 0), IVector3D(2, 3, 4), IVector3D(5, 3, 9));
    EXPECT_EQ(surface.getImax(), 6);
    EXPECT_EQ(surface.getJmax(), 4);
    EXPECT_EQ(surface.getDim(), (qint64(4) << 32) | 6);
    EXPECT_EQ(surface.getIJK(1, 1), IVector3D(2, 7, 4));
    EXPECT_EQ(surface.getIJK(6, 4), IVector3D(5, 7, 9));
    const CSurfaceDrawable alongI(-1, 1, -1, Direction_I, IVector3D(3, 0, 0), IVector3D(1, 2, 5), IVector3D(9, 4, 6));
    EXPECT_EQ(alongI.getIJK(3, 2), IVector3D(3, 4, 6));
}

TEST_F(SurfaceDrawableTest, NormalsAreUnitCellNormalsAndADegenerateTriangleBorrowsTheOther)
{
    {
        // A flat z = 0 grid with I along x and J along y.
        CSurfaceBlockFixture flat(IVector3D(3, 3, 1), [](qint64 i, qint64 j, qint64) { return DVector3D(i, j, 0.0); });
        CSurfaceDrawable surface(flat.simulationId(), 1, flat.itemId());
        surface.setDisplayType(DisplayType_Shaded);
        surface.prepareArrays();
        EXPECT_EQ(surface.getSurfaceArrays(SurfaceNeed_Surface).m_vNormal, QVector<DVector3D>(9, DVector3D(0, 0, 1)));
    }
    {
        // Node (2, 1) moved onto node (1, 1): the first triangle of that cell collapses.
        CSurfaceBlockFixture pinched(IVector3D(2, 2, 1), [](qint64 i, qint64 j, qint64) {
            return i == 2 && j == 1 ? DVector3D(1, 1, 0) : DVector3D(i, j, 0.0);
        });
        CSurfaceDrawable cell(pinched.simulationId(), 1, pinched.itemId());
        cell.setDisplayType(DisplayType_Shaded);
        cell.prepareArrays();
        EXPECT_EQ(cell.getSurfaceArrays(SurfaceNeed_Surface).m_vNormal, QVector<DVector3D>(4, DVector3D(0, 0, 1)));
    }
    // A cell collapsed to one point has no normal.
    CSurfaceBlockFixture point(IVector3D(2, 2, 1), [](qint64, qint64, qint64) { return DVector3D(1, 1, 1); });
    CSurfaceDrawable collapsed(point.simulationId(), 1, point.itemId());
    collapsed.setDisplayType(DisplayType_Shaded);
    collapsed.prepareArrays();
    EXPECT_EQ(collapsed.getSurfaceArrays(SurfaceNeed_Surface).m_vNormal, QVector<DVector3D>(4, DVector3D(0, 0, 0)));
}

TEST_F(SurfaceDrawableTest, SettersKeepTheRangeInsideTheBlockAndRefreshOnlyWhenThePlaneMoves)
{
    CSurfaceBlockFixture block(IVector3D(10, 10, 10), atIndex);
    const struct
    {
        const char* what;
        std::function<void(CSurfaceDrawable&)> apply;
        IVector3D minimum, maximum, constant;
        Direction_e direction;
        bool refreshed;
    } cases[] = {
        {"min J 0", [](CSurfaceDrawable& s) { s.setIJKMin(Direction_J, 0); }, IVector3D(5, 5, 1), IVector3D(10, 10, 10),
         IVector3D(0, 0, 4), Direction_K, false},
        {"min J above max",
         [](CSurfaceDrawable& s) {
             s.setIJKMax(Direction_J, 8);
             s.setIJKMin(Direction_J, 9);
         },
         IVector3D(5, 5, 1), IVector3D(10, 8, 10), IVector3D(0, 0, 4), Direction_K, true},
        {"min J 7", [](CSurfaceDrawable& s) { s.setIJKMin(Direction_J, 7); }, IVector3D(5, 7, 1), IVector3D(10, 10, 10),
         IVector3D(0, 0, 4), Direction_K, true},
        {"max J 11", [](CSurfaceDrawable& s) { s.setIJKMax(Direction_J, 11); }, IVector3D(5, 5, 1),
         IVector3D(10, 10, 10), IVector3D(0, 0, 4), Direction_K, false},
        {"max J below min", [](CSurfaceDrawable& s) { s.setIJKMax(Direction_J, 4); }, IVector3D(5, 5, 1),
         IVector3D(10, 10, 10), IVector3D(0, 0, 4), Direction_K, false},
        {"min K", [](CSurfaceDrawable& s) { s.setIJKMin(Direction_K, 3); }, IVector3D(5, 5, 3), IVector3D(10, 10, 10),
         IVector3D(0, 0, 4), Direction_K, false},
        {"max K", [](CSurfaceDrawable& s) { s.setIJKMax(Direction_K, 6); }, IVector3D(5, 5, 1), IVector3D(10, 10, 6),
         IVector3D(0, 0, 4), Direction_K, false},
        {"vector min", [](CSurfaceDrawable& s) { s.setIJKMin(IVector3D(0, 6, 2)); }, IVector3D(5, 6, 2),
         IVector3D(10, 10, 10), IVector3D(0, 0, 4), Direction_K, true},
        {"constant I while K", [](CSurfaceDrawable& s) { s.setConstantValue(Direction_I, 3); }, IVector3D(5, 5, 1),
         IVector3D(10, 10, 10), IVector3D(3, 0, 4), Direction_K, false},
        {"then direction I",
         [](CSurfaceDrawable& s) {
             s.setConstantValue(Direction_I, 3);
             s.setConstantDirection(Direction_I);
         },
         IVector3D(5, 5, 1), IVector3D(10, 10, 10), IVector3D(3, 0, 4), Direction_I, true},
        {"constant K", [](CSurfaceDrawable& s) { s.setConstantValue(IVector3D(0, 0, 6)); }, IVector3D(5, 5, 1),
         IVector3D(10, 10, 10), IVector3D(0, 0, 6), Direction_K, true},
        // Range moves that a min-first or max-first pair of single setters gets wrong.
        {"range up", [](CSurfaceDrawable& s) { EXPECT_TRUE(s.setIJKRange(IVector3D(5, 5, 1), IVector3D(10, 10, 10))); },
         IVector3D(5, 5, 1), IVector3D(10, 10, 10), IVector3D(0, 0, 4), Direction_K, false},
        {"range outside",
         [](CSurfaceDrawable& s) { EXPECT_FALSE(s.setIJKRange(IVector3D(11, 5, 1), IVector3D(20, 10, 10))); },
         IVector3D(5, 5, 1), IVector3D(10, 10, 10), IVector3D(0, 0, 4), Direction_K, false},
        {"range reversed",
         [](CSurfaceDrawable& s) { EXPECT_FALSE(s.setIJKRange(IVector3D(5, 6, 1), IVector3D(10, 5, 10))); },
         IVector3D(5, 5, 1), IVector3D(10, 10, 10), IVector3D(0, 0, 4), Direction_K, false},
        {"range down", [](CSurfaceDrawable& s) { EXPECT_TRUE(s.setIJKRange(IVector3D(1, 1, 1), IVector3D(3, 3, 10))); },
         IVector3D(1, 1, 1), IVector3D(3, 3, 10), IVector3D(0, 0, 4), Direction_K, true},
        {"range along K only",
         [](CSurfaceDrawable& s) { EXPECT_TRUE(s.setIJKRange(IVector3D(5, 5, 2), IVector3D(10, 10, 9))); },
         IVector3D(5, 5, 2), IVector3D(10, 10, 9), IVector3D(0, 0, 4), Direction_K, false},
    };
    for (const auto& c : cases) {
        CSurfaceDrawable surface(block.simulationId(), 1, block.itemId(), Direction_K, IVector3D(0, 0, 4),
                                 IVector3D(5, 5, 1), IVector3D(10, 10, 10));
        settle(surface);
        ASSERT_TRUE(surface.isGeometryUpdated()) << c.what;
        c.apply(surface);
        EXPECT_EQ(surface.getIJKMin(), c.minimum) << c.what;
        EXPECT_EQ(surface.getIJKMax(), c.maximum) << c.what;
        EXPECT_EQ(surface.getConstantValue(), c.constant) << c.what;
        EXPECT_EQ(surface.getConstantDirection(), c.direction) << c.what;
        EXPECT_EQ(!surface.isGeometryUpdated(), c.refreshed) << c.what;
    }

    // The whole pair moves in one step where the single setters stop half-way.
    CSurfaceDrawable surface(block.simulationId(), 1, block.itemId(), Direction_K, IVector3D(0, 0, 1),
                             IVector3D(2, 2, 1), IVector3D(4, 4, 1));
    surface.setIJKMin(IVector3D(6, 6, 1));
    EXPECT_EQ(surface.getIJKMin(), IVector3D(2, 2, 1));
    EXPECT_TRUE(surface.setIJKRange(IVector3D(6, 6, 1), IVector3D(9, 9, 1)));
    EXPECT_EQ(surface.getIJK(1, 1), IVector3D(6, 6, 1));
    EXPECT_EQ(surface.getIJK(4, 4), IVector3D(9, 9, 1));
    EXPECT_TRUE(surface.setIJKRange(IVector3D(1, 1, 1), IVector3D(3, 3, 1)));
    EXPECT_EQ(surface.getIJK(3, 3), IVector3D(3, 3, 1));
}

TEST_F(SurfaceDrawableTest, WithoutItemTheRangeIsEmptyAndNothingIsRead)
{
    CSurfaceDrawable lone(-1, 1, -1);
    EXPECT_EQ(lone.getIJKMax(), IVector3D(0, 0, 0));
    lone.setIJKMax(Direction_I, 1);
    EXPECT_EQ(lone.getIJKMax(), IVector3D(0, 0, 0));
    lone.setDisplayType(DisplayType_Wireframe);
    lone.prepareArrays();
    EXPECT_TRUE(lone.getSurfaceArrays(SurfaceNeed_Surface).m_vPoint.isEmpty());
    EXPECT_TRUE(lone.getXYZMinimum().x > lone.getXYZMaximum().x);
    // Every display type is accepted.
    EXPECT_EQ(lone.getDisplayTypeList().size(), 7);
}

TEST_F(SurfaceDrawableTest, StoredRangesBeyondTheBlockAreClampedWhenEvaluated)
{
    // Node (i, j, k) of a 3 x 3 x 2 block at (i, 10 j, 100 k).
    CSurfaceBlockFixture block(IVector3D(3, 3, 2),
                               [](qint64 i, qint64 j, qint64 k) { return DVector3D(double(i), 10.0 * j, 100.0 * k); });
    CSurfaceDrawable surface(block.simulationId(), 1, block.itemId());
    // A stored plane K = 4 of range (0 .. 5) x (2 .. 7): I = 4 would read node (1, j + 1) of the same plane.
    surface.changeData(block.itemId(), IVector3D(1, 1, 4), IVector3D(0, 2, 1), IVector3D(5, 7, 2));
    surface.setDisplayType(DisplayType_Wireframe);
    surface.prepareArrays();
    const SSurfaceArrays& a = surface.getSurfaceArrays(SurfaceNeed_Surface);
    EXPECT_EQ(surface.getImax(), 3);
    EXPECT_EQ(surface.getJmax(), 2);
    ASSERT_EQ(a.m_vPoint.size(), 6);
    EXPECT_EQ(a.m_vPoint.first(), DVector3D(1, 20, 200));
    EXPECT_EQ(a.m_vPoint.last(), DVector3D(3, 30, 200));
    EXPECT_EQ(surface.getIJKMax(), IVector3D(5, 7, 2));
    EXPECT_EQ(surface.getConstantValue(), IVector3D(1, 1, 4));

    // Sizes the 32-bit index lists cannot number are refused.
    CTestSurface probe(-1, 1, -1);
    EXPECT_TRUE(probe.acceptSurfaceSize(32000, 6 * 32000));
    EXPECT_FALSE(probe.acceptSurfaceSize(qint64(1) << 32 | 2, 0));
    EXPECT_FALSE(probe.acceptSurfaceSize(200000000, 0));
}

// Stored values read back as given whatever their size (plane and range are kept narrow while they fit).
TEST_F(SurfaceDrawableTest, StoredPlaneAndRangeReadBackAsGivenBeyondThirtyTwoBits)
{
    const qint64 wide = (qint64(1) << 40) + 3;
    const qint64 low = std::numeric_limits<qint32>::min();
    CSurfaceDrawable surface(-1, 1, -1, Direction_J, IVector3D(1, -7, 2), IVector3D(-2, 1, 1), IVector3D(low, 4, 5));
    EXPECT_EQ(surface.getConstantValue(), IVector3D(1, -7, 2));
    EXPECT_EQ(surface.getIJKMin(), IVector3D(-2, 1, 1));
    EXPECT_EQ(surface.getIJKMax(), IVector3D(low, 4, 5));
    // Before any preparation the plane's IJK is the stored one, unclamped.
    qint64 ijk[3];
    surface.getIJK(ijk, 1, 1);
    EXPECT_EQ(IVector3D(ijk), IVector3D(-2, -7, 1));
    surface.changeData(-1, IVector3D(wide, -wide, 3), IVector3D(1, 2, 3), IVector3D(wide, 5, low - qint64(1)));
    EXPECT_EQ(surface.getConstantValue(), IVector3D(wide, -wide, 3));
    EXPECT_EQ(surface.getIJKMin(), IVector3D(1, 2, 3));
    EXPECT_EQ(surface.getIJKMax(), IVector3D(wide, 5, low - qint64(1)));
    surface.getIJK(ijk, 2, 3);
    EXPECT_EQ(IVector3D(ijk), IVector3D(1 + 3 - 1, -wide, 3 + 2 - 1));
    // Narrow values again after wide ones.
    surface.changeData(-1, IVector3D(1, 2, 3), IVector3D(4, 5, 6), IVector3D(7, 8, 9));
    EXPECT_EQ(surface.getConstantValue(), IVector3D(1, 2, 3));
    EXPECT_EQ(surface.getIJKMin(), IVector3D(4, 5, 6));
    EXPECT_EQ(surface.getIJKMax(), IVector3D(7, 8, 9));
}

TEST_F(SurfaceDrawableTest, HolesStayInTheArraysButOutOfLimitsRangesAndVisiblePicks)
{
    // A flat 3 x 3 face whose corners (3, 1), (3, 3) and (1, 3) are blanked by 0, 2 and NaN and lie far out.
    const auto corner = [](qint64 i, qint64 j) {
        return (i == 3 && j == 1) || (i == 3 && j == 3) || (i == 1 && j == 3);
    };
    CSurfaceBlockFixture face(IVector3D(3, 3, 1), [&](qint64 i, qint64 j, qint64) {
        return corner(i, j) ? DVector3D(10.0 * i, 10.0 * j, 5.0) : DVector3D(i, j, 0.0);
    });
    IVariable* hole = face.addVariable(
        [](qint64 i, qint64 j, qint64) {
            return i == 3 && j == 1 ? 0.0 : i == 3 && j == 3 ? 2.0 : i == 1 && j == 3 ? g_dNaN : 1.0;
        },
        "hole");
    ASSERT_NE(hole, nullptr);
    hole->setIsHole(true);
    IVariable* value = face.addVariable([](qint64 i, qint64 j, qint64) { return 100.0 * j + i; }, "value");
    ASSERT_NE(value, nullptr);

    CSurfaceDrawable surface(face.simulationId(), 1, face.itemId());
    surface.setDisplayType(DisplayType_Wireframe);
    surface.setScalarVariable(value->getVariableId());
    surface.prepareArrays();
    const SSurfaceArrays& a = surface.getSurfaceArrays(SurfaceNeed_Surface);
    ASSERT_EQ(a.m_vPoint.size(), 9);
    // Vertex (a, b) = (i, j): (1, 3) is 2, (3, 1) is 6, (3, 3) is 8.
    EXPECT_EQ(a.m_vPoint.at(8), DVector3D(30, 30, 5));
    EXPECT_EQ(a.m_vHole, QVector<char>({0, 0, 1, 0, 0, 0, 1, 0, 1}));
    EXPECT_EQ(a.m_vValue.at(8), 303.0f);
    EXPECT_EQ(surface.getXYZMinimum(), DVector3D(1, 1, 0));
    EXPECT_EQ(surface.getXYZMaximum(), DVector3D(3, 3, 0));
    double minimum = 0.0;
    double maximum = 0.0;
    EXPECT_EQ(surface.getMinimum(&minimum), DVector3D(1, 1, 0));
    EXPECT_EQ(surface.getMaximum(&maximum), DVector3D(2, 3, 0));
    EXPECT_EQ(minimum, 101.0);
    EXPECT_EQ(maximum, 302.0);
    EXPECT_EQ(surface.getColormap().m_LocalRange, QPointF(101, 302));
    // Threshold z holds the hole values.
    EXPECT_EQ(a.m_vThreshold.at(6).z, 0.0);
    EXPECT_EQ(a.m_vThreshold.at(8).z, 2.0);
    EXPECT_TRUE(std::isnan(a.m_vThreshold.at(2).z));
    EXPECT_EQ(a.m_vThreshold.at(4).z, 1.0);

    for (CGLPoint* item : pointItems(surface))
        EXPECT_EQ(item->m_bFlag, corner(item->m_IJK[0], item->m_IJK[1])) << item->m_IJK[0] << "," << item->m_IJK[1];

    // The draw limits skip the blanked vertices too.
    EXPECT_EQ(drawLimits(surface), std::make_pair(DVector3D(1, 1, 0), DVector3D(3, 3, 0)));

    // Showing holes off: nothing is blanked.
    surface.setShowHoles(false);
    surface.prepareArrays();
    EXPECT_EQ(surface.getXYZMaximum(), DVector3D(30, 30, 5));
    EXPECT_EQ(surface.getVariableRange(), QPointF(101, 303));
}

// Blanking values that cannot be read (their file cut short) blank nothing, as the integrals and
// the ranges count them: the surface is drawn whole, its range over every node, and the failed
// read is told as every one is.
TEST_F(SurfaceDrawableTest, BlankingThatCannotBeReadBlanksNothing)
{
    CSurfaceBlockFixture face(IVector3D(3, 3, 1), [](qint64 i, qint64 j, qint64) { return DVector3D(i, j, 0.0); });
    IVariable* hole = face.addVariable([](qint64 i, qint64, qint64) { return i == 2 ? 0.0 : 1.0; }, "hole");
    ASSERT_NE(hole, nullptr);
    hole->setIsHole(true);
    IVariable* value = face.addVariable([](qint64 i, qint64 j, qint64) { return 100.0 * j + i; }, "value");
    ASSERT_NE(value, nullptr);
    const QString file = face.variableFile(1);
    ASSERT_TRUE(QFile(file).resize(QFileInfo(file).size() / 2));
    QSignalSpy told(MemoryManager(), &CMemoryManager::MemoryItemLoaded);

    CSurfaceDrawable surface(face.simulationId(), 1, face.itemId());
    surface.setDisplayType(DisplayType_Wireframe);
    surface.setScalarVariable(value->getVariableId());
    surface.prepareArrays();
    const SSurfaceArrays& a = surface.getSurfaceArrays(SurfaceNeed_Surface);
    EXPECT_TRUE(a.m_vHole.isEmpty());
    EXPECT_EQ(surface.getVariableRange(), QPointF(101, 303));
    EXPECT_EQ(drawLimits(surface), std::make_pair(DVector3D(1, 1, 0), DVector3D(3, 3, 0)));
    for (CGLPoint* item : pointItems(surface))
        EXPECT_FALSE(item->m_bFlag) << item->m_IJK[0] << "," << item->m_IJK[1];
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.first().at(1).toLongLong(), qint64(TaskFailed));
}

TEST_F(SurfaceDrawableTest, DrawLimitsCountEvaluatedVerticesWhateverTheirHoleValue)
{
    // A 3 x 3 face, flat but for its inner node which stands at z = 10.
    CSurfaceBlockFixture face(
        IVector3D(3, 3, 1), [](qint64 i, qint64 j, qint64) { return DVector3D(i, j, i == 2 && j == 2 ? 10.0 : 0.0); });
    CSurfaceDrawable surface(face.simulationId(), 1, face.itemId());
    // No hole variable: the hole component is the colormap maximum, here 0.
    surface.setColormapRange(QPointF(-1.0, 0.0));
    surface.setDisplayType(DisplayType_Wireframe);
    surface.prepareArrays();
    EXPECT_EQ(surface.getSurfaceArrays(SurfaceNeed_Surface).m_vThreshold.at(0).z, 0.0);
    EXPECT_EQ(drawLimits(surface), std::make_pair(DVector3D(1, 1, 0), DVector3D(3, 3, 10)));

    // Outline: the inner node is not evaluated, its stale position does not count.
    surface.setDisplayType(DisplayType_Outline);
    surface.prepareArrays();
    EXPECT_EQ(surface.getSurfaceArrays(SurfaceNeed_Surface).m_vPoint.at(4), DVector3D(2, 2, 10));
    EXPECT_EQ(drawLimits(surface), std::make_pair(DVector3D(1, 1, 0), DVector3D(3, 3, 0)));

    // The matrix maps the points first.
    QMatrix4x4 shift;
    shift.translate(100, 0, 0);
    EXPECT_EQ(drawLimits(surface, shift), std::make_pair(DVector3D(101, 1, 0), DVector3D(103, 3, 0)));
}

TEST_F(SurfaceDrawableTest, TheOutlineDisplayEvaluatesOnlyTheBorder)
{
    CSurfaceBlockFixture face(IVector3D(10, 10, 1), atIndex);
    CSurfaceDrawable surface(face.simulationId(), 1, face.itemId());
    ASSERT_EQ(surface.getDisplayType(), DisplayType_Outline);
    surface.prepareArrays();
    const SSurfaceArrays& a = surface.getSurfaceArrays(SurfaceNeed_Surface);
    EXPECT_EQ(a.m_vEvaluated.count(1), 36);
    EXPECT_EQ(a.m_vPoint.at(11), DVector3D(0, 0, 0));
    EXPECT_EQ(a.m_vOutlineIndex.size(), 37);
    // One point item per outline entry, vertex (1, 1) twice.
    const QVector<CGLPoint*> points = pointItems(surface);
    EXPECT_EQ(points.size(), 37);
    int origin = 0;
    for (const CGLPoint* p : points)
        origin += p->m_IJK[0] == 1 && p->m_IJK[1] == 1 ? 1 : 0;
    EXPECT_EQ(origin, 2);
}

TEST_F(SurfaceDrawableTest, ValuesWithoutSolutionTakeTheTopOfTheColormapRange)
{
    CSurfaceBlockFixture face(IVector3D(2, 3, 1), atIndex);
    CSurfaceDrawable surface(face.simulationId(), 1, face.itemId());
    surface.setColormapRange(QPointF(2.0, 7.5));
    surface.setScalarVariable(12345);
    surface.setDisplayType(DisplayType_Wireframe);
    surface.prepareArrays();
    const SSurfaceArrays& a = surface.getSurfaceArrays(SurfaceNeed_Surface);
    EXPECT_EQ(a.m_vValue, QVector<float>(6, 7.5f));
    // Drawn at the top of the range, the values missing give no range of their own.
    EXPECT_TRUE(surface.getValuesMissing());
    EXPECT_EQ(surface.getVariableRange(), QPointF(DBL_MAX, -DBL_MAX));
    EXPECT_EQ(a.m_vThreshold, QVector<DVector3D>(6, DVector3D(7.5, 7.5, 7.5)));
    // Without a vector solution the array is sized and left alone.
    surface.setVectorVariable(12346);
    ASSERT_TRUE(surface.isVectorDrawn());
    surface.prepareArrays();
    EXPECT_EQ(surface.getSurfaceArrays(SurfaceNeed_Vector).m_vVector.size(), 6);
}

TEST_F(SurfaceDrawableTest, PickingNamesTheNodeTheVariableAndTheItemAValueNames)
{
    CSurfaceBlockFixture face(IVector3D(2, 2, 1), atIndex);
    CTestItem* named = face.simulation()->add(0, 3);
    ASSERT_EQ(named->getId(), 3);
    IVariable* flag =
        face.addVariable([](qint64 i, qint64 j, qint64) { return i == 2 && j == 2 ? -3.7 : 9.0; }, "owner");
    ASSERT_NE(flag, nullptr);
    flag->setIsFlagD(true);
    CSurfaceDrawable surface(face.simulationId(), 1, face.itemId());
    surface.setDisplayType(DisplayType_Wireframe);
    surface.prepareArrays();

    const qint64 node[3] = {2, 2, 0};
    const double at[3] = {2, 2, 1};
    CGLPoint item(surface.getDrawableId(), at, node, 12.5, false);
    DVector3D position;
    IVector3D ijk(7, 7, 7);
    QString name = "n";
    QString text = "t";
    double value = 0.0;
    // Geometric colour: the node only.
    surface.getGLIdPoint(&item, position, ijk, name, value, text);
    EXPECT_EQ(position, DVector3D(2, 2, 1));
    EXPECT_EQ(ijk, IVector3D(2, 2, 1));
    EXPECT_TRUE(name.isEmpty() && text.isEmpty());
    EXPECT_EQ(value, DBL_MAX);

    surface.setScalarVariable(flag->getVariableId());
    surface.getGLIdPoint(&item, position, ijk, name, value, text);
    EXPECT_EQ(name, "owner");
    EXPECT_EQ(value, -3.7);
    EXPECT_EQ(text, QString(": %1 [-3.7]").arg(named->getFullName()));

    const qint64 other[3] = {1, 1, 0};
    CGLPoint missing(surface.getDrawableId(), at, other, 0.0, false);
    surface.getGLIdPoint(&missing, position, ijk, name, value, text);
    EXPECT_EQ(value, 9.0);
    EXPECT_EQ(text, ": None");

    // A contour item reports its stored value and leaves the IJK alone; a surface
    // item beside the contours still reports its node.
    surface.setDrawContours(true);
    ijk = IVector3D(7, 7, 7);
    item.m_nGroup = SurfaceNeed_Contour;
    surface.getGLIdPoint(&item, position, ijk, name, value, text);
    EXPECT_EQ(ijk, IVector3D(7, 7, 7));
    EXPECT_EQ(value, 12.5);
    EXPECT_EQ(text, ": None");
    item.m_nGroup = SurfaceNeed_Surface;
    surface.getGLIdPoint(&item, position, ijk, name, value, text);
    EXPECT_EQ(ijk, IVector3D(2, 2, 1));
    EXPECT_EQ(value, -3.7);
}

TEST_F(SurfaceDrawableTest, ANewDrawableIsPreparedOnceAndANewTimeCodePreparesAgain)
{
    CSurfaceBlockFixture face(IVector3D(2, 2, 1), atIndex);
    CSurfaceDrawable surface(face.simulationId(), 1, face.itemId());
    // The view shows no time code (-1), the drawable's own: only the clear flags ask.
    EXPECT_FALSE(surface.isRefreshNeeded());
    EXPECT_TRUE(surface.isPrepareArrays());
    settle(surface);
    EXPECT_TRUE(surface.isGeometryUpdated() && surface.isSolutionUpdated() && surface.isThresholdUpdated());
    EXPECT_FALSE(surface.isPrepareArrays());

    SimulationManager()->setSimulationEnableTransient(1, face.simulationId(), true);
    SimulationManager()->setSimulationTimeCode(1, face.simulationId(), 2.0);
    EXPECT_TRUE(surface.isPrepareArrays());
    surface.prepareArrays();
    EXPECT_FALSE(surface.isGeometryUpdated() || surface.isSolutionUpdated() || surface.isThresholdUpdated() ||
                 surface.isVectorUpdated() || surface.isContourUpdated());
    for (SurfaceNeed_e need : {SurfaceNeed_Surface, SurfaceNeed_Vector, SurfaceNeed_Contour})
        EXPECT_FALSE(surface.isNeedCurrent(need));
    EXPECT_FALSE(surface.isRefreshNeeded());
    settle(surface);
    EXPECT_FALSE(surface.isPrepareArrays());

    // Drawn from models, a model without vertex array object (none made here) refreshes everything.
    Preferences()->m_bUseDisplayLists = false;
    EXPECT_TRUE(surface.isRefreshNeeded());
    EXPECT_TRUE(surface.isPrepareArrays());
    surface.prepareArrays();
    EXPECT_FALSE(surface.isGeometryUpdated());
}

TEST_F(SurfaceDrawableTest, APreparationTakesThePlacementOfItsStartAndTheDrawableReadsItAnewAfter)
{
    CSurfaceBlockFixture face(IVector3D(2, 3, 1), atIndex);
    const auto bytes = [](const QMatrix4x4& matrix) {
        return QByteArray(reinterpret_cast<const char*>(&matrix), int(sizeof(QMatrix4x4)));
    };
    const auto shifted = [](double x) {
        DMatrix4x4 matrix;
        matrix.Translate(DVector3D(x, 0.0, 0.0));
        CTransform transform;
        transform.setMatrix(matrix);
        return transform;
    };
    CTransform turned;
    turned.appendRotate(Z, 0.5);
    // The unmoved placement, moves, a turn and back: each once more after itself.
    const CTransform placements[] = {CTransform(), shifted(5.0), shifted(5.0), turned,
                                     shifted(-1.5), shifted(0.0), CTransform()};
    CPlacementSurface surface(face.simulationId(), 1, face.itemId());
    const SSurfaceArrays& arrays = surface.getSurfaceArrays(SurfaceNeed_Surface);
    for (const CTransform& placement : placements) {
        SCOPED_TRACE(surface.m_Placements.size());
        GridManager()->setGridTransform(face.simulationId(), face.itemId(), placement);
        const CTransform expected = GridManager()->getTransform(face.simulationId(), face.itemId(), -1);
        // Between preparations the placement is read as it is now.
        EXPECT_EQ(bytes(surface.getModelTransform().m_ShaderMatrix), bytes(expected.m_ShaderMatrix));
        surface.setGeometryOutdated();
        settle(surface);
        ASSERT_FALSE(surface.m_Placements.empty());
        EXPECT_EQ(bytes(surface.m_Placements.back()), bytes(expected.m_ShaderMatrix));
        // The matrix sent is the placement's, to the byte; the points stay unmoved.
        EXPECT_EQ(bytes(surface.getModelMatrix()), bytes(expected.m_ShaderMatrix));
        EXPECT_EQ(arrays.m_vPoint.first(), DVector3D(1, 1, 1));
        EXPECT_EQ(arrays.m_vPoint.last(), DVector3D(2, 3, 1));
    }
    EXPECT_EQ(surface.m_Placements.size(), std::size(placements));
}

TEST_F(SurfaceDrawableTest, APreparationNotYetUploadedIsNotMadeAgain)
{
    CSurfaceBlockFixture face(IVector3D(3, 3, 1), atIndex);
    for (bool lists : {true, false}) {
        Preferences()->m_bUseDisplayLists = lists;
        CCountingSurface surface(face.simulationId(), 1, face.itemId());
        surface.prepareArrays();
        // The first paint after a preparation made before it (a legend's range, say) has nothing to prepare.
        EXPECT_FALSE(surface.isPrepareArrays());
        surface.prepareArrays();
        EXPECT_EQ(surface.m_nGeometryPasses, 1) << lists;
        EXPECT_EQ(surface.m_nFetchingPreparations, 1) << lists;
        EXPECT_EQ(surface.getSurfaceArrays(SurfaceNeed_Surface).m_vPoint.size(), 9);
        surface.setGeometryOutdated();
        surface.prepareArrays();
        EXPECT_EQ(surface.m_nGeometryPasses, 2) << lists;
    }
}

TEST_F(SurfaceDrawableTest, ContoursBesideASurfaceKeepArraysOfTheirOwn)
{
    CSurfaceBlockFixture face(IVector3D(3, 2, 1), atIndex);
    IVariable* value = face.addVariable([](qint64 i, qint64 j, qint64) { return double(10 * i + j); });
    ASSERT_NE(value, nullptr);
    CSurfaceDrawable surface(face.simulationId(), 1, face.itemId());
    surface.setScalarVariable(value->getVariableId());
    surface.setDisplayType(DisplayType_Shaded);
    surface.setColormapRange(QPointF(11, 32));
    surface.setContourCount(21);
    settle(surface);
    EXPECT_FALSE(surface.isPrepareArrays());

    // Contours switched on beside the surface: only their need is prepared.
    surface.setDrawContours(true);
    ASSERT_TRUE(surface.isContourDrawn());
    EXPECT_TRUE(surface.isPrepareArrays());
    surface.prepareArrays();
    const SSurfaceArrays& shown = surface.getSurfaceArrays(SurfaceNeed_Surface);
    const SSurfaceArrays& contours = surface.getSurfaceArrays(SurfaceNeed_Contour);
    ASSERT_FALSE(contours.m_vValue.isEmpty());
    EXPECT_EQ(contours.m_vValue.first(), 11.0f);
    EXPECT_EQ(contours.m_vValue.last(), 31.0f);
    EXPECT_EQ(contours.m_vPoint.size(), contours.m_vValue.size());
    EXPECT_EQ(contours.m_vThreshold.size(), 6);
    EXPECT_EQ(shown.m_vValue, QVector<float>({11, 12, 21, 22, 31, 32}));
    EXPECT_EQ(shown.m_vShadedIndex.size(), 12);
    EXPECT_EQ(shown.m_vPoint.size(), 6);
    EXPECT_TRUE(surface.isNeedCurrent(SurfaceNeed_Surface));
}

namespace
{
// One item of a picking tree: its kind (P point, L segment, T triangle) and the IJK of its ends.
QString describeItem(const CGLItem* item)
{
    auto ijk = [](const qint64* n) { return QString("%1.%2").arg(n[0]).arg(n[1]); };
    if (item->m_nKind == 1)
        return "P" + ijk(static_cast<const CGLPoint*>(item)->m_IJK);
    if (item->m_nKind == 2) {
        const auto* line = static_cast<const CGLLine*>(item);
        return "L" + ijk(line->m_IJK[0]) + "-" + ijk(line->m_IJK[1]);
    }
    const auto* triangle = static_cast<const CGLTriangle*>(item);
    return "T" + ijk(triangle->m_IJK[0]) + "-" + ijk(triangle->m_IJK[1]) + "-" + ijk(triangle->m_IJK[2]);
}

// What a pick answers: every item under the circle in the tree's order, then the first one.
QString pickAnswer(CDrawable& drawable, double x, double y, double radius, qint64 kinds)
{
    const DMatrix4x4 identity;
    const double centre[2] = {x, y};
    QVector<CGLItem*> items;
    qint64 used = 0;
    qint64 size = 0;
    drawable.getGLNodeTree()->Intersect(identity, centre, radius, items, used, size, kinds, false);
    QStringList all;
    for (qint64 n = 0; n < used; ++n)
        all << describeItem(items.at(int(n)));
    const CGLItem* first = drawable.getGLNodeTree()->Intersect(identity, centre, radius, kinds, false);
    return all.join(' ') + " | " + (first ? describeItem(first) : QString("-"));
}
} // namespace

TEST_F(SurfaceDrawableTest, PicksAnswerTheSameItemsInTheSameOrderForEveryDisplay)
{
    // A gently warped 4 x 3 face; node (i, j) near (i, j).
    CSurfaceBlockFixture face(IVector3D(4, 3, 1), [](qint64 i, qint64 j, qint64) {
        return DVector3D(i + 0.1 * j, j + 0.05 * i * i, 0.2 * i);
    });
    const struct
    {
        DisplayType_e type;
        // Turned on after the preparation, without outdating anything: picks answer as prepared.
        bool laterWireframe;
        double x, y, radius;
        qint64 kinds;
        const char* answer;
    } cases[] = {
        {DisplayType_Shaded, false, 2.2, 2.1, 0.3, -1, "P2.2 T1.2-2.2-1.1 T2.1-2.2-1.1 T2.2-2.3-1.2 T2.2-3.2-2.1 T2.3-3.3-2.2 T3.2-3.3-2.2 | P2.2"},
        {DisplayType_Shaded, false, 1.1, 1.05, 0.05, -1, "P1.1 T1.2-2.2-1.1 T2.1-2.2-1.1 | P1.1"},
        {DisplayType_Shaded, false, 3.0, 2.5, 0.6, 4, "T2.2-3.2-2.1 T3.1-3.2-2.1 T2.3-3.3-2.2 T3.2-3.3-2.2 T3.2-4.2-3.1 T3.3-4.3-3.2 T4.2-4.3-3.2 | T2.2-3.2-2.1"},
        {DisplayType_Shaded, true, 2.2, 2.1, 0.3, -1, "P2.2 T1.2-2.2-1.1 T2.1-2.2-1.1 T2.2-2.3-1.2 T2.2-3.2-2.1 T2.3-3.3-2.2 T3.2-3.3-2.2 | P2.2"},
        {DisplayType_Wireframe, false, 2.2, 2.1, 0.3, -1, "P2.2 L2.3-2.2 L2.2-2.1 L1.2-2.2 L2.2-3.2 | P2.2"},
        {DisplayType_Wireframe, false, 2.7, 1.6, 0.25, 2, "L2.1-3.1 L3.1-2.1 | L2.1-3.1"},
        {DisplayType_ShadedWireframe, false, 3.4, 3.0, 0.4, -1, "L3.2-3.3 T2.3-3.3-2.2 T3.2-3.3-2.2 T3.3-4.3-3.2 T4.2-4.3-3.2 | L3.2-3.3"},
        {DisplayType_Outline, false, 1.2, 2.1, 0.3, -1, "P1.2 L1.1-1.2 L1.2-1.3 | P1.2"},
        {DisplayType_Outline, false, 2.5, 2.0, 0.2, -1, " | -"},
        {DisplayType_Node, false, 4.3, 3.8, 0.5, 1, "P4.3 | P4.3"},
    };
    for (const auto& c : cases) {
        CSurfaceDrawable surface(face.simulationId(), 1, face.itemId());
        surface.setDisplayType(c.type);
        surface.prepareArrays();
        if (c.laterWireframe)
            surface.setDrawWireframe(true);
        const QString answer = pickAnswer(surface, c.x, c.y, c.radius, c.kinds);
        EXPECT_EQ(answer.toStdString(), c.answer) << int(c.type) << " " << c.x << "," << c.y;
    }
}

TEST_F(SurfaceDrawableTest, APickAnswersTheLastPreparationWhileTheTreeIsBuiltAfterEach)
{
    // A face large enough that its picking items take several parts of the tree's routing.
    CSurfaceBlockFixture face(IVector3D(200, 200, 1), [](qint64 i, qint64 j, qint64) {
        return DVector3D(double(i), double(j), 0.01 * double(i % 7));
    });
    const SPickingDelay delay(0);
    CSurfaceDrawable surface(face.simulationId(), 1, face.itemId());
    surface.setDisplayType(DisplayType_Shaded);
    surface.prepareArrays();
    // The surface stood still: its items are routed on the pool.
    EXPECT_TRUE(waitFor([&] { return surface.isPickingRouted(); }));
    // Prepared again at once, over a smaller range and as a wireframe: the items of the first
    // preparation are not waited for, and a pick answers the second.
    ASSERT_TRUE(surface.setIJKRange(IVector3D(1, 1, 1), IVector3D(120, 150, 1)));
    surface.setDisplayType(DisplayType_Wireframe);
    surface.prepareArrays();
    EXPECT_EQ(pickAnswer(surface, 100.2, 140.1, 0.3, -1).toStdString(),
              "P100.140 L100.140-100.139 L99.140-100.140 L100.140-101.140 L100.141-100.140 | P100.140");
    EXPECT_EQ(pickAnswer(surface, 200.0, 200.0, 0.5, -1).toStdString(), " | -");
    // The same as a drawable prepared once in that state.
    CSurfaceDrawable fresh(face.simulationId(), 1, face.itemId());
    ASSERT_TRUE(fresh.setIJKRange(IVector3D(1, 1, 1), IVector3D(120, 150, 1)));
    fresh.setDisplayType(DisplayType_Wireframe);
    fresh.prepareArrays();
    for (const double x : {3.1, 57.5, 119.9})
        EXPECT_EQ(pickAnswer(surface, x, x + 10.0, 0.6, -1), pickAnswer(fresh, x, x + 10.0, 0.6, -1)) << x;
    QVector<CGLItem*> all;
    qint64 used = 0, size = 0;
    surface.getGLNodeTree()->appendAllItems(all, used, size, -1, true);
    // Every node, then the segments of the wireframe path: rows and columns, back and forth.
    EXPECT_EQ(used, 120 * 150 + 2 * 120 * 150 - 2);
    // Destroyed while its tree is routed.
    {
        CSurfaceDrawable gone(face.simulationId(), 1, face.itemId());
        gone.setDisplayType(DisplayType_ShadedWireframe);
        gone.prepareArrays();
        EXPECT_TRUE(waitFor([&] { return gone.isPickingRouted(); }));
    }
}

TEST_F(SurfaceDrawableTest, SurfacesStandingStillTogetherAreRoutedInTurnAndOneLeavingItsTurnChangesNoOther)
{
    CSurfaceBlockFixture face(IVector3D(40, 30, 1), [](qint64 i, qint64 j, qint64) {
        return DVector3D(double(i), double(j), 0.01 * double((i + j) % 3));
    });
    const SPickingDelay delay(0);
    std::vector<std::unique_ptr<CSurfaceDrawable>> surfaces;
    for (int n = 0; n < 60; ++n) {
        surfaces.push_back(std::make_unique<CSurfaceDrawable>(face.simulationId(), 1, face.itemId()));
        surfaces.back()->setDisplayType(n % 2 ? DisplayType_Shaded : DisplayType_Wireframe);
        surfaces.back()->prepareArrays();
    }
    // Their delays end together: while the first are routed, others leave their turn, destroyed,
    // prepared again as another kind, or picked before the pool reached them.
    ASSERT_TRUE(waitFor([&] { return surfaces.front()->isPickingRouted(); }));
    for (int n = 0; n < 60; n += 6)
        surfaces[size_t(n)].reset();
    for (int n = 1; n < 60; n += 6) {
        surfaces[size_t(n)]->setDisplayType(DisplayType_ShadedWireframe);
        surfaces[size_t(n)]->prepareArrays();
    }
    CSurfaceDrawable shaded(face.simulationId(), 1, face.itemId());
    shaded.setDisplayType(DisplayType_Shaded);
    shaded.prepareArrays();
    CSurfaceDrawable wireframe(face.simulationId(), 1, face.itemId());
    wireframe.setDisplayType(DisplayType_Wireframe);
    wireframe.prepareArrays();
    CSurfaceDrawable both(face.simulationId(), 1, face.itemId());
    both.setDisplayType(DisplayType_ShadedWireframe);
    both.prepareArrays();
    const QString expected[3] = {pickAnswer(wireframe, 12.2, 9.1, 0.4, -1), pickAnswer(shaded, 12.2, 9.1, 0.4, -1),
                                 pickAnswer(both, 12.2, 9.1, 0.4, -1)};
    ASSERT_NE(expected[0], expected[1]);
    for (int n = 2; n < 60; n += 6)
        EXPECT_EQ(pickAnswer(*surfaces[size_t(n)], 12.2, 9.1, 0.4, -1), expected[n % 2]) << n;
    EXPECT_TRUE(waitFor([&] {
        return std::all_of(surfaces.begin(), surfaces.end(), [](const auto& s) { return !s || s->isPickingRouted(); });
    }));
    for (int n = 0; n < 60; ++n)
        if (surfaces[size_t(n)])
            EXPECT_EQ(pickAnswer(*surfaces[size_t(n)], 12.2, 9.1, 0.4, -1), expected[n % 6 == 1 ? 2 : n % 2]) << n;
}

TEST_F(SurfaceDrawableTest, ASurfaceWhoseDelayEndsFirstIsRoutedFirstWhereverItsDelayStarted)
{
    CSurfaceBlockFixture face(IVector3D(20, 10, 1), atIndex);
    const auto prepared = [&](int delay) {
        const SPickingDelay lasting(delay);
        auto surface = std::make_unique<CSurfaceDrawable>(face.simulationId(), 1, face.itemId());
        surface->setDisplayType(DisplayType_Shaded);
        surface->prepareArrays();
        return surface;
    };
    // Long delays queued first, then short ones behind them: the short ones end first.
    auto waiting = prepared(600000);
    auto first = prepared(0);
    auto held = prepared(600000);
    auto second = prepared(0);
    auto middle = prepared(0);
    auto last = prepared(600000);
    // Leaving the queue at its front, middle and back keeps the others' turns.
    waiting.reset();
    middle.reset();
    last.reset();
    EXPECT_TRUE(waitFor([&] { return first->isPickingRouted() && second->isPickingRouted(); }));
    EXPECT_FALSE(held->isPickingRouted());
    const QString answer = pickAnswer(*first, 12.0, 6.1, 0.3, -1);
    ASSERT_NE(answer, " | -");
    EXPECT_EQ(pickAnswer(*second, 12.0, 6.1, 0.3, -1), answer);
    // A pick before the delay ends routes the surface at once.
    EXPECT_EQ(pickAnswer(*held, 12.0, 6.1, 0.3, -1), answer);
    EXPECT_TRUE(held->isPickingRouted());
}

TEST_F(SurfaceDrawableTest, APreparationLeavesTheTreeToTheFirstPickUntilTheSurfaceStandsStill)
{
    CSurfaceBlockFixture face(IVector3D(60, 50, 1), [](qint64 i, qint64 j, qint64) {
        return DVector3D(double(i), double(j), 0.01 * double(j % 5));
    });
    const char* answer = "P30.21 T29.21-30.21-29.20 T30.20-30.21-29.20 T30.21-30.22-29.21 T30.21-31.21-30.20 "
                         "T30.22-31.22-30.21 T31.21-31.22-30.21 | P30.21";
    CSurfaceDrawable surface(face.simulationId(), 1, face.itemId());
    surface.setDisplayType(DisplayType_Shaded);
    // Preparations in a row, as a drag makes them: none routes items the next would replace.
    for (const int last : {40, 50, 60}) {
        ASSERT_TRUE(surface.setIJKRange(IVector3D(1, 1, 1), IVector3D(last, 50, 1)));
        surface.prepareArrays();
        EXPECT_FALSE(surface.isPickingRouted()) << last;
        EXPECT_EQ(surface.CDrawable::getGLNodeTree()->getFirstItem(-1, true), nullptr) << last;
    }
    // The first pick routes them and answers.
    EXPECT_EQ(pickAnswer(surface, 30.2, 21.1, 0.3, -1).toStdString(), answer);
    EXPECT_TRUE(surface.isPickingRouted());
    // Once the surface stands still for the delay, the pool routes them before any pick.
    const SPickingDelay delay(0);
    surface.setAllOutdated();
    surface.prepareArrays();
    EXPECT_FALSE(surface.isPickingRouted());
    EXPECT_TRUE(waitFor([&] { return surface.isPickingRouted(); }));
    EXPECT_EQ(pickAnswer(surface, 30.2, 21.1, 0.3, -1).toStdString(), answer);
}

TEST_F(SurfaceDrawableTest, APreparationWithNothingToMakeFetchesNothingAndKeepsItsPicking)
{
    CSurfaceBlockFixture face(IVector3D(30, 20, 1), atIndex);
    const SPickingDelay delay(0);
    for (DisplayType_e type : {DisplayType_Shaded, DisplayType_Wireframe, DisplayType_Outline}) {
        SCOPED_TRACE(int(type));
        CCountingSurface surface(face.simulationId(), 1, face.itemId());
        surface.setDisplayType(type);
        surface.prepareArrays();
        const QString answer = pickAnswer(surface, 30.0, 12.1, 0.3, -1);
        ASSERT_NE(answer, " | -");
        surface.setAllOutdated();
        surface.prepareArrays();
        ASSERT_FALSE(surface.isPickingRouted());
        // The paint after a fit that prepared it fetches nothing; the surface is routed after the delay.
        EXPECT_FALSE(surface.isPrepareArrays());
        surface.prepareArrays();
        EXPECT_EQ(surface.m_nFetchingPreparations, 2);
        EXPECT_TRUE(waitFor([&] { return surface.isPickingRouted(); }));
        // Uploaded and routed: still nothing to prepare, and the tree stays.
        settle(surface);
        EXPECT_EQ(surface.m_nFetchingPreparations, 2);
        EXPECT_TRUE(surface.isPickingRouted());
        EXPECT_EQ(pickAnswer(surface, 30.0, 12.1, 0.3, -1), answer);

        // Edited: prepared again, and a pick answers the new range as a drawable made so does.
        ASSERT_TRUE(surface.setIJKRange(IVector3D(1, 1, 1), IVector3D(10, 20, 1)));
        EXPECT_TRUE(surface.isPrepareArrays());
        surface.prepareArrays();
        EXPECT_EQ(surface.m_nFetchingPreparations, 3);
        EXPECT_EQ(surface.m_nGeometryPasses, 3);
        EXPECT_EQ(pickAnswer(surface, 30.0, 12.1, 0.3, -1), " | -");
        CSurfaceDrawable fresh(face.simulationId(), 1, face.itemId());
        fresh.setDisplayType(type);
        ASSERT_TRUE(fresh.setIJKRange(IVector3D(1, 1, 1), IVector3D(10, 20, 1)));
        fresh.prepareArrays();
        for (const double y : {1.0, 7.2, 20.0})
            EXPECT_EQ(pickAnswer(surface, 10.0, y, 0.3, -1), pickAnswer(fresh, 10.0, y, 0.3, -1)) << y;
    }
}
