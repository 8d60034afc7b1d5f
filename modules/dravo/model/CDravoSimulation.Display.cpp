// Display state of a Dravo simulation: the display bytes of a view.

#include "modules/dravo/model/CDravoSimulation.h"

#include "core/CByteWriter.h"
#include "framework/CDebugger.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "modules/common/CPostObjects.h"
#include "modules/common/ViewDisplayBytes.h"
#include "modules/dravo/selection/CStreamlineSelectable.h"

namespace
{
SViewDisplay viewDisplay(const CDravoSimulation& simulation, const CPostObjects& objects, qint64 viewId)
{
    SViewDisplay display = objects.saveDisplay(viewId);
    for (const CStreamlineSelectable* streamline : simulation.getStreamlineList(viewId))
        display.streamlines.append(streamline->saveDispToByteArray());
    return display;
}
} // namespace

QByteArray CDravoSimulation::saveDispToByteArray(qint64 viewId) const
{
    if (viewId == -1)
        return getSavedDisplayByteArray();
    return writeViewDisplay(viewDisplay(*this, postObjects(), viewId), true);
}

void CDravoSimulation::writeDispTo(CByteWriter& writer, qint64 viewId) const
{
    if (viewId == -1)
        writer << getSavedDisplayByteArray();
    else
        writeViewDisplayField(viewDisplay(*this, postObjects(), viewId), true, writer);
}

bool CDravoSimulation::loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version)
{
    if (bytes.isEmpty())
        return true;
    // Everything is read first: damaged bytes change nothing in the view and fail the load. The
    // items' displays are views of the bytes, held here while they are loaded.
    const QByteArray held = bytes;
    SViewDisplay display;
    if (!parseViewDisplay(held, true, &display, true)) {
        Debugger()->Debug(QStringLiteral("Simulation %1: damaged display bytes are not applied").arg(getId()));
        return false;
    }
    // The bytes name the simulation they were written for as this one, of whichever run.
    const CReadScope scope(getId());
    const CPostObjects objects = postObjects();
    objects.loadItemDisplays(display.items, viewId, version);
    return objects.loadCoordinateSurfaces(display.planes, viewId, version) &&
           loadStreamlineDisplay(display.streamlines, viewId, version) &&
           objects.loadISOSurfaces(display.isoSurfaces, viewId, version) &&
           objects.loadExtremePoints(display.extremePoints, viewId, version);
}

QVector<CStreamlineSelectable*> CDravoSimulation::getStreamlineList(qint64 viewId) const
{
    QVector<CStreamlineSelectable*> list;
    for (ISelectable* selectable :
         SelectableManager()->getSelectableList(viewId, getId(), CStreamlineSelectable::StreamlineMask, false))
        if (auto* streamline = dynamic_cast<CStreamlineSelectable*>(selectable))
            list.append(streamline);
    return list;
}

qint64 CDravoSimulation::createStreamline(qint64 viewId, bool)
{
    auto* streamline = new CStreamlineSelectable(CStreamlineSelectable::StreamlineMask, getId(), viewId, -1, true);
    streamline->doubleClicked();
    SelectableManager()->selectOnly(viewId, getId(), streamline);
    refreshViews();
    return streamline->getSelectableId();
}

QString CDravoSimulation::getDisplayBackupPath() const
{
    return CPostObjects::backupPath(getDirectory());
}

void CDravoSimulation::backupDisplayToFile(qint64 viewId) const
{
    if (m_eOpenSimulation == OpenSimulationEdit || m_eLoadLevel != DravoLoadSimulationInteractive)
        return;
    // A run that did not load holds no items: its folder gets no backup of an empty display.
    if (m_pItemList.isEmpty())
        return;
    CPostObjects::backupView(*this, getDisplayBackupPath(), viewId);
}

bool CDravoSimulation::restoreDisplayFromFile(qint64 viewId)
{
    if (m_eOpenSimulation == OpenSimulationEdit)
        return true;
    return CPostObjects::restoreView(*this, getDisplayBackupPath(), viewId);
}

bool CDravoSimulation::allowSelection() const
{
    if (m_eOpenSimulation == OpenSimulationEdit)
        return true;
    return Preferences()->getParameterBool("Display.HighlightSelectInAnalyze", false);
}

bool CDravoSimulation::allowHighlight() const
{
    return allowSelection();
}
