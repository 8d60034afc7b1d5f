#pragma once

#include "data/task/TaskStatus.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QtGlobal>

#include <atomic>

// The load protocol of the storage objects (grid coordinates, solution
// values): a load runs under the load mutex, and the number of entries it read
// is published as held only once the read is complete. Until then other
// threads see nothing held; the loading thread (the file reader working
// through the object) sees the entries it fills.
class CLoadGuard
{
public:
    // Number of entries published as held; 0 while nothing is (completely) read.
    qint64 heldCount() const { return m_nHeldCount.load(std::memory_order_acquire); }
    // Number of entries the calling thread may read: the held ones, or inside
    // a load on the loading thread the ones being filled.
    qint64 visibleCount() const
    {
        const qint64 held = heldCount();
        if (held > 0)
            return held;
        return isLoadingThread() ? m_nPendingCount : 0;
    }
    // A number that changes whenever entries are published or released, so
    // that a reader keeping a pointer to the entries knows when to ask again.
    const std::atomic<quint64>& generation() const { return m_nGeneration; }
    // Whether the calling thread is running this object's load.
    bool isLoadingThread() const
    {
        return m_pLoadingThread.load(std::memory_order_relaxed) == QThread::currentThread();
    }

    // Records n entries allocated: held at once, or inside a load on the
    // loading thread pending until the load succeeds.
    void allocated(qint64 n)
    {
        if (isLoadingThread())
        {
            m_nPendingCount = n;
        }
        else
        {
            m_nHeldCount.store(n, std::memory_order_release);
            m_nGeneration.fetch_add(1, std::memory_order_acq_rel);
        }
    }
    // Records that nothing is held any more.
    void released()
    {
        m_nHeldCount.store(0, std::memory_order_release);
        m_nPendingCount = 0;
        m_nGeneration.fetch_add(1, std::memory_order_acq_rel);
    }

    // Runs one load under the load mutex: nothing when isLoaded() says the data
    // are there; otherwise read() fills the object and its status decides:
    // TaskDone with expectedCount() entries read publishes them, anything else
    // calls release() (a TaskDone without the expected entries counts as failed).
    template <typename IsLoaded, typename Read, typename ExpectedCount, typename Release>
    TaskStatus_e load(IsLoaded isLoaded, Read read, ExpectedCount expectedCount, Release release)
    {
        QMutexLocker lock(&m_LoadMutex);
        if (isLoaded())
            return TaskDone;
        m_pLoadingThread.store(QThread::currentThread(), std::memory_order_relaxed);
        const TaskStatus_e status = TaskStatus_e(read());
        m_pLoadingThread.store(nullptr, std::memory_order_relaxed);
        const qint64 pending = m_nPendingCount;
        m_nPendingCount = 0;
        if (status == TaskDone && pending == expectedCount())
        {
            if (pending > 0)
            {
                m_nHeldCount.store(pending, std::memory_order_release);
                m_nGeneration.fetch_add(1, std::memory_order_acq_rel);
            }
            return TaskDone;
        }
        release();
        return status == TaskDone ? TaskFailed : status;
    }

private:
    std::atomic<qint64> m_nHeldCount{0};
    std::atomic<quint64> m_nGeneration{0};
    qint64 m_nPendingCount = 0;
    std::atomic<QThread*> m_pLoadingThread{nullptr};
    QMutex m_LoadMutex;
};
