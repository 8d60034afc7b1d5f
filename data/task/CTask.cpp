#include "data/task/CTask.h"

#include "data/memory/CMemoryItem.h"
#include "data/task/CTaskManager.h"
#include "data/task/ITaskProgress.h"

#include <QtConcurrent>

CTask::CTask(CTaskCreator* creator) : m_pCreator(creator), m_nTaskId(TaskManager()->nextTaskId())
{
    connect(&m_Watcher, &QFutureWatcher<TaskStatus_e>::finished, this, &CTask::watchFinished);
    TaskManager()->AddTask(this);
}

CTask::~CTask()
{
    TaskManager()->forgetTask(this);
    // A task destroyed while its work runs must not leave the work pointing at it.
    if (m_Future.isRunning())
        m_Future.waitForFinished();
}

void CTask::TaskFinished(qint64, TaskStatus_e) {}

void CTask::Abort() {}

qint64 CTask::SubTasksAmountList(const QVector<CMemoryItem*>& items)
{
    qint64 count = 0;
    for (CMemoryItem* item : items)
    {
        if (item && item->MemoryUsage() == 0)
            ++count;
    }
    return count;
}

void CTask::EnableProgressDialog()
{
    m_bDialog = true;
    m_pProgress.reset(createTaskProgress());
    if (!m_pProgress)
        return;
    m_pProgress->setCancelButtonText(QStringLiteral("Abort"));
    m_pProgress->setLabelText(QStringLiteral("Task Progress Dialog"));
    m_pProgress->setCancelHandler([this] { Abort(); });
}

void CTask::setCancelButtonText(const QString& text)
{
    if (m_pProgress)
        m_pProgress->setCancelButtonText(text);
}

void CTask::setLabelText(const QString& text)
{
    if (m_pProgress)
        m_pProgress->setLabelText(text);
}

void CTask::setTaskState(bool wait)
{
    m_bEventLoopWait = wait;
}

void CTask::startWork(std::function<TaskStatus_e()> work, bool eventLoop)
{
    m_Future = QtConcurrent::run(QThreadPool::globalInstance(), std::move(work));
    m_Watcher.setFuture(m_Future);
    if (m_bWait)
        m_Future.waitForFinished();
    if (m_bDialog && m_pProgress && !m_bReported)
    {
        m_pProgress->setRange(0, 0);
        m_pProgress->exec();
    }
    // The report may already have come while the indicator ran.
    if (eventLoop && m_bEventLoopWait && !m_bReported)
        m_EventLoop.exec();
}

void CTask::watchFinished()
{
    const TaskStatus_e status = m_Future.result();
    disconnect(&m_Watcher, &QFutureWatcher<TaskStatus_e>::finished, this, &CTask::watchFinished);
    if (m_bDialog && m_pProgress)
    {
        // Closed here, destroyed with the task: Start may still be inside the indicator's exec().
        m_pProgress->setCancelHandler({});
        m_pProgress->close();
    }
    m_bReported = true;
    if (m_bEventLoopWait)
        m_EventLoop.quit();
    if (m_pCreator)
    {
        CTaskCreator* creator = m_pCreator;
        m_pCreator = nullptr;
        creator->TaskFinished(m_nTaskId, m_bAborted ? TaskAborted : status);
    }
    // Destruction is deferred: Start may still run the indicator or the event loop.
    TaskManager()->RemoveTask(this);
}
