#include "common/CTestCreator.h"
#include "common/CTestTask.h"
#include "common/WaitFor.h"
#include "data/memory/CTestMemoryItem.h"
#include "data/task/CLoadDataTask.h"
#include "data/task/CLoadMemoryItemTask.h"
#include "data/task/CTaskManager.h"
#include "data/task/ITaskProgress.h"

#include "common/QtPrinters.h"
#include "framework/CPreferences.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <QEventLoop>
#include <QSemaphore>
#include <QtConcurrent>

#include <atomic>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace
{
// Progress indicator double: exec waits like the real one until close().
class CTestProgress : public ITaskProgress
{
public:
    static inline CTestProgress* last = nullptr;
    static inline int destroyed = 0;
    // What the last destroyed indicator went through.
    static inline QPair<int, int> lastRange{-1, -1};
    static inline int lastExecs = 0;
    CTestProgress() { last = this; }
    ~CTestProgress() override
    {
        ++destroyed;
        lastRange = range;
        lastExecs = execs;
    }
    void setCancelButtonText(const QString& t) override { cancelText = t; }
    void setLabelText(const QString& t) override { label = t; }
    void setRange(int mn, int mx) override { range = {mn, mx}; }
    void setMaximum(int mx) override { range.second = mx; }
    void setValue(int v) override { current = v; }
    int value() const override { return current; }
    void setCancelHandler(std::function<void()> h) override { cancel = std::move(h); }
    void exec() override
    {
        ++execs;
        if (!closed)
            loop.exec();
    }
    void close() override
    {
        closed = true;
        loop.quit();
    }
    QString cancelText, label;
    QPair<int, int> range{-1, -1};
    int current = 0;
    int execs = 0;
    bool closed = false;
    std::function<void()> cancel;
    QEventLoop loop;
};

class TaskManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TaskManager()->reset();
        MemoryManager()->reset();
    }
    void TearDown() override
    {
        setTaskProgressFactory({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TaskManager()->reset();
        MemoryManager()->reset();
    }
};
}

TEST_F(TaskManagerTest, TasksReportOnceAndAreRemoved)
{
    CTestCreator creator;
    auto* first = new CTestTask(&creator, [] { return TaskDone; });
    auto* second = new CTestTask(&creator, [] { return TaskMemoryRefused; });
    EXPECT_EQ(first->getTaskId(), 1);
    EXPECT_EQ(second->getTaskId(), 2);
    EXPECT_EQ(TaskManager()->getTaskIdList(), (QVector<qint64>{1, 2}));
    EXPECT_EQ(TaskManager()->Task(2), second);
    EXPECT_EQ(TaskManager()->Task(7), nullptr);

    first->Start();
    second->Start();
    ASSERT_TRUE(waitFor([&] { return creator.reports.size() == 2; }));
    EXPECT_EQ(creator.reports[0], qMakePair(qint64(1), TaskDone));
    EXPECT_EQ(creator.reports[1], qMakePair(qint64(2), TaskMemoryRefused));
    ASSERT_TRUE(waitFor([] { return TaskManager()->getTaskIdList().isEmpty(); }));
    EXPECT_EQ(TaskManager()->Task(1), nullptr);
    // Removing a task that is gone does nothing.
    TaskManager()->RemoveTask(nullptr);
}

TEST_F(TaskManagerTest, AbortedWhileRunningReportsAborted)
{
    CTestCreator creator;
    QSemaphore started, release;
    auto* task = new CTestTask(&creator, [&] {
        started.release();
        release.acquire();
        return TaskDone;
    });
    task->setWaitForFinished(false);
    task->Start();
    started.acquire();
    TaskManager()->AbortTask(task->getTaskId());
    release.release();
    ASSERT_TRUE(waitFor([&] { return creator.reports.size() == 1; }));
    EXPECT_EQ(creator.reports[0].second, TaskAborted);
}

TEST_F(TaskManagerTest, EventLoopWaitReturnsAfterTheReport)
{
    CTestCreator creator;
    auto* task = new CTestTask(&creator, [] { return TaskDone; });
    task->setWaitForFinished(false);
    task->setTaskState(true);
    task->Start();
    // The report came before Start returned; the object itself goes later.
    ASSERT_EQ(creator.reports.size(), 1);
    EXPECT_EQ(creator.reports[0].second, TaskDone);
}

TEST_F(TaskManagerTest, ProgressIndicatorRunsUntilTheReport)
{
    setTaskProgressFactory([] { return new CTestProgress; });
    CTestProgress::destroyed = 0;
    CTestCreator creator;
    auto* task = new CTestTask(&creator, [] { return TaskDone; });
    task->EnableProgressDialog();
    CTestProgress* progress = CTestProgress::last;
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->label, "Task Progress Dialog");
    EXPECT_EQ(progress->cancelText, "Abort");
    task->setLabelText("Loading");
    EXPECT_EQ(progress->label, "Loading");
    // The abort button aborts the task.
    progress->cancel();
    EXPECT_TRUE(task->getIsAborted());
    task->Start();
    // Closed by the report after a busy indicator ran once; the abort button no longer reaches the task.
    EXPECT_TRUE(progress->closed);
    EXPECT_FALSE(progress->cancel);
    ASSERT_EQ(creator.reports.size(), 1);
    EXPECT_EQ(creator.reports[0].second, TaskAborted);
    // Destroyed with the task, once Start has returned from the indicator.
    EXPECT_EQ(CTestProgress::destroyed, 0);
    ASSERT_TRUE(waitFor([] { return CTestProgress::destroyed == 1; }));
    EXPECT_EQ(CTestProgress::lastRange, qMakePair(0, 0));
    EXPECT_EQ(CTestProgress::lastExecs, 1);
}

TEST_F(TaskManagerTest, LoadTaskOverLoadedItemsMakesNoSubTask)
{
    CTestMemoryItem a(10), b(20);
    a.fill();
    b.fill();
    CTestCreator creator;
    auto* task = new CLoadDataTask(&creator, {&a, &b});
    EXPECT_EQ(task->SubTasksAmountList({&a, &b}), 0);
    task->Start();
    ASSERT_TRUE(waitFor([&] { return creator.reports.size() == 1; }));
    EXPECT_EQ(creator.reports[0].second, TaskDone);
    EXPECT_EQ(a.loads + b.loads, 0);
    // No sub-task took an id.
    EXPECT_EQ(TaskManager()->nextTaskId(), 2);
}

TEST_F(TaskManagerTest, LoadTaskLoadsEveryEmptyItem)
{
    CTestMemoryItem a(10), b(20), held(30);
    held.fill();
    CTestCreator creator;
    auto* task = new CLoadDataTask(&creator, {&a, &held, &b});
    task->Start();
    ASSERT_TRUE(waitFor([&] { return creator.reports.size() == 1; }));
    EXPECT_EQ(creator.reports[0].second, TaskDone);
    EXPECT_EQ(a.MemoryUsage(), 10);
    EXPECT_EQ(b.MemoryUsage(), 20);
    EXPECT_EQ(held.loads, 0);
    // Each load held one usage while it ran and gave it back.
    EXPECT_EQ(a.getUsage(), 0);
    ASSERT_TRUE(waitFor([] { return TaskManager()->getTaskIdList().isEmpty(); }));
}

TEST_F(TaskManagerTest, LoadTaskWaitsOnlyForTheSubTasksItStarted)
{
    // Listed twice, the item is loaded by the first sub-task; the second time it holds data.
    CTestMemoryItem a(10);
    CTestCreator creator;
    auto* task = new CLoadDataTask(&creator, {&a, &a});
    EXPECT_EQ(task->SubTasksAmountList({&a, &a}), 2);
    task->setWaitForFinished(false);
    task->Start();
    ASSERT_TRUE(waitFor([&] { return creator.reports.size() == 1; }));
    EXPECT_EQ(creator.reports[0].second, TaskDone);
    EXPECT_EQ(a.loads, 1);
}

TEST_F(TaskManagerTest, FailedSubTaskFailsTheLoadAndAbortsTheRest)
{
    CTestMemoryItem a(10), b(20), c(30);
    b.loadHook = [](CTestMemoryItem*) { return TaskFailed; };
    CTestCreator creator;
    auto* task = new CLoadDataTask(&creator, {&a, &b, &c});
    // The work function itself answers "failed".
    EXPECT_EQ(QtConcurrent::run([task] { return task->LoadData(); }).result(), TaskFailed);
    EXPECT_TRUE(task->getIsAborted());
    // The third sub-task was aborted, which a single load ignores: it loaded.
    EXPECT_EQ(c.MemoryUsage(), 30);
    TaskManager()->RemoveTask(task);

    // Started normally, the creator hears "aborted", since the flag is set.
    CTestMemoryItem d(10), e(20);
    e.loadHook = [](CTestMemoryItem*) { return TaskFailed; };
    auto* started = new CLoadDataTask(&creator, {&d, &e});
    started->Start();
    ASSERT_TRUE(waitFor([&] { return creator.reports.size() == 1; }));
    EXPECT_EQ(creator.reports[0].second, TaskAborted);
}

TEST_F(TaskManagerTest, AbortThroughTheManagerReachesSubTasksWithoutDeadlock)
{
    CTestCreator creator;
    CTestMemoryItem a(10), b(20);
    qint64 loadTaskId = -1;
    // While a sub-task runs, the load task is aborted through the manager, which
    // aborts the sub-tasks through the manager again.
    a.loadHook = [&](CTestMemoryItem* self) {
        TaskManager()->AbortTask(loadTaskId);
        self->fill();
        return TaskDone;
    };
    auto* task = new CLoadDataTask(&creator, {&a, &b});
    loadTaskId = task->getTaskId();
    task->Start();
    ASSERT_TRUE(waitFor([&] { return creator.reports.size() == 1; }));
    EXPECT_EQ(creator.reports[0].second, TaskAborted);
}

namespace
{
// The story of one load of several blocks under a memory limit: the items
// freed and the loads reported, in order, and what is held at the end.
struct SLoadStory
{
    QStringList events;
    QVector<qint64> held;
    qint64 inUse = 0;
    int blocksReadTogether = 0;
};

// Items that log their frees by name; blocks may wait until every block has
// started reading, to show that they read at the same time.
class CLoggedItem : public CTestMemoryItem
{
public:
    CLoggedItem(const QString& itemName, qint64 bytes, QStringList& log, QMutex& mutex)
        : CTestMemoryItem(bytes), name(itemName), m_Log(log), m_Mutex(mutex)
    {
    }
    void FreeMemory() override
    {
        QMutexLocker lock(&m_Mutex);
        m_Log.append("free " + name);
        CTestMemoryItem::FreeMemory();
    }
    QString name;

private:
    QStringList& m_Log;
    QMutex& m_Mutex;
};

// Three old items loaded and used in turn, then five blocks loaded under a
// limit of 450 bytes: through one load task, or one block after the other.
SLoadStory loadBlocks(bool throughLoadTask)
{
    SLoadStory story;
    QMutex mutex;
    std::vector<std::unique_ptr<CLoggedItem>> old;
    for (const char* name : {"old1", "old2", "old3"}) {
        old.push_back(std::make_unique<CLoggedItem>(name, 100, story.events, mutex));
        EXPECT_EQ(MemoryManager()->LoadMemoryItem(old.back().get()), TaskDone);
        MemoryManager()->getMemoryItem(old.back()->getMemoryItemId(), true);
        MemoryManager()->RemoveUsage(old.back()->getMemoryItemId());
    }
    std::vector<std::unique_ptr<CLoggedItem>> blocks;
    const qint64 sizes[] = {150, 80, 120, 60, 40};
    for (int b = 0; b < 5; ++b)
        blocks.push_back(std::make_unique<CLoggedItem>(QString("block%1").arg(b + 1), sizes[b], story.events, mutex));
    // Block 3 is refused memory on its first read and retried; block 5 fails.
    std::atomic<int> started{0};
    for (auto& block : blocks) {
        CLoggedItem* item = block.get();
        item->loadHook = [&, item, throughLoadTask](CTestMemoryItem* self) {
            const int first = item->loads == 1;
            if (first && throughLoadTask) {
                // Wait (a while at most) until every block reads.
                ++started;
                QElapsedTimer timer;
                timer.start();
                while (started < 5 && timer.elapsed() < 10000)
                    QThread::msleep(1);
                story.blocksReadTogether = qMax(story.blocksReadTogether, started.load());
            }
            if (item->name == "block5")
                return TaskFailed;
            if (item->name == "block3" && first)
                return TaskMemoryRefused;
            self->fill();
            return TaskDone;
        };
    }
    QObject::connect(MemoryManager(), &CMemoryManager::MemoryItemLoaded, MemoryManager(),
                     [&](IMemoryItem* item, qint64 status) {
                         QMutexLocker lock(&mutex);
                         story.events.append(QString("report %1 %2")
                                                 .arg(static_cast<CLoggedItem*>(item)->name)
                                                 .arg(status));
                     },
                     Qt::DirectConnection);
    Preferences()->setParameter("Data.MemoryLimitByte", 450LL, 0LL);
    if (throughLoadTask) {
        CTestCreator creator;
        QVector<CMemoryItem*> items;
        for (auto& block : blocks)
            items.append(block.get());
        auto* task = new CLoadDataTask(&creator, items);
        task->Start();
        EXPECT_TRUE(waitFor([&] { return creator.reports.size() == 1; }));
        // A failed block fails the load, which aborts the rest.
        EXPECT_EQ(creator.reports.value(0).second, TaskAborted);
    } else {
        for (auto& block : blocks)
            CLoadMemoryItemTask::LoadMemoryItem(block->getMemoryItemId());
    }
    Preferences()->setParameter("Data.MemoryLimitByte", 0LL, 0LL);
    QObject::disconnect(MemoryManager(), &CMemoryManager::MemoryItemLoaded, MemoryManager(), nullptr);
    for (auto& item : old)
        story.held.append(item->MemoryUsage());
    for (auto& block : blocks)
        story.held.append(block->MemoryUsage());
    story.inUse = MemoryManager()->getMemoryInUse();
    return story;
}
} // namespace

TEST_F(TaskManagerTest, LoadTaskReadsBlocksTogetherAndAccountsAsOneAfterTheOther)
{
    // Enough workers for the load task, its sub-task and every block's read.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(qMax(threads, 8));
    const SLoadStory serial = loadBlocks(false);
    MemoryManager()->reset();
    TaskManager()->reset();
    const SLoadStory together = loadBlocks(true);
    pool->setMaxThreadCount(threads);

    EXPECT_EQ(together.blocksReadTogether, 5);
    EXPECT_EQ(together.events, serial.events);
    EXPECT_EQ(together.held, serial.held);
    EXPECT_EQ(together.inUse, serial.inUse);
    // The story itself: block 3 finds 530 bytes in use and frees old1; refused,
    // it frees its 120 bytes (old2, old3) and reads again; read, it frees 120
    // bytes once more (block 1, the least recently used). Block 5 fails.
    EXPECT_EQ(serial.events, (QStringList{"report block1 0", "report block2 0", "free old1", "free old2",
                                          "free old3", "free block1", "report block3 0", "report block4 0",
                                          "report block5 3"}));
    EXPECT_EQ(serial.held, (QVector<qint64>{0, 0, 0, 0, 80, 120, 60, 0}));
    EXPECT_EQ(serial.inUse, 260);
}

TEST_F(TaskManagerTest, ReadsAheadOnlyWhatFitsTheMemoryLimit)
{
    // Under a limit of 250 bytes the first two items (200 bytes) are read
    // ahead; the third is read by its own load, after the frees it needs.
    std::vector<std::unique_ptr<CTestMemoryItem>> items;
    QVector<IMemoryItem*> list;
    for (int n = 0; n < 3; ++n) {
        items.push_back(std::make_unique<CTestMemoryItem>(100));
        list.append(items.back().get());
    }
    Preferences()->setParameter("Data.MemoryLimitByte", 250LL, 0LL);
    MemoryManager()->PrefetchMemoryItems(list);
    EXPECT_TRUE(waitFor([&] { return items[0]->loads == 1 && items[1]->loads == 1; }));
    EXPECT_EQ(items[2]->loads, 0);
    // Nothing read ahead counts before its load takes it.
    EXPECT_EQ(MemoryManager()->getMemoryInUse(), 0);
    for (auto& item : items)
        EXPECT_EQ(MemoryManager()->LoadMemoryItem(item.get()), TaskDone);
    Preferences()->setParameter("Data.MemoryLimitByte", 0LL, 0LL);
    for (auto& item : items)
        EXPECT_EQ(item->loads, 1);
    // The third load found 200 bytes in use, within the limit: nothing was freed.
    EXPECT_EQ(MemoryManager()->getMemoryInUse(), 300);
}

TEST_F(TaskManagerTest, SingleLoadOfUnknownItemFails)
{
    EXPECT_EQ(CLoadMemoryItemTask::LoadMemoryItem(42), TaskFailed);
    CTestMemoryItem item(8);
    EXPECT_EQ(CLoadMemoryItemTask::LoadMemoryItem(item.getMemoryItemId()), TaskDone);
    EXPECT_EQ(item.MemoryUsage(), 8);
    EXPECT_EQ(item.getUsage(), 0);
}
