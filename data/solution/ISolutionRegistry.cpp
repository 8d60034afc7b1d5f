#include "data/solution/ISolutionRegistry.h"

namespace
{
class CNoSolutionRegistry : public ISolutionRegistry
{
public:
    ISolution* getSolution(qint64, qint64, qint64, double, IVector3D, IVector3D) override { return nullptr; }
    void disposeSolution(ISolution*) override {}
    bool hasSolution(qint64, qint64) const override { return false; }
};

ISolutionRegistry*& installedRegistry()
{
    static ISolutionRegistry* registry = nullptr;
    return registry;
}
}

ISolutionRegistry& SolutionRegistry()
{
    static CNoSolutionRegistry none;
    ISolutionRegistry* registry = installedRegistry();
    return registry ? *registry : none;
}

void setSolutionRegistry(ISolutionRegistry* registry)
{
    installedRegistry() = registry;
}
