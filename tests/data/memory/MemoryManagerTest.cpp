#include "data/memory/CTestMemoryItem.h"
#include "data/grid/IGridFileReader.h"
#include "framework/CPreferences.h"
#include "data/solution/ISolutionFileReader.h"

#include <QFutureWatcher>
#include <QSignalSpy>
#include <QtConcurrent>

#include <gtest/gtest.h>

namespace
{
constexpr qint64 g_nGiB = qint64(1) << 30;

using CTestItem = CTestMemoryItem;

// File readers that only count how often their caches were emptied.
class CTestGridReader : public IGridFileReader
{
public:
    FileType_e gridFileType(const QString&, bool, bool) override { return FileType_e(0); }
    int gridFilePrecision(FileType_e) const override { return 0; }
    int loadStructuredGrid(IGrid*) override { return TaskFailed; }
    int loadUnstructuredGrid(IGrid*) override { return TaskFailed; }
    void clearGridFileCaches() override { ++clears; }
    int clears = 0;
};
class CTestSolutionReader : public ISolutionFileReader
{
public:
    FileType_e solutionFileType(const QString&) override { return FileType_e(0); }
    int solutionFilePrecision(FileType_e) const override { return 0; }
    int loadStructuredSolution(IStructredSolution*) override { return TaskFailed; }
    int loadUnstructuredSolution(CSolutionCGNS*, IGrid*) override { return TaskFailed; }
    void clearSolutionFileCaches() override { ++clears; }
    int clears = 0;
};

class MemoryManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { MemoryManager()->reset(); }
    void TearDown() override { MemoryManager()->reset(); }

    // Loads the item through the manager and stamps one use of it.
    static void loadAndUse(CTestItem& item)
    {
        ASSERT_EQ(MemoryManager()->LoadMemoryItem(&item), TaskDone);
        MemoryManager()->getMemoryItem(item.getMemoryItemId(), true);
        MemoryManager()->RemoveUsage(item.getMemoryItemId());
    }
};
}

TEST_F(MemoryManagerTest, RegistersItemsAndStampsUses)
{
    CTestItem a(10), b(20);
    EXPECT_EQ(a.getMemoryItemId(), 1);
    EXPECT_EQ(b.getMemoryItemId(), 2);
    EXPECT_EQ(a.getLoadStatus(), TaskNotFinished);
    EXPECT_EQ(MemoryManager()->getMemoryItem(2, false), &b);
    EXPECT_EQ(b.getUsage(), 0);

    EXPECT_EQ(MemoryManager()->getMemoryItem(2, true), &b);
    EXPECT_EQ(b.getUsage(), 1);
    EXPECT_EQ(b.getLastUsage(), 1);
    MemoryManager()->AddUsage(1);
    EXPECT_EQ(a.getLastUsage(), 2);
    EXPECT_EQ(MemoryManager()->getUsageCounter(), 3);
    MemoryManager()->RemoveUsage(2);
    EXPECT_EQ(MemoryManager()->getUsage(2), 0);
    // A usage given back twice does not go below zero.
    MemoryManager()->RemoveUsage(2);
    EXPECT_EQ(MemoryManager()->getUsage(2), 0);

    EXPECT_EQ(MemoryManager()->getMemoryItem(99, true), nullptr);
    EXPECT_EQ(MemoryManager()->getUsage(99), 0);
    MemoryManager()->AddUsage(99);
    EXPECT_EQ(MemoryManager()->getUsageCounter(), 3);
    {
        CTestItem c(1);
        EXPECT_EQ(c.getMemoryItemId(), 3);
    }
    EXPECT_EQ(MemoryManager()->getMemoryItem(3, false), nullptr);
    // Ids are never reused.
    CTestItem d(1);
    EXPECT_EQ(d.getMemoryItemId(), 4);
}

TEST_F(MemoryManagerTest, NothingToLoadNeverCallsLoad)
{
    CTestItem item(0);
    EXPECT_EQ(MemoryManager()->LoadMemoryItem(&item), TaskDone);
    EXPECT_EQ(item.loads, 0);
    EXPECT_EQ(MemoryManager()->LoadMemoryItem(nullptr), TaskFailed);
}

TEST_F(MemoryManagerTest, FailedLoadIsFinalAndReportedOnce)
{
    CTestItem item(100);
    item.loadHook = [](CTestItem*) { return TaskFailed; };
    QSignalSpy spy(MemoryManager(), &CMemoryManager::MemoryItemLoaded);

    EXPECT_EQ(MemoryManager()->LoadMemoryItem(&item), TaskFailed);
    EXPECT_EQ(item.getLoadStatus(), TaskFailed);
    EXPECT_EQ(MemoryManager()->LoadMemoryItem(&item), TaskFailed);
    EXPECT_EQ(item.loads, 1);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<IMemoryItem*>(), &item);
    EXPECT_EQ(spy.at(0).at(1).toLongLong(), qint64(TaskFailed));

    CTestItem good(100);
    EXPECT_EQ(MemoryManager()->LoadMemoryItem(&good), TaskDone);
    good.FreeMemory();
    EXPECT_EQ(MemoryManager()->LoadMemoryItem(&good), TaskDone);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(good.getLoadStatus(), TaskNotFinished);
}

TEST_F(MemoryManagerTest, ReadsAheadAreTakenOnceEachByTheirLoadOrRemoval)
{
    // A read ahead that fails is reported by the load that takes it; one that succeeds stands
    // for its load; an item removed while read ahead waits for its read; after a free the
    // next read ahead of the same item reads it again, once.
    auto failing = std::make_unique<CTestItem>(100);
    failing->loadHook = [](CTestItem*) { return TaskFailed; };
    CTestItem good(100);
    auto removed = std::make_unique<CTestItem>(100);
    MemoryManager()->PrefetchMemoryItems({failing.get(), &good, removed.get()});
    EXPECT_EQ(MemoryManager()->LoadMemoryItem(failing.get()), TaskFailed);
    EXPECT_EQ(MemoryManager()->LoadMemoryItem(&good), TaskDone);
    removed.reset();
    EXPECT_EQ(failing->loads, 1);
    EXPECT_EQ(good.loads, 1);
    EXPECT_EQ(MemoryManager()->getMemoryInUse(), 100);

    good.FreeMemory();
    MemoryManager()->PrefetchMemoryItems({&good});
    EXPECT_EQ(MemoryManager()->LoadMemoryItem(&good), TaskDone);
    EXPECT_EQ(good.loads, 2);
    failing.reset();
    EXPECT_EQ(MemoryManager()->getMemoryItemIdList().size(), 1);
}

TEST_F(MemoryManagerTest, FreesLeastRecentlyUsedFirstAndNeverItemsInUse)
{
    CTestItem a(100), b(200), c(300), used(400), empty(50);
    // Use order: c, a, used, b  (c is the least recent).
    loadAndUse(c);
    loadAndUse(a);
    loadAndUse(used);
    loadAndUse(b);
    MemoryManager()->getMemoryItem(used.getMemoryItemId(), true);
    EXPECT_EQ(MemoryManager()->getMemoryInUse(), 1000);

    EXPECT_FALSE(MemoryManager()->FreeMemory(0));
    EXPECT_EQ(c.frees + a.frees + b.frees, 0);

    // 350 bytes: c (300) then a (100).
    EXPECT_TRUE(MemoryManager()->FreeMemory(350));
    EXPECT_EQ(c.MemoryUsage(), 0);
    EXPECT_EQ(a.MemoryUsage(), 0);
    EXPECT_EQ(b.MemoryUsage(), 200);
    EXPECT_EQ(MemoryManager()->getMemoryInUse(), 600);

    // Everything: b goes, the used item stays whatever its stamp.
    EXPECT_TRUE(MemoryManager()->FreeMemory(g_nGiB));
    EXPECT_EQ(b.MemoryUsage(), 0);
    EXPECT_EQ(used.MemoryUsage(), 400);
    EXPECT_EQ(empty.frees, 0);
    EXPECT_FALSE(MemoryManager()->FreeMemory(g_nGiB));
    EXPECT_EQ(MemoryManager()->getMemoryInUse(), 400);
}

TEST_F(MemoryManagerTest, LoadOverTheLimitFreesTheExcessFirst)
{
    // 1.5 GiB in use under a 1 GiB limit; the oldest item is in use.
    CTestItem used(g_nGiB / 2), a(g_nGiB / 2), b(g_nGiB / 4), d(g_nGiB / 4), next(g_nGiB / 10);
    loadAndUse(used);
    loadAndUse(a);
    loadAndUse(b);
    loadAndUse(d);
    MemoryManager()->getMemoryItem(used.getMemoryItemId(), true);
    Preferences()->setParameter("Data.MemoryLimitByte", g_nGiB, 0LL);
    EXPECT_EQ(MemoryManager()->LoadMemoryItem(&next), TaskDone);
    Preferences()->setParameter("Data.MemoryLimitByte", 0LL, 0LL);
    // At least 0.5 GiB went, least recently used first, never the item in use.
    EXPECT_EQ(used.MemoryUsage(), g_nGiB / 2);
    EXPECT_EQ(a.MemoryUsage(), 0);
    EXPECT_EQ(b.MemoryUsage(), g_nGiB / 4);
    EXPECT_EQ(d.MemoryUsage(), g_nGiB / 4);
    EXPECT_EQ(MemoryManager()->getMemoryInUse(), g_nGiB + g_nGiB / 10);
}

TEST_F(MemoryManagerTest, RetriesWhileFreeingSucceeds)
{
    CTestItem old1(100), old2(100), recent(100), big(60);
    loadAndUse(old1);
    loadAndUse(old2);
    loadAndUse(recent);
    // The big item fits only once both old items are gone; each pass frees one.
    big.loadHook = [&](CTestItem* self) {
        if (old1.MemoryUsage() != 0 || old2.MemoryUsage() != 0)
            return TaskMemoryRefused;
        self->fill();
        return TaskDone;
    };
    EXPECT_EQ(MemoryManager()->LoadMemoryItem(&big), TaskDone);
    EXPECT_EQ(big.loads, 3);
    EXPECT_EQ(big.MemoryUsage(), 60);
    // After a successful retry the manager frees the bytes once more, but never
    // the item it just loaded.
    EXPECT_EQ(recent.MemoryUsage(), 0);
    EXPECT_EQ(MemoryManager()->getMemoryInUse(), 60);

    // Nothing left to free: the answer is "memory refused".
    CTestItem never(10);
    never.loadHook = [](CTestItem*) { return TaskMemoryRefused; };
    MemoryManager()->getMemoryItem(big.getMemoryItemId(), true);
    EXPECT_EQ(MemoryManager()->LoadMemoryItem(&never), TaskMemoryRefused);
    EXPECT_EQ(never.loads, 1);
    EXPECT_EQ(never.getLoadStatus(), TaskNotFinished);
}

TEST_F(MemoryManagerTest, RetriedLoadMayCallBackIntoTheManager)
{
    CTestItem old(100), needy(50);
    loadAndUse(old);
    // The retried load asks the manager for usage, as a grid reading other grids does.
    needy.loadHook = [&](CTestItem* self) {
        if (old.MemoryUsage() != 0)
            return TaskMemoryRefused;
        MemoryManager()->AddUsage(old.getMemoryItemId());
        MemoryManager()->RemoveUsage(old.getMemoryItemId());
        self->fill();
        return TaskDone;
    };
    QFuture<TaskStatus_e> load = QtConcurrent::run([&] { return MemoryManager()->LoadMemoryItem(&needy); });
    QFutureWatcher<TaskStatus_e> watcher;
    QSignalSpy finished(&watcher, &QFutureWatcher<TaskStatus_e>::finished);
    watcher.setFuture(load);
    ASSERT_TRUE(load.isFinished() || finished.wait(5000)) << "the retried load blocked on the manager";
    EXPECT_EQ(load.result(), TaskDone);
    EXPECT_EQ(needy.loads, 2);
}

TEST_F(MemoryManagerTest, AccountCountsAnItemOnce)
{
    CTestItem item(100);
    EXPECT_EQ(MemoryManager()->LoadMemoryItem(&item), TaskDone);
    // A second load of an item already loaded adds nothing.
    EXPECT_EQ(MemoryManager()->LoadMemoryItem(&item), TaskDone);
    EXPECT_EQ(MemoryManager()->getMemoryInUse(), 100);
    {
        CTestItem other(50);
        EXPECT_EQ(MemoryManager()->LoadMemoryItem(&other), TaskDone);
        EXPECT_EQ(MemoryManager()->getMemoryInUse(), 150);
    }
    EXPECT_EQ(MemoryManager()->getMemoryInUse(), 100);
}

// Work memory borrowed on a loan counts as in use until the loan goes; under a
// limit it first frees unused items, least recently used first, to fit.
TEST_F(MemoryManagerTest, BorrowedWorkMemoryCountsAndMakesRoom)
{
    CTestItem old(g_nGiB / 2), recent(g_nGiB / 4);
    loadAndUse(old);
    loadAndUse(recent);
    {
        CMemoryLoan loan;
        loan.add(100);
        EXPECT_EQ(MemoryManager()->getMemoryInUse(), g_nGiB * 3 / 4 + 100);
        EXPECT_EQ(old.frees + recent.frees, 0);
        Preferences()->setParameter("Data.MemoryLimitByte", g_nGiB, 0LL);
        loan.add(g_nGiB / 2);
        Preferences()->setParameter("Data.MemoryLimitByte", 0LL, 0LL);
        EXPECT_EQ(loan.bytes(), g_nGiB / 2 + 100);
        EXPECT_EQ(old.MemoryUsage(), 0);
        EXPECT_EQ(recent.MemoryUsage(), g_nGiB / 4);
        EXPECT_EQ(MemoryManager()->getMemoryInUse(), g_nGiB * 3 / 4 + 100);
    }
    EXPECT_EQ(MemoryManager()->getMemoryInUse(), g_nGiB / 4);
}

TEST_F(MemoryManagerTest, TenMillionthStampRestartsStamps)
{
    CTestItem a(1), b(1);
    MemoryManager()->AddUsage(a.getMemoryItemId());
    while (MemoryManager()->getUsageCounter() < 9999999)
        MemoryManager()->AddUsage(b.getMemoryItemId());
    EXPECT_EQ(b.getLastUsage(), 9999998);
    MemoryManager()->AddUsage(b.getMemoryItemId());
    // The counter passed 9,999,999: every stamp is 1 and the next one given is 2.
    EXPECT_EQ(a.getLastUsage(), 1);
    EXPECT_EQ(b.getLastUsage(), 1);
    MemoryManager()->AddUsage(a.getMemoryItemId());
    EXPECT_EQ(a.getLastUsage(), 2);
}

TEST_F(MemoryManagerTest, FreeAllKeepsUsedItemsAndEmptiesCaches)
{
    CTestItem a(10), b(20);
    CTestGridReader gridReader;
    CTestSolutionReader solutionReader;
    setGridFileReader(&gridReader);
    setSolutionFileReader(&solutionReader);
    loadAndUse(a);
    loadAndUse(b);
    MemoryManager()->getMemoryItem(b.getMemoryItemId(), true);
    MemoryManager()->FreeAllMemory();
    EXPECT_EQ(a.MemoryUsage(), 0);
    EXPECT_EQ(b.MemoryUsage(), 20);
    EXPECT_EQ(MemoryManager()->getMemoryInUse(), 20);
    EXPECT_EQ(gridReader.clears, 1);
    EXPECT_EQ(solutionReader.clears, 1);
    setGridFileReader(nullptr);
    setSolutionFileReader(nullptr);
}

TEST(MemoryInfoTest, ParsesMemInfo)
{
    struct SCase
    {
        const char* text;
        bool ok;
        qint64 total;
        qint64 available;
    };
    const SCase cases[] = {
        {"MemTotal:       16314540 kB\nMemFree:  100 kB\nMemAvailable:    8000000 kB\n", true,
         16314540LL * 1024, 8000000LL * 1024},
        {"MemTotal: 10 kB\n", false, 0, 0},
        {"MemAvailable: 10 kB\nMemTotal: x kB\n", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const SCase& c : cases)
    {
        qint64 total = 0, available = 0;
        EXPECT_EQ(CMemoryManager::parseMemInfo(c.text, &total, &available), c.ok) << c.text;
        if (c.ok)
        {
            EXPECT_EQ(total, c.total);
            EXPECT_EQ(available, c.available);
        }
    }
    const IVector3D info = MemoryManager()->getMemoryInfo();
    EXPECT_GT(info.i, 0);
    EXPECT_GT(info.j, 0);
    EXPECT_LE(info.j, info.i);
}
