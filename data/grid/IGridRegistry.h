#pragma once

#include <QtGlobal>

class IGrid;

// What grids need of the grid registry: a registered grid by its id, and
// giving a handed-out grid back. The grid manager of the data/io library
// installs itself; until then there are no grids and giving back does
// nothing.
class IGridRegistry
{
public:
    virtual ~IGridRegistry() = default;

    // The grid of the id, initialised and with one usage added; null when not registered.
    virtual IGrid* getGrid(qint64 gridId) = 0;
    // Gives back the usage a handed-out grid holds; called by Dispose of data grids.
    virtual void disposeGrid(IGrid* grid) = 0;
};

// The installed grid registry, or one that holds nothing.
IGridRegistry& GridRegistry();
// Installs the grid registry (not owned); null goes back to the empty one.
void setGridRegistry(IGridRegistry* registry);
