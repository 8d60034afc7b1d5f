// The Turbulence Model page.

#include "modules/dravo/docks/CSolverDataDock.h"

#include "ui_CSolverDataDock.h"

#include "modules/dravo/model/CDravoSimulation.h"

void CSolverDataDock::refreshTurbulencePage(const CDravoSimulation& simulation)
{
    const bool advanced = simulation.getAdvanceButton(2);
    ui->m_pAdvanceTurbCB->setChecked(advanced);
    showAdvanceTurb(advanced);
}
