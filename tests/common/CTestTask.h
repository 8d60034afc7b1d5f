#pragma once

#include "data/task/CTask.h"

#include <functional>

// Task running a given work function; Abort sets the aborted flag as the save tasks do.
class CTestTask : public CTask
{
public:
    CTestTask(CTaskCreator* creator, std::function<TaskStatus_e()> work) : CTask(creator), m_Work(std::move(work)) {}
    void Abort() override { m_bAborted = true; }
    void Start() override { startWork(m_Work); }

private:
    std::function<TaskStatus_e()> m_Work;
};
