/*
 * Looks the item up by id on the pool thread and hands the load's status back as the task's
 * report.
 */
#include "data/task/CLoadMemoryItemTask.h"

#include "data/memory/CMemoryManager.h"

CLoadMemoryItemTask::CLoadMemoryItemTask(CTaskCreator* creator, qint64 memoryItemId)
    : CTask(creator), m_nMemoryItemId(memoryItemId)
{
}

void CLoadMemoryItemTask::Abort() {}

void CLoadMemoryItemTask::Start()
{
    const qint64 id = m_nMemoryItemId;
    startWork([id] { return LoadMemoryItem(id); });
}

TaskStatus_e CLoadMemoryItemTask::LoadMemoryItem(qint64 memoryItemId)
{
    IMemoryItem* item = MemoryManager()->getMemoryItem(memoryItemId, true);
    if (!item)
        return TaskFailed;
    const TaskStatus_e status = MemoryManager()->LoadMemoryItem(item);
    // Gives back the usage taken with the lookup, whether or not the load succeeded.
    MemoryManager()->RemoveUsage(memoryItemId);
    return status;
}
