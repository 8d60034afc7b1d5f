#include "common/CTestCreator.h"
#include "common/WaitFor.h"
#include "data/grid/IGrid.h"
#include "data/io/DataIOServices.h"
#include "data/io/registry/CGridManager.h"
#include "data/memory/CMemoryItem.h"
#include "data/memory/CMemoryManager.h"
#include "data/task/CLoadDataTask.h"
#include "data/task/CTaskManager.h"
#include "ui/window/UiServices.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <atomic>

#include <gtest/gtest.h>

namespace
{
// A memory item whose load runs until the load task that started it was
// aborted: the load is still running when the program quits.
class CLoadUntilAborted : public CMemoryItem
{
public:
    CLoadUntilAborted()
    {
        m_nMemoryRequired = 64;
        MemoryManager()->AddMemoryItem(this);
    }
    ~CLoadUntilAborted() override { MemoryManager()->RemoveMemoryItem(this); }

    TaskStatus_e Load() override
    {
        running = true;
        for (int waited = 0; waited < 10000 && !(task && task.load()->getIsAborted()); ++waited)
            QThread::msleep(1);
        sawAbort = task && task.load()->getIsAborted();
        m_nMemoryUsage = m_nMemoryRequired.load();
        return TaskDone;
    }
    void FreeMemory() override { m_nMemoryUsage = 0; }

    std::atomic<CTask*> task{nullptr};
    std::atomic<bool> running{false};
    std::atomic<bool> sawAbort{false};
};

// Two blocks of 3 x 2 x 2 points in a binary multi-block PLOT3D grid file.
bool writeTwoBlockGrid(const QString& path)
{
    QByteArray bytes;
    auto i32 = [&bytes](qint32 value) { bytes.append(reinterpret_cast<const char*>(&value), 4); };
    auto f64 = [&bytes](double value) { bytes.append(reinterpret_cast<const char*>(&value), 8); };
    i32(2);
    for (int b = 0; b < 2; ++b) {
        i32(3);
        i32(2);
        i32(2);
    }
    for (int b = 0; b < 2; ++b) {
        for (int c = 0; c < 3; ++c) {
            for (int n = 0; n < 12; ++n)
                f64(100.0 * b + n + c / 4.0);
        }
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
}

TEST(ShutdownServices, QuittingWhileAMultiBlockLoadRunsEndsEveryTaskAndManager)
{
    installDataIOServices();
    QTemporaryDir dir;
    const QString path = dir.filePath("two.x");
    ASSERT_TRUE(writeTwoBlockGrid(path));
    QVector<CMemoryItem*> items;
    for (qint64 block = 0; block < 2; ++block) {
        const qint64 id = GridManager()->addGrid(1, 1, 0, path, block, -1.0, IVector3D(3, 2, 2), IVector3D(1, 1, 1));
        IGrid* grid = GridManager()->getGrid(id);
        ASSERT_NE(grid, nullptr);
        items.append(grid);
    }
    CLoadUntilAborted slow;
    items.insert(1, &slow);

    CTestCreator creator;
    auto* load = new CLoadDataTask(&creator, items);
    slow.task = load;
    load->setWaitForFinished(false);
    load->Start();
    ASSERT_TRUE(waitFor([&] { return slow.running.load(); }));

    shutdownUiServices();

    // The running load was asked to stop and finished on the pool before anything went.
    EXPECT_TRUE(slow.sawAbort);
    EXPECT_EQ(slow.MemoryUsage(), 64);
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
    // Every task is destroyed without a report; the managers are empty.
    EXPECT_TRUE(TaskManager()->getTaskIdList().isEmpty());
    EXPECT_TRUE(creator.reports.isEmpty());
    EXPECT_EQ(GridManager()->getGridCount(), 0);
    EXPECT_EQ(GridManager()->getParkedCount(), 0);
    EXPECT_TRUE(MemoryManager()->getMemoryItemIdList().isEmpty());
    EXPECT_EQ(MemoryManager()->getMemoryInUse(), 0);

    // The managers still serve after a shutdown (tests run on after it).
    GridManager()->reset();
    MemoryManager()->reset();
    TaskManager()->reset();
}
