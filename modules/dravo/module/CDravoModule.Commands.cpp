// The Dravo module's editing and export commands: each finds the active
// simulation, brackets a change as one undoable step and hands the work to the
// simulation.

#include "modules/dravo/module/CDravoModule.h"

#include "core/CTransform.h"
#include "data/memory/CMemoryManager.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IMainWindow.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "framework/CWidgetManager.h"
#include "modules/common/ViewPane.h"
#include "modules/dravo/docks/CPossibleForceOverlapDock.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/module/DravoDocks.h"
#include "modules/dravo/module/DravoMasks.h"
#include "ui/dialogs/CFileBrowser.h"

#include <QAction>
#include <QDockWidget>
#include <QFileInfo>

namespace
{
// Runs the work between startAction and endAction(false) of the simulation.
template <class Work>
void inStep(ISimulation* simulation, Work work)
{
    simulation->startAction();
    work();
    simulation->endAction(false);
}

// The same for work that changes the zones the selection of the view names alone: its step
// keeps those zones.
template <class Work>
void inZonesStep(CDravoSimulation* simulation, qint64 viewId, Work work)
{
    simulation->startItemsAction(simulation->getCreateZoneIdList(viewId));
    work();
    simulation->endAction(false);
}

// The same for work that makes items and changes the given ones besides: its step keeps those,
// the items made and the simulation's own bytes.
template <class Work>
void inMakeStep(ISimulation* simulation, const QVector<qint64>& changed, Work work)
{
    simulation->startStructureAction(changed);
    work();
    simulation->endAction(false);
}

// The items of the selectables selected in the view.
QVector<qint64> selectedItemIds(const ISimulation* simulation, qint64 viewId, qint64 mask)
{
    QVector<qint64> ids;
    for (ISelectable* selectable : SelectableManager()->getSelectedSelectableList(viewId, simulation->getId(), mask))
        if (!ids.contains(selectable->getItemId()))
            ids.append(selectable->getItemId());
    return ids;
}
} // namespace

void CDravoModule::SlotCreateSurface()
{
    const qint64 viewId = getActiveViewId();
    if (CDravoSimulation* simulation = activeSimulation())
        inZonesStep(simulation, viewId, [simulation, viewId] { simulation->createSurface(viewId); });
}

void CDravoModule::SlotCreateCoordinateSurface()
{
    const qint64 viewId = getActiveViewId();
    if (CDravoSimulation* simulation = activeSimulation())
        inStep(simulation, [simulation, viewId] { simulation->createCoordinateSurface(viewId, true); });
}

void CDravoModule::SlotCreateISOSurface()
{
    const qint64 viewId = getActiveViewId();
    if (CDravoSimulation* simulation = activeSimulation())
        inStep(simulation, [simulation, viewId] { simulation->createISOSurface(viewId, true); });
}

void CDravoModule::SlotCreateStreamline()
{
    const qint64 viewId = getActiveViewId();
    if (CDravoSimulation* simulation = activeSimulation())
        inStep(simulation, [simulation, viewId] { simulation->createStreamline(viewId, true); });
}

void CDravoModule::SlotCreateExtremePoint()
{
    const qint64 viewId = getActiveViewId();
    if (CDravoSimulation* simulation = activeSimulation())
        inStep(simulation, [simulation, viewId] { simulation->createExtremePoint(viewId, true); });
}

void CDravoModule::SlotCreateEnvelope()
{
    const qint64 viewId = getActiveViewId();
    if (CDravoSimulation* simulation = activeSimulation())
        inZonesStep(simulation, viewId, [simulation, viewId] { simulation->createEnvelope(viewId); });
}

void CDravoModule::SlotCreateForceOverlap()
{
    const qint64 viewId = getActiveViewId();
    if (CDravoSimulation* simulation = activeSimulation())
        // The overlap's two zones come to depend on it.
        inMakeStep(simulation, selectedItemIds(simulation, viewId, -1),
                   [simulation, viewId] { simulation->createForcing(viewId); });
}

void CDravoModule::SlotCreateBC()
{
    // A sender outside the ten actions, or the hidden action without a type, does nothing.
    qint64 value = -1;
    for (int i = 0; i < 10; ++i)
        if (sender() == m_pBCA[i])
            value = getBCActionValue(i);
    CDravoSimulation* simulation = activeSimulation();
    if (value < 0 || !simulation)
        return;
    const qint64 viewId = getActiveViewId();
    inZonesStep(simulation, viewId, [simulation, viewId, value] { simulation->createBC(viewId, DravoBCType_e(value)); });
}

void CDravoModule::SlotImportPlot3D()
{
    CDravoSimulation* simulation = activeSimulation();
    if (!simulation)
        return;
    const CImportViewFit fit(getActiveViewId());
    // The import makes zones and changes none of the others.
    inMakeStep(simulation, QVector<qint64>(), [simulation] { simulation->importPlot3D(); });
}

void CDravoModule::SlotExportPlot3D()
{
    if (CDravoSimulation* simulation = activeSimulation())
        simulation->exportPlot3D(getActiveViewId(), QString(), true);
}

void CDravoModule::SlotExportSimulation()
{
    const QString path = CFileBrowser::getSaveFileName(nullptr, tr("Export Dravo Simulation"), QString(),
                                                       tr("All Files (*)"));
    CDravoSimulation* simulation = activeSimulation();
    if (path.isEmpty() || !simulation)
        return;
    // The grid file of all zones comes first; without it nothing is exported.
    if (!simulation->exportPlot3D(getActiveViewId(), path + ".x", false))
        return;
    saveExportedSimulation(simulation->getId(), path);
}

void CDravoModule::SlotCreateVertex()
{
    if (CDravoSimulation* simulation = activeSimulation())
        inMakeStep(simulation, QVector<qint64>(),
                   [simulation] { simulation->createItem(ItemTypeVertex, -1, true, -1, -1, 0); });
}

void CDravoModule::createOpenedItem(qint64 type, qint64 kind, bool withSelectedZones)
{
    CDravoSimulation* simulation = activeSimulation();
    if (!simulation)
        return;
    const qint64 viewId = getActiveViewId();
    const QVector<qint64> zones =
        withSelectedZones ? selectedItemIds(simulation, viewId, DravoMask::Zones) : QVector<qint64>();
    // The zones leave the parents they had for the new item.
    inMakeStep(simulation, simulation->getWithParentIdList(zones), [&] {
        if (kind == -2)
            return;
        const qint64 id = simulation->createItem(type, kind, true, -1, -1, 0);
        CItem* item = id == -1 ? nullptr : simulation->getItem(id, -1);
        if (!item)
            return;
        for (qint64 zone : zones)
            item->addChild(zone, false);
        if (ISelectable* selectable = item->getMainSelectable(viewId)) {
            selectable->doubleClicked();
            SelectableManager()->selectOnly(viewId, simulation->getId(), selectable);
        }
    });
}

void CDravoModule::SlotCreateBody()
{
    createOpenedItem(ItemTypeBody, -1, true);
}

void CDravoModule::SlotCreateFormation()
{
    createOpenedItem(ItemTypeFormation, -1, false);
}

void CDravoModule::SlotCreateIntegrator()
{
    createOpenedItem(ItemTypeIntegrator, -1, false);
}

void CDravoModule::SlotCreatePhantom()
{
    // A sender outside the five phantom actions creates nothing (the step stays empty).
    qint64 kind = -2;
    for (int i = 0; i < 5; ++i)
        if (sender() == m_pPhantomA[i])
            kind = i;
    createOpenedItem(ItemTypePhantom, kind, false);
}

void CDravoModule::SlotModify()
{
    if (CDravoSimulation* simulation = activeSimulation())
        simulation->editSelected(getActiveViewId());
}

void CDravoModule::SlotPossibleForceOverlap()
{
    if (auto* dock = qobject_cast<CPossibleForceOverlapDock*>(m_pPossibleForceOverlapDock))
        dock->showPossibleForceOverlap();
}

void CDravoModule::SlotSIT()
{
}

void CDravoModule::SlotExportPartialInputFile()
{
}

void CDravoModule::SlotUnifyData()
{
    CDravoSimulation* simulation = activeSimulation();
    if (!simulation || simulation->getOpenSimulation() != OpenSimulationEdit)
        return;
    const QVector<ISelectable*> selected =
        SelectableManager()->getSelectedSelectableList(getActiveViewId(), simulation->getId(), -1);
    if (selected.size() != 1)
        return;
    CItem* item = simulation->getItem(selected[0]->getItemId(), -1);
    if (!item)
        return;
    const int occurrences = simulation->getItemOccurrencesList(item->getId(), false).size();
    if (occurrences < 2)
        return;
    const int answer = Prompt().message(
        nullptr, PromptWarning, tr("Unify Data"),
        tr("Would you like to unify the data of '%1' with its %2 occurrence(s)?")
            .arg(item->getFullName())
            .arg(occurrences - 1),
        PromptButton::Yes | PromptButton::No, PromptButton::No);
    if (answer == PromptButton::No)
        return;
    const qint64 id = item->getId();
    // The step keeps the item's occurrences, which take its data.
    QVector<qint64> reached;
    for (const CItem* occurrence : simulation->getItemOccurrencesList(id, false))
        if (!reached.contains(occurrence->getId()))
            reached.append(occurrence->getId());
    simulation->startItemsAction(reached);
    simulation->unifyAllToItem(id);
    simulation->endAction(false);
    simulation->refreshViews();
    if (auto* window = dynamic_cast<IMainWindow*>(WidgetManager()->getWidget(WidgetMainWindow)))
        window->refreshDockWidgets();
}

void CDravoModule::SlotSolver()
{
    CDravoSimulation* simulation = activeSimulation();
    if (!simulation || !m_pSolverDock)
        return;
    m_pSolverDock->show();
    if (auto* dock = dynamic_cast<IDravoSolverDock*>(m_pSolverDock))
        dock->setSimulationId(simulation->getId());
}

void CDravoModule::SlotExportInputFile()
{
    const QString path =
        CFileBrowser::getSaveFileName(nullptr, tr("Save Input File"), QString(), tr("All Files (*)"));
    CDravoSimulation* simulation = activeSimulation();
    if (path.isEmpty() || !simulation)
        return;
    // The cropping and the names in the file that the export stores are not the user's
    // changes: a case saved before the export still counts as saved.
    const QByteArray saved = simulation->getSavedDataByteArray();
    const bool unchanged = !saved.isEmpty() && simulation->saveToByteArray() == saved;
    simulation->exportInputFile(path, InputFileModeAll, QVector<qint64>(), false, true);
    if (unchanged)
        simulation->setSavedDataByteArray(simulation->saveToByteArray());
    // What the export wrote goes back to the system, with the model bytes once they are kept compressed.
    simulation->waitForSavedBytes();
    CMemoryManager::returnFreeMemory();
}

bool CDravoModule::saveExportedSimulation(qint64 simulationId, const QString& path) const
{
    CDravoSimulation* simulation = findSimulation(simulationId);
    if (!simulation)
        return false;
    struct SZoneGrid
    {
        CItem* zone;
        QString absolute;
        QString relative;
        qint64 index;
        DMatrix4x4 transform;
        // The whole pack, so that its bytes (key order included) come back exactly.
        CDataPack pack;
    };
    const QString gridName = QFileInfo(path).fileName() + ".x";
    QVector<SZoneGrid> noted;
    const QVector<CItem*> zones = simulation->getItemList(ItemTypeZone);
    for (int i = 0; i < zones.size(); ++i) {
        CItem* zone = zones[i];
        noted.append({zone, zone->getGridAbsoluteFileName(), zone->getGridRelativeFileName(),
                      zone->getParameterInt("Grid.FileIndex", -1), zone->getGridTransform(), *zone});
        zone->setGridAbsoluteFileName(QString());
        zone->setGridRelativeFileName(gridName);
        zone->setParameter("Grid.FileIndex", qint64(i), qint64(-1));
        zone->setGridTransform(DMatrix4x4());
    }
    const QString fileName = simulation->getFileName();
    const QByteArray savedModel = simulation->getSavedDataByteArray();
    const QByteArray savedDisplay = simulation->getSavedDisplayByteArray();
    const bool saved = startSaveSimulation(path + ".tavlo", simulationId);
    simulation->setFileName(fileName);
    simulation->setSavedDataByteArray(savedModel);
    simulation->setSavedDisplayByteArray(savedDisplay);
    for (const SZoneGrid& grid : noted) {
        grid.zone->setGridAbsoluteFileName(grid.absolute);
        grid.zone->setGridRelativeFileName(grid.relative);
        grid.zone->setParameter("Grid.FileIndex", grid.index, qint64(-1));
        grid.zone->setGridTransform(grid.transform);
        static_cast<CDataPack&>(*grid.zone) = grid.pack;
    }
    return saved;
}
