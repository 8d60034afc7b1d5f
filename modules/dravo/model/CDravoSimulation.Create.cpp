// CDravoSimulation: grid surfaces, boundary conditions and envelopes made from
// what is selected in a view.

#include "modules/dravo/model/CDravoSimulation.h"

#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IItemSelectable.h"
#include "framework/ISelectable.h"
#include "modules/dravo/selection/CDravoEnvelopeSelectable.h"
#include "modules/dravo/model/CZone.h"
#include "modules/dravo/module/DravoMasks.h"
#include "selection/CSurfaceSelectable.h"

#include <QPair>
#include <QSet>

namespace
{
// One entry of a face choice: a zone's face, whole ((-1,-1,-1) limits) or a patch.
struct SFaceChoice
{
    qint64 zoneId = -1;
    qint64 face = 4;
    // A start.i of -1 marks the whole face; createSurface tests only that component.
    IVector3D start = IVector3D(-1, -1, -1);
    IVector3D end = IVector3D(-1, -1, -1);
};

// The face a whole selected zone stands for ("Data.DefaultFace"; Kmin for a value outside the faces).
qint64 defaultFace()
{
    const qint64 face = Preferences()->getParameterInt("Data.DefaultFace", 4);
    return face >= 0 && face <= 5 ? face : 4;
}

// Appends the selected whole faces whose (zone, face) pair is not chosen yet.
void appendSelectedFaces(qint64 viewId, qint64 simulationId, QVector<SFaceChoice>& choice)
{
    // Filled from the entries already present and extended in the loop, so repeats among the
    // selected faces are dropped as well. With zone 7 already chosen on face 4, selecting its
    // faces 4 and 5 adds only face 5.
    QSet<QPair<qint64, qint64>> chosen;
    for (const SFaceChoice& entry : choice)
        chosen.insert(qMakePair(entry.zoneId, entry.face));
    for (ISelectable* selectable : SelectableManager()->getSelectedSelectableList(viewId, simulationId, DravoMask::Faces)) {
        const auto* face = dynamic_cast<const CSurfaceSelectable*>(selectable);
        if (!face)
            continue;
        const QPair<qint64, qint64> pair(selectable->getItemId(), face->getFace());
        if (chosen.contains(pair))
            continue;
        chosen.insert(pair);
        SFaceChoice entry;
        entry.zoneId = selectable->getItemId();
        entry.face = face->getFace();
        choice.append(entry);
    }
}

// The selected zones on the default face, then the selected faces not yet chosen.
QVector<SFaceChoice> wholeFaceChoice(qint64 viewId, qint64 simulationId)
{
    const qint64 face = defaultFace();
    QVector<SFaceChoice> choice;
    // Zones go in first, so a selected face that repeats a zone's default face is the one left
    // out.
    for (ISelectable* zone : SelectableManager()->getSelectedSelectableList(viewId, simulationId, DravoMask::Zones)) {
        SFaceChoice entry;
        entry.zoneId = zone->getItemId();
        entry.face = face;
        choice.append(entry);
    }
    appendSelectedFaces(viewId, simulationId, choice);
    return choice;
}
} // namespace

// Gathers the zones behind selected zones, faces and boundary-condition patches. An id keeps the
// place of its first appearance, so a zone with three selected faces is listed once.
QVector<qint64> CDravoSimulation::getCreateZoneIdList(qint64 viewId) const
{
    QVector<qint64> ids;
    QSet<qint64> seen;
    const auto add = [&](qint64 id) {
        if (!seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    };
    for (const SFaceChoice& entry : wholeFaceChoice(viewId, getId()))
        add(entry.zoneId);
    for (ISelectable* patch :
         SelectableManager()->getSelectedSelectableList(viewId, getId(), DravoMask::BoundaryConditions))
        add(patch->getItemId());
    return ids;
}

// Makes one surface per chosen face or patch. The choice is complete before the first surface is
// made, so selecting a new surface below cannot change what the loop works through.
void CDravoSimulation::createSurface(qint64 viewId)
{
    QVector<SFaceChoice> choice = wholeFaceChoice(viewId, getId());
    // Boundary-condition patches are appended as they are, never compared with the others.
    for (ISelectable* selectable :
         SelectableManager()->getSelectedSelectableList(viewId, getId(), DravoMask::BoundaryConditions)) {
        const auto* patch = dynamic_cast<const CSurfaceSelectable*>(selectable);
        if (!patch)
            continue;
        SFaceChoice entry;
        entry.zoneId = selectable->getItemId();
        entry.face = patch->getFace();
        entry.start = patch->getIJKMin();
        entry.end = patch->getIJKMax();
        choice.append(entry);
    }
    for (const SFaceChoice& entry : choice) {
        // A face outside the six has no plane to show.
        if (entry.face < Face_Imin || entry.face > Face_Kmax)
            continue;
        auto* surface =
            new CSurfaceSelectable(DravoMask::Surfaces, getId(), viewId, entry.zoneId, Face_e(entry.face), true);
        // A whole face skips this and keeps the extent the surface was constructed with.
        if (entry.start.i != -1) {
            surface->setIJKMin(entry.start);
            surface->setIJKMax(entry.end);
            surface->setIJKMin(entry.start);
        }
        const CItem* zone = getItem(entry.zoneId, -1);
        // A missing zone, or one without a main selectable in this view, leaves the surface
        // without a parent.
        if (ISelectable* main = zone ? zone->getMainSelectable(viewId) : nullptr)
            surface->setParentSelectable(main, true);
        // Only a sole choice is opened and selected; with several, the selection stays as it was.
        // The size also counts entries skipped for their face number.
        if (choice.size() == 1) {
            surface->doubleClicked();
            SelectableManager()->selectOnly(viewId, getId(), surface);
        }
        surface->setDisplayType(DisplayType_Wireframe, false);
    }
    WidgetManager()->refreshView(viewId, false, true);
}

void CDravoSimulation::createBC(qint64 viewId, DravoBCType_e type)
{
    const QVector<SFaceChoice> choice = wholeFaceChoice(viewId, getId());
    // Pairs of zone id and face that already have their condition. One zone can be reached through
    // several entries: if the occurrence list of zone 3 holds 3 and 5, and so does that of zone 5,
    // choosing both on face 4 still gives each zone one condition.
    QSet<QPair<qint64, qint64>> served;
    for (const SFaceChoice& entry : choice) {
        // Stays -1 when no zone of this entry was served, and then there is no patch to show.
        qint64 lastId = -1;
        for (CItem* item : getItemOccurrencesList(entry.zoneId, true)) {
            auto* zone = dynamic_cast<CZone*>(item);
            const QPair<qint64, qint64> pair(item->getId(), entry.face);
            if (!zone || served.contains(pair))
                continue;
            served.insert(pair);
            lastId = zone->createBC(Face_e(entry.face), type, true);
        }
        // With several faces chosen, the conditions are created but none is selected or opened.
        if (choice.size() != 1 || lastId == -1)
            continue;
        if (const auto* zone = dynamic_cast<const CZone*>(getItem(entry.zoneId, -1))) {
            const QVector<ISelectable*> patches = zone->getBCSelectable(viewId, lastId);
            // Selected first: the boundary-condition dock opens on the view's selection.
            if (!patches.isEmpty()) {
                SelectableManager()->selectOnly(viewId, getId(), patches.first());
                patches.first()->doubleClicked();
            }
        }
    }
    // One refresh after the loop covers all conditions made, and it also runs when nothing was
    // chosen.
    refreshViews();
}

// Puts an envelope around each selected zone. The list of selected zones is fetched once, so
// selecting a new box at the end does not disturb the loop.
void CDravoSimulation::createEnvelope(qint64 viewId)
{
    const QVector<ISelectable*> zones = SelectableManager()->getSelectedSelectableList(viewId, getId(), DravoMask::Zones);
    for (ISelectable* selected : zones) {
        auto* zone = dynamic_cast<CZone*>(getItem(selected->getItemId(), -1));
        if (!zone)
            continue;
        // Spans the zone's full index range, counted from 1: a grid of 33 x 17 x 9 points gives a
        // box from (1,1,1) to (33,17,9).
        const qint64 id = zone->createEnvelope(IVector3D(1, 1, 1), zone->getGridDimension(), true);
        const QVector<ISelectable*> boxes = zone->getEnvelopeSelectable(viewId, id);
        // The envelope has been created by now; without a box in this view only the display steps
        // are skipped.
        if (boxes.isEmpty())
            continue;
        if (IItemSelectable* box = itemSelectable(boxes.first()))
            box->setDisplayType(DisplayType_Wireframe, false);
        // Counts all selected zones, including ones skipped above, so a box is opened and selected
        // only when a single zone was selected.
        if (zones.size() == 1) {
            boxes.first()->doubleClicked();
            SelectableManager()->selectOnly(viewId, getId(), boxes.first());
        }
    }
    refreshViews();
}
