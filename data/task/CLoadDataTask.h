#pragma once

#include "data/task/CTask.h"

#include <QMutex>

class QEventLoop;

// Loads a list of memory items through one sub-task per item that holds no
// data; any failure aborts the sub-tasks still running.
class CLoadDataTask : public CTask
{
    Q_OBJECT

public:
    CLoadDataTask(CTaskCreator* creator, const QVector<CMemoryItem*>& items);

    // Collects the report of one sub-task.
    void TaskFinished(qint64 taskId, TaskStatus_e status) override;
    // Marks the task aborted and aborts its running sub-tasks.
    void Abort() override;
    // Starts the loads.
    void Start() override;

    // Work function: starts the sub-tasks and waits for their reports; TaskFailed
    // when any sub-task failed.
    TaskStatus_e LoadData();

private:
    QVector<CMemoryItem*> m_Items;
    QMutex m_SubTaskMutex;          // guards the running sub-task ids
    QVector<qint64> m_SubTaskIds;
    qint64 m_nRemaining = 0;
    TaskStatus_e m_eResult = TaskDone;
    QEventLoop* m_pSubTaskLoop = nullptr; // the worker's loop that collects the reports
};
