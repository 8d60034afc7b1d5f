#include "modules/common/CPostObjects.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/RegularFile.h"
#include "framework/CItem.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CExtremePointSelectable.h"
#include "selection/CISOSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "selection/CSelectable.h"
#include "selection/SelectableNames.h"
#include "modules/common/ViewPane.h"
#include "view/COglViewer.h"

#include <QDir>
#include <QFile>
#include <QPair>
#include <QSet>

#include <cmath>

namespace
{
// Format version of the display backup.
constexpr double BackupVersion = 1.0;

QVector<qint64> selectableIds(const QVector<ISelectable*>& selectables)
{
    QVector<qint64> ids;
    ids.reserve(selectables.size());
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

// What a new cut cuts, for the status line: its subjects by name.
QString cutSubjectsText(const QVector<qint64>& subjects, qint64 viewId, qint64 simulationId)
{
    const QString names = selectableNames(subjects, viewId, simulationId);
    return names.isEmpty() ? QStringLiteral("Coordinate surface through no grid")
                           : QStringLiteral("Coordinate surface through ") + names;
}
} // namespace

CPostObjects::CPostObjects(const ISimulation& simulation, const SPostProcessingTable& table)
    : m_Simulation(simulation), m_Table(table)
{
}

// ---------------------------------------------------------------- creators

qint64 CPostObjects::createCoordinateSurface(qint64 viewId, bool setUp) const
{
    // Without a view the manager would not keep the object: nothing is made.
    if (viewId == -1)
        return -1;
    const qint64 simulationId = m_Simulation.getId();
    auto* surface = new CCoordinateSurfaceSelectable(m_Table.coordinateSurfaceMask, simulationId, viewId, -1, true);
    if (!setUp)
        return surface->getSelectableId();
    CSelectableManager* manager = SelectableManager();
    QVector<qint64> subjects;
    for (ISelectable* selectable : manager->getSelectedSelectableList(viewId, simulationId, -1)) {
        const auto* candidate = dynamic_cast<const CSelectable*>(selectable);
        // A new cut goes through what the grid holds, never through a coordinate or iso-surface.
        const qint64 mask = candidate ? candidate->getMask() : 0;
        if (candidate && candidate != surface && mask != m_Table.coordinateSurfaceMask &&
            mask != m_Table.isoSurfaceMask && candidate->getCanAddToCoordinateSurface())
            subjects.append(selectable->getSelectableId());
    }
    // With nothing suitable selected the plane cuts every subject item.
    if (subjects.isEmpty())
        for (qint64 itemId : m_Simulation.getItemIdList(m_Table.subjectItemType)) {
            const QVector<ISelectable*> shown =
                manager->getItemSelectableList(viewId, simulationId, itemId, m_Table.subjectItemMask);
            if (!shown.isEmpty())
                subjects.append(shown.first()->getSelectableId());
        }
    CPlaneIntersector* cutter = surface->getPlaneIntersector();
    cutter->setSubjectIdList(subjects);
    cutter->initializeBySubjects();
    // The range the plane can travel over its subjects, so that the value survives a save
    // (the display loader brings a stored value into the stored range).
    const QPointF range = cutter->calculatePlaneRange(cutter->getPlaneNormal());
    if (range.x() <= range.y())
        cutter->setPlaneRange(range);
    openAlone(surface, viewId, simulationId);
    WidgetManager()->setStatusBar(cutSubjectsText(subjects, viewId, simulationId));
    m_Simulation.refreshViews();
    return surface->getSelectableId();
}

qint64 CPostObjects::createISOSurface(qint64 viewId, bool setUp) const
{
    // Without a view the manager would not keep the object: nothing is made.
    if (viewId == -1)
        return -1;
    auto* surface = new CISOSurfaceSelectable(m_Table.isoSurfaceMask, m_Simulation.getId(), viewId, -1, true);
    if (setUp) {
        surface->setItemIdList(m_Simulation.getItemIdList(m_Table.subjectItemType));
        openAlone(surface, viewId, m_Simulation.getId());
        m_Simulation.refreshViews();
    }
    return surface->getSelectableId();
}

qint64 CPostObjects::createExtremePoint(qint64 viewId, bool setUp) const
{
    // Without a view the manager would not keep the object: nothing is made.
    if (viewId == -1)
        return -1;
    const qint64 simulationId = m_Simulation.getId();
    CSelectableManager* manager = SelectableManager();
    // Also without set-up: a loaded point starts with the selection until its bytes name its own.
    QVector<qint64> subjects = selectableIds(
        manager->getSelectedSelectableList(viewId, simulationId, getListSum(m_Table.extremeSubjectMasks)));
    if (subjects.isEmpty() && setUp)
        subjects = selectableIds(manager->getSelectableList(viewId, simulationId, m_Table.subjectItemMask, false));
    auto* point = new CExtremePointSelectable(m_Table.extremePointMask, simulationId, viewId, -1, true);
    point->setSubjectIdList(subjects);
    if (setUp)
        openAlone(point, viewId, simulationId);
    m_Simulation.refreshViews();
    return point->getSelectableId();
}

// ---------------------------------------------------------------- display

SViewDisplay CPostObjects::saveDisplay(qint64 viewId) const
{
    SViewDisplay display;
    for (qint64 type : m_Table.displayItemTypes)
        for (const CItem* item : m_Simulation.getItemList(type))
            display.items.append({item->saveIdentification(), QByteArray(), item, viewId});
    const qint64 simulationId = m_Simulation.getId();
    CSelectableManager* manager = SelectableManager();
    for (ISelectable* selectable : manager->getSelectableList(viewId, simulationId, m_Table.coordinateSurfaceMask, false))
        if (const auto* surface = dynamic_cast<const CCoordinateSurfaceSelectable*>(selectable)) {
            const CPlaneIntersector* cutter = surface->getPlaneIntersector();
            const DVector3D normal = cutter->getPlaneNormal();
            display.planes.append({QVector3D(float(normal.x), float(normal.y), float(normal.z)),
                                   cutter->getPlaneValue(), cutter->getPlaneRange(), surface->saveDispToByteArray()});
        }
    for (ISelectable* selectable : manager->getSelectableList(viewId, simulationId, m_Table.isoSurfaceMask, false))
        if (const auto* surface = dynamic_cast<const CISOSurfaceSelectable*>(selectable)) {
            SViewISODisplay entry;
            // Items that are gone are passed over.
            for (qint64 itemId : surface->getChosenItemIdList())
                if (const CItem* item = m_Simulation.getItem(itemId, -1))
                    entry.baseItems.append(item->saveIdentification());
            entry.display = surface->saveDispToByteArray();
            display.isoSurfaces.append(entry);
        }
    for (ISelectable* selectable : manager->getSelectableList(viewId, simulationId, m_Table.extremePointMask, false))
        if (const auto* point = dynamic_cast<const CExtremePointSelectable*>(selectable))
            display.extremePoints.append(point->saveDispToByteArray());
    return display;
}

void CPostObjects::loadItemDisplays(const QVector<SViewItemDisplay>& entries, qint64 viewId, double version) const
{
    for (const SViewItemDisplay& entry : entries) {
        CItem* item = m_Simulation.getItem(m_Simulation.searchItem(entry.identification), -1);
        if (!item)
            continue;
        // Loaded from bytes of its own: the entry may be a view of bytes that go after this load,
        // and what an item loads may outlive it.
        const QByteArray display =
            entry.display.isNull() ? QByteArray() : QByteArray(entry.display.constData(), entry.display.size());
        // An item the model load just made shows a new item's display, which the bytes hardly ever
        // are: it loads them without writing its own to compare (bytes it shows already change nothing).
        if (m_Simulation.getIsNewFromLoad(item)) {
            // Its selectables are as new: they take their bytes without writing theirs to compare.
            const CSelectable::CNewFromLoadScope fresh;
#ifndef QT_NO_DEBUG
            const QByteArray before = item->saveDispToByteArray(viewId);
            item->loadDispFromByteArray(display, viewId, version);
            Q_ASSERT(before != display || item->saveDispToByteArray(viewId) == before);
#else
            item->loadDispFromByteArray(display, viewId, version);
#endif
            continue;
        }
        if (item->saveDispToByteArray(viewId) != display)
            item->loadDispFromByteArray(display, viewId, version);
    }
}

bool CPostObjects::loadCoordinateSurfaces(const QVector<SViewPlaneDisplay>& entries, qint64 viewId,
                                          double version) const
{
    return loadByPosition(
        viewId, m_Simulation.getId(), m_Table.coordinateSurfaceMask, entries,
        [&] { return createCoordinateSurface(viewId, false); },
        [version](ISelectable* selectable, const SViewPlaneDisplay& entry) {
            auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(selectable);
            if (!surface)
                return false;
            // The stored value is brought into the stored range: not above its end, not below its start.
            CPlaneIntersector* cutter = surface->getPlaneIntersector();
            cutter->setPlaneRange(entry.range);
            cutter->setPlane(DVector3D(entry.normal), qMax(entry.range.x(), qMin(entry.range.y(), entry.value)));
            surface->loadDispFromByteArray(entry.display, version);
            return true;
        });
}

bool CPostObjects::loadISOSurfaces(const QVector<SViewISODisplay>& entries, qint64 viewId, double version) const
{
    // Base items that are gone drop out; an entry whose items are all gone takes no object,
    // one stored without items (made so by the user) takes one without items.
    QVector<QPair<QVector<qint64>, QByteArray>> restored;
    for (const SViewISODisplay& entry : entries) {
        QVector<qint64> itemIds;
        for (const QByteArray& identification : entry.baseItems) {
            const qint64 itemId = m_Simulation.searchItem(identification);
            if (itemId != -1 && m_Simulation.getItem(itemId, -1))
                itemIds.append(itemId);
        }
        if (!itemIds.isEmpty() || entry.baseItems.isEmpty())
            restored.append({itemIds, entry.display});
    }
    return loadByPosition(viewId, m_Simulation.getId(), m_Table.isoSurfaceMask, restored,
                          [&] { return createISOSurface(viewId, false); },
                          [version](ISelectable* selectable, const QPair<QVector<qint64>, QByteArray>& entry) {
                              auto* surface = dynamic_cast<CISOSurfaceSelectable*>(selectable);
                              if (!surface)
                                  return false;
                              surface->setItemIdList(entry.first);
                              surface->loadDispFromByteArray(entry.second, version);
                              return true;
                          });
}

bool CPostObjects::loadExtremePoints(const QVector<QByteArray>& entries, qint64 viewId, double version) const
{
    return loadByPosition(viewId, m_Simulation.getId(), m_Table.extremePointMask, entries,
                          [&] { return createExtremePoint(viewId, false); },
                          [version](ISelectable* selectable, const QByteArray& display) {
                              auto* point = dynamic_cast<CExtremePointSelectable*>(selectable);
                              if (!point)
                                  return false;
                              point->loadDispFromByteArray(display, version);
                              // Every subject is searched again and the marker moved to the winner.
                              const QVector<qint64> subjects = point->getSubjectIdList();
                              point->setSubjectIdList(subjects);
                              return true;
                          });
}

bool CPostObjects::loadDisplay(const SViewDisplay& display, qint64 viewId, double version) const
{
    loadItemDisplays(display.items, viewId, version);
    return loadCoordinateSurfaces(display.planes, viewId, version) &&
           loadISOSurfaces(display.isoSurfaces, viewId, version) &&
           loadExtremePoints(display.extremePoints, viewId, version);
}

// ---------------------------------------------------------------- backup

QString CPostObjects::backupPath(const QString& directory)
{
    // Without a directory the file would land at the root of the file system.
    if (directory.isEmpty())
        return QString();
    return QStringLiteral("%1%2analyze.disp").arg(directory, QDir::separator());
}

bool CPostObjects::writeBackup(const QString& path, const QByteArray& display, const QByteArray& paneState)
{
    if (path.isEmpty())
        return false;
    CByteWriter writer;
    writer << BackupVersion << display << paneState;
    return writer.saveToFile(path);
}

bool CPostObjects::writeBackupOrTell(const QString& path, const QByteArray& display, const QByteArray& paneState)
{
    // Paths whose failure the user has heard of; told again only after a write there succeeded.
    static QSet<QString> told;
    if (path.isEmpty())
        return false;
    if (writeBackup(path, display, paneState)) {
        told.remove(path);
        return true;
    }
    if (!told.contains(path)) {
        told.insert(path);
        Prompt().message(nullptr, PromptWarning, QStringLiteral("Display Backup"),
                         QStringLiteral("The display could not be saved to %1. The previous backup is kept.")
                             .arg(QDir::toNativeSeparators(path)),
                         PromptButton::Ok);
    }
    return false;
}

bool CPostObjects::readBackup(const QString& path, double* version, QByteArray* display, QByteArray* paneState)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!RegularFile::open(file, QIODevice::ReadOnly))
        return false;
    CByteReader reader(file.readAll());
    return reader.read(*version) && std::isfinite(*version) && reader.read(*display) && reader.read(*paneState);
}

void CPostObjects::backupView(const ISimulation& simulation, const QString& path, qint64 viewId)
{
    const COglViewer* pane = findViewPane(viewId);
    if (path.isEmpty() || !pane)
        return;
    writeBackupOrTell(path, simulation.saveDispToByteArray(viewId), pane->saveToByteArray());
}

bool CPostObjects::restoreView(ISimulation& simulation, const QString& path, qint64 viewId)
{
    double version = 0;
    QByteArray display;
    QByteArray paneState;
    if (!readBackup(path, &version, &display, &paneState) ||
        !simulation.loadDispFromByteArray(display, viewId, version))
        return false;
    if (COglViewer* pane = findViewPane(viewId))
        pane->loadFromByteArray(paneState);
    return true;
}
