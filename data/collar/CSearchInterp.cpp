/*
 * Looks for the donor cell that contains the centre of a target cell, for the cells of one target
 * tree node. A cell still without donor has its centre passed through the donor tree, and the
 * cells of the leaves found are tested until one contains it. The mutex guards the table and both
 * counters, which are shared between tasks; the geometry tests run outside it, so it is held only
 * briefly.
 */
#include "data/collar/CSearchInterp.h"

#include "core/CGridNode.h"
#include "data/grid/GridGeometry.h"
#include "data/grid/IGrid.h"
#include "data/collar/SInterpolationData.h"

#include <QMutexLocker>
#include <QSemaphore>

CSearchInterp::CSearchInterp(CGridNode* donorNode, CGridNode* targetNode, IGrid* donorGrid, IGrid* targetGrid,
                             SInterpolationData* data, qint64 donorId, qint64* foundCount, qint64* startedCount,
                             QMutex* mutex, QSemaphore* finished)
    : m_pDonorNode(donorNode), m_pTargetNode(targetNode), m_pDonorGrid(donorGrid), m_pTargetGrid(targetGrid),
      m_pData(data), m_nDonorId(donorId), m_pFoundCount(foundCount), m_pStartedCount(startedCount), m_pMutex(mutex),
      m_pFinished(finished)
{
    // A thread pool then leaves the task alone after run, so whoever created it has to delete it.
    setAutoDelete(false);
}

void CSearchInterp::run()
{
    {
        QMutexLocker lock(m_pMutex);
        ++*m_pStartedCount;
    }
    QVector<CGridNode*> leaves;
    forEachBoxCell(m_pTargetNode->m_IJKMin, m_pTargetNode->m_IJKMax, [&](qint64 i, qint64 j, qint64 k) {
        const qint64 n = m_pTargetGrid->getCellIndex(i, j, k);
        {
            QMutexLocker lock(m_pMutex);
            if (m_pData[n].DonorIJK.i != -1)
                return false;
        }
        const DVector3D centre = m_pTargetGrid->getCell(i, j, k, 0.0);
        const double c[3] = {centre.x, centre.y, centre.z};
        leaves.clear();
        m_pDonorNode->searchIntersect(c, leaves);
        for (CGridNode* leaf : leaves) {
            const bool found = forEachBoxCell(leaf->m_IJKMin, leaf->m_IJKMax, [&](qint64 di, qint64 dj, qint64 dk) {
                if (!m_pDonorGrid->IsPointInsideCell(centre, di, dj, dk))
                    return false;
                QMutexLocker lock(m_pMutex);
                // Another task may have filled the entry since it was read.
                if (m_pData[n].DonorIJK.i == -1) {
                    m_pData[n].nDonorId = m_nDonorId;
                    m_pData[n].DonorIJK = IVector3D(di, dj, dk);
                    // Counted only together with the write, so a target cell reached by two tasks
                    // counts once.
                    ++*m_pFoundCount;
                }
                return true;
            });
            if (found)
                break;
        }
        return false;
    });
    // Comes last, once this task's table entries and counts are written.
    m_pFinished->release();
}
