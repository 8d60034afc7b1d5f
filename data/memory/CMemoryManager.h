#pragma once

#include "core/IVector3D.h"
#include "data/memory/IMemoryItem.h"

#include <QFuture>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QVector>

#include <atomic>
#include <functional>


// Keeps every grid and solution as a memory item, loads items on demand under
// the memory limit ("Data.MemoryLimitByte", bytes, 0 = none) and frees unused
// items, least recently used first, when memory runs short.
class CMemoryManager : public QObject
{
    Q_OBJECT

public:
    CMemoryManager();
    ~CMemoryManager() override;

    // Registers an item under the next id and gives the item that id.
    void AddMemoryItem(IMemoryItem* item);
    // Unregisters an item and takes the bytes it was counted with off the account.
    void RemoveMemoryItem(IMemoryItem* item);
    // The item of an id, or null; with use set its usage count is raised and its use stamped.
    IMemoryItem* getMemoryItem(qint64 id, bool use);
    // Raises the usage count of a known id and stamps the use.
    void AddUsage(qint64 id);
    // Lowers the usage count of a known id by one.
    void RemoveUsage(qint64 id);
    // The usage count of an id, 0 for an unknown id.
    qint64 getUsage(qint64 id);
    // Restarts the use stamps at 1 once the counter passed 9,999,999.
    void ResetUsageCounter();
    // Loads an item, freeing unused items and retrying when memory runs short;
    // the status of the load (TaskDone when there was nothing to load).
    TaskStatus_e LoadMemoryItem(IMemoryItem* item);
    // Ends a load of an item that read its data itself (not through LoadMemoryItem) as a load
    // of the manager ends: the first end is announced (MemoryItemLoaded), a failed one marks the
    // item as failed for good, and what the item holds now is counted.
    void finishLoad(IMemoryItem* item, TaskStatus_e result);
    // Starts reading the data of the listed items that hold none, all at once on
    // the global thread pool, ahead of their LoadMemoryItem: until that call the
    // manager neither counts nor frees what they read, and the call takes the
    // read's status instead of reading again, so that the account, the limit,
    // the frees and the reports come as if the items were loaded one after the
    // other when LoadMemoryItem is called for each. Under a memory limit only
    // the first items whose sizes add up to at most the limit are read ahead.
    void PrefetchMemoryItems(const QVector<IMemoryItem*>& items);

    // Frees unused items, least recently used first, until at least the given
    // bytes were freed; lock says whether to take the mutex. True when anything was freed.
    bool FreeMemory(qint64 bytes, bool lock = true);
    // Frees every unused item and empties the file readers' caches.
    void FreeAllMemory();
    // Hands the memory that the allocator holds free back to the system (the C library keeps
    // freed memory in each of its arenas, up to its trim threshold, for later allocations);
    // called once what a closed simulation held has gone.
    static void returnFreeMemory();
    // Hands the free memory back as returnFreeMemory does, not counted as a return: called once
    // the working lists of something made have gone (the next frame takes its memory again).
    static void returnWorkingMemory();
    // Lets the allocator keep up to that many bytes freed at the top of its heaps for later
    // allocations (a software renderer's next frame), where it would hand them back as they are
    // freed; the returns above hand them back all the same.
    static void keepFreedHeapTop(int bytes);
    // What lets go of the freed memory a part keeps of its own (a software renderer's last
    // frames), called by the returns above before they hand the free memory back, on the thread
    // of the application object (a return on another thread asks that thread to return again);
    // none when empty. Set on that thread.
    static void setKeptMemoryRelease(std::function<void()> release);
    // How many times free memory was handed back since the program started.
    static qint64 getFreeMemoryReturns();
    // Lets the threads share AllocatorArenas arenas of the C library; called before the first
    // thread starts (the application object's OpenGL starts the driver's), since the library
    // fixes its limit once threads have made a few arenas. Each thread's own arena would keep
    // the top of its heap (only the main arena's top is handed back), so a pool thread that
    // loaded or drew for a simulation would hold some of that memory after the close, and a
    // later close would find other threads holding theirs. Also starts the thread through which
    // the returns above hand back the free top of the second arena's heap.
    static void shareAllocatorArenas();
    static constexpr int AllocatorArenas = 2;
    // Counts bytes of passing work memory (not an item's) as in use until they
    // are given back, first freeing unused items, least recently used first,
    // so that what is loaded and those bytes fit under the memory limit as far
    // as they can. See CMemoryLoan.
    void borrowMemory(qint64 bytes);
    void giveBackMemory(qint64 bytes);
    // (total bytes of the machine, free bytes of the machine, bytes in use by loaded items);
    // the machine's figures are 0 when they cannot be read.
    IVector3D getMemoryInfo() const;

    // Bytes the manager counts as held by loaded items.
    qint64 getMemoryInUse() const;
    // The next use stamp.
    qint64 getUsageCounter() const;
    // The ids of the registered items, ascending.
    QVector<qint64> getMemoryItemIdList() const;

    // Reads (MemTotal, MemAvailable) in bytes from the text of /proc/meminfo;
    // false when either is missing.
    static bool parseMemInfo(const QByteArray& text, qint64* total, qint64* available);

    // Forgets the items still registered (their owners went before) and
    // empties the account; called before the application object goes.
    void shutdown();
    // Forgets every item and restarts ids, stamps and the account; for tests.
    void reset();

signals:
    // The first load of an item ended, with its status (a failed one with its load problem set
    // when the reason is known).
    void MemoryItemLoaded(IMemoryItem* item, qint64 status);

private:
    struct SEntry
    {
        IMemoryItem* item = nullptr;
        qint64 accounted = 0; // bytes of this item in m_nMemoryInUse
        // A read started ahead by PrefetchMemoryItems and not yet taken by
        // LoadMemoryItem; its status once it finished.
        bool prefetched = false;
        TaskStatus_e prefetchStatus = TaskNotFinished;
    };

    // The status of the read started ahead for the item, waiting for it; false
    // (and nothing waited for) when none was started.
    bool takePrefetch(IMemoryItem* item, TaskStatus_e& status);

    // Brings the account of one entry to what its item holds now; mutex held.
    void updateAccount(SEntry& entry);
    // Brings every account up to date; mutex held.
    void updateAllAccounts();
    // Frees unused items other than keep; mutex held.
    bool freeMemoryLocked(qint64 bytes, const IMemoryItem* keep = nullptr);
    // The memory limit in bytes, 0 for none.
    static qint64 memoryLimit();

    mutable QMutex m_Mutex;
    qint64 m_nNextId = 1;
    std::atomic<qint64> m_nUsageCounter{1};
    QMap<qint64, SEntry> m_Items;
    // The reads started ahead and not yet taken, by item id (an empty future costs a block of its own).
    QHash<qint64, QFuture<void>> m_Prefetches;
    qint64 m_nMemoryInUse = 0;
};

Q_DECLARE_METATYPE(IMemoryItem*)

// The program's memory manager.
CMemoryManager* MemoryManager();

// Work memory borrowed from the memory manager, counted until this goes.
class CMemoryLoan
{
public:
    CMemoryLoan() = default;
    ~CMemoryLoan() { MemoryManager()->giveBackMemory(m_nBytes); }
    CMemoryLoan(const CMemoryLoan&) = delete;
    CMemoryLoan& operator=(const CMemoryLoan&) = delete;
    // Borrows that many bytes more, before they are allocated.
    void add(qint64 bytes)
    {
        if (bytes <= 0)
            return;
        MemoryManager()->borrowMemory(bytes);
        m_nBytes += bytes;
    }
    qint64 bytes() const { return m_nBytes; }

private:
    qint64 m_nBytes = 0;
};
