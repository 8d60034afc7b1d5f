#pragma once

#include "data/task/CTask.h"

// Loads one memory item through the memory manager on the thread pool.
class CLoadMemoryItemTask : public CTask
{
    Q_OBJECT

public:
    CLoadMemoryItemTask(CTaskCreator* creator, qint64 memoryItemId);

    // Ignored: a single load runs to its end.
    void Abort() override;
    // Starts the load.
    void Start() override;

    // Loads the item of that id while holding one usage of it; TaskFailed for an unknown id.
    static TaskStatus_e LoadMemoryItem(qint64 memoryItemId);

private:
    qint64 m_nMemoryItemId = -1;
};
