#include "data/memory/CMemoryManager.h"

#include "data/grid/IGridFileReader.h"
#include "data/memory/IMemoryItem.h"
#include "data/solution/ISolutionFileReader.h"
#include "framework/CDebugger.h"
#include "framework/CPreferences.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QtConcurrent>
#include <QtDebug>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace
{
// Times the allocator's free memory was handed back.
std::atomic<qint64> g_nFreeMemoryReturns{0};
// Stamps above this restart at 1 so that they stay small.
constexpr qint64 g_nMaxUsageCounter = 9999999;

void debugDetail(const QString& message)
{
    Debugger()->Debug(message, DebugLevelDetail, true, true);
}

// What lets go of the freed memory a part keeps of its own; touched on the application's thread.
std::function<void()>& keptMemoryRelease()
{
    static std::function<void()> release;
    return release;
}
// Whether there is one, read on any thread.
std::atomic<bool> g_bKeptMemoryRelease{false};

#if defined(__GLIBC__)
// The free top of its heap the allocator keeps (keepFreedHeapTop); 0 while the library sets it.
std::atomic<int> g_nKeptHeapTop{0};

// The C library hands back the top of the heap of an arena other than its first only as a block
// of at least 64 KB is freed in that arena, and only while the top is above the trim threshold:
// malloc_trim gives back the first arena's top and the free pages within every arena, but not
// the other arenas' tops. This thread, made before any other, makes the second arena with its
// first allocation (a thread's first allocation makes a new arena while there are fewer than
// the limit; later threads share the two) and allocates there from then on: asked, it frees
// such a block there.
class CArenaTrimmer
{
public:
    // Made by the first call; waits until the thread has its arena.
    static CArenaTrimmer& instance()
    {
        // Never destroyed: the thread waits for work until the program ends.
        static CArenaTrimmer* trimmer = new CArenaTrimmer;
        return *trimmer;
    }
    static bool made() { return s_bMade.load(); }
    // Frees a block in the thread's arena and waits until it did.
    void trim()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        const quint64 asked = ++m_nAsked;
        m_Asked.notify_one();
        m_Done.wait(lock, [&] { return m_nDone >= asked; });
    }

private:
    CArenaTrimmer()
    {
        std::thread(&CArenaTrimmer::run, this).detach();
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Done.wait(lock, [this] { return m_nDone >= m_nAsked; });
        s_bMade = true;
    }
    void run()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;) {
            // Above the fast bins' size, below the size the library maps on its own. The first
            // allocation takes the arena.
            void* volatile block = std::malloc(TrimBlock);
            std::free(block);
            m_nDone = m_nAsked;
            m_Done.notify_all();
            m_Asked.wait(lock, [this] { return m_nAsked != m_nDone; });
        }
    }
    static constexpr std::size_t TrimBlock = 96 << 10;
    static std::atomic<bool> s_bMade;
    std::mutex m_Mutex;
    std::condition_variable m_Asked;
    std::condition_variable m_Done;
    quint64 m_nAsked = 1;
    quint64 m_nDone = 0;
};
std::atomic<bool> CArenaTrimmer::s_bMade{false};
#endif
} // namespace

CMemoryManager::CMemoryManager()
{
    qRegisterMetaType<IMemoryItem*>("IMemoryItem*");
}

CMemoryManager::~CMemoryManager() = default;

qint64 CMemoryManager::memoryLimit()
{
    return Preferences()->getMemoryLimit();
}

void CMemoryManager::AddMemoryItem(IMemoryItem* item)
{
    if (!item)
        return;
    QMutexLocker lock(&m_Mutex);
    const qint64 id = m_nNextId++;
    SEntry entry;
    entry.item = item;
    m_Items.insert(id, entry);
    item->setMemoryItemId(id);
}

void CMemoryManager::RemoveMemoryItem(IMemoryItem* item)
{
    if (!item)
        return;
    // A read started ahead must end before the item goes.
    TaskStatus_e status = TaskNotFinished;
    takePrefetch(item, status);
    QMutexLocker lock(&m_Mutex);
    auto it = m_Items.find(item->getMemoryItemId());
    if (it == m_Items.end() || it->item != item)
        return;
    m_nMemoryInUse -= it->accounted;
    m_Items.erase(it);
}

IMemoryItem* CMemoryManager::getMemoryItem(qint64 id, bool use)
{
    QMutexLocker lock(&m_Mutex);
    auto it = m_Items.find(id);
    if (it == m_Items.end())
        return nullptr;
    if (use)
    {
        it->item->setUsage(it->item->getUsage() + 1);
        it->item->setLastUsage(m_nUsageCounter++);
    }
    return it->item;
}

void CMemoryManager::AddUsage(qint64 id)
{
    {
        QMutexLocker lock(&m_Mutex);
        auto it = m_Items.find(id);
        if (it == m_Items.end())
            return;
        it->item->setUsage(it->item->getUsage() + 1);
        it->item->setLastUsage(m_nUsageCounter++);
    }
    ResetUsageCounter();
}

void CMemoryManager::RemoveUsage(qint64 id)
{
    QMutexLocker lock(&m_Mutex);
    auto it = m_Items.find(id);
    if (it == m_Items.end())
        return;
    // A usage given back twice must not pin the item for good.
    const qint64 usage = it->item->getUsage();
    if (usage > 0)
        it->item->setUsage(usage - 1);
}

qint64 CMemoryManager::getUsage(qint64 id)
{
    QMutexLocker lock(&m_Mutex);
    auto it = m_Items.find(id);
    return it == m_Items.end() ? 0 : it->item->getUsage();
}

void CMemoryManager::ResetUsageCounter()
{
    if (m_nUsageCounter <= g_nMaxUsageCounter)
        return;
    QMutexLocker lock(&m_Mutex);
    if (m_nUsageCounter <= g_nMaxUsageCounter)
        return;
    for (SEntry& entry : m_Items)
        entry.item->setLastUsage(1);
    m_nUsageCounter = 2;
}

void CMemoryManager::updateAccount(SEntry& entry)
{
    // What a read started ahead holds counts once its item is loaded.
    if (entry.prefetched)
        return;
    const qint64 now = entry.item->MemoryUsage();
    m_nMemoryInUse += now - entry.accounted;
    entry.accounted = now;
}

void CMemoryManager::updateAllAccounts()
{
    for (SEntry& entry : m_Items)
        updateAccount(entry);
}

TaskStatus_e CMemoryManager::LoadMemoryItem(IMemoryItem* item)
{
    if (!item || item->getLoadStatus() == TaskFailed)
        return TaskFailed;
    if (item->MemoryRequired() == 0)
        return TaskDone;

    const qint64 limit = memoryLimit();
    if (limit != 0)
    {
        QMutexLocker lock(&m_Mutex);
        // Items may have been loaded or freed outside the manager: count what they hold now.
        updateAllAccounts();
        if (m_nMemoryInUse > limit)
        {
            debugDetail(QStringLiteral("Memory Manager - Memory exceeded capacity"));
            freeMemoryLocked(m_nMemoryInUse - limit);
        }
    }

    // A read started ahead stands for the first load.
    TaskStatus_e result = TaskNotFinished;
    if (!takePrefetch(item, result))
        result = item->Load();

    if (result == TaskMemoryRefused)
    {
        debugDetail(QStringLiteral("Memory Manager - Try to free memory0"));
        QMutexLocker lock(&m_Mutex);
        const qint64 need = item->MemoryRequired();
        debugDetail(QStringLiteral("Memory Manager - Try to free memory1 %1").arg(need));
        do
        {
            if (!freeMemoryLocked(need, item))
            {
                result = TaskMemoryRefused;
                break;
            }
            // The load may call back into the manager (a collar grid reads its
            // source grids), so it runs without the lock, as the first one does.
            lock.unlock();
            result = item->Load();
            lock.relock();
        } while (result == TaskMemoryRefused);
        debugDetail(QStringLiteral("Memory Manager - Try to free memory2"));
        // The item just loaded is not among what this frees: its caller reads it next.
        if (result == TaskDone)
            freeMemoryLocked(need, item);
        debugDetail(QStringLiteral("Memory Manager - Try to free memory3"));
    }

    finishLoad(item, result);
    return result;
}

void CMemoryManager::finishLoad(IMemoryItem* item, TaskStatus_e result)
{
    if (!item)
        return;
    bool report = false;
    {
        QMutexLocker lock(&m_Mutex);
        if (!item->getIsLoadReported())
        {
            // A load refused for lack of memory is no last word: a later load may still read the
            // values, or find the file cannot be read, and that is told too.
            if (result != TaskMemoryRefused)
                item->setIsLoadReported(true);
            report = true;
        }
    }
    // The mark comes first: whoever hears of the failure finds the item failed.
    if (result == TaskFailed)
        item->setLoadStatus(TaskFailed);
    if (report)
        emit MemoryItemLoaded(item, qint64(result));

    QMutexLocker lock(&m_Mutex);
    // Count the change of what the item holds, so that loads of an item that
    // was already loaded, or two threads loading one item, count it once.
    auto it = m_Items.find(item->getMemoryItemId());
    if (it != m_Items.end())
        updateAccount(*it);
}

void CMemoryManager::PrefetchMemoryItems(const QVector<IMemoryItem*>& items)
{
    // Under a limit, what is read ahead stays within it: the items past it are
    // read by their own loads, after the frees that make room for them.
    const qint64 limit = memoryLimit();
    qint64 ahead = 0;
    QMutexLocker lock(&m_Mutex);
    for (IMemoryItem* item : items)
    {
        if (!item)
            continue;
        auto it = m_Items.find(item->getMemoryItemId());
        // Items LoadMemoryItem would not read (failed, nothing to load, held) are left alone.
        if (it == m_Items.end() || it->item != item || it->prefetched || item->getLoadStatus() == TaskFailed ||
            item->MemoryRequired() == 0 || item->MemoryUsage() != 0)
            continue;
        ahead += item->MemoryRequired();
        if (limit != 0 && ahead > limit)
            break;
        it->prefetched = true;
        it->prefetchStatus = TaskNotFinished;
        const qint64 id = it.key();
        m_Prefetches.insert(id, QtConcurrent::run(QThreadPool::globalInstance(), [this, item, id] {
            const TaskStatus_e status = item->Load();
            QMutexLocker done(&m_Mutex);
            auto entry = m_Items.find(id);
            if (entry != m_Items.end())
                entry->prefetchStatus = status;
        }));
    }
}

bool CMemoryManager::takePrefetch(IMemoryItem* item, TaskStatus_e& status)
{
    QFuture<void> read;
    {
        QMutexLocker lock(&m_Mutex);
        auto it = m_Items.find(item->getMemoryItemId());
        if (it == m_Items.end() || it->item != item || !it->prefetched)
            return false;
        read = m_Prefetches.value(it.key());
    }
    // Runs the read here when the pool has not started it yet.
    read.waitForFinished();
    QMutexLocker lock(&m_Mutex);
    auto it = m_Items.find(item->getMemoryItemId());
    if (it == m_Items.end() || !it->prefetched)
        return false;
    status = it->prefetchStatus;
    it->prefetched = false;
    m_Prefetches.remove(it.key());
    return true;
}

bool CMemoryManager::FreeMemory(qint64 bytes, bool lock)
{
    if (!lock)
        return freeMemoryLocked(bytes);
    QMutexLocker locker(&m_Mutex);
    return freeMemoryLocked(bytes);
}

bool CMemoryManager::freeMemoryLocked(qint64 bytes, const IMemoryItem* keep)
{
    if (bytes < 1)
        return false;

    struct SCandidate
    {
        qint64 stamp;
        SEntry* entry;
    };
    QVector<SCandidate> candidates;
    for (SEntry& entry : m_Items)
    {
        if (entry.item != keep && !entry.prefetched && entry.item->getUsage() == 0 && entry.item->MemoryUsage() != 0)
            candidates.append({entry.item->getLastUsage(), &entry});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const SCandidate& a, const SCandidate& b) { return a.stamp < b.stamp; });

    qint64 freed = 0;
    for (const SCandidate& candidate : candidates)
    {
        if (freed >= bytes)
            break;
        SEntry& entry = *candidate.entry;
        freed += entry.item->MemoryUsage();
        entry.item->FreeMemory();
        updateAccount(entry);
    }
    return freed > 0;
}

void CMemoryManager::FreeAllMemory()
{
    QMutexLocker lock(&m_Mutex);
    for (auto it = m_Items.begin(); it != m_Items.end(); ++it)
    {
        // Reads started ahead belong to loads still to come.
        if (it->prefetched)
            continue;
        if (it->item->getUsage() != 0)
        {
            qDebug() << "Memory item" << it.key() << "in use:" << it->item->getUsage();
            continue;
        }
        it->item->FreeMemory();
        updateAccount(*it);
    }
    GridFileReader().clearGridFileCaches();
    SolutionFileReader().clearSolutionFileCaches();
}

void CMemoryManager::returnFreeMemory()
{
    ++g_nFreeMemoryReturns;
    returnWorkingMemory();
}

void CMemoryManager::returnWorkingMemory()
{
    if (g_bKeptMemoryRelease) {
        QCoreApplication* application = QCoreApplication::instance();
        if (application && QThread::currentThread() == application->thread()) {
            keptMemoryRelease()();
        } else if (application) {
            // The release runs on the application's thread, and the trim after it there.
            QMetaObject::invokeMethod(application, [] { returnWorkingMemory(); }, Qt::QueuedConnection);
            return;
        }
    }
#if defined(__GLIBC__)
    static std::mutex returning;
    const std::lock_guard<std::mutex> lock(returning);
    const int kept = g_nKeptHeapTop.load();
    if (kept > 0 && CArenaTrimmer::made()) {
        // The second arena's free top goes back; the first's with the trim below.
        mallopt(M_TRIM_THRESHOLD, 0);
        CArenaTrimmer::instance().trim();
        mallopt(M_TRIM_THRESHOLD, kept);
    }
    malloc_trim(0);
#endif
}

void CMemoryManager::setKeptMemoryRelease(std::function<void()> release)
{
    g_bKeptMemoryRelease = bool(release);
    keptMemoryRelease() = std::move(release);
}

void CMemoryManager::keepFreedHeapTop(int bytes)
{
#if defined(__GLIBC__)
    if (bytes > 0 && mallopt(M_TRIM_THRESHOLD, bytes) == 1)
        g_nKeptHeapTop = bytes;
#else
    Q_UNUSED(bytes);
#endif
}

qint64 CMemoryManager::getFreeMemoryReturns()
{
    return g_nFreeMemoryReturns;
}

void CMemoryManager::shareAllocatorArenas()
{
#if defined(__GLIBC__)
    // The one arena beside the first is made by the trimming thread.
    static const bool shared = mallopt(M_ARENA_MAX, AllocatorArenas) == 1;
    static_assert(AllocatorArenas == 2, "one trimming thread for the one arena beside the first");
    if (shared)
        CArenaTrimmer::instance();
#endif
}

bool CMemoryManager::parseMemInfo(const QByteArray& text, qint64* total, qint64* available)
{
    qint64 values[2] = {-1, -1};
    const char* keys[2] = {"MemTotal:", "MemAvailable:"};
    for (const QByteArray& line : text.split('\n'))
    {
        for (int n = 0; n < 2; ++n)
        {
            if (!line.startsWith(keys[n]))
                continue;
            const QList<QByteArray> words = line.mid(int(qstrlen(keys[n]))).simplified().split(' ');
            bool ok = false;
            const qint64 value = words.value(0).toLongLong(&ok);
            if (!ok || value < 0)
                continue;
            const QByteArray unit = words.value(1).toLower();
            if (unit == "kb")
                values[n] = value * 1024;
            else if (unit.isEmpty())
                values[n] = value;
        }
    }
    if (values[0] < 0 || values[1] < 0)
        return false;
    if (total)
        *total = values[0];
    if (available)
        *available = values[1];
    return true;
}

IVector3D CMemoryManager::getMemoryInfo() const
{
    qint64 inUse = 0;
    {
        QMutexLocker lock(&m_Mutex);
        const_cast<CMemoryManager*>(this)->updateAllAccounts();
        inUse = m_nMemoryInUse;
    }
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return IVector3D(0, 0, 0);
    // The file is small; bound the read all the same.
    const QByteArray text = file.read(64 * 1024);
    qint64 total = 0;
    qint64 available = 0;
    if (!parseMemInfo(text, &total, &available))
        return IVector3D(0, 0, 0);
    return IVector3D(total, available, inUse);
}

void CMemoryManager::borrowMemory(qint64 bytes)
{
    if (bytes <= 0)
        return;
    const qint64 limit = memoryLimit();
    QMutexLocker lock(&m_Mutex);
    if (limit != 0) {
        updateAllAccounts();
        if (m_nMemoryInUse + bytes > limit)
            freeMemoryLocked(m_nMemoryInUse + bytes - limit);
    }
    m_nMemoryInUse += bytes;
}

void CMemoryManager::giveBackMemory(qint64 bytes)
{
    if (bytes <= 0)
        return;
    QMutexLocker lock(&m_Mutex);
    m_nMemoryInUse -= bytes;
}

qint64 CMemoryManager::getMemoryInUse() const
{
    QMutexLocker lock(&m_Mutex);
    return m_nMemoryInUse;
}

qint64 CMemoryManager::getUsageCounter() const
{
    return m_nUsageCounter;
}

QVector<qint64> CMemoryManager::getMemoryItemIdList() const
{
    QMutexLocker lock(&m_Mutex);
    return m_Items.keys().toVector();
}

void CMemoryManager::shutdown()
{
    QMutexLocker lock(&m_Mutex);
    m_Items.clear();
    m_Prefetches.clear();
    m_nMemoryInUse = 0;
}

void CMemoryManager::reset()
{
    QVector<QFuture<void>> reads;
    {
        QMutexLocker lock(&m_Mutex);
        for (const QFuture<void>& read : qAsConst(m_Prefetches))
            reads.append(read);
    }
    for (QFuture<void>& read : reads)
        read.waitForFinished();
    QMutexLocker lock(&m_Mutex);
    m_Items.clear();
    m_Prefetches.clear();
    m_nNextId = 1;
    m_nUsageCounter = 1;
    m_nMemoryInUse = 0;
}

CMemoryManager* MemoryManager()
{
    static CMemoryManager manager;
    return &manager;
}
