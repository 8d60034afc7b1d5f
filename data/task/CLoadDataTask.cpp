#include "data/task/CLoadDataTask.h"

#include "data/task/CLoadMemoryItemTask.h"
#include "data/memory/CMemoryItem.h"
#include "data/memory/CMemoryManager.h"
#include "data/task/CTaskManager.h"
#include "data/task/ITaskProgress.h"

#include <QCoreApplication>
#include <QEventLoop>

CLoadDataTask::CLoadDataTask(CTaskCreator* creator, const QVector<CMemoryItem*>& items)
    : CTask(creator), m_Items(items)
{
}

void CLoadDataTask::Start()
{
    startWork([this] { return LoadData(); }, false);
}

TaskStatus_e CLoadDataTask::LoadData()
{
    m_eResult = TaskDone;
    m_nRemaining = SubTasksAmountList(m_Items);
    if (m_nRemaining == 0)
        return TaskDone;

    // Sub-tasks made here belong to this worker; their reports arrive through
    // the loop below.
    QEventLoop loop;
    m_pSubTaskLoop = &loop;
    {
        QMutexLocker lock(&m_SubTaskMutex);
        m_SubTaskIds.clear();
    }
    // The items to load, each once, in list order.
    QVector<CMemoryItem*> empty;
    for (CMemoryItem* item : qAsConst(m_Items))
    {
        if (item && item->MemoryUsage() == 0 && !empty.contains(item))
            empty.append(item);
    }
    // Their files are read all at once on the pool; each sub-task then takes
    // its item's read in list order, so that the memory manager accounts,
    // frees and reports as for loads one after the other.
    MemoryManager()->PrefetchMemoryItems(QVector<IMemoryItem*>(empty.begin(), empty.end()));
    // Reports arrive only in the loop below, so the count can be settled after
    // the starts.
    qint64 started = 0;
    for (CMemoryItem* item : qAsConst(empty))
    {
        CLoadMemoryItemTask* task = new CLoadMemoryItemTask(this, item->getMemoryItemId());
        {
            QMutexLocker lock(&m_SubTaskMutex);
            m_SubTaskIds.append(task->getTaskId());
        }
        ++started;
        task->Start();
    }
    m_nRemaining = started;
    if (progress())
        progress()->setMaximum(int(m_nRemaining));
    if (m_nRemaining > 0)
        loop.exec();
    m_pSubTaskLoop = nullptr;
    // The finished sub-tasks were handed to deleteLater inside the loop; this
    // worker may run no other loop, so destroy them now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return m_eResult;
}

void CLoadDataTask::TaskFinished(qint64 taskId, TaskStatus_e status)
{
    if (status == TaskFailed)
        m_eResult = TaskFailed;
    {
        QMutexLocker lock(&m_SubTaskMutex);
        m_SubTaskIds.removeAll(taskId);
    }
    if (status != TaskDone)
        Abort();
    --m_nRemaining;
    if (progress())
        progress()->setValue(progress()->value() + 1);
    if (m_nRemaining == 0 && m_pSubTaskLoop)
        m_pSubTaskLoop->quit();
}

void CLoadDataTask::Abort()
{
    m_bAborted = true;
    QVector<qint64> ids;
    {
        QMutexLocker lock(&m_SubTaskMutex);
        ids = m_SubTaskIds;
    }
    for (qint64 id : ids)
        TaskManager()->AbortTask(id);
}
