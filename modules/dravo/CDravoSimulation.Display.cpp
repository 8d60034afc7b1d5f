// Display state of a Dravo simulation: the display bytes of a view.

#include "modules/dravo/CDravoSimulation.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CDebugger.h"
#include "framework/CItem.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "modules/dravo/CStreamlineSelectable.h"
#include "modules/dravo/DravoViewPane.h"
#include "view/COglViewer.h"

#include <QDir>
#include <QFile>
#include <QPointF>
#include <QSaveFile>
#include <QVector3D>

#include <cmath>

namespace {

// Item kinds whose display is kept, in the order they are written.
const ItemType_e DisplayItemTypes[] = {ItemTypeZone, ItemTypePhantom, ItemTypeForcing, ItemTypeVertex};
// Smallest stored entry of an item pair, a coordinate surface, and a byte array.
constexpr qint64 ItemPairBytes = 8;
// Normal 12, value 8, range 16 and the length of the display bytes 4, so 40 bytes even when the
// display is empty.
constexpr qint64 CoordinateSurfaceBytes = 12 + 8 + 16 + 4;
constexpr qint64 ByteArrayBytes = 4;
// Format version of the display backup beside an analysed run.
constexpr double DisplayBackupVersion = 1.0;

} // namespace

QByteArray CDravoSimulation::saveDispToByteArray(qint64 viewId) const
{
    // Without a view there are no live objects to ask, so the stored display bytes are handed
    // back.
    if (viewId == -1)
        return getSavedDisplayByteArray();
    QVector<CItem*> items;
    for (ItemType_e type : DisplayItemTypes)
        items += getItemList(type);
    CByteWriter writer;
    // The sections carry no tags: loadDispFromByteArray relies on this order of item pairs,
    // coordinate surfaces, streamlines, iso-surfaces and extreme points, and on each section count
    // being a qint64. An empty section still needs its zero.
    writer << qint64(items.size());
    for (const CItem* item : items)
        writer << item->saveIdentification() << item->saveDispToByteArray(viewId);
    // Coordinate surfaces cannot exist in a view yet.
    writer << qint64(0);
    const QVector<CStreamlineSelectable*> streamlines = getStreamlineList(viewId);
    writer << qint64(streamlines.size());
    for (const CStreamlineSelectable* streamline : streamlines)
        writer << streamline->saveDispToByteArray();
    // Iso-surfaces and extreme points cannot exist in a view yet.
    writer << qint64(0) << qint64(0);
    return writer.bytes();
}

bool CDravoSimulation::loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version)
{
    // Empty or cut-off bytes count as success, and whatever was applied before the cut stays; only
    // a streamline that cannot be obtained gives false.
    if (bytes.isEmpty())
        return true;
    CByteReader reader(bytes);
    qint64 count = 0;
    if (!reader.readCount(count, ItemPairBytes))
        return true;
    for (qint64 i = 0; i < count; ++i) {
        QByteArray identification;
        QByteArray display;
        if (!reader.read(identification) || !reader.read(display))
            return true;
        // Both arrays are read before the look-up, so an entry whose item is gone is passed over
        // and the next one still starts at the right place. An item already showing this display
        // is left alone.
        CItem* item = getItem(searchItem(identification), -1);
        if (item && item->saveDispToByteArray(viewId) != display)
            item->loadDispFromByteArray(display, viewId, version);
    }

    // Coordinate surfaces cannot be rebuilt in a view yet: their entries are read past.
    qint64 skipped = 0;
    if (reader.readCount(count, CoordinateSurfaceBytes)) {
        // The skipped counter advances only after a complete entry: if the third of five entries
        // breaks off, it stands at 2.
        for (qint64 i = 0; i < count; ++i, ++skipped) {
            QVector3D normal;
            double value = 0;
            QPointF range;
            QByteArray display;
            if (!reader.read(normal) || !reader.read(value) || !reader.read(range) || !reader.read(display))
                break;
        }
    }
    // With no markers between sections, going on after a failed read would take the middle of one
    // entry for the next count, hence the check of the reader first.
    if (reader.ok() && reader.readCount(count, ByteArrayBytes)) {
        QVector<QByteArray> displays;
        QByteArray display;
        // Displays read before a failure are still applied. The resulting list decides how many
        // streamlines the view keeps, so a count of 0 removes them all.
        for (qint64 i = 0; i < count && reader.read(display); ++i)
            displays.append(display);
        if (!loadStreamlineDisplay(displays, viewId, version))
            return false;
    }
    // Nor can iso-surfaces and extreme points: read past as well.
    for (int kind = 0; kind < 2 && reader.ok(); ++kind) {
        if (!reader.readCount(count, ByteArrayBytes))
            break;
        for (qint64 i = 0; i < count; ++i, ++skipped) {
            if (kind == 0) {
                // Iso-surfaces: the identifications of their base items first.
                qint32 bases = 0;
                // This inner count is a qint32, unlike the qint64 counts of the sections; reading
                // it with the other width would shift everything behind it.
                if (!reader.readCount(bases, ByteArrayBytes))
                    break;
                QByteArray base;
                for (qint32 b = 0; b < bases && reader.read(base); ++b) {
                }
            }
            QByteArray display;
            if (!reader.read(display))
                break;
        }
    }
    if (skipped > 0)
        Debugger()->Debug(QStringLiteral("Simulation %1: %2 post-processing objects of the display are not restored")
                              .arg(getId())
                              .arg(skipped));
    return true;
}

QVector<CStreamlineSelectable*> CDravoSimulation::getStreamlineList(qint64 viewId) const
{
    // The cast leaves out selectables that share the mask but are of another class.
    QVector<CStreamlineSelectable*> list;
    for (ISelectable* selectable :
         SelectableManager()->getSelectableList(viewId, getId(), CStreamlineSelectable::StreamlineMask, false))
        if (auto* streamline = dynamic_cast<CStreamlineSelectable*>(selectable))
            list.append(streamline);
    return list;
}

// Matches displays to streamlines by position, not by identity. With two streamlines in the view,
// three displays reload both and create a third, while one display reloads the first and removes
// the second. A false return leaves the streamlines handled so far changed and removes none.
bool CDravoSimulation::loadStreamlineDisplay(const QVector<QByteArray>& displays, qint64 viewId, double version)
{
    const QVector<CStreamlineSelectable*> existing = getStreamlineList(viewId);
    QVector<ISelectable*> kept;
    for (int j = 0; j < displays.size(); ++j) {
        // The list of existing streamlines was taken before the loop, so those created here do not
        // shift the positions. Old and new ones are then both fetched by id from the manager.
        const qint64 id = j < existing.size() ? existing.at(j)->getSelectableId() : createStreamline(viewId, false);
        auto* streamline = dynamic_cast<CStreamlineSelectable*>(SelectableManager()->getSelectable(viewId, getId(), id));
        if (!streamline)
            return false;
        kept.append(streamline);
        streamline->loadDispFromByteArray(displays.at(j), version);
    }
    for (CStreamlineSelectable* streamline : existing)
        if (!kept.contains(streamline))
            SelectableManager()->removeSelectable(streamline, true);
    return true;
}

qint64 CDravoSimulation::createStreamline(qint64 viewId, bool)
{
    auto* streamline = new CStreamlineSelectable(CStreamlineSelectable::StreamlineMask, getId(), viewId, -1, true);
    streamline->doubleClicked();
    // The new streamline replaces the view's current selection.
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
    // Only an analysed run opened interactively leaves a backup; a batch run does not overwrite
    // the one a user left behind.
    if (m_eOpenSimulation == OpenSimulationEdit || m_eLoadLevel != DravoLoadSimulationInteractive)
        return;
    const COglViewer* pane = getDravoViewPane(viewId);
    if (!pane)
        return;
    CByteWriter writer;
    writer << DisplayBackupVersion << saveDispToByteArray(viewId) << pane->saveToByteArray();
    // QSaveFile replaces the target only on commit, so a failed or short write keeps the previous
    // backup. The failure is logged and not reported to the caller.
    QSaveFile file(getDisplayBackupPath());
    if (!writer.ok() || !file.open(QIODevice::WriteOnly) || file.write(writer.bytes()) != writer.bytes().size() ||
        !file.commit())
        Debugger()->Debug(QStringLiteral("Failed to write %1").arg(getDisplayBackupPath()));
}

bool CDravoSimulation::restoreDisplayFromFile(qint64 viewId)
{
    // An editable case has no backup to read, which counts as success, whereas a missing file for
    // an analysed run gives false.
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
    // All three fields are read and the version is checked for NaN and infinity before anything is
    // applied, so a damaged file leaves the view as it was.
    if (!reader.read(version) || !std::isfinite(version) || !reader.read(display) || !reader.read(paneState))
        return false;
    if (!loadDispFromByteArray(display, viewId, version))
        return false;
    // The pane state comes after the objects' display; a view without a Dravo pane is no failure.
    if (COglViewer* pane = getDravoViewPane(viewId))
        pane->loadFromByteArray(paneState);
    return true;
}

bool CDravoSimulation::allowSelection() const
{
    if (m_eOpenSimulation == OpenSimulationEdit)
        return true;
    // In an analysed run selection is off unless the preference turns it on.
    return Preferences()->getParameterBool("Display.HighlightSelectInAnalyze", false);
}

bool CDravoSimulation::allowHighlight() const
{
    return allowSelection();
}
