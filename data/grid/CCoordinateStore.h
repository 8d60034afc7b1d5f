#pragma once

#include "core/Axis.h"
#include "core/LargeMemory.h"
#include "data/task/CLoadGuard.h"

#include <limits>
#include <new>
#include <type_traits>

// The X, Y and Z arrays of a storage grid in element type T, with copies in
// the other precision made on request, loaded under the protocol of
// CLoadGuard (only a complete read is published as held).
template <typename T> class CCoordinateStore
{
public:
    using Other = std::conditional_t<std::is_same<T, double>::value, float, double>;

    CCoordinateStore() = default;
    ~CCoordinateStore() { release(); }
    CCoordinateStore(const CCoordinateStore&) = delete;
    CCoordinateStore& operator=(const CCoordinateStore&) = delete;

    // Number of points published as held; 0 while nothing is (completely) read.
    qint64 heldCount() const { return m_Guard.heldCount(); }
    // Number of points the calling thread may read (inside its own load, the ones being filled).
    qint64 visibleCount() const { return m_Guard.visibleCount(); }
    // Whether the calling thread is running this store's load.
    bool isLoadingThread() const { return m_Guard.isLoadingThread(); }

    // Drops everything, then makes three zero-filled arrays of n points; false
    // (nothing held) when memory runs out. Inside a load the points stay
    // unpublished until the load succeeds. Large arrays come zero from the
    // system, so a reader that reads them over pays no fill.
    bool allocate(qint64 n)
    {
        release();
        if (n < 0 || quint64(n) > std::numeric_limits<size_t>::max() / (3 * sizeof(T)))
            return false;
        if (n == 0)
            return true;
        m_nAllocated = n;
        for (int a = 0; a < 3; ++a) {
            m_pData[a] = static_cast<T*>(allocateLarge(size_t(n) * sizeof(T)));
            if (!m_pData[a]) {
                release();
                return false;
            }
        }
        m_Guard.allocated(n);
        return true;
    }

    // Releases the data arrays and the copies; nothing is held afterwards.
    void release()
    {
        m_Guard.released();
        releaseCopies();
        for (int a = 0; a < 3; ++a) {
            releaseLarge(m_pData[a], size_t(m_nAllocated) * sizeof(T));
            m_pData[a] = nullptr;
        }
        m_nAllocated = 0;
    }

    // Releases the copies in the other precision.
    void releaseCopies()
    {
        for (int a = 0; a < 3; ++a) {
            releaseLarge(m_pCopy[a], size_t(m_nCopied) * sizeof(Other));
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
            Other* copy = static_cast<Other*>(allocateLarge(size_t(n) * sizeof(Other)));
            if (!copy)
                return nullptr;
            m_nCopied = n;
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

    // Runs one load (see CLoadGuard::load); a load that fails releases what it read.
    template <typename IsLoaded, typename Read, typename ExpectedCount>
    TaskStatus_e load(IsLoaded isLoaded, Read read, ExpectedCount expectedCount)
    {
        return m_Guard.load(isLoaded, read, expectedCount, [this] { release(); });
    }

private:
    T* m_pData[3] = {nullptr, nullptr, nullptr};
    Other* m_pCopy[3] = {nullptr, nullptr, nullptr};
    qint64 m_nAllocated = 0; // points of each data array
    qint64 m_nCopied = 0;    // points of each copy
    CLoadGuard m_Guard;
};
