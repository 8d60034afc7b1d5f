// Point location in a structured grid and the donor search between grids (CGrid).

#include "data/grid/CGrid.h"

#include "core/CGridNode.h"
#include "data/collar/CSearchInterp.h"
#include "data/grid/GridGeometry.h"
#include "data/collar/SInterpolationData.h"

#include <QMutex>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

void CGrid::CreateInterpolationSearchTree()
{
    if (m_pInterpolationSearchTree)
        return;
    const IVector3D lo = getIJKMin();
    const IVector3D hi = getIJKMax();
    const qint64 first[3] = {lo.i, lo.j, lo.k};
    const qint64 last[3] = {hi.i, hi.j, hi.k};
    m_pInterpolationSearchTree = new CGridNode(this, first, last);
}

IVector3D CGrid::SearchCellContainingPoint(const DVector3D& point) const
{
    const IVector3D none(-1, -1, -1);
    if (!m_pInterpolationSearchTree)
        return none;
    const double p[3] = {point.x, point.y, point.z};
    QVector<CGridNode*> leaves;
    m_pInterpolationSearchTree->searchIntersect(p, leaves);
    IVector3D hit = none;
    for (const CGridNode* leaf : leaves) {
        if (forEachBoxCell(leaf->m_IJKMin, leaf->m_IJKMax, [&](qint64 i, qint64 j, qint64 k) {
                if (!IsPointInsideCell(point, i, j, k))
                    return false;
                hit = IVector3D(i, j, k);
                return true;
            }))
            break;
    }
    return hit;
}

bool CGrid::IsPointInsideCell(const DVector3D& point, qint64 i, qint64 j, qint64 k) const
{
    DVector3D corners[8];
    for (int c = 0; c < 8; ++c)
        corners[c] = getP(i + (c & 1), j + ((c >> 1) & 1), k + ((c >> 2) & 1));
    return IsPointInsideTrilinearCell(corners, point);
}

bool CGrid::IsPointInsideTrilinearCell(const DVector3D (&corners)[8], const DVector3D& point)
{
    // Trilinear map of the cell over natural coordinates (xi, eta, zeta) in
    // [-1, 1]^3, x = a0 + a1 xi + a2 eta + a3 zeta + a4 xi eta + a5 xi zeta
    // + a6 eta zeta + a7 xi eta zeta per component, with the point subtracted
    // from a0; Newton's method from the centre finds its root.
    // Every point of the cell is a convex blend of its corners, so a point
    // well outside the corners' box needs no Newton steps.
    const double p[3] = {point.x, point.y, point.z};
    for (int m = 0; m < 3; ++m) {
        double lo = s_dUnset;
        double hi = -s_dUnset;
        for (const DVector3D& corner : corners) {
            const double v = m == 0 ? corner.x : (m == 1 ? corner.y : corner.z);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        const double margin = 1e-9 * (hi - lo);
        if (p[m] < lo - margin || p[m] > hi + margin)
            return false;
    }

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
        double delta[3];
        for (int col = 0; col < 3; ++col) {
            double replaced[3][3];
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c)
                    replaced[r][c] = c == col ? -f[r] : jac[r][c];
            }
            delta[col] = det3(replaced) / det;
        }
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
