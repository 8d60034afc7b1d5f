// The Reference Values and Chimera pages.

#include "modules/dravo/docks/CSolverDataDock.h"

#include "ui_CSolverDataDock.h"

#include "modules/dravo/model/CDravoSimulation.h"

void CSolverDataDock::refreshReferencePages(const CDravoSimulation& simulation)
{
    const bool advanced = simulation.getAdvanceButton(0);
    ui->m_pAdvanceChimeraCB->setChecked(advanced);
    showAdvanceChimera(advanced);
}
