/*
 * Appends each finished task's id and status to a public list, in call order, repeated reports
 * included.
 */
#pragma once

#include "data/task/CTaskCreator.h"
#include "data/task/TaskStatus.h"

#include <QPair>
#include <QVector>

// Task creator that records every report.
class CTestCreator : public CTaskCreator
{
public:
    void TaskFinished(qint64 taskId, TaskStatus_e status) override { reports.append({taskId, status}); }
    QVector<QPair<qint64, TaskStatus_e>> reports;
};
