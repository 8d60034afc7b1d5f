#include "data/task/CTaskManager.h"

#include "data/task/CTask.h"

#include <QCoreApplication>
#include <QThreadPool>

CTaskManager::~CTaskManager()
{
    // Nothing runs any more: shutdown() ended the tasks while the
    // application object existed, and the object waited for the pool.
    reset();
}

void CTaskManager::AddTask(CTask* task)
{
    if (!task)
        return;
    QMutexLocker lock(&m_Mutex);
    if (task->m_bListed)
        return;
    m_Tasks.append(task);
    task->m_bListed = true;
}

CTask* CTaskManager::Task(qint64 id)
{
    QMutexLocker lock(&m_Mutex);
    for (CTask* task : qAsConst(m_Tasks))
    {
        if (task->getTaskId() == id)
            return task;
    }
    return nullptr;
}

void CTaskManager::AbortTask(qint64 id)
{
    // Abort() may abort sub-tasks through this function, so it runs outside the
    // lock; the references keep the tasks alive until it returned.
    QVector<CTask*> hits;
    {
        QMutexLocker lock(&m_Mutex);
        for (CTask* task : qAsConst(m_Tasks))
        {
            if (task->getTaskId() == id)
            {
                ++task->m_nAbortRefs;
                hits.append(task);
            }
        }
    }
    for (CTask* task : hits)
        task->Abort();
    QMutexLocker lock(&m_Mutex);
    for (CTask* task : hits)
    {
        if (--task->m_nAbortRefs == 0 && task->m_bRemovePending)
        {
            task->m_bRemovePending = false;
            task->deleteLater();
        }
    }
}

void CTaskManager::RemoveTask(CTask* task)
{
    {
        QMutexLocker lock(&m_Mutex);
        if (!task || !task->m_bListed)
            return;
        m_Tasks.removeOne(task);
        task->m_bListed = false;
        if (task->m_nAbortRefs > 0)
        {
            task->m_bRemovePending = true;
            return;
        }
    }
    task->deleteLater();
}

QVector<qint64> CTaskManager::getTaskIdList()
{
    QMutexLocker lock(&m_Mutex);
    QVector<qint64> ids;
    for (CTask* task : qAsConst(m_Tasks))
        ids.append(task->getTaskId());
    return ids;
}

void CTaskManager::forgetTask(CTask* task)
{
    QMutexLocker lock(&m_Mutex);
    if (task->m_bListed)
    {
        m_Tasks.removeOne(task);
        task->m_bListed = false;
    }
}

void CTaskManager::shutdown()
{
    for (qint64 id : getTaskIdList())
        AbortTask(id);
    QThreadPool::globalInstance()->waitForDone();
    // Tasks that reported were handed to deleteLater; no event loop runs any more.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    destroyListed();
}

void CTaskManager::reset()
{
    destroyListed();
    m_nNextId = 1;
}

void CTaskManager::destroyListed()
{
    QList<CTask*> tasks;
    {
        QMutexLocker lock(&m_Mutex);
        tasks.swap(m_Tasks);
        for (CTask* task : tasks)
            task->m_bListed = false;
    }
    qDeleteAll(tasks);
}

CTaskManager* TaskManager()
{
    static CTaskManager manager;
    return &manager;
}
