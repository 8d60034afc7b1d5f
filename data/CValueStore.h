#pragma once

#include "data/TaskStatus.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QtGlobal>

#include <atomic>
#include <limits>
#include <new>
#include <type_traits>

// The value array of a storage solution in element type T, with a copy in
// the other precision made on request, and the load protocol: a load fills
// the array under the load mutex, and only a complete read is published as
// held. Until then other threads see nothing held; the loading thread (the
// file reader working through the solution) sees the array it fills.
template <typename T>
class CValueStore
{
public:
    using Other = std::conditional_t<std::is_same<T, double>::value, float, double>;

    CValueStore() = default;
    ~CValueStore() { release(); }
    CValueStore(const CValueStore&) = delete;
    CValueStore& operator=(const CValueStore&) = delete;

    // Number of values published as held; 0 while nothing is (completely) read.
    qint64 heldCount() const { return m_nHeldCount.load(std::memory_order_acquire); }
    // Number of values the calling thread may read: the held ones, or inside a
    // load on the loading thread the ones being filled.
    qint64 visibleCount() const
    {
        const qint64 held = heldCount();
        if (held > 0)
            return held;
        return isLoadingThread() ? m_nPendingCount : 0;
    }
    // Whether the calling thread is running this store's load.
    bool isLoadingThread() const { return m_pLoadingThread.load(std::memory_order_relaxed) == QThread::currentThread(); }

    // Drops everything, then makes room for n values (not initialised); false
    // (nothing held) when memory runs out. Inside a load the values stay
    // unpublished until the load succeeds.
    bool allocate(qint64 n)
    {
        release();
        if (n < 0 || quint64(n) > std::numeric_limits<size_t>::max() / sizeof(T))
            return false;
        if (n == 0)
            return true;
        m_pData = new (std::nothrow) T[size_t(n)];
        if (!m_pData)
            return false;
        if (isLoadingThread())
            m_nPendingCount = n;
        else
            m_nHeldCount.store(n, std::memory_order_release);
        return true;
    }

    // Releases the values and the copy; nothing is held afterwards.
    void release()
    {
        m_nHeldCount.store(0, std::memory_order_release);
        m_nPendingCount = 0;
        releaseCopy();
        delete[] m_pData;
        m_pData = nullptr;
    }

    // Releases the copy in the other precision.
    void releaseCopy()
    {
        delete[] m_pCopy;
        m_pCopy = nullptr;
    }

    // The value array; null when the calling thread sees nothing held.
    T* data() const { return visibleCount() > 0 ? m_pData : nullptr; }

    // The copy in the other precision, made on first request; null when
    // nothing is held or memory runs out.
    Other* copy()
    {
        const qint64 n = visibleCount();
        if (n == 0)
            return nullptr;
        if (!m_pCopy)
        {
            Other* copy = new (std::nothrow) Other[size_t(n)];
            if (!copy)
                return nullptr;
            for (qint64 i = 0; i < n; ++i)
                copy[i] = Other(m_pData[i]);
            m_pCopy = copy;
        }
        return m_pCopy;
    }

    // Runs one load under the load mutex: nothing when isLoaded() says the data
    // are there; otherwise read() fills the store and its status decides:
    // TaskDone with expectedCount() values read publishes them, anything else
    // releases what was read (a TaskDone without the expected values counts
    // as failed).
    template <typename IsLoaded, typename Read, typename ExpectedCount>
    TaskStatus_e load(IsLoaded isLoaded, Read read, ExpectedCount expectedCount)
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
                m_nHeldCount.store(pending, std::memory_order_release);
            return TaskDone;
        }
        release();
        return status == TaskDone ? TaskFailed : status;
    }

private:
    T* m_pData = nullptr;
    Other* m_pCopy = nullptr;
    std::atomic<qint64> m_nHeldCount{0};
    qint64 m_nPendingCount = 0;
    std::atomic<QThread*> m_pLoadingThread{nullptr};
    QMutex m_LoadMutex;
};
