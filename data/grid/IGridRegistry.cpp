#include "data/grid/IGridRegistry.h"

namespace
{
class CNoGridRegistry : public IGridRegistry
{
public:
    IGrid* getGrid(qint64) override { return nullptr; }
    void disposeGrid(IGrid*) override {}
};

IGridRegistry*& installedRegistry()
{
    static IGridRegistry* registry = nullptr;
    return registry;
}
}

IGridRegistry& GridRegistry()
{
    static CNoGridRegistry none;
    IGridRegistry* registry = installedRegistry();
    return registry ? *registry : none;
}

void setGridRegistry(IGridRegistry* registry)
{
    installedRegistry() = registry;
}
