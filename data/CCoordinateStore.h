#pragma once

#include "core/Axis.h"
#include "data/TaskStatus.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QtGlobal>

#include <atomic>
#include <limits>
#include <new>
#include <type_traits>

// The X, Y and Z arrays of a storage grid in element type T, with copies in
// the other precision made on request, and the load protocol: a load fills
// the arrays under the load mutex, and only a complete read is published as
// held. Until then other threads see nothing held; the loading thread (the
// file reader working through the grid) sees the arrays it fills.
template <typename T> class CCoordinateStore
{
public:
    using Other = std::conditional_t<std::is_same<T, double>::value, float, double>;

    CCoordinateStore() = default;
    ~CCoordinateStore() { release(); }
    CCoordinateStore(const CCoordinateStore&) = delete;
    CCoordinateStore& operator=(const CCoordinateStore&) = delete;

    // Number of points published as held; 0 while nothing is (completely) read.
    qint64 heldCount() const { return m_nAllocatedCount.load(std::memory_order_acquire); }
    // Number of points the calling thread may read: the held ones, or inside a
    // load on the loading thread the ones being filled.
    qint64 visibleCount() const
    {
        const qint64 held = heldCount();
        if (held > 0)
            return held;
        return isLoadingThread() ? m_nPendingCount : 0;
    }
    // Whether the calling thread is running this store's load.
    bool isLoadingThread() const
    {
        return m_pLoadingThread.load(std::memory_order_relaxed) == QThread::currentThread();
    }

    // Drops everything, then makes three zero-filled arrays of n points; false
    // (nothing held) when memory runs out. Inside a load the points stay
    // unpublished until the load succeeds.
    bool allocate(qint64 n)
    {
        release();
        if (n < 0 || quint64(n) > std::numeric_limits<size_t>::max() / (3 * sizeof(T)))
            return false;
        if (n == 0)
            return true;
        for (int a = 0; a < 3; ++a) {
            m_pData[a] = new (std::nothrow) T[size_t(n)]();
            if (!m_pData[a]) {
                release();
                return false;
            }
        }
        if (isLoadingThread())
            m_nPendingCount = n;
        else
            m_nAllocatedCount.store(n, std::memory_order_release);
        return true;
    }

    // Releases the data arrays and the copies; nothing is held afterwards.
    void release()
    {
        m_nAllocatedCount.store(0, std::memory_order_release);
        m_nPendingCount = 0;
        releaseCopies();
        for (int a = 0; a < 3; ++a) {
            delete[] m_pData[a];
            m_pData[a] = nullptr;
        }
    }

    // Releases the copies in the other precision.
    void releaseCopies()
    {
        for (int a = 0; a < 3; ++a) {
            delete[] m_pCopy[a];
            m_pCopy[a] = nullptr;
        }
    }

    // The data array of an axis; null when the calling thread sees nothing held.
    T* data(Axis_e axis) const { return visibleCount() > 0 ? m_pData[axis] : nullptr; }

    // The copy of an axis in the other precision, made on first request; null
    // when nothing is held or memory runs out.
    Other* copy(Axis_e axis)
    {
        const qint64 n = visibleCount();
        if (n == 0)
            return nullptr;
        if (!m_pCopy[axis]) {
            Other* copy = new (std::nothrow) Other[size_t(n)];
            if (!copy)
                return nullptr;
            const T* source = m_pData[axis];
            for (qint64 i = 0; i < n; ++i)
                copy[i] = Other(source[i]);
            m_pCopy[axis] = copy;
        }
        return m_pCopy[axis];
    }

    // Writes point n into out; false when n is outside the visible points.
    bool point(qint64 n, double* out) const
    {
        if (n < 0 || n >= visibleCount())
            return false;
        out[0] = double(m_pData[0][n]);
        out[1] = double(m_pData[1][n]);
        out[2] = double(m_pData[2][n]);
        return true;
    }

    // Stores point n; nothing when n is outside the visible points.
    void setPoint(qint64 n, double x, double y, double z)
    {
        if (n < 0 || n >= visibleCount())
            return;
        m_pData[0][n] = T(x);
        m_pData[1][n] = T(y);
        m_pData[2][n] = T(z);
    }

    // Minimum and maximum of each axis over the held points with the index of
    // the first point that reached each; untouched when nothing is held.
    void minMax(double* minimum, double* maximum, qint64* minIndex, qint64* maxIndex) const
    {
        const qint64 n = visibleCount();
        for (int a = 0; a < 3; ++a) {
            const T* v = m_pData[a];
            for (qint64 i = 0; i < n; ++i) {
                const double x = double(v[i]);
                if (x < minimum[a]) {
                    minimum[a] = x;
                    minIndex[a] = i;
                }
                if (x > maximum[a]) {
                    maximum[a] = x;
                    maxIndex[a] = i;
                }
            }
        }
    }

    // Runs one load under the load mutex: nothing when isLoaded() says the data
    // are there; otherwise read() fills the store and its status decides:
    // TaskDone with expectedCount() points read publishes them, anything else
    // releases what was read (a TaskDone without the expected points counts
    // as failed).
    template <typename IsLoaded, typename Read, typename ExpectedCount>
    TaskStatus_e load(IsLoaded isLoaded, Read read, ExpectedCount expectedCount)
    {
        QMutexLocker lock(&m_LoadMutex);
        if (isLoaded())
            return TaskDone;
        m_pLoadingThread.store(QThread::currentThread(), std::memory_order_relaxed);
        TaskStatus_e status = TaskStatus_e(read());
        m_pLoadingThread.store(nullptr, std::memory_order_relaxed);
        const qint64 pending = m_nPendingCount;
        m_nPendingCount = 0;
        if (status == TaskDone && pending == expectedCount()) {
            if (pending > 0)
                m_nAllocatedCount.store(pending, std::memory_order_release);
            return TaskDone;
        }
        release();
        return status == TaskDone ? TaskFailed : status;
    }

private:
    T* m_pData[3] = {nullptr, nullptr, nullptr};
    Other* m_pCopy[3] = {nullptr, nullptr, nullptr};
    std::atomic<qint64> m_nAllocatedCount{0};
    qint64 m_nPendingCount = 0;
    std::atomic<QThread*> m_pLoadingThread{nullptr};
    QMutex m_LoadMutex;
};
