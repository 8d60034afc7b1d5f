// Display state of a Dravo simulation: the display bytes of a view.

#include "modules/dravo/CDravoSimulation.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CDebugger.h"
#include "framework/CItem.h"
#include "framework/CPreferences.h"

#include <QPointF>
#include <QVector3D>

namespace {

// Item kinds whose display is kept, in the order they are written.
const ItemType_e DisplayItemTypes[] = {ItemTypeZone, ItemTypePhantom, ItemTypeForcing, ItemTypeVertex};
// Smallest stored entry of an item pair, a coordinate surface, and a byte array.
constexpr qint64 ItemPairBytes = 8;
constexpr qint64 CoordinateSurfaceBytes = 12 + 8 + 16 + 4;
constexpr qint64 ByteArrayBytes = 4;

} // namespace

QByteArray CDravoSimulation::saveDispToByteArray(qint64 viewId) const
{
    if (viewId == -1)
        return getSavedDisplayByteArray();
    QVector<CItem*> items;
    for (ItemType_e type : DisplayItemTypes)
        items += getItemList(type);
    CByteWriter writer;
    writer << qint64(items.size());
    for (const CItem* item : items)
        writer << item->saveIdentification() << item->saveDispToByteArray(viewId);
    // Coordinate surfaces, streamlines, iso-surfaces and extreme points: the view has
    // none of these objects yet.
    writer << qint64(0) << qint64(0) << qint64(0) << qint64(0);
    return writer.bytes();
}

bool CDravoSimulation::loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version)
{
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
        CItem* item = getItem(searchItem(identification), -1);
        if (item && item->saveDispToByteArray(viewId) != display)
            item->loadDispFromByteArray(display, viewId, version);
    }

    // Post-processing objects cannot be rebuilt in this view yet: their entries are
    // read past so that the bytes stay readable as a whole.
    qint64 skipped = 0;
    if (reader.readCount(count, CoordinateSurfaceBytes)) {
        for (qint64 i = 0; i < count; ++i, ++skipped) {
            QVector3D normal;
            double value = 0;
            QPointF range;
            QByteArray display;
            if (!reader.read(normal) || !reader.read(value) || !reader.read(range) || !reader.read(display))
                break;
        }
        for (int kind = 0; kind < 3 && reader.ok(); ++kind) {
            if (!reader.readCount(count, ByteArrayBytes))
                break;
            for (qint64 i = 0; i < count; ++i, ++skipped) {
                if (kind == 1) {
                    // Iso-surfaces: the identifications of their base items first.
                    qint32 bases = 0;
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
    }
    if (skipped > 0)
        Debugger()->Debug(QStringLiteral("Simulation %1: %2 post-processing objects of the display are not restored")
                              .arg(getId())
                              .arg(skipped));
    return true;
}

void CDravoSimulation::backupDisplayToFile(qint64) const
{
}

bool CDravoSimulation::restoreDisplayFromFile(qint64)
{
    return m_eOpenSimulation == OpenSimulationEdit;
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
