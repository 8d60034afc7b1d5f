// The Steps & Iterations, Cutoff and CFL pages.

#include "modules/dravo/docks/CSolverDataDock.h"

#include "ui_CSolverDataDock.h"

#include "modules/dravo/model/CDravoSimulation.h"

void CSolverDataDock::refreshStepsPages(const CDravoSimulation& simulation)
{
    Q_UNUSED(simulation)
}
