// CZone: the display bytes of the zone's selectables in one view.

#include "modules/dravo/model/CZone.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CSelectableManager.h"
#include "modules/dravo/selection/CDravoBCSelectable.h"
#include "modules/dravo/selection/CDravoEnvelopeSelectable.h"
#include "selection/CFaceSelectable.h"

#include <functional>

namespace
{
const qint64 g_nSurfaces = 1;
const qint64 g_nEnvelopes = 8;
const qint64 g_nBoundaryConditions = 16;
const qint64 g_nFaces = 64;

// One stored entry of a group: its key (face, condition or envelope id) and display bytes.
struct SKeyedDisplay
{
    qint64 key = -1;
    QByteArray display;
};

// One stored grid surface.
struct SSurfaceDisplay
{
    qint64 direction = 2;
    IVector3D value;
    IVector3D start;
    IVector3D end;
    QByteArray display;
};

bool readKeyed(CByteReader& reader, QVector<SKeyedDisplay>& entries)
{
    qint64 count = 0;
    // Each entry holds at least a 64-bit key and a byte-array length.
    if (!reader.readCount(count, 12))
        return false;
    for (qint64 n = 0; n < count; ++n) {
        SKeyedDisplay entry;
        if (!reader.read(entry.key) || !reader.read(entry.display))
            return false;
        entries.append(entry);
    }
    return true;
}

// A stored index moved to the zone's current dimension: a stored extent becomes the current one, capped.
IVector3D fitToDimension(IVector3D value, const IVector3D& stored, const IVector3D& current)
{
    for (int d = 0; d < 3; ++d) {
        if (value[d] == stored[d])
            value[d] = current[d];
        value[d] = qMin(value[d], current[d]);
    }
    return value;
}
} // namespace

QByteArray CZone::saveDispToByteArray(qint64 viewId) const
{
    if (viewId == -1)
        return QByteArray();
    CSelectableManager* manager = SelectableManager();
    const auto list = [&](qint64 mask) { return manager->getItemSelectableList(viewId, getSimulationId(), getId(), mask); };
    CByteWriter writer;
    writer << getGridDimension();
    const QVector<ISelectable*> faces = list(g_nFaces);
    writer << qint64(faces.size());
    for (ISelectable* selectable : faces) {
        const auto* face = dynamic_cast<const CSurfaceSelectable*>(selectable);
        writer << qint64(face ? face->getFace() : -1) << (face ? face->saveDispToByteArray() : QByteArray());
    }
    const QVector<ISelectable*> patches = list(g_nBoundaryConditions);
    writer << qint64(patches.size());
    for (ISelectable* selectable : patches) {
        const auto* patch = dynamic_cast<const CDravoBCSelectable*>(selectable);
        writer << qint64(patch ? patch->getBCId() : -1) << (patch ? patch->saveDispToByteArray() : QByteArray());
    }
    const QVector<ISelectable*> boxes = list(g_nEnvelopes);
    writer << qint64(boxes.size());
    for (ISelectable* selectable : boxes) {
        const auto* box = dynamic_cast<const CDravoEnvelopeSelectable*>(selectable);
        writer << qint64(box ? box->getEnvelopeId() : -1) << (box ? box->saveDispToByteArray() : QByteArray());
    }
    QVector<const CSurfaceSelectable*> surfaces;
    for (ISelectable* selectable : list(g_nSurfaces))
        if (const auto* surface = dynamic_cast<const CSurfaceSelectable*>(selectable))
            surfaces.append(surface);
    writer << qint64(surfaces.size());
    for (const CSurfaceSelectable* surface : surfaces)
        writer << qint64(surface->getConstantDirection()) << surface->getConstantValue() << surface->getIJKMin()
               << surface->getIJKMax() << surface->saveDispToByteArray();
    return writer.bytes();
}

bool CZone::loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version)
{
    if (viewId == -1)
        return false;
    // Everything is read first: damaged bytes change nothing.
    CByteReader reader(bytes);
    IVector3D stored;
    QVector<SKeyedDisplay> faceEntries;
    QVector<SKeyedDisplay> patchEntries;
    QVector<SKeyedDisplay> boxEntries;
    QVector<SSurfaceDisplay> surfaceEntries;
    qint64 surfaceCount = 0;
    if (!reader.read(stored) || !readKeyed(reader, faceEntries) || !readKeyed(reader, patchEntries) ||
        !readKeyed(reader, boxEntries) || !reader.readCount(surfaceCount, 84))
        return false;
    for (qint64 n = 0; n < surfaceCount; ++n) {
        SSurfaceDisplay entry;
        if (!reader.read(entry.direction) || !reader.read(entry.value) || !reader.read(entry.start) ||
            !reader.read(entry.end) || !reader.read(entry.display) || entry.direction < 0 || entry.direction > 2)
            return false;
        surfaceEntries.append(entry);
    }

    CSelectableManager* manager = SelectableManager();
    const auto list = [&](qint64 mask) { return manager->getItemSelectableList(viewId, getSimulationId(), getId(), mask); };
    const QVector<ISelectable*> faces = list(g_nFaces);
    for (const SKeyedDisplay& entry : faceEntries) {
        CSurfaceSelectable* found = nullptr;
        for (ISelectable* selectable : faces) {
            auto* face = dynamic_cast<CSurfaceSelectable*>(selectable);
            if (face && face->getFace() == entry.key)
                found = face;
        }
        if (!found || !found->loadDispFromByteArray(entry.display, version))
            return false;
    }

    // Patches and boxes the bytes name load theirs; the others leave the view.
    const auto loadGroup = [&](qint64 mask, const QVector<SKeyedDisplay>& entries,
                               const std::function<qint64(ISelectable*)>& keyOf) {
        const QVector<ISelectable*> present = list(mask);
        QVector<ISelectable*> loaded;
        for (const SKeyedDisplay& entry : entries)
            for (ISelectable* selectable : present) {
                auto* own = dynamic_cast<CSelectable*>(selectable);
                if (!own || keyOf(selectable) != entry.key)
                    continue;
                if (!own->loadDispFromByteArray(entry.display, version))
                    return false;
                loaded.append(selectable);
                break;
            }
        for (ISelectable* selectable : present)
            if (!loaded.contains(selectable))
                manager->removeSelectable(selectable, true);
        return true;
    };
    if (!loadGroup(g_nBoundaryConditions, patchEntries, [](ISelectable* s) {
            const auto* patch = dynamic_cast<const CDravoBCSelectable*>(s);
            return patch ? patch->getBCId() : qint64(-1);
        }))
        return false;
    if (!loadGroup(g_nEnvelopes, boxEntries, [](ISelectable* s) {
            const auto* box = dynamic_cast<const CDravoEnvelopeSelectable*>(s);
            return box ? box->getEnvelopeId() : qint64(-1);
        }))
        return false;

    const IVector3D current = getGridDimension();
    QVector<CSurfaceSelectable*> surfaces;
    for (ISelectable* selectable : list(g_nSurfaces))
        if (auto* surface = dynamic_cast<CSurfaceSelectable*>(selectable))
            surfaces.append(surface);
    for (int n = 0; n < surfaceEntries.size(); ++n) {
        const SSurfaceDisplay& entry = surfaceEntries.at(n);
        const Direction_e direction = Direction_e(entry.direction);
        const IVector3D value = fitToDimension(entry.value, stored, current);
        const IVector3D start = fitToDimension(entry.start, stored, current);
        const IVector3D end = fitToDimension(entry.end, stored, current);
        CSurfaceSelectable* surface = n < surfaces.size() ? surfaces.at(n) : nullptr;
        if (surface) {
            surface->setConstantDirection(direction);
            surface->setIJKMin(start);
            surface->setIJKMax(end);
            surface->setIJKMin(start);
        } else {
            surface = new CSurfaceSelectable(g_nSurfaces, getSimulationId(), viewId, getId(), direction,
                                             value[direction], start, end, true);
            if (ISelectable* main = getMainSelectable(viewId))
                surface->setParentSelectable(main, true);
        }
        surface->setConstantValue(value);
        if (!surface->loadDispFromByteArray(entry.display, version))
            return false;
    }
    for (int n = surfaces.size() - 1; n >= surfaceEntries.size(); --n)
        manager->removeSelectable(surfaces.at(n), true);
    return true;
}
