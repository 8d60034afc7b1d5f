/*
 * Turns the display state of one view into bytes and puts such bytes back. save() writes blocks,
 * coordinate surfaces, iso-surfaces and extreme points, each section led by its count; parse()
 * reads them in the same order into an SDisplay, and load() starts on the view only once that has
 * succeeded. load() then matches stored post objects to existing ones by position and calls the
 * create methods non-interactively when it runs short. backup() and restore() wrap the same bytes,
 * with a version and the pane's state, in a file in the simulation's directory. A change to the
 * layout must therefore be made in save(), parse() and the entry sizes together.
 */
#include "modules/common/CPostObjectDisplay.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IMainWindow.h"
#include "framework/ISimulation.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CExtremePointSelectable.h"
#include "selection/CISOSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "view/COglViewer.h"

#include <QDir>
#include <QFile>
#include <QPointF>
#include <QVector3D>

#include <cmath>

namespace
{
// One stored coordinate surface, its fields in stream order. The display bytes are kept undecoded;
// the surface itself reads them in load().
struct SPlane
{
    QVector3D normal;
    double value = 0;
    QPointF range;
    QByteArray display;
};

// One stored iso-surface. The items are block identifications, not ids; load() turns them into the
// ids of the current simulation through searchItem().
struct SISO
{
    QVector<QByteArray> items;
    QByteArray display;
};

// The whole decoded state, held apart from the view so that bytes that turn out damaged near their
// end have not yet altered anything.
struct SDisplay
{
    QVector<QPair<QByteArray, QByteArray>> blocks;
    QVector<SPlane> planes;
    QVector<SISO> isoSurfaces;
    QVector<QByteArray> extremePoints;
};

// Smallest entries: two byte arrays; a normal (floats held as doubles), value, range and byte
// array; a count and a byte array.
constexpr qint64 BlockEntryBytes = 8;
// 52 bytes: three doubles for the normal, one for the value, two for the range, and the 4-byte
// length of a byte array that may be empty. A count of 3 thus needs at least 156 bytes after it.
constexpr qint64 PlaneEntryBytes = 24 + 8 + 16 + 4;
// A 32-bit item count of 0 and the 4-byte length of an empty byte array make the smallest entry.
constexpr qint64 ISOEntryBytes = 8;
constexpr qint64 ByteArrayBytes = 4;

// Keeps NaN and infinity away from the clamp in load(): comparisons with NaN are false, and an
// infinite range would bound nothing.
bool finite(const SPlane& plane)
{
    return std::isfinite(plane.normal.x()) && std::isfinite(plane.normal.y()) && std::isfinite(plane.normal.z()) &&
           std::isfinite(plane.value) && std::isfinite(plane.range.x()) && std::isfinite(plane.range.y());
}

// Reads every field; false for bytes cut inside an entry, counts beyond the bytes left
// or a plane that is not finite.
bool parse(const QByteArray& bytes, SDisplay* display)
{
    CByteReader reader(bytes);
    qint64 count = 0;
    // The count is checked against the smallest entry size before the loop, so a damaged count
    // fails here instead of driving a huge number of reads.
    if (!reader.readCount(count, BlockEntryBytes))
        return false;
    for (qint64 i = 0; i < count; ++i)
    {
        QByteArray identification;
        QByteArray block;
        if (!reader.read(identification) || !reader.read(block))
            return false;
        display->blocks.append({identification, block});
    }
    if (!reader.readCount(count, PlaneEntryBytes))
        return false;
    for (qint64 i = 0; i < count; ++i)
    {
        SPlane plane;
        // The order of the tests matters: finite() looks at the plane only after all four reads
        // have succeeded.
        if (!reader.read(plane.normal) || !reader.read(plane.value) || !reader.read(plane.range) ||
            !reader.read(plane.display) || !finite(plane))
            return false;
        display->planes.append(plane);
    }
    if (!reader.readCount(count, ISOEntryBytes))
        return false;
    for (qint64 i = 0; i < count; ++i)
    {
        SISO iso;
        // This inner count is 32-bit, unlike the section counts, and matches the qint32 in save().
        // Another width would shift every read after it.
        qint32 items = 0;
        if (!reader.readCount(items, ByteArrayBytes))
            return false;
        for (qint32 k = 0; k < items; ++k)
        {
            QByteArray identification;
            if (!reader.read(identification))
                return false;
            iso.items.append(identification);
        }
        if (!reader.read(iso.display))
            return false;
        display->isoSurfaces.append(iso);
    }
    if (!reader.readCount(count, ByteArrayBytes))
        return false;
    for (qint64 i = 0; i < count; ++i)
    {
        QByteArray point;
        if (!reader.read(point))
            return false;
        display->extremePoints.append(point);
    }
    return true;
}

QVector<qint64> idsOf(const QVector<ISelectable*>& selectables)
{
    QVector<qint64> ids;
    for (const ISelectable* selectable : selectables)
        ids.append(selectable->getSelectableId());
    return ids;
}

// Opens the editor of a new object and makes it the view's only selection.
void openAlone(CSelectable* selectable, qint64 viewId, qint64 simulationId)
{
    selectable->doubleClicked();
    SelectableManager()->selectOnly(viewId, simulationId, selectable);
}

// Gives the entries to the view's objects of a mask in order: the j-th existing object, or
// a new one from create; apply loads an entry. Objects that took no entry leave the view;
// false, with nothing removed, when an object cannot be found again.
template <class Entry, class Create, class Apply>
bool loadByPosition(qint64 viewId, qint64 simulationId, qint64 mask, const QVector<Entry>& entries, Create create,
                    Apply apply)
{
    // This list is taken before anything is created, so new objects are not in it and the clean-up
    // at the end cannot remove them. With 3 existing objects and 2 entries the third object goes;
    // with 1 existing and 3 entries two are created.
    const QVector<ISelectable*> existing = SelectableManager()->getSelectableList(viewId, simulationId, mask, false);
    QVector<ISelectable*> kept;
    for (const Entry& entry : entries)
    {
        // Each completed pass appends one object, so the size of kept is also the index of the
        // current entry.
        const qint64 id = kept.size() < existing.size() ? existing.at(kept.size())->getSelectableId() : create();
        // create() gives only an id, so reused and new objects alike are looked up by id before
        // the entry is applied.
        ISelectable* selectable = SelectableManager()->getSelectable(viewId, simulationId, id);
        if (!selectable || !apply(selectable, entry))
            return false;
        kept.append(selectable);
    }
    for (ISelectable* selectable : existing)
        if (!kept.contains(selectable))
            SelectableManager()->removeSelectable(selectable, true);
    return true;
}
}

// The simulation is held by reference and must outlive this object; the masks are copied.
CPostObjectDisplay::CPostObjectDisplay(const ISimulation& simulation, const SPostObjectMasks& masks)
    : m_Simulation(simulation), m_Masks(masks)
{
}

// A missing main window and a pane of another kind both end as null, so callers need a single
// test.
COglViewer* CPostObjectDisplay::viewPane(qint64 viewId)
{
    auto* window = dynamic_cast<IMainWindow*>(WidgetManager()->getWidget(WidgetMainWindow));
    return window ? qobject_cast<COglViewer*>(window->getViewPane(viewId)) : nullptr;
}

QByteArray CPostObjectDisplay::save(qint64 viewId) const
{
    if (viewId == -1)
        return m_Simulation.getSavedDisplayByteArray();
    const qint64 simulationId = m_Simulation.getId();
    CSelectableManager* manager = SelectableManager();
    CByteWriter writer;
    const QVector<CItem*> blocks = m_Simulation.getItemList(0);
    // The count goes out ahead of its entries, and parse() reads exactly that many pairs, so the
    // loop must not skip a block.
    writer << qint64(blocks.size());
    for (const CItem* block : blocks)
        writer << block->saveIdentification() << block->saveDispToByteArray(viewId);

    // Gathered first because the count precedes the entries: if one of three selectables with this
    // mask fails the cast, the count written must be 2.
    QVector<const CCoordinateSurfaceSelectable*> planes;
    for (ISelectable* selectable : manager->getSelectableList(viewId, simulationId, m_Masks.coordinateSurfaces, false))
        if (const auto* surface = dynamic_cast<const CCoordinateSurfaceSelectable*>(selectable))
            planes.append(surface);
    writer << qint64(planes.size());
    for (const CCoordinateSurfaceSelectable* surface : planes)
    {
        const CPlaneIntersector* cutter = surface->getPlaneIntersector();
        const DVector3D normal = cutter->getPlaneNormal();
        // The normal is narrowed to float, so a component of 0.1 comes back only to float
        // precision, while value and range stay doubles. The order of the four fields is the one
        // parse() expects.
        writer << QVector3D(float(normal.x), float(normal.y), float(normal.z)) << cutter->getPlaneValue()
               << cutter->getPlaneRange() << surface->saveDispToByteArray();
    }

    QVector<const CISOSurfaceSelectable*> isoSurfaces;
    for (ISelectable* selectable : manager->getSelectableList(viewId, simulationId, m_Masks.isoSurfaces, false))
        if (const auto* surface = dynamic_cast<const CISOSurfaceSelectable*>(selectable))
            isoSurfaces.append(surface);
    writer << qint64(isoSurfaces.size());
    for (const CISOSurfaceSelectable* surface : isoSurfaces)
    {
        // Items that no longer exist are left out before counting, so the count agrees with the
        // identifications that follow. A surface whose items are all gone is still written, with a
        // count of 0.
        QVector<QByteArray> items;
        for (qint64 itemId : surface->getChosenItemIdList())
            if (const CItem* item = m_Simulation.getItem(itemId, -1))
                items.append(item->saveIdentification());
        writer << qint32(items.size());
        for (const QByteArray& identification : items)
            writer << identification;
        writer << surface->saveDispToByteArray();
    }

    QVector<const CExtremePointSelectable*> points;
    for (ISelectable* selectable : manager->getSelectableList(viewId, simulationId, m_Masks.extremePoints, false))
        if (const auto* point = dynamic_cast<const CExtremePointSelectable*>(selectable))
            points.append(point);
    writer << qint64(points.size());
    for (const CExtremePointSelectable* point : points)
        writer << point->saveDispToByteArray();
    return writer.bytes();
}

bool CPostObjectDisplay::load(const QByteArray& bytes, qint64 viewId, double version)
{
    if (bytes.isEmpty())
        return true;
    SDisplay display;
    // Everything is decoded before the first change to the view; truncated bytes or a non-finite
    // plane end here.
    if (!parse(bytes, &display))
        return false;
    const qint64 simulationId = m_Simulation.getId();

    // Blocks are matched by identification, not by position. One that is not found is passed over
    // and does not fail the load.
    for (const auto& entry : display.blocks)
    {
        const qint64 itemId = m_Simulation.searchItem(entry.first);
        CItem* item = itemId == -1 ? nullptr : m_Simulation.getItem(itemId, -1);
        if (item && item->saveDispToByteArray(viewId) != entry.second)
            item->loadDispFromByteArray(entry.second, viewId, version);
    }

    const bool planes = loadByPosition(
        viewId, simulationId, m_Masks.coordinateSurfaces, display.planes,
        [&] { return createCoordinateSurface(viewId, false); },
        [version](ISelectable* selectable, const SPlane& entry) {
            auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(selectable);
            if (!surface)
                return false;
            // The stored value is brought into the stored range: not above its end, not below its start.
            CPlaneIntersector* cutter = surface->getPlaneIntersector();
            cutter->setPlaneRange(entry.range);
            // For a range of 0 to 10, a value of 12 becomes 10 and a value of -3 becomes 0; 4
            // stays 4.
            cutter->setPlane(DVector3D(entry.normal), qMax(entry.range.x(), qMin(entry.range.y(), entry.value)));
            surface->loadDispFromByteArray(entry.display, version);
            return true;
        });
    if (!planes)
        return false;

    // Items that are gone drop out; an entry left with none takes no surface.
    QVector<QPair<QVector<qint64>, QByteArray>> isoEntries;
    // Resolved before positions are given out, so a dropped entry uses up no existing surface. If
    // the second of three entries has lost all its items, the third entry takes the second
    // surface.
    for (const SISO& entry : display.isoSurfaces)
    {
        QVector<qint64> itemIds;
        for (const QByteArray& identification : entry.items)
        {
            const qint64 itemId = m_Simulation.searchItem(identification);
            if (itemId != -1 && m_Simulation.getItem(itemId, -1))
                itemIds.append(itemId);
        }
        if (!itemIds.isEmpty())
            isoEntries.append({itemIds, entry.display});
    }
    const bool isoSurfaces = loadByPosition(
        viewId, simulationId, m_Masks.isoSurfaces, isoEntries, [&] { return createISOSurface(viewId, false); },
        [version](ISelectable* selectable, const QPair<QVector<qint64>, QByteArray>& entry) {
            auto* surface = dynamic_cast<CISOSurfaceSelectable*>(selectable);
            if (!surface)
                return false;
            surface->setItemIdList(entry.first);
            surface->loadDispFromByteArray(entry.second, version);
            return true;
        });
    if (!isoSurfaces)
        return false;

    // An extreme point that cannot be found again is skipped.
    const QVector<ISelectable*> existing =
        SelectableManager()->getSelectableList(viewId, simulationId, m_Masks.extremePoints, false);
    QVector<ISelectable*> kept;
    for (int i = 0; i < display.extremePoints.size(); ++i)
    {
        // The position is the entry's own index rather than the size of kept, so a skipped point
        // does not shift the entries after it onto other objects.
        const qint64 id = i < existing.size() ? existing.at(i)->getSelectableId() : createExtremePoint(viewId, false);
        auto* point = dynamic_cast<CExtremePointSelectable*>(SelectableManager()->getSelectable(viewId, simulationId, id));
        if (!point)
            continue;
        kept.append(point);
        point->loadDispFromByteArray(display.extremePoints.at(i), version);
        // Every subject is searched again and the marker moved to the winner.
        const QVector<qint64> subjects = point->getSubjectIdList();
        point->setSubjectIdList(subjects);
    }
    // Existing points beyond the number of entries go; with no entries stored, all of them do.
    for (ISelectable* selectable : existing)
        if (!kept.contains(selectable))
            SelectableManager()->removeSelectable(selectable, true);
    return true;
}

qint64 CPostObjectDisplay::createCoordinateSurface(qint64 viewId, bool interactive)
{
    const qint64 simulationId = m_Simulation.getId();
    auto* surface = new CCoordinateSurfaceSelectable(m_Masks.coordinateSurfaces, simulationId, viewId, -1, true);
    // load() stops here: range, plane and display bytes come from the stored entry, and neither
    // the editor nor the selection is touched.
    if (!interactive)
        return surface->getSelectableId();
    QVector<qint64> subjects;
    // The mask -1 has every bit set, so the selection is not narrowed by kind here;
    // getCanAddToCoordinateSurface() decides what may be cut.
    for (ISelectable* selectable : SelectableManager()->getSelectedSelectableList(viewId, simulationId, -1))
    {
        const auto* candidate = dynamic_cast<const CSelectable*>(selectable);
        if (candidate && candidate != surface && candidate->getCanAddToCoordinateSurface())
            subjects.append(selectable->getSelectableId());
    }
    // A block with several selectables in the view gives just its first as subject, and one with
    // none is left out.
    if (subjects.isEmpty())
        for (qint64 blockId : m_Simulation.getItemIdList(0))
        {
            const QVector<ISelectable*> shown =
                SelectableManager()->getItemSelectableList(viewId, simulationId, blockId, m_Masks.blocks);
            if (!shown.isEmpty())
                subjects.append(shown.first()->getSelectableId());
        }
    CPlaneIntersector* cutter = surface->getPlaneIntersector();
    // The subjects must be set before initializeBySubjects(), which sets the plane up from them.
    cutter->setSubjectIdList(subjects);
    cutter->initializeBySubjects();
    openAlone(surface, viewId, simulationId);
    m_Simulation.refreshViews();
    return surface->getSelectableId();
}

qint64 CPostObjectDisplay::createISOSurface(qint64 viewId, bool interactive)
{
    auto* surface = new CISOSurfaceSelectable(m_Masks.isoSurfaces, m_Simulation.getId(), viewId, -1, true);
    // Without interaction the surface is returned with no items set; load() gives it the stored
    // ones right afterwards.
    if (interactive)
    {
        surface->setItemIdList(m_Simulation.getItemIdList(0));
        openAlone(surface, viewId, m_Simulation.getId());
        m_Simulation.refreshViews();
    }
    return surface->getSelectableId();
}

qint64 CPostObjectDisplay::createExtremePoint(qint64 viewId, bool interactive)
{
    const qint64 simulationId = m_Simulation.getId();
    // The selection is read in both modes, but the fallback to all blocks is for interactive use.
    // Both lists are taken before the point is made, so it cannot become its own subject.
    QVector<qint64> subjects =
        idsOf(SelectableManager()->getSelectedSelectableList(viewId, simulationId, m_Masks.extremeSubjects));
    if (subjects.isEmpty() && interactive)
        subjects = idsOf(SelectableManager()->getSelectableList(viewId, simulationId, m_Masks.blocks, false));
    auto* point = new CExtremePointSelectable(m_Masks.extremePoints, simulationId, viewId, -1, true);
    point->setSubjectIdList(subjects);
    if (interactive)
        openAlone(point, viewId, simulationId);
    m_Simulation.refreshViews();
    return point->getSelectableId();
}

QString CPostObjectDisplay::backupFileName() const
{
    const QString directory = m_Simulation.getDirectory();
    // An empty name tells backup() and restore() to stop; joining an empty directory would give a
    // path starting at the separator.
    return directory.isEmpty() ? QString() : directory + QDir::separator() + QStringLiteral("analyze.disp");
}

void CPostObjectDisplay::backup(qint64 viewId) const
{
    const COglViewer* pane = viewPane(viewId);
    const QString fileName = backupFileName();
    if (!pane || fileName.isEmpty())
        return;
    CByteWriter writer;
    // The literal must stay a double, because restore() reads a double first, then the display
    // bytes, then the pane's state.
    writer << 1.0 << save(viewId) << pane->saveToByteArray();
    writer.saveToFile(fileName);
}

bool CPostObjectDisplay::restore(qint64 viewId)
{
    const QString fileName = backupFileName();
    if (fileName.isEmpty())
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    CByteReader reader(file.readAll());
    double version = 0;
    QByteArray display;
    QByteArray pane;
    // All three parts are read and the version checked before the view is touched, so a file cut
    // short in the pane's state changes nothing.
    if (!reader.read(version) || !reader.read(display) || !reader.read(pane) || !std::isfinite(version))
        return false;
    if (!load(display, viewId, version))
        return false;
    // The pane's state follows only after the display has loaded, so a failed load leaves the
    // pane's own state alone. Without a pane the display still counts as restored.
    if (COglViewer* viewer = viewPane(viewId))
        viewer->loadFromByteArray(pane);
    return true;
}
