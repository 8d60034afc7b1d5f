#pragma once

#include "core/IVector3D.h"

class ISolution;

// What solutions and variables need of the solution registry: the solution
// of a variable on an item, giving a handed-out solution back, and whether a
// variable has solutions. The solution manager of the data/io library
// installs itself; until then there are no solutions.
class ISolutionRegistry
{
public:
    virtual ~ISolutionRegistry() = default;

    // The solution of the variable on the item (-1: all items) at the time over the IJK range,
    // with its usages added; null when there is none. The receiver calls Dispose once.
    virtual ISolution* getSolution(qint64 variableId, qint64 simulationId, qint64 itemId, double time,
                                   IVector3D ijkMin, IVector3D ijkMax) = 0;
    // Gives back the usage a handed-out solution holds; called by Dispose of data solutions.
    virtual void disposeSolution(ISolution* solution) = 0;
    // Whether the variable has values in the simulation.
    virtual bool hasSolution(qint64 variableId, qint64 simulationId) const = 0;
};

// The installed solution registry, or one that holds nothing.
ISolutionRegistry& SolutionRegistry();
// Installs the solution registry (not owned); null goes back to the empty one.
void setSolutionRegistry(ISolutionRegistry* registry);
