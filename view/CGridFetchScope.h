#pragma once

#include "core/CTransform.h"

#include <QtGlobal>

#include <memory>

class CDisposer;
class IGrid;

// While one lives on a thread, the drawables' preparations on that thread fetch the grid and
// the placement of an item at a time code, and its cell point tolerance, once and share them
// (the many surfaces of one zone read one grid); they go when the outermost scope goes.
// Without a scope every fetch is its own.
class CGridFetchScope
{
public:
    CGridFetchScope();
    ~CGridFetchScope();
    CGridFetchScope(const CGridFetchScope&) = delete;
    CGridFetchScope& operator=(const CGridFetchScope&) = delete;

    // The item's grid at the time code (null for item -1 or none): the scope's while one lives,
    // else handed to the disposer.
    static IGrid* fetchGrid(qint64 simulationId, qint64 itemId, double timeCode, CDisposer& disposer);
    // The item's placement at the time code, as the grid manager gives it.
    static CTransform fetchTransform(qint64 simulationId, qint64 itemId, double timeCode);
    // The item's cell point tolerance (0 without the item).
    static double cellPointTolerance(qint64 simulationId, qint64 itemId);

private:
    struct SShared;
    std::unique_ptr<SShared> m_pShared;
    // The outermost scope's of this thread.
    static thread_local SShared* s_pCurrent;
};
