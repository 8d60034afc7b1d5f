#include "modules/corvu/module/CCorvuModule.h"

#include "framework/CSimulationManager.h"
#include "modules/corvu/model/CCorvuSimulation.h"
#include "modules/corvu/module/CorvuResources.h"
#include "modules/corvu/solver/CorvuHelpLists.h"

#include <QApplication>

CCorvuModule::CCorvuModule() : CBlockModule(ModuleTypeCorvu, QStringLiteral("Corvu"))
{
}

CCorvuModule::~CCorvuModule() = default;

void CCorvuModule::initializeData()
{
    initCorvuResources();
    extractCorvuData();
    CBlockModule::initializeData();
}

CBlockSimulation* CCorvuModule::makeSimulation() const
{
    return new CCorvuSimulation;
}

CCorvuSimulation* CCorvuModule::findSimulation(qint64 simulationId)
{
    if (!SimulationManager()->getSimulationIdList().contains(simulationId))
        return nullptr;
    return dynamic_cast<CCorvuSimulation*>(SimulationManager()->getSimulation(simulationId));
}

qint64 CCorvuModule::startAnalyzeSimulation(const QString&, qint64 viewId) const
{
    CBlockSimulation* simulation = makeSimulation();
    simulation->setLoadLevel(2);
    const qint64 id = SimulationManager()->addSimulation(simulation, viewId == -1 ? getActiveViewId() : viewId);
    const bool cursor = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (cursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    simulation->refreshViews();
    if (cursor)
        QApplication::restoreOverrideCursor();
    // The results folder is imported here once the grid import exists.
    return id;
}
