// The Numerical Scheme page and the physical-model and equation-set rules.

#include "modules/dravo/docks/CSolverDataDock.h"

#include "ui_CSolverDataDock.h"

#include "modules/dravo/model/CDravoSimulation.h"

void CSolverDataDock::refreshNumericalPage(const CDravoSimulation& simulation)
{
    const bool advanced = simulation.getAdvanceButton(1);
    ui->m_pAdvanceNumericalCB->setChecked(advanced);
    showAdvanceNumerical(advanced);
}
