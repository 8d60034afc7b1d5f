// CZone: the display bytes of the zone's selectables in one view.

#include "modules/dravo/model/CZone.h"

#include "core/CByteWriter.h"
#include "framework/CSelectableManager.h"
#include "modules/common/BlockDisplayBytes.h"
#include "modules/common/StructuredBlockSelectables.h"
#include "modules/dravo/selection/CDravoBCSelectable.h"
#include "modules/dravo/selection/CDravoEnvelopeSelectable.h"
#include "selection/CSelectable.h"

#include <QHash>
#include <QSet>

#include <functional>

namespace
{
// These numbers pick one kind of selectable when passed as the mask to getItemSelectableList.
// createSelectable in CZone.Grid.cpp uses 64, 16 and 8 as literals for the same kinds, so a
// changed value has to change in both places.
const qint64 g_nSurfaces = 1;
const qint64 g_nEnvelopes = 8;
const qint64 g_nBoundaryConditions = 16;
const qint64 g_nFaces = 64;
} // namespace

// Patches are keyed by their condition id and boxes by their envelope id, never by position, so
// that loadDispFromByteArray can match them again when the view lists them in another order.
SBlockDisplay CZone::displayEntries(qint64 viewId) const
{
    CSelectableManager* manager = SelectableManager();
    const auto list = [&](qint64 mask) { return manager->getItemSelectableList(viewId, getSimulationId(), getId(), mask); };
    SBlockDisplay display;
    display.dimension = getGridDimension();
    display.faces = StructuredBlockSelectables::faceEntries(list(g_nFaces));
    for (ISelectable* selectable : list(g_nBoundaryConditions)) {
        const auto* patch = dynamic_cast<const CDravoBCSelectable*>(selectable);
        // A selectable of another class still takes an entry, with key -1 and a null pointer. The
        // byte array stays empty here, and the entry carries the selectable itself.
        display.patches.append({patch ? patch->getBCId() : -1, QByteArray(), patch});
    }
    for (ISelectable* selectable : list(g_nEnvelopes)) {
        const auto* box = dynamic_cast<const CDravoEnvelopeSelectable*>(selectable);
        display.boxes.append({box ? box->getEnvelopeId() : -1, QByteArray(), box});
    }
    display.surfaces = StructuredBlockSelectables::surfaceEntries(list(g_nSurfaces));
    return display;
}

QByteArray CZone::saveDispToByteArray(qint64 viewId) const
{
    if (viewId == -1)
        return QByteArray();
    return BlockDisplayBytes::write(displayEntries(viewId), true);
}

void CZone::writeDispTo(CByteWriter& writer, qint64 viewId) const
{
    // The empty array keeps the field in its place, so that whatever follows in the stream is
    // still read at the right position.
    if (viewId == -1)
        writer << QByteArray();
    else
        BlockDisplayBytes::writeField(writer, displayEntries(viewId), true);
}

// The groups are applied in the order faces, patches, boxes, surfaces, and the first one that
// fails ends the load with false.
bool CZone::loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version)
{
    if (viewId == -1)
        return false;
    // Everything is read first: damaged bytes change nothing.
    SBlockDisplay display;
    if (!BlockDisplayBytes::read(bytes, true, display))
        return false;

    CSelectableManager* manager = SelectableManager();
    const auto list = [&](qint64 mask) { return manager->getItemSelectableList(viewId, getSimulationId(), getId(), mask); };
    if (!StructuredBlockSelectables::applyFaces(list(g_nFaces), display.faces, version))
        return false;

    // Patches and boxes the bytes name load theirs; the others leave the view.
    const auto loadGroup = [&](qint64 mask, const QVector<SBlockDisplay::SKeyed>& entries,
                               const std::function<qint64(ISelectable*)>& keyOf) {
        // The list is held by value, so the removals at the end do not disturb the loop that makes
        // them.
        const QVector<ISelectable*> present = list(mask);
        // The first selectable of each key takes the entries of that key.
        QHash<qint64, CSelectable*> byKey;
        for (ISelectable* selectable : present)
            if (auto* own = dynamic_cast<CSelectable*>(selectable)) {
                const qint64 key = keyOf(selectable);
                // QHash::insert would replace the earlier entry. With two patches of condition 7,
                // the first takes the bytes and the second is removed below, as it never enters
                // the loaded set.
                if (!byKey.contains(key))
                    byKey.insert(key, own);
            }
        QSet<ISelectable*> loaded;
        for (const SBlockDisplay::SKeyed& entry : entries) {
            CSelectable* own = byKey.value(entry.key, nullptr);
            // The bytes may name a condition or envelope that the view no longer shows; its entry
            // is passed over and is no failure.
            if (!own)
                continue;
            // Leaving here skips the removal loop, so a group that fails to load loses none of its
            // selectables.
            if (!own->loadDispFromByteArray(entry.display, version))
                return false;
            loaded.insert(own);
        }
        for (ISelectable* selectable : present)
            if (!loaded.contains(selectable))
                manager->removeSelectable(selectable, true);
        return true;
    };
    // The key must be formed as in displayEntries, including -1 for another class, or saved
    // entries would not find their selectable.
    if (!loadGroup(g_nBoundaryConditions, display.patches, [](ISelectable* s) {
            const auto* patch = dynamic_cast<const CDravoBCSelectable*>(s);
            return patch ? patch->getBCId() : qint64(-1);
        }))
        return false;
    if (!loadGroup(g_nEnvelopes, display.boxes, [](ISelectable* s) {
            const auto* box = dynamic_cast<const CDravoEnvelopeSelectable*>(s);
            return box ? box->getEnvelopeId() : qint64(-1);
        }))
        return false;

    // The dimension handed over is the one read from the bytes, not the zone's present one.
    return StructuredBlockSelectables::applySurfaces(*this, viewId, g_nSurfaces, display.dimension, display.surfaces,
                                                  version);
}
