/*
 * Reaches the solution registry through a hook whose fallback finds nothing, so callers test the
 * returned solution for null, not the registry.
 */
#include "data/solution/ISolutionRegistry.h"

#include "core/CServiceHook.h"

namespace
{
class CNoSolutionRegistry : public ISolutionRegistry
{
public:
    ISolution* getSolution(qint64, qint64, qint64, double, IVector3D, IVector3D) override { return nullptr; }
    // This registry hands out no solutions, so it has no usage to take back.
    void disposeSolution(ISolution*) override {}
    bool hasSolution(qint64, qint64) const override { return false; }
};

CServiceHook<ISolutionRegistry, CNoSolutionRegistry> g_Hook;
}

ISolutionRegistry& SolutionRegistry()
{
    return g_Hook.get();
}

void setSolutionRegistry(ISolutionRegistry* registry)
{
    g_Hook.install(registry);
}
