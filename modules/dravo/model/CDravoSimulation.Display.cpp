// Display state of a Dravo simulation: the display bytes of a view.

#include "modules/dravo/model/CDravoSimulation.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CDebugger.h"
#include "framework/CItem.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "modules/dravo/selection/CStreamlineSelectable.h"
#include "modules/dravo/selection/DravoDisplayBytes.h"
#include "modules/dravo/module/DravoViewPane.h"
#include "view/COglViewer.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace {

// Item kinds whose display is kept, in the order they are written.
const ItemType_e DisplayItemTypes[] = {ItemTypeZone, ItemTypePhantom, ItemTypeForcing, ItemTypeVertex};
// Format version of the display backup beside an analysed run.
constexpr double DisplayBackupVersion = 1.0;

} // namespace

QByteArray CDravoSimulation::saveDispToByteArray(qint64 viewId) const
{
    if (viewId == -1)
        return getSavedDisplayByteArray();
    SDravoDisplay display;
    for (ItemType_e type : DisplayItemTypes)
        for (const CItem* item : getItemList(type))
            display.items.append({item->saveIdentification(), item->saveDispToByteArray(viewId)});
    savePostObjectDisplay(viewId, &display);
    return writeDravoDisplay(display);
}

bool CDravoSimulation::loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version)
{
    if (bytes.isEmpty())
        return true;
    // Everything is read first: damaged bytes change nothing in the view.
    SDravoDisplay display;
    if (!parseDravoDisplay(bytes, &display)) {
        Debugger()->Debug(QStringLiteral("Simulation %1: damaged display bytes are not applied").arg(getId()));
        return true;
    }
    for (const SDravoItemDisplay& entry : display.items) {
        CItem* item = getItem(searchItem(entry.identification), -1);
        if (item && item->saveDispToByteArray(viewId) != entry.display)
            item->loadDispFromByteArray(entry.display, viewId, version);
    }
    return loadCoordinateSurfaceDisplay(display.planes, viewId, version) &&
           loadStreamlineDisplay(display.streamlines, viewId, version) &&
           loadISOSurfaceDisplay(display.isoSurfaces, viewId, version) &&
           loadExtremePointDisplay(display.extremePoints, viewId, version);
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
    return QStringLiteral("%1%2analyze.disp").arg(getDirectory(), QDir::separator());
}

void CDravoSimulation::backupDisplayToFile(qint64 viewId) const
{
    if (m_eOpenSimulation == OpenSimulationEdit || m_eLoadLevel != DravoLoadSimulationInteractive)
        return;
    const COglViewer* pane = getDravoViewPane(viewId);
    if (!pane)
        return;
    CByteWriter writer;
    writer << DisplayBackupVersion << saveDispToByteArray(viewId) << pane->saveToByteArray();
    if (!writer.saveToFile(getDisplayBackupPath()))
        Debugger()->Debug(QStringLiteral("Failed to write %1").arg(getDisplayBackupPath()));
}

bool CDravoSimulation::restoreDisplayFromFile(qint64 viewId)
{
    if (m_eOpenSimulation == OpenSimulationEdit)
        return true;
    QFile file(getDisplayBackupPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    CByteReader reader(file.readAll());
    file.close();
    double version = 0;
    QByteArray display;
    QByteArray paneState;
    if (!reader.read(version) || !std::isfinite(version) || !reader.read(display) || !reader.read(paneState))
        return false;
    if (!loadDispFromByteArray(display, viewId, version))
        return false;
    if (COglViewer* pane = getDravoViewPane(viewId))
        pane->loadFromByteArray(paneState);
    return true;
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
