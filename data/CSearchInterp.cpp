/*
 * Finds, for the cells of one target node, a donor cell containing the cell's centre, as a task
 * that shares its result array with others. run() counts itself as started, skips cells that
 * already have a donor, asks the donor tree for leaves around the centre and tests their cells
 * until one matches. The mutex guards the counters and result entries, and the semaphore signals
 * the end of the task.
 */
#include "data/CSearchInterp.h"

#include "core/CGridNode.h"
#include "data/IGrid.h"
#include "data/SInterpolationData.h"

#include <QMutexLocker>
#include <QSemaphore>

CSearchInterp::CSearchInterp(CGridNode* donorNode, CGridNode* targetNode, IGrid* donorGrid, IGrid* targetGrid,
                             SInterpolationData* data, qint64 donorId, qint64* foundCount, qint64* startedCount,
                             QMutex* mutex, QSemaphore* finished)
    : m_pDonorNode(donorNode), m_pTargetNode(targetNode), m_pDonorGrid(donorGrid), m_pTargetGrid(targetGrid),
      m_pData(data), m_nDonorId(donorId), m_pFoundCount(foundCount), m_pStartedCount(startedCount), m_pMutex(mutex),
      m_pFinished(finished)
{
    // The thread pool must not delete the task after run(); its creator keeps ownership.
    setAutoDelete(false);
}

namespace
{
// Visits the cells of a node's IJK box: each direction from its minimum while
// below its maximum, at least once; I outermost.
template <typename Visit> void forEachCell(const CGridNode& node, Visit&& visit)
{
    // Minimum 1 and maximum 4 visit 1, 2 and 3; minimum and maximum both 1 still visit 1.
    qint64 i = node.m_IJKMin[0];
    do {
        qint64 j = node.m_IJKMin[1];
        do {
            qint64 k = node.m_IJKMin[2];
            do {
                // A true result ends the whole walk, not just the innermost loop.
                if (visit(i, j, k))
                    return;
            } while (++k < node.m_IJKMax[2]);
        } while (++j < node.m_IJKMax[1]);
    } while (++i < node.m_IJKMax[0]);
}
} // namespace

void CSearchInterp::run()
{
    {
        QMutexLocker lock(m_pMutex);
        ++*m_pStartedCount;
    }
    QVector<CGridNode*> leaves;
    forEachCell(*m_pTargetNode, [&](qint64 i, qint64 j, qint64 k) {
        const qint64 n = m_pTargetGrid->getCellIndex(i, j, k);
        {
            QMutexLocker lock(m_pMutex);
            // An i of -1 marks an entry without a donor. The lock covers only this look, so the
            // search itself runs unlocked.
            if (m_pData[n].DonorIJK.i != -1)
                return false;
        }
        const DVector3D centre = m_pTargetGrid->getCell(i, j, k, 0.0);
        const double c[3] = {centre.x, centre.y, centre.z};
        leaves.clear();
        m_pDonorNode->searchIntersect(c, leaves);
        for (CGridNode* leaf : leaves) {
            bool found = false;
            forEachCell(*leaf, [&](qint64 di, qint64 dj, qint64 dk) {
                if (!m_pDonorGrid->IsPointInsideCell(centre, di, dj, dk))
                    return false;
                found = true;
                QMutexLocker lock(m_pMutex);
                // Another task may have filled the entry since it was read.
                if (m_pData[n].DonorIJK.i == -1) {
                    m_pData[n].nDonorId = m_nDonorId;
                    m_pData[n].DonorIJK = IVector3D(di, dj, dk);
                    // Counted under the same lock as the write, so an entry filled here is counted
                    // once.
                    ++*m_pFoundCount;
                }
                return true;
            });
            if (found)
                break;
        }
        return false;
    });
    // Released last, so whoever acquires it knows this task makes no further writes.
    m_pFinished->release();
}
