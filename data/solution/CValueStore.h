#pragma once

#include "core/LargeMemory.h"
#include "data/task/CLoadGuard.h"

#include <limits>
#include <new>
#include <type_traits>

// The value array of a storage solution in element type T, with a copy in
// the other precision made on request, loaded under the protocol of
// CLoadGuard (only a complete read is published as held).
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
    qint64 heldCount() const { return m_Guard.heldCount(); }
    // Number of values the calling thread may read (inside its own load, the ones being filled).
    qint64 visibleCount() const { return m_Guard.visibleCount(); }
    // Changes whenever values are published or released.
    const std::atomic<quint64>& generation() const { return m_Guard.generation(); }
    // Whether the calling thread is running this store's load.
    bool isLoadingThread() const { return m_Guard.isLoadingThread(); }

    // Drops everything, then makes room for n values; false (nothing held)
    // when memory runs out. Inside a load the values stay unpublished until
    // the load succeeds.
    bool allocate(qint64 n)
    {
        release();
        if (n < 0 || quint64(n) > std::numeric_limits<size_t>::max() / sizeof(T))
            return false;
        if (n == 0)
            return true;
        m_pData = static_cast<T*>(allocateLarge(size_t(n) * sizeof(T)));
        if (!m_pData)
            return false;
        m_nAllocated = n;
        m_Guard.allocated(n);
        return true;
    }

    // Releases the values and the copy; nothing is held afterwards.
    void release()
    {
        m_Guard.released();
        releaseCopy();
        releaseLarge(m_pData, size_t(m_nAllocated) * sizeof(T));
        m_pData = nullptr;
        m_nAllocated = 0;
    }

    // Releases the copy in the other precision.
    void releaseCopy()
    {
        releaseLarge(m_pCopy, size_t(m_nCopied) * sizeof(Other));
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
            Other* copy = static_cast<Other*>(allocateLarge(size_t(n) * sizeof(Other)));
            if (!copy)
                return nullptr;
            m_nCopied = n;
            for (qint64 i = 0; i < n; ++i)
                copy[i] = Other(m_pData[i]);
            m_pCopy = copy;
        }
        return m_pCopy;
    }

    // Runs one load (see CLoadGuard::load); a load that fails releases what it read.
    template <typename IsLoaded, typename Read, typename ExpectedCount>
    TaskStatus_e load(IsLoaded isLoaded, Read read, ExpectedCount expectedCount)
    {
        return m_Guard.load(isLoaded, read, expectedCount, [this] { release(); });
    }

private:
    T* m_pData = nullptr;
    Other* m_pCopy = nullptr;
    qint64 m_nAllocated = 0; // values of the data array
    qint64 m_nCopied = 0;    // values of the copy
    CLoadGuard m_Guard;
};
