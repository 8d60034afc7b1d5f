#pragma once

#include "data/task/TaskStatus.h"

#include <QObject>

// Receiver of a task's report; tasks themselves are creators so that they
// can start sub-tasks and collect their reports.
class CTaskCreator : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Receives the report of the task with that id.
    virtual void TaskFinished(qint64 taskId, TaskStatus_e status) = 0;
};
