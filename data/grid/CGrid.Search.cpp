// Point location in a structured grid and the donor search between grids (CGrid).

#include "data/grid/CGrid.h"

#include "core/CGridNode.h"
#include "core/Prefetch.h"
#include "data/grid/CCellGuide.h"
#include "data/collar/CSearchInterp.h"
#include "data/grid/GridGeometry.h"
#include "data/collar/SInterpolationData.h"

#include <QMutex>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace
{
// Trees of at least this many cells get a query guide.
const qint64 GuidedCells = qint64(1) << 16;
} // namespace

// A search tree's query guide, made once by the first query that wants it.
struct CGrid::SQueryGuide
{
    std::once_flag made;
    std::unique_ptr<CCellGuide> guide;
};

void CGrid::CreateInterpolationSearchTree()
{
    if (m_pInterpolationSearchTree)
        return;
    const IVector3D lo = getIJKMin();
    const IVector3D hi = getIJKMax();
    const qint64 first[3] = {lo.i, lo.j, lo.k};
    const qint64 last[3] = {hi.i, hi.j, hi.k};
    m_pInterpolationSearchTree = new CGridNode(this, first, last);
    m_pQueryGuide = new SQueryGuide;
}

bool CGrid::heldCoordinates(SHeldCoordinates& points)
{
    return heldPoints(points);
}

bool CGrid::heldPoints(SHeldCoordinates& points) const
{
    const SCoordinateArrays arrays = coordinateArrays();
    const IVector3D dim = getDimension();
    const IVector3D offset = getIJKOffset();
    if (dim.i <= 0 || dim.j <= 0 || dim.k <= 0 || arrays.count < dim.i * dim.j * dim.k)
        return false;
    for (int a = 0; a < 3; ++a) {
        points.doubles[a] = arrays.doubles[a];
        points.floats[a] = arrays.floats[a];
    }
    const qint64 dimension[3] = {dim.i, dim.j, dim.k};
    const qint64 first[3] = {offset.i, offset.j, offset.k};
    std::copy(dimension, dimension + 3, points.dimension);
    std::copy(first, first + 3, points.offset);
    return true;
}

const CCellGuide* CGrid::queryGuide() const
{
    SQueryGuide* guide = m_pQueryGuide;
    if (!guide)
        return nullptr;
    std::call_once(guide->made, [&] {
        SHeldCoordinates points;
        const CGridNode* tree = m_pInterpolationSearchTree;
        const qint64 cells = (tree->m_IJKMax[0] - tree->m_IJKMin[0]) * (tree->m_IJKMax[1] - tree->m_IJKMin[1]) *
                             (tree->m_IJKMax[2] - tree->m_IJKMin[2]);
        // Small blocks stay in the caches: a guide would not pay for itself.
        if (cells >= GuidedCells && heldPoints(points))
            guide->guide = std::make_unique<CCellGuide>(points, tree->m_IJKMin, tree->m_IJKMax);
    });
    return guide->guide.get();
}

void CGrid::deleteQueryGuide()
{
    delete m_pQueryGuide;
    m_pQueryGuide = nullptr;
}

namespace
{
// Whether the point lies in the cell of the eight corners (c = di + 2 dj + 4 dk):
// the trilinear map of the cell over natural coordinates (xi, eta, zeta) in
// [-1, 1]^3, x = a0 + a1 xi + a2 eta + a3 zeta + a4 xi eta + a5 xi zeta
// + a6 eta zeta + a7 xi eta zeta per component, with the point subtracted
// from a0, inverted by Newton's method from the centre.
// Whether the coordinate p lies within the eight corners' values v, widened by
// a billionth of their spread: every point of the cell is a convex blend of
// its corners, so a point beyond needs no Newton steps.
inline bool withinCorners(double p, const double* v)
{
    double lo = CGrid::s_dUnset;
    double hi = -CGrid::s_dUnset;
    for (int c = 0; c < 8; ++c) {
        lo = std::min(lo, v[c]);
        hi = std::max(hi, v[c]);
    }
    const double margin = 1e-9 * (hi - lo);
    return !(p < lo - margin || p > hi + margin);
}

// pointInCell once the corners' box holds the point.
bool pointInCellBox(const DVector3D& point, const DVector3D* corners);

bool pointInCell(const DVector3D& point, const DVector3D* corners)
{
    const double p[3] = {point.x, point.y, point.z};
    for (int m = 0; m < 3; ++m) {
        double v[8];
        for (int c = 0; c < 8; ++c)
            v[c] = m == 0 ? corners[c].x : (m == 1 ? corners[c].y : corners[c].z);
        if (!withinCorners(p[m], v))
            return false;
    }
    return pointInCellBox(point, corners);
}

bool pointInCellBox(const DVector3D& point, const DVector3D* corners)
{
    const double p[3] = {point.x, point.y, point.z};

    double a[3][8] = {};
    for (int c = 0; c < 8; ++c) {
        const int di = c & 1, dj = (c >> 1) & 1, dk = (c >> 2) & 1;
        const double x = 2.0 * di - 1.0, y = 2.0 * dj - 1.0, z = 2.0 * dk - 1.0;
        const double v[3] = {corners[c].x, corners[c].y, corners[c].z};
        for (int m = 0; m < 3; ++m) {
            a[m][0] += v[m];
            a[m][1] += x * v[m];
            a[m][2] += y * v[m];
            a[m][3] += z * v[m];
            a[m][4] += x * y * v[m];
            a[m][5] += x * z * v[m];
            a[m][6] += y * z * v[m];
            a[m][7] += x * y * z * v[m];
        }
    }
    for (int m = 0; m < 3; ++m) {
        for (double& coefficient : a[m])
            coefficient *= 0.125;
        a[m][0] -= p[m];
    }

    const double epsilon = 2.220446049250313e-16;
    double xi = 0.0, eta = 0.0, zeta = 0.0;
    for (int step = 0; step < 15; ++step) {
        double f[3];
        double jac[3][3];
        for (int m = 0; m < 3; ++m) {
            const double* c = a[m];
            f[m] = c[0] + c[1] * xi + c[2] * eta + c[3] * zeta + c[4] * xi * eta + c[5] * xi * zeta +
                   c[6] * eta * zeta + c[7] * xi * eta * zeta;
            jac[m][0] = c[1] + c[4] * eta + c[5] * zeta + c[7] * eta * zeta;
            jac[m][1] = c[2] + c[4] * xi + c[6] * zeta + c[7] * xi * zeta;
            jac[m][2] = c[3] + c[5] * xi + c[6] * eta + c[7] * xi * eta;
        }
        auto det3 = [](const double(&m)[3][3]) {
            return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                   m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                   m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        };
        const double det = det3(jac);
        // Cramer's rule: the Jacobian with column c replaced by -f.
        const double replaced0[3][3] = {
            {-f[0], jac[0][1], jac[0][2]}, {-f[1], jac[1][1], jac[1][2]}, {-f[2], jac[2][1], jac[2][2]}};
        const double replaced1[3][3] = {
            {jac[0][0], -f[0], jac[0][2]}, {jac[1][0], -f[1], jac[1][2]}, {jac[2][0], -f[2], jac[2][2]}};
        const double replaced2[3][3] = {
            {jac[0][0], jac[0][1], -f[0]}, {jac[1][0], jac[1][1], -f[1]}, {jac[2][0], jac[2][1], -f[2]}};
        const double delta[3] = {det3(replaced0) / det, det3(replaced1) / det, det3(replaced2) / det};
        // A singular cell gives steps that are not finite: it holds no point.
        if (!std::isfinite(delta[0]) || !std::isfinite(delta[1]) || !std::isfinite(delta[2]))
            return false;
        xi += delta[0];
        eta += delta[1];
        zeta += delta[2];
        if (std::fabs(delta[0]) <= epsilon && std::fabs(delta[1]) <= epsilon && std::fabs(delta[2]) <= epsilon)
            break;
    }
    const double bound = 1.0 + 1000.0 * epsilon;
    return std::fabs(xi) <= bound && std::fabs(eta) <= bound && std::fabs(zeta) <= bound;
}

// The corners of cells read straight from held arrays, for cells inside the grid.
template <typename T> struct SCellCorners
{
    const T* x;
    const T* y;
    const T* z;
    qint64 origin[3];
    qint64 last[3]; // the highest cell corner index in each direction
    qint64 strideJ;
    qint64 strideK;

    bool holds(qint64 i, qint64 j, qint64 k) const
    {
        return i >= origin[0] && i < last[0] && j >= origin[1] && j < last[1] && k >= origin[2] && k < last[2];
    }
    // Reads ahead the corners that lie in the arrays of the cells of the box
    // [lo, hi) (at least one cell along each direction).
    void prefetchBox(const qint64* lo, const qint64* hi) const
    {
        qint64 end[3];
        for (int a = 0; a < 3; ++a)
            end[a] = std::min(std::max(hi[a], lo[a] + 1), last[a]);
        const qint64 i0 = std::max(lo[0], origin[0]), i1 = end[0];
        if (i1 < i0)
            return;
        for (qint64 k = std::max(lo[2], origin[2]); k <= end[2]; ++k) {
            for (qint64 j = std::max(lo[1], origin[1]); j <= end[1]; ++j) {
                const qint64 n = (i0 - origin[0]) + strideJ * (j - origin[1]) + strideK * (k - origin[2]);
                const size_t bytes = size_t(i1 - i0 + 1) * sizeof(T);
                prefetchBytes(x + n, bytes);
                prefetchBytes(y + n, bytes);
                prefetchBytes(z + n, bytes);
            }
        }
    }
    void readAxis(qint64 i, qint64 j, qint64 k, int axis, double* v) const
    {
        const T* a = (axis == 0 ? x : (axis == 1 ? y : z)) +
                     ((i - origin[0]) + strideJ * (j - origin[1]) + strideK * (k - origin[2]));
        v[0] = double(a[0]);
        v[1] = double(a[1]);
        v[2] = double(a[strideJ]);
        v[3] = double(a[strideJ + 1]);
        v[4] = double(a[strideK]);
        v[5] = double(a[strideK + 1]);
        v[6] = double(a[strideK + strideJ]);
        v[7] = double(a[strideK + strideJ + 1]);
    }
    void read(qint64 i, qint64 j, qint64 k, DVector3D* corners) const
    {
        const qint64 base = (i - origin[0]) + strideJ * (j - origin[1]) + strideK * (k - origin[2]);
        for (int c = 0; c < 8; ++c) {
            const qint64 n = base + (c & 1) + ((c >> 1) & 1) * strideJ + ((c >> 2) & 1) * strideK;
            corners[c] = DVector3D(double(x[n]), double(y[n]), double(z[n]));
        }
    }
};

// Finds the first cell, in the order of the tree's leaves and of their cells,
// whose test says it holds the point.
template <typename Enter, typename Test>
IVector3D searchLeaves(const CGridNode* root, const DVector3D& point, Enter&& enter, Test&& holds)
{
    const double p[3] = {point.x, point.y, point.z};
    IVector3D hit(-1, -1, -1);
    root->visitLeavesHolding(p, [&](const CGridNode* leaf) {
        enter(leaf);
        return forEachBoxCell(leaf->m_IJKMin, leaf->m_IJKMax, [&](qint64 i, qint64 j, qint64 k) {
            if (!holds(i, j, k))
                return false;
            hit = IVector3D(i, j, k);
            return true;
        });
    });
    return hit;
}
} // namespace

IVector3D CGrid::SearchCellContainingPoint(const DVector3D& point) const
{
    if (!m_pInterpolationSearchTree)
        return IVector3D(-1, -1, -1);
    const SCoordinateArrays arrays = coordinateArrays();
    // The tree's path to the leaf the guide names, and the leaf's points,
    // are read while the tree is walked (first thing, so that a loop of
    // queries overlaps them).
    if (const CCellGuide* guide = queryGuide()) {
        const double p[3] = {point.x, point.y, point.z};
        qint64 first[3], last[3];
        if (guide->reads(arrays.doubles[0], arrays.floats[0]) && guide->guessLeaf(p, first, last)) {
            m_pInterpolationSearchTree->fetchPathTo(first);
            guide->prefetchLeaf(first, last);
        }
    }
    const IVector3D dim = getDimension();
    const IVector3D offset = getIJKOffset();
    if (arrays.count > 0 && dim.i > 0 && dim.j > 0 && dim.k > 0 && arrays.count >= dim.i * dim.j * dim.k) {
        // Cells inside the grid read their corners from the arrays; others ask the lookups.
        auto search = [&](const auto& cells) {
            // The corners of a leaf's cells are read ahead together.
            auto enter = [&](const CGridNode* leaf) { cells.prefetchBox(leaf->m_IJKMin, leaf->m_IJKMax); };
            const double p[3] = {point.x, point.y, point.z};
            return searchLeaves(m_pInterpolationSearchTree, point, enter, [&](qint64 i, qint64 j, qint64 k) {
                if (!cells.holds(i, j, k))
                    return IsPointInsideCell(point, i, j, k);
                // The box test one coordinate at a time: most cells fail it on the first.
                for (int m = 0; m < 3; ++m) {
                    double v[8];
                    cells.readAxis(i, j, k, m, v);
                    if (!withinCorners(p[m], v))
                        return false;
                }
                DVector3D corners[8];
                cells.read(i, j, k, corners);
                return pointInCellBox(point, corners);
            });
        };
        const qint64 origin[3] = {offset.i, offset.j, offset.k};
        const qint64 last[3] = {offset.i + dim.i - 1, offset.j + dim.j - 1, offset.k + dim.k - 1};
        if (arrays.doubles[0]) {
            const SCellCorners<double> cells{arrays.doubles[0], arrays.doubles[1], arrays.doubles[2],
                                             {origin[0], origin[1], origin[2]}, {last[0], last[1], last[2]},
                                             dim.i, dim.i * dim.j};
            return search(cells);
        }
        const SCellCorners<float> cells{arrays.floats[0], arrays.floats[1], arrays.floats[2],
                                        {origin[0], origin[1], origin[2]}, {last[0], last[1], last[2]},
                                        dim.i, dim.i * dim.j};
        return search(cells);
    }
    return searchLeaves(
        m_pInterpolationSearchTree, point, [](const CGridNode*) {},
        [&](qint64 i, qint64 j, qint64 k) { return IsPointInsideCell(point, i, j, k); });
}

bool CGrid::IsPointInsideCell(const DVector3D& point, qint64 i, qint64 j, qint64 k) const
{
    DVector3D corners[8];
    for (int c = 0; c < 8; ++c)
        corners[c] = getP(i + (c & 1), j + ((c >> 1) & 1), k + ((c >> 2) & 1));
    return pointInCell(point, corners);
}

bool CGrid::IsPointInsideTrilinearCell(const DVector3D (&corners)[8], const DVector3D& point)
{
    return pointInCell(point, corners);
}

qint64 CGrid::SearchInterpolation(IGrid* donor, IGrid* target, SInterpolationData* data, qint64 donorId)
{
    if (!donor || !target || !data)
        return 0;
    donor->CreateInterpolationSearchTree();
    target->CreateInterpolationSearchTree();
    CGridNode* donorTree = donor->getInterpolationSearchTree();
    CGridNode* targetTree = target->getInterpolationSearchTree();
    if (!donorTree || !targetTree)
        return 0;
    QVector<CGridNode*> targetNodes;
    QVector<CGridNode*> donorNodes;
    targetTree->searchIntersect(donorTree, targetNodes, donorNodes);

    QMutex mutex;
    QSemaphore finished;
    qint64 found = 0;
    qint64 started = 0;
    std::vector<std::unique_ptr<CSearchInterp>> tasks;
    tasks.reserve(size_t(targetNodes.size()));
    QThreadPool* pool = QThreadPool::globalInstance();
    for (int n = 0; n < targetNodes.size(); ++n) {
        tasks.push_back(std::make_unique<CSearchInterp>(donorNodes[n], targetNodes[n], donor, target, data, donorId,
                                                        &found, &started, &mutex, &finished));
        pool->start(tasks.back().get(), 0);
    }
    // Wait for this search's tasks only, running those the pool has not
    // started yet here, so that a busy pool (or a call from a pool thread)
    // cannot keep the search from finishing.
    for (const auto& task : tasks) {
        if (pool->tryTake(task.get()))
            task->run();
    }
    finished.acquire(int(tasks.size()));
    return found;
}
