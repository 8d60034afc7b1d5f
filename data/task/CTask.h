#pragma once

#include "data/task/CTaskCreator.h"

#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

class CMemoryItem;
class ITaskProgress;

// One long operation run on a worker of the global thread pool. It reports
// its status once to its creator and is then removed from the task manager
// and destroyed (deferred to its own thread's event loop).
class CTask : public CTaskCreator
{
    Q_OBJECT

public:
    explicit CTask(CTaskCreator* creator);
    ~CTask() override;

    // The task's id, unique in the process.
    qint64 getTaskId() const { return m_nTaskId; }

    // Base: nothing.
    void TaskFinished(qint64 taskId, TaskStatus_e status) override;
    // Asks the task to stop; base: nothing.
    virtual void Abort();
    // Starts the work.
    virtual void Start() = 0;
    // The number of listed items that hold no data.
    virtual qint64 SubTasksAmountList(const QVector<CMemoryItem*>& items);
    // Shows a progress indicator with an abort button while the task runs.
    virtual void EnableProgressDialog();
    // Sets the text of the indicator's abort button.
    virtual void setCancelButtonText(const QString& text);
    // Sets the text of the indicator.
    virtual void setLabelText(const QString& text);
    // Sets whether Start waits in the task's own event loop until the task reported.
    virtual void setTaskState(bool wait);

    // Sets whether Start blocks until the work function has finished (true at construction).
    void setWaitForFinished(bool wait) { m_bWait = wait; }
    // Whether the task was aborted.
    bool getIsAborted() const { return m_bAborted; }
    // Whether the task has reported.
    bool getIsReported() const { return m_bReported; }

protected:
    // Runs the work on the global pool and waits as the flags ask; eventLoop
    // says whether the event-loop wait flag applies to this kind of task.
    void startWork(std::function<TaskStatus_e()> work, bool eventLoop = true);
    // The progress indicator, null unless enabled and installed.
    ITaskProgress* progress() const { return m_pProgress.get(); }

    std::atomic<bool> m_bAborted{false};

private slots:
    void watchFinished();

private:
    friend class CTaskManager;

    CTaskCreator* m_pCreator = nullptr;
    qint64 m_nTaskId = -1;
    bool m_bWait = true;
    QFutureWatcher<TaskStatus_e> m_Watcher;
    QFuture<TaskStatus_e> m_Future;
    std::unique_ptr<ITaskProgress> m_pProgress;
    bool m_bDialog = false;
    QEventLoop m_EventLoop;
    bool m_bEventLoopWait = false;
    std::atomic<bool> m_bReported{false};

    // Bookkeeping of the task manager, guarded by its mutex.
    bool m_bListed = false;
    int m_nAbortRefs = 0;
    bool m_bRemovePending = false;
};
