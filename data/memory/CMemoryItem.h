#pragma once

#include "data/memory/IMemoryItem.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>

// Memory-item part of every grid and solution: the bookkeeping the memory
// manager keeps on the item. The storage classes override the four data
// operations; the base has nothing to load.
class CMemoryItem : public IMemoryItem
{
public:
    CMemoryItem() = default;
    CMemoryItem(const CMemoryItem&) = delete;
    CMemoryItem& operator=(const CMemoryItem&) = delete;

    qint64 getMemoryItemId() const override { return m_nMemoryItemId; }
    void setMemoryItemId(qint64 id) override { m_nMemoryItemId = id; }
    bool getIsLoadReported() const override { return m_bIsLoadReported; }
    void setIsLoadReported(bool reported) override { m_bIsLoadReported = reported; }
    int getLoadStatus() const override { return m_nLoadStatus; }
    void setLoadStatus(int status) override { m_nLoadStatus = status; }
    QString getLoadProblem() const override
    {
        QMutexLocker lock(&m_ProblemMutex);
        return m_sLoadProblem;
    }
    void setLoadProblem(const QString& problem) override
    {
        QMutexLocker lock(&m_ProblemMutex);
        m_sLoadProblem = problem;
    }
    // Base: the stored byte counter (0).
    qint64 MemoryUsage() const override { return m_nMemoryUsage; }
    // Base: the stored byte counter (0).
    qint64 MemoryRequired() const override { return m_nMemoryRequired; }
    // Base: nothing to load, answers TaskFailed.
    TaskStatus_e Load() override { return TaskFailed; }
    // Base: nothing to release.
    void FreeMemory() override {}
    void setUsage(qint64 usage) override { m_nUsage = usage; }
    qint64 getUsage() const override { return m_nUsage; }
    void setLastUsage(qint64 stamp) override { m_nLastUsage = stamp; }
    qint64 getLastUsage() const override { return m_nLastUsage; }

protected:
    // The loading and freeing threads and the manager's lock-free reads meet
    // here, so the fields are atomic.
    std::atomic<qint64> m_nMemoryItemId{-1};
    std::atomic<bool> m_bIsLoadReported{false};
    std::atomic<int> m_nLoadStatus{TaskNotFinished};
    std::atomic<qint64> m_nMemoryUsage{0};
    std::atomic<qint64> m_nMemoryRequired{0};
    std::atomic<qint64> m_nUsage{0};
    std::atomic<qint64> m_nLastUsage{0};

private:
    mutable QMutex m_ProblemMutex;
    QString m_sLoadProblem;
};
