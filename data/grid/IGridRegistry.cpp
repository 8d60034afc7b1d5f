/*
 * Holds the program's single hook for the grid registry; before installation a lookup gives null,
 * which callers must expect.
 */
#include "data/grid/IGridRegistry.h"

#include "core/CServiceHook.h"

namespace
{
class CNoGridRegistry : public IGridRegistry
{
public:
    IGrid* getGrid(qint64) override { return nullptr; }
    void disposeGrid(IGrid*) override {}
};

CServiceHook<IGridRegistry, CNoGridRegistry> g_Hook;
}

IGridRegistry& GridRegistry()
{
    return g_Hook.get();
}

void setGridRegistry(IGridRegistry* registry)
{
    g_Hook.install(registry);
}
