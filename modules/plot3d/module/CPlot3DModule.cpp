#include "modules/plot3d/module/CPlot3DModule.h"

#include "framework/CSimulationManager.h"
#include "modules/common/CWaitCursor.h"
#include "modules/plot3d/model/CPlot3DSimulation.h"
#include "modules/plot3d/model/Plot3DItemTypes.h"

CPlot3DModule::CPlot3DModule() : CModuleInterface(ModuleTypePlot3D, QStringLiteral("PLOT3D")) {}

CPlot3DModule::~CPlot3DModule() = default;

void CPlot3DModule::showWidgets(qint64 simulationId)
{
    Q_UNUSED(simulationId);
    hideWidgets();
}

qint64 CPlot3DModule::startAnalyzeSimulation(const QString&, qint64 viewId) const
{
    auto* simulation = new CPlot3DSimulation;
    const qint64 target = viewId == -1 ? getActiveViewId() : viewId;
    const qint64 id = SimulationManager()->addSimulation(simulation, target);
    {
        CWaitCursor wait;
        simulation->refreshViews();
    }
    simulation->importPlot3D();
    return id;
}

void CPlot3DModule::refreshActions(qint64, qint64) {}

void CPlot3DModule::getPopupMenu(QMenu&, qint64) {}

QVector<QAction*> CPlot3DModule::getMaskActionList() const
{
    return {};
}

QVector<QAction*> CPlot3DModule::getMaskVisibleActionList(qint64) const
{
    return {};
}

QVector<qint64> CPlot3DModule::getCategoryMaskList(qint64) const
{
    return {};
}

QString CPlot3DModule::getMaskName(qint64) const
{
    return QString();
}

QString CPlot3DModule::getItemTypeName(qint64 itemType) const
{
    return itemType == PLOT3DItemTypeBlock ? getPlot3DItemTypeSingleName(PLOT3DItemTypeBlock)
                                           : QStringLiteral("Unknown");
}

QIcon CPlot3DModule::getMaskIcon(qint64) const
{
    return QIcon();
}

qint64 CPlot3DModule::getMask(qint64) const
{
    return -1;
}
