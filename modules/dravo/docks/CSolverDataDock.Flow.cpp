// The Execution and Flow Condition pages.

#include "modules/dravo/docks/CSolverDataDock.h"

#include "ui_CSolverDataDock.h"

#include "modules/dravo/model/CDravoSimulation.h"

void CSolverDataDock::refreshExecutionPages(const CDravoSimulation& simulation)
{
    Q_UNUSED(simulation)
}
