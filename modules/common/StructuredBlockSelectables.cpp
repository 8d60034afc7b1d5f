/*
 * Creates, refits and fills the selectables that let one structured block be picked and drawn in a
 * view: its main selectable, its faces and its IJK surfaces. Display state travels both ways. The
 * two entry functions turn current selectables into SBlockDisplay entries, and the two apply
 * functions load stored entries back into selectables. Faces are matched by their face number,
 * surfaces by their position in the list. The apply functions work in place and stop at the first
 * refusal, without undoing what they have already changed.
 */
#include "modules/common/StructuredBlockSelectables.h"

#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "selection/CFaceSelectable.h"

#include <QVarLengthArray>

void StructuredBlockSelectables::createMainAndFaces(const CItem& item, qint64 viewId, qint64 faceMask)
{
    auto* main = dynamic_cast<CSelectable*>(item.getMainSelectable(viewId));
    if (main) {
        main->setCanCalculatePlaneIntersection(true);
        main->setCanCalculateScalarExtreme(true);
        main->setCanCalculateISOSurface(true);
    }
    const QVector<ISelectable*> faces =
        SelectableManager()->getItemSelectableList(viewId, item.getSimulationId(), item.getId(), faceMask);
    if (!faces.isEmpty()) {
        for (ISelectable* selectable : faces) {
            auto* face = dynamic_cast<CFaceSelectable*>(selectable);
            if (!face)
                continue;
            // Indices count from 1 and include the last point, so a block of 5 x 4 x 3 points gets
            // the range (1, 1, 1) to (5, 4, 3).
            face->setIJKMin(IVector3D(1, 1, 1));
            face->setIJKMax(item.getGridDimension());
            // The face number stays the same; the call comes after the range so that setFace meets
            // the block's full new extent.
            face->setFace(face->getFace());
            if (main)
                main->addChildSelectable(face, false);
        }
        return;
    }
    // Counting through the faces relies on the Face_e values from Face_Imin to Face_Kmax being
    // consecutive.
    for (int f = Face_Imin; f <= Face_Kmax; ++f) {
        auto* face = new CFaceSelectable(faceMask, item.getSimulationId(), viewId, item.getId(), Face_e(f), true);
        if (main)
            main->addChildSelectable(face, false);
    }
}

QVector<SBlockDisplay::SKeyed> StructuredBlockSelectables::faceEntries(const QVector<ISelectable*>& faces)
{
    QVector<SBlockDisplay::SKeyed> entries;
    for (ISelectable* selectable : faces) {
        const auto* face = dynamic_cast<const CSurfaceSelectable*>(selectable);
        SBlockDisplay::SKeyed entry;
        if (face) {
            entry.key = face->getFace();
            entry.selectable = face;
        }
        // Appended even when the cast failed, so entry n belongs to selectable n of the list
        // given.
        entries.append(entry);
    }
    return entries;
}

QVector<SBlockDisplay::SSurface> StructuredBlockSelectables::surfaceEntries(const QVector<ISelectable*>& surfaces)
{
    QVector<SBlockDisplay::SSurface> entries;
    for (ISelectable* selectable : surfaces) {
        const auto* surface = dynamic_cast<const CSurfaceSelectable*>(selectable);
        // Other kinds are left out here, so the result can be shorter than the list and its
        // positions count surfaces only.
        if (!surface)
            continue;
        SBlockDisplay::SSurface entry;
        entry.direction = surface->getConstantDirection();
        entry.value = surface->getConstantValue();
        entry.start = surface->getIJKMin();
        entry.end = surface->getIJKMax();
        // The entry points at the selectable and its display field is not filled here, so use the
        // entries while the selectables still exist.
        entry.selectable = surface;
        entries.append(entry);
    }
    return entries;
}

bool StructuredBlockSelectables::applyFaces(const QVector<ISelectable*>& faces,
                                         const QVector<SBlockDisplay::SKeyed>& entries, double version)
{
    // Each face is cast once; an entry takes the last face of its key.
    QVarLengthArray<CSurfaceSelectable*, 8> surfaces;
    for (ISelectable* selectable : faces)
        if (auto* face = dynamic_cast<CSurfaceSelectable*>(selectable))
            surfaces.append(face);
    for (const SBlockDisplay::SKeyed& entry : entries) {
        CSurfaceSelectable* found = nullptr;
        for (CSurfaceSelectable* face : surfaces)
            if (face->getFace() == entry.key)
                found = face;
        // If the third of six entries is refused, the first two faces keep their newly loaded
        // display and the last three are not tried.
        if (!found || !found->loadDispFromByteArray(entry.display, version))
            return false;
    }
    return true;
}

bool StructuredBlockSelectables::applySurfaces(const CItem& item, qint64 viewId, qint64 mask, const IVector3D& stored,
                                            const QVector<SBlockDisplay::SSurface>& entries, double version)
{
    CSelectableManager* manager = SelectableManager();
    const IVector3D current = item.getGridDimension();
    // Collected before the loop creates anything, so surfaces made below are neither matched to a
    // later entry nor removed as surplus.
    QVector<CSurfaceSelectable*> surfaces;
    for (ISelectable* selectable : manager->getItemSelectableList(viewId, item.getSimulationId(), item.getId(), mask))
        if (auto* surface = dynamic_cast<CSurfaceSelectable*>(selectable))
            surfaces.append(surface);
    for (int n = 0; n < entries.size(); ++n) {
        const SBlockDisplay::SSurface& entry = entries.at(n);
        const Direction_e direction = Direction_e(entry.direction);
        const IVector3D value = BlockDisplayBytes::fitToDimension(entry.value, stored, current);
        const IVector3D start = BlockDisplayBytes::fitToDimension(entry.start, stored, current);
        const IVector3D end = BlockDisplayBytes::fitToDimension(entry.end, stored, current);
        // With three entries and two present surfaces, entries 0 and 1 reuse them and entry 2
        // makes a new one.
        CSurfaceSelectable* surface = n < surfaces.size() ? surfaces.at(n) : nullptr;
        if (surface) {
            surface->setConstantDirection(direction);
            // The drawable refuses a minimum above its maximum and a maximum below its minimum:
            // the minimum is set again once the maximum is in.
            surface->setIJKMin(start);
            surface->setIJKMax(end);
            surface->setIJKMin(start);
        } else {
            // The constructor takes only the index along the constant direction, picked by using
            // the direction as a subscript; setConstantValue below takes all three.
            surface = new CSurfaceSelectable(mask, item.getSimulationId(), viewId, item.getId(), direction,
                                             value[direction], start, end, true);
            if (ISelectable* main = item.getMainSelectable(viewId))
                surface->setParentSelectable(main, true);
        }
        surface->setConstantValue(value);
        // Leaving here also skips the removal below, so surplus surfaces stay in the view after a
        // refused load.
        if (!surface->loadDispFromByteArray(entry.display, version))
            return false;
    }
    // With one entry and three surfaces this removes surfaces 2 and 1 and keeps surface 0, which
    // the entry was laid onto.
    for (int n = surfaces.size() - 1; n >= entries.size(); --n)
        manager->removeSelectable(surfaces.at(n), true);
    return true;
}
