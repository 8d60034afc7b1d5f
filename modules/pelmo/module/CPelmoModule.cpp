#include "modules/pelmo/module/CPelmoModule.h"

#include "framework/CSimulationManager.h"
#include "modules/pelmo/model/CPelmoSimulation.h"
#include "modules/pelmo/module/PelmoResources.h"
#include "modules/pelmo/solver/PelmoHelpLists.h"

CPelmoModule::CPelmoModule() : CBlockModule(ModuleTypePelmo, QStringLiteral("Pelmo"))
{
}

CPelmoModule::~CPelmoModule() = default;

void CPelmoModule::initializeData()
{
    initPelmoResources();
    extractPelmoData();
    CBlockModule::initializeData();
}

CBlockSimulation* CPelmoModule::makeSimulation() const
{
    return new CPelmoSimulation;
}

CPelmoSimulation* CPelmoModule::findSimulation(qint64 simulationId)
{
    if (!SimulationManager()->getSimulationIdList().contains(simulationId))
        return nullptr;
    return dynamic_cast<CPelmoSimulation*>(SimulationManager()->getSimulation(simulationId));
}
