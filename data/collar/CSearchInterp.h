#pragma once

#include <QRunnable>
#include <QtGlobal>

class CGridNode;
class IGrid;
class QMutex;
class QSemaphore;
struct SInterpolationData;

// One task of the donor search: finds donor cells in one donor tree node for
// the cells of one overlapping target tree node, writing into the shared
// result table under the shared mutex. Released on the semaphore when done.
class CSearchInterp : public QRunnable
{
public:
    CSearchInterp(CGridNode* donorNode, CGridNode* targetNode, IGrid* donorGrid, IGrid* targetGrid,
                  SInterpolationData* data, qint64 donorId, qint64* foundCount, qint64* startedCount, QMutex* mutex,
                  QSemaphore* finished);
    ~CSearchInterp() override = default;

    // Searches the donors of the target node's cells.
    void run() override;

private:
    CGridNode* m_pDonorNode;
    CGridNode* m_pTargetNode;
    IGrid* m_pDonorGrid;
    IGrid* m_pTargetGrid;
    SInterpolationData* m_pData;
    qint64 m_nDonorId;
    qint64* m_pFoundCount;
    qint64* m_pStartedCount;
    QMutex* m_pMutex;
    QSemaphore* m_pFinished;
};
