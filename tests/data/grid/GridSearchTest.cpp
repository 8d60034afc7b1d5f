#include "data/collar/SInterpolationData.h"

#include "data/grid/CCellGuide.h"
#include "data/grid/CFlippedGrid.h"
#include "data/grid/GridTestSupport.h"

#include "core/CGridNode.h"

#include <gtest/gtest.h>

#include <QRunnable>
#include <QSemaphore>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>
#include <vector>

namespace
{
// Counts the point-in-cell tests.
class CCountingGrid : public CGridDoublePrecision
{
public:
    bool IsPointInsideCell(const DVector3D& p, qint64 i, qint64 j, qint64 k) const override
    {
        ++tests;
        return CGridDoublePrecision::IsPointInsideCell(p, i, j, k);
    }
    mutable std::atomic<int> tests{0};
};

// Expects two trees of the same shape, ranges, levels and boxes.
void expectSameTree(const CGridNode* first, const CGridNode* second, int minimumNodes)
{
    std::vector<const CGridNode*> a{first}, b{second};
    int nodes = 0;
    while (!a.empty()) {
        const CGridNode* x = a.back();
        const CGridNode* y = b.back();
        a.pop_back();
        b.pop_back();
        ASSERT_EQ(!x->m_pLow, !y->m_pLow);
        ASSERT_EQ(!x->m_pHigh, !y->m_pHigh);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(x->m_BoxMin[c], y->m_BoxMin[c]);
            EXPECT_EQ(x->m_BoxMax[c], y->m_BoxMax[c]);
            EXPECT_EQ(x->m_IJKMin[c], y->m_IJKMin[c]);
            EXPECT_EQ(x->m_IJKMax[c], y->m_IJKMax[c]);
        }
        EXPECT_EQ(x->m_nLevel, y->m_nLevel);
        ++nodes;
        for (auto child : {&CGridNode::m_pLow, &CGridNode::m_pHigh}) {
            if (x->*child) {
                a.push_back(x->*child);
                b.push_back(y->*child);
            }
        }
    }
    EXPECT_GE(nodes, minimumNodes);
}

std::vector<SInterpolationData> emptyTable(const IGrid& target)
{
    return std::vector<SInterpolationData>(size_t(target.getCellCount()));
}

qint64 filled(const std::vector<SInterpolationData>& table)
{
    qint64 n = 0;
    for (const SInterpolationData& entry : table)
        n += entry.DonorIJK.i != -1 ? 1 : 0;
    return n;
}
} // namespace

TEST(GridSearch, PointLocation)
{
    auto grid = makeMemoryGrid<CCountingGrid>(IVector3D(12, 7, 6), [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(double(i) + 0.1 * double(j * j), double(j), double(k) + 0.05 * double(i));
    });
    EXPECT_EQ(grid->SearchCellContainingPoint(DVector3D(3, 3, 3)), IVector3D(-1, -1, -1));
    grid->CreateInterpolationSearchTree();
    CGridNode* tree = grid->getInterpolationSearchTree();
    ASSERT_NE(tree, nullptr);
    grid->CreateInterpolationSearchTree();
    EXPECT_EQ(grid->getInterpolationSearchTree(), tree);

    // The centre of every cell is found in that cell.
    for (qint64 i = 1; i < 12; i += 3) {
        for (qint64 j = 1; j < 7; j += 2) {
            for (qint64 k = 1; k < 6; k += 2)
                EXPECT_EQ(grid->SearchCellContainingPoint(grid->getCell(i, j, k, 0.0)), IVector3D(i, j, k));
        }
    }
    // A point on the face between two cells belongs to the first in loop order.
    auto cube = makeMemoryGrid<CCountingGrid>(IVector3D(5, 5, 5));
    cube->CreateInterpolationSearchTree();
    EXPECT_EQ(cube->SearchCellContainingPoint(DVector3D(2, 1.5, 1.5)), IVector3D(1, 1, 1));
    EXPECT_EQ(cube->SearchCellContainingPoint(DVector3D(3, 3, 3)), IVector3D(2, 2, 2));
    // Outside every leaf: no point-in-cell test at all.
    cube->tests = 0;
    EXPECT_EQ(cube->SearchCellContainingPoint(DVector3D(9, 1, 1)), IVector3D(-1, -1, -1));
    EXPECT_EQ(cube->tests.load(), 0);
}

// A storage grid builds its tree from its arrays and reads cells straight from
// them; a view that only passes its points on goes through the lookups. The
// trees are equal node for node, and every point is found in the same cell,
// the only cell that holds it when the brute force over all cells finds one.
TEST(GridSearch, HeldArraysFindTheCellsTheLookupsFind)
{
    auto curved = [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(i + 0.25 * std::sin(0.6 * j + 0.2 * k), j + 0.2 * std::cos(0.5 * i), k + 0.04 * i * j);
    };
    // A tree large enough to be built on several threads, and a small one.
    auto large = makeMemoryGrid(IVector3D(61, 47, 35), curved);
    CFlippedGrid largeLookups(large.get());
    const IVector3D dimension(19, 13, 11);
    auto held = makeMemoryGrid(dimension, curved);
    CFlippedGrid lookups(held.get());
    for (IGrid* grid : {static_cast<IGrid*>(large.get()), static_cast<IGrid*>(&largeLookups),
                        static_cast<IGrid*>(held.get()), static_cast<IGrid*>(&lookups)})
        grid->CreateInterpolationSearchTree();
    expectSameTree(large->getInterpolationSearchTree(), largeLookups.getInterpolationSearchTree(), 5000);
    expectSameTree(held->getInterpolationSearchTree(), lookups.getInterpolationSearchTree(), 100);

    // Points inside cells, on their faces, edges and corners, and outside the block.
    std::mt19937 random(11);
    std::uniform_int_distribution<qint64> ci(1, dimension.i - 1), cj(1, dimension.j - 1), ck(1, dimension.k - 1);
    std::uniform_real_distribution<double> weight(0.0, 1.0);
    std::vector<DVector3D> points;
    for (int n = 0; n < 600; ++n) {
        const qint64 i = ci(random), j = cj(random), k = ck(random);
        double w[3] = {weight(random), weight(random), weight(random)};
        if (n % 4 == 1)
            w[n % 3] = 0.0;
        if (n % 4 == 2)
            w[0] = w[2] = 1.0;
        DVector3D p;
        for (int c = 0; c < 8; ++c) {
            const int di = c & 1, dj = (c >> 1) & 1, dk = (c >> 2) & 1;
            p += held->getP(i + di, j + dj, k + dk) *
                 ((di ? w[0] : 1 - w[0]) * (dj ? w[1] : 1 - w[1]) * (dk ? w[2] : 1 - w[2]));
        }
        points.push_back(p);
    }
    points.push_back(DVector3D(-5, 3, 3));
    points.push_back(held->getP(dimension.i, dimension.j, dimension.k));
    int unique = 0;
    for (const DVector3D& p : points) {
        const IVector3D found = held->SearchCellContainingPoint(p);
        EXPECT_EQ(found, lookups.SearchCellContainingPoint(p));
        std::vector<IVector3D> holding;
        for (qint64 i = 1; i < dimension.i; ++i)
            for (qint64 j = 1; j < dimension.j; ++j)
                for (qint64 k = 1; k < dimension.k; ++k)
                    if (held->IsPointInsideCell(p, i, j, k))
                        holding.push_back(IVector3D(i, j, k));
        if (holding.empty()) {
            EXPECT_EQ(found, IVector3D(-1, -1, -1));
        } else {
            EXPECT_NE(std::find(holding.begin(), holding.end(), found), holding.end());
            if (holding.size() == 1) {
                EXPECT_EQ(found, holding.front());
                ++unique;
            }
        }
    }
    EXPECT_GT(unique, 200);

    // The large block is queried with its guide: the same cells as the lookups.
    std::uniform_int_distribution<qint64> li(1, 60), lj(1, 46), lk(1, 34);
    for (int n = 0; n < 300; ++n) {
        const qint64 i = li(random), j = lj(random), k = lk(random);
        const double w[3] = {n % 5 == 0 ? 0.0 : weight(random), weight(random), weight(random)};
        DVector3D p;
        for (int c = 0; c < 8; ++c) {
            const int di = c & 1, dj = (c >> 1) & 1, dk = (c >> 2) & 1;
            p += large->getP(i + di, j + dj, k + dk) *
                 ((di ? w[0] : 1 - w[0]) * (dj ? w[1] : 1 - w[1]) * (dk ? w[2] : 1 - w[2]));
        }
        const IVector3D found = large->SearchCellContainingPoint(p);
        EXPECT_NE(found, IVector3D(-1, -1, -1));
        EXPECT_EQ(found, largeLookups.SearchCellContainingPoint(p));
    }
}

// The tree of a held grid, built from the faces of its leaves (in parts for
// the biggest), is the tree the lookups give node for node, for blocks flat
// or thin in a direction, with points that are not numbers, an inner point
// beyond every face, bumps, in floats, and at offsets, negative ones
// included (halves there round toward zero).
TEST(GridSearch, HeldTreesAreTheLookupsTrees)
{
    auto curved = [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(i + 0.25 * std::sin(0.6 * j + 0.2 * k), j + 0.2 * std::cos(0.5 * i), k + 0.04 * i * j);
    };
    auto holes = [&](qint64 i, qint64 j, qint64 k) {
        if ((i * 7 + j * 3 + k) % 23 == 0)
            return DVector3D(std::nan(""), j, (i + k) % 2 ? std::nan("") : double(k));
        if (i == 10 && j == 9 && k == 8)
            return DVector3D(-50.0, 80.0, 3.0);
        // Bumps here and there, some inside faces, where only that face's box holds them.
        if ((i * 5 + j * 11 + k * 3) % 37 == 0)
            return curved(i, j, k) + DVector3D(0.7, -0.6, 0.9);
        return curved(i, j, k);
    };
    struct SCase
    {
        IVector3D dimension, offset;
        bool single;
        int nodes;
    };
    const SCase cases[] = {
        {{70, 66, 40}, {1, 1, 1}, false, 10000}, {{41, 37, 29}, {1, 1, 1}, true, 3000},
        {{40, 30, 1}, {1, 1, 1}, false, 100},   {{1, 25, 33}, {0, 4, 2}, false, 100},
        {{2, 3, 70}, {5, 1, 1}, true, 20},      {{5, 5, 5}, {1, 1, 1}, false, 1},
        {{13, 9, 6}, {-3, 0, 2}, false, 10},     {{10, 12, 7}, {-5, -6, 1}, false, 10},
    };
    for (const SCase& c : cases) {
        std::unique_ptr<IGrid> grid;
        if (c.single)
            grid = makeMemoryGrid<CGridSinglePrecision>(c.dimension, holes, c.offset);
        else
            grid = makeMemoryGrid(c.dimension, holes, c.offset);
        CFlippedGrid lookups(grid.get());
        grid->CreateInterpolationSearchTree();
        lookups.CreateInterpolationSearchTree();
        SCOPED_TRACE(c.dimension.i * 10000 + c.dimension.j * 100 + c.dimension.k);
        expectSameTree(grid->getInterpolationSearchTree(), lookups.getInterpolationSearchTree(), c.nodes);
    }
}

TEST(GridSearch, PointInsideCell)
{
    // A cell with a twisted top face: inside and outside near its faces.
    auto grid = makeMemoryGrid(IVector3D(2, 2, 2), [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(double(i) + (k == 2 && j == 2 ? 0.4 : 0.0), double(j), double(k) + (i == 2 ? 0.3 : 0.0));
    });
    EXPECT_TRUE(grid->IsPointInsideCell(grid->getCell(1, 1, 1, 0.0), 1, 1, 1));
    EXPECT_TRUE(grid->IsPointInsideCell(DVector3D(1, 1, 1), 1, 1, 1));
    EXPECT_FALSE(grid->IsPointInsideCell(DVector3D(1.5, 1.5, 2.5), 1, 1, 1));
    EXPECT_FALSE(grid->IsPointInsideCell(DVector3D(0.999, 1.5, 1.5), 1, 1, 1));

    // A collapsed cell holds no other point and does not stop the search.
    auto degenerate = makeMemoryGrid(IVector3D(3, 2, 2), [](qint64 i, qint64 j, qint64 k) {
        return i <= 2 ? DVector3D(2, 1, 1) : DVector3D(double(i), double(j), double(k));
    });
    EXPECT_FALSE(degenerate->IsPointInsideCell(DVector3D(2.1, 1.1, 1.1), 1, 1, 1));
    degenerate->CreateInterpolationSearchTree();
    EXPECT_EQ(degenerate->SearchCellContainingPoint(DVector3D(2.5, 1.5, 1.5)), IVector3D(2, 1, 1));
}

TEST(GridSearch, DonorSearchFillsEachEntryOnce)
{
    auto donor = makeMemoryGrid(IVector3D(11, 11, 11));
    auto target = makeMemoryGrid(IVector3D(9, 9, 9),
                                 [](qint64 i, qint64 j, qint64 k) { return DVector3D(i + 4.25, j - 2.5, k + 0.5); });
    std::vector<SInterpolationData> table = emptyTable(*target);
    // Target centres inside the donor box [1, 11]^3, counted by hand.
    qint64 expected = 0;
    for (qint64 i = 1; i < 9; ++i) {
        for (qint64 j = 1; j < 9; ++j) {
            for (qint64 k = 1; k < 9; ++k) {
                const DVector3D c = target->getCell(i, j, k, 0.0);
                expected += (c.x >= 1 && c.x <= 11 && c.y >= 1 && c.y <= 11 && c.z >= 1 && c.z <= 11) ? 1 : 0;
            }
        }
    }
    ASSERT_GT(expected, 0);
    EXPECT_EQ(CGrid::SearchInterpolation(donor.get(), target.get(), table.data(), 7), expected);
    EXPECT_EQ(filled(table), expected);
    // The donor of a target cell holds its centre.
    for (qint64 n = 0; n < qint64(table.size()); ++n) {
        if (table[size_t(n)].DonorIJK.i == -1)
            continue;
        const IVector3D cell = target->extractIJK(0) + IVector3D(n % 8, (n / 8) % 8, n / 64);
        const IVector3D& d = table[size_t(n)].DonorIJK;
        EXPECT_TRUE(donor->IsPointInsideCell(target->getCell(cell, 0.0), d.i, d.j, d.k));
        EXPECT_EQ(table[size_t(n)].nDonorId, 7);
    }
    EXPECT_EQ(CGrid::SearchInterpolation(donor.get(), target.get(), table.data(), 8), 0);

    // A second donor fills only what the first left empty.
    auto second = makeMemoryGrid(IVector3D(30, 30, 30),
                                 [](qint64 i, qint64 j, qint64 k) { return DVector3D(i - 10.0, j - 10.0, k - 10.0); });
    const qint64 more = CGrid::SearchInterpolation(second.get(), target.get(), table.data(), 9);
    EXPECT_EQ(more, 512 - expected);
    EXPECT_EQ(filled(table), 512);
    qint64 first = 0;
    for (const SInterpolationData& entry : table)
        first += entry.nDonorId == 7 ? 1 : 0;
    EXPECT_EQ(first, expected);
}

namespace
{
// Holds a pool thread until released.
class CBlocker : public QRunnable
{
public:
    explicit CBlocker(QSemaphore* gate) : m_pGate(gate) {}
    void run() override { m_pGate->acquire(); }

private:
    QSemaphore* m_pGate;
};
} // namespace

TEST(GridSearch, DonorSearchWaitsOnlyForItsOwnTasks)
{
    auto donor = makeMemoryGrid(IVector3D(20, 20, 20));
    auto target = makeMemoryGrid(IVector3D(10, 10, 10),
                                 [](qint64 i, qint64 j, qint64 k) { return DVector3D(i + 3.3, j + 3.3, k + 3.3); });
    std::vector<SInterpolationData> table = emptyTable(*target);
    QSemaphore gate;
    QThreadPool::globalInstance()->start(new CBlocker(&gate));
    QFuture<qint64> search =
        QtConcurrent::run([&] { return CGrid::SearchInterpolation(donor.get(), target.get(), table.data(), 1); });
    const bool done = QtConcurrent::run([&search] {
                          for (int n = 0; n < 500 && !search.isFinished(); ++n)
                              QThread::msleep(10);
                          return search.isFinished();
                      }).result();
    gate.release();
    search.waitForFinished();
    EXPECT_TRUE(done);
    EXPECT_EQ(search.result(), 729);

    // From a pool thread of a pool with one thread: the search runs its tasks itself.
    QThreadPool* pool = QThreadPool::globalInstance();
    QThreadPool::globalInstance()->waitForDone();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    std::vector<SInterpolationData> again = emptyTable(*target);
    const qint64 count = QtConcurrent::run([&] {
                             return CGrid::SearchInterpolation(donor.get(), target.get(), again.data(), 1);
                         }).result();
    pool->setMaxThreadCount(threads);
    EXPECT_EQ(count, 729);
}

// The guide of a smooth block, in doubles or floats, names the tree leaf of a
// point inside a cell; on any block every leaf it names is a leaf of the
// tree, and it names none outside its box or for a flat block.
TEST(GridSearch, GuideNamesTheLeafOfSmoothBlocks)
{
    const IVector3D dimension(45, 37, 29);
    const qint64 first[3] = {3, -2, 5};
    const qint64 last[3] = {3 + 44, -2 + 36, 5 + 28};
    std::vector<qint64> bounds[3];
    for (int a = 0; a < 3; ++a)
        bounds[a] = CGridNode::leafBounds(first[a], last[a]);
    // The leaf range of a cell, from the tree's bounds along each direction.
    auto leafOf = [&](const qint64* cell, qint64* lo, qint64* hi) {
        for (int a = 0; a < 3; ++a) {
            const auto bound = std::upper_bound(bounds[a].begin(), bounds[a].end(), cell[a]);
            lo[a] = *(bound - 1);
            hi[a] = *bound;
        }
    };
    auto sheared = [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(0.5 * i + 0.2 * j, 0.3 * j - 0.1 * k, 0.7 * k + 0.05 * i);
    };
    auto ring = [](qint64 i, qint64 j, qint64 k) {
        const double angle = 0.15 * double(i), radius = 2.0 + 0.1 * double(j);
        return DVector3D(radius * std::cos(angle), radius * std::sin(angle), 0.2 * double(k));
    };
    const IVector3D offset(first[0], first[1], first[2]);
    auto block = makeMemoryGrid(dimension, sheared, offset);
    auto floats = makeMemoryGrid<CGridSinglePrecision>(dimension, sheared, offset);
    auto curved = makeMemoryGrid(dimension, ring, offset);
    SHeldCoordinates held, heldFloats, heldCurved;
    ASSERT_TRUE(block->heldCoordinates(held));
    ASSERT_TRUE(floats->heldCoordinates(heldFloats));
    ASSERT_TRUE(curved->heldCoordinates(heldCurved));
    const CCellGuide guide(held, first, last);
    const CCellGuide floatGuide(heldFloats, first, last);
    const CCellGuide curvedGuide(heldCurved, first, last);

    std::mt19937 random(5);
    int named = 0;
    for (int n = 0; n < 500; ++n) {
        qint64 cell[3];
        for (int a = 0; a < 3; ++a)
            cell[a] = std::uniform_int_distribution<qint64>(first[a], last[a] - 1)(random);
        qint64 expectedFirst[3], expectedLast[3], lo[3], hi[3];
        leafOf(cell, expectedFirst, expectedLast);
        const std::pair<CGrid*, const CCellGuide*> guided[3] = {
            {block.get(), &guide}, {floats.get(), &floatGuide}, {curved.get(), &curvedGuide}};
        for (const auto& [grid, ofGrid] : guided) {
            const DVector3D centre = grid->getCell(cell[0], cell[1], cell[2], 0.0);
            const double p[3] = {centre.x, centre.y, centre.z};
            if (!ofGrid->guessLeaf(p, lo, hi))
                continue;
            // A leaf of the tree: the one its first cell lies in.
            qint64 leafFirst[3], leafLast[3];
            leafOf(lo, leafFirst, leafLast);
            for (int a = 0; a < 3; ++a) {
                EXPECT_EQ(lo[a], leafFirst[a]);
                EXPECT_EQ(hi[a], leafLast[a]);
            }
            if (ofGrid != &curvedGuide) {
                ++named;
                for (int a = 0; a < 3; ++a) {
                    EXPECT_EQ(lo[a], expectedFirst[a]);
                    EXPECT_EQ(hi[a], expectedLast[a]);
                }
            }
        }
    }
    EXPECT_EQ(named, 1000);
    qint64 lo[3], hi[3];
    const double far[3] = {1e3, 0.0, 0.0};
    EXPECT_FALSE(guide.guessLeaf(far, lo, hi));
    const double notANumber[3] = {std::nan(""), 1.0, 1.0};
    EXPECT_FALSE(guide.guessLeaf(notANumber, lo, hi));

    auto flat = makeMemoryGrid(IVector3D(45, 37, 1), sheared, offset);
    SHeldCoordinates heldFlat;
    ASSERT_TRUE(flat->heldCoordinates(heldFlat));
    const qint64 flatLast[3] = {last[0], last[1], first[2]};
    const CCellGuide flatGuide(heldFlat, first, flatLast);
    const DVector3D inside = flat->getP(10, 10, first[2]);
    const double p[3] = {inside.x, inside.y, inside.z};
    EXPECT_FALSE(flatGuide.guessLeaf(p, lo, hi));
}

// The path to a cell's leaf found from a block tree's layout ends at the leaf
// the tree's own links lead to; other trees have no such path.
TEST(GridSearch, BlockPathsEndAtTheCellsLeaf)
{
    const IVector3D dimension(31, 21, 13);
    auto held = makeMemoryGrid(dimension, cartesian, IVector3D(-7, 2, -3));
    CFlippedGrid lookups(held.get());
    held->CreateInterpolationSearchTree();
    lookups.CreateInterpolationSearchTree();
    const CGridNode* tree = held->getInterpolationSearchTree();
    EXPECT_EQ(lookups.getInterpolationSearchTree()->fetchPathTo(tree->m_IJKMin), nullptr);
    int cells = 0;
    for (qint64 k = tree->m_IJKMin[2]; k < tree->m_IJKMax[2]; ++k) {
        for (qint64 j = tree->m_IJKMin[1]; j < tree->m_IJKMax[1]; ++j) {
            for (qint64 i = tree->m_IJKMin[0]; i < tree->m_IJKMax[0]; ++i) {
                const qint64 cell[3] = {i, j, k};
                // Down the links: the child whose cells hold the cell.
                const CGridNode* node = tree;
                while (node->m_pLow) {
                    const CGridNode* low = node->m_pLow;
                    bool inLow = true;
                    for (int a = 0; a < 3; ++a)
                        inLow = inLow && cell[a] < std::max(low->m_IJKMax[a], low->m_IJKMin[a] + 1);
                    node = inLow ? low : node->m_pHigh;
                }
                ASSERT_EQ(tree->fetchPathTo(cell), node) << i << " " << j << " " << k;
                ++cells;
            }
        }
    }
    EXPECT_EQ(cells, 30 * 20 * 12);
    // A root whose children are cleared has no path either.
    const qint64 cell[3] = {tree->m_IJKMin[0], tree->m_IJKMin[1], tree->m_IJKMin[2]};
    held->getInterpolationSearchTree()->ClearData();
    EXPECT_EQ(tree->fetchPathTo(cell), nullptr);
}
