#pragma once

#include <QList>
#include <QMutex>
#include <QVector>

#include <atomic>

class CTask;

// Keeps every live task, finds and aborts tasks by id and destroys tasks once
// they are removed. Its mutex is also the lock under which formula variables
// bind their values and evaluate.
class CTaskManager
{
public:
    CTaskManager() = default;
    ~CTaskManager();
    CTaskManager(const CTaskManager&) = delete;
    CTaskManager& operator=(const CTaskManager&) = delete;

    // Lists a task (tasks list themselves when constructed).
    void AddTask(CTask* task);
    // The live task with that id, or null.
    CTask* Task(qint64 id);
    // Calls Abort() of every listed task with that id, outside the lock.
    void AbortTask(qint64 id);
    // Takes the task out of the list and destroys it (deferred); nothing for a task not listed.
    void RemoveTask(CTask* task);

    // The ids of the listed tasks in order of addition.
    QVector<qint64> getTaskIdList();
    // The manager's mutex (not recursive).
    QMutex* getMutex() { return &m_Mutex; }
    // The next task id; ids start at 1.
    qint64 nextTaskId() { return m_nNextId++; }
    // Takes a task being destroyed out of the list without destroying it.
    void forgetTask(CTask* task);

    // Ends every live task: asks each to stop, waits until the global
    // thread pool has no work left, then destroys the tasks (those already
    // removed included) without reports. Called from the GUI thread before
    // the application object goes.
    void shutdown();
    // Destroys every listed task and restarts ids at 1; for tests.
    void reset();

private:
    // Destroys every listed task.
    void destroyListed();

    QMutex m_Mutex;
    QList<CTask*> m_Tasks;
    std::atomic<qint64> m_nNextId{1};
};

// The program's task manager.
CTaskManager* TaskManager();
