// The Multiple Component Gas page: gas components, reactions file, chemistry models and tabulation.

#include "modules/dravo/docks/CSolverDataDock.h"

#include "ui_CSolverDataDock.h"

#include "modules/dravo/model/CDravoSimulation.h"

void CSolverDataDock::refreshChemistryComponents(const CDravoSimulation& simulation)
{
    Q_UNUSED(simulation)
}

void CSolverDataDock::refreshChemistryModels(const CDravoSimulation& simulation)
{
    Q_UNUSED(simulation)
}
