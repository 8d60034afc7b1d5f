#pragma once

// Holder of per-file caches (classification codes, block dimensions) that the
// memory manager empties when it frees everything. Owners register with
// CMemoryManager::addFileCacheOwner.
class IFileCacheOwner
{
public:
    virtual ~IFileCacheOwner() = default;

    // Empties the owner's file caches; must not call into the memory manager.
    virtual void clearFileCaches() = 0;
};
