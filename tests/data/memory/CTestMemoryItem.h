#pragma once

#include "data/memory/CMemoryItem.h"
#include "data/memory/CMemoryManager.h"

#include <atomic>
#include <functional>

// Memory item whose load is scripted; registers itself like a storage object.
class CTestMemoryItem : public CMemoryItem
{
public:
    explicit CTestMemoryItem(qint64 required)
    {
        m_nMemoryRequired = required;
        MemoryManager()->AddMemoryItem(this);
    }
    ~CTestMemoryItem() override { MemoryManager()->RemoveMemoryItem(this); }

    TaskStatus_e Load() override
    {
        ++loads;
        if (loadHook)
            return loadHook(this);
        fill();
        return TaskDone;
    }
    void FreeMemory() override
    {
        ++frees;
        m_nMemoryUsage = 0;
    }
    // Marks the data as held.
    void fill() { m_nMemoryUsage = m_nMemoryRequired.load(); }

    std::function<TaskStatus_e(CTestMemoryItem*)> loadHook;
    std::atomic<int> loads{0};
    std::atomic<int> frees{0};
};
