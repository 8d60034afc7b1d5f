#pragma once

#include "data/task/TaskStatus.h"

#include <QString>
#include <QtGlobal>

// Data that the memory manager can load on demand and free again when
// nobody uses it (every grid and solution is one).
class IMemoryItem
{
public:
    virtual ~IMemoryItem() = default;

    // Id given by the memory manager; -1 before registration.
    virtual qint64 getMemoryItemId() const = 0;
    // Stores the id (the memory manager calls it).
    virtual void setMemoryItemId(qint64 id) = 0;
    // Whether the end of the first load was already announced.
    virtual bool getIsLoadReported() const = 0;
    // Stores whether the end of the first load was announced.
    virtual void setIsLoadReported(bool reported) = 0;
    // TaskNotFinished until a load failed, then TaskFailed for good.
    virtual int getLoadStatus() const = 0;
    // Stores the load status.
    virtual void setLoadStatus(int status) = 0;
    // Why the data cannot be read, for the user ("it is a directory, not a file"); empty while no
    // reason is known. Set by whoever finds it: the file reader whose read failed, or the one who
    // registered the item knowing its file cannot give its data (such an item then reads nothing).
    virtual QString getLoadProblem() const = 0;
    // Stores why the data cannot be read.
    virtual void setLoadProblem(const QString& problem) = 0;
    // Bytes the item holds now.
    virtual qint64 MemoryUsage() const = 0;
    // Bytes the item's data needs when loaded; 0 means nothing to load.
    virtual qint64 MemoryRequired() const = 0;
    // Reads the data; answers at once with TaskDone when already loaded.
    virtual TaskStatus_e Load() = 0;
    // Releases the data.
    virtual void FreeMemory() = 0;
    // Stores the usage count.
    virtual void setUsage(qint64 usage) = 0;
    // Usage count; an item in use is never freed by the memory manager.
    virtual qint64 getUsage() const = 0;
    // Stores the stamp of the last use.
    virtual void setLastUsage(qint64 stamp) = 0;
    // Stamp of the last use; larger is more recent.
    virtual qint64 getLastUsage() const = 0;
};
