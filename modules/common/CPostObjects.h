#pragma once

#include "framework/CSelectableManager.h"
#include "framework/ISelectable.h"
#include "modules/common/PostProcessingTable.h"
#include "modules/common/ViewDisplayBytes.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class ISimulation;

// The post-processing objects a user adds to a simulation's view
// (coordinate surfaces, iso-surfaces and extreme points: selectables of no
// item) and the display state of a view: made, saved and laid back by
// position for any module, whose masks and item types the table gives.
class CPostObjects
{
public:
    CPostObjects(const ISimulation& simulation, const SPostProcessingTable& table);

    // A new coordinate surface in the view. Set up as a user command: it cuts the selected
    // selectables that can be cut, coordinate and iso-surfaces left out (else every subject item), takes the axis of their largest
    // extent and the range of values that meet them, opens its editor alone and the views are
    // redrawn. Gives its id.
    qint64 createCoordinateSurface(qint64 viewId, bool setUp) const;
    // A new iso-surface; set up over every subject item, opened alone, views redrawn. Gives its id.
    qint64 createISOSurface(qint64 viewId, bool setUp) const;
    // A new extreme point over the selected selectables of the extreme subject masks (set up
    // with none: every subject item's selectable), opened alone when set up; the views are
    // redrawn. Gives its id.
    qint64 createExtremePoint(qint64 viewId, bool setUp) const;

    // The displays of the view's items of the display types and of its post objects.
    SViewDisplay saveDisplay(qint64 viewId) const;
    // Each stored item found by its identification loads its display when it differs from its own.
    void loadItemDisplays(const QVector<SViewItemDisplay>& entries, qint64 viewId, double version) const;
    // The stored objects of a kind laid onto the view's ones by position: the j-th existing one
    // or a new one; the others leave the view. False when an object cannot be found again.
    bool loadCoordinateSurfaces(const QVector<SViewPlaneDisplay>& entries, qint64 viewId, double version) const;
    // Entries whose items are all gone take no object; one stored without items takes one.
    bool loadISOSurfaces(const QVector<SViewISODisplay>& entries, qint64 viewId, double version) const;
    bool loadExtremePoints(const QVector<QByteArray>& entries, qint64 viewId, double version) const;
    // The items, then the three kinds.
    bool loadDisplay(const SViewDisplay& display, qint64 viewId, double version) const;

    // The display backup of a view in a directory: "<directory><separator>analyze.disp"; empty
    // without a directory, and an empty path is neither written nor read.
    static QString backupPath(const QString& directory);
    // Writes the format version, the display bytes and the pane state atomically; false when not written.
    static bool writeBackup(const QString& path, const QByteArray& display, const QByteArray& paneState);
    // Writes the backup as writeBackup does; when it cannot be written (the old file kept) the user
    // is told once, and again only after a write to that path succeeded. False when not written.
    static bool writeBackupOrTell(const QString& path, const QByteArray& display, const QByteArray& paneState);
    // Reads such a file whole; false when it cannot be read or is damaged.
    static bool readBackup(const QString& path, double* version, QByteArray* display, QByteArray* paneState);
    // Backs a view of the simulation up to the file at path: its display bytes and its pane's state.
    // Nothing is written without a path or a pane of the view.
    static void backupView(const ISimulation& simulation, const QString& path, qint64 viewId);
    // Restores a view of the simulation and its pane from the backup at path; false when there is
    // none or it cannot be read whole (the view then stays as it was).
    static bool restoreView(ISimulation& simulation, const QString& path, qint64 viewId);

private:
    const ISimulation& m_Simulation;
    const SPostProcessingTable& m_Table;
};

// Gives stored entries to the view's objects of a mask in order: the j-th existing object,
// or a new one from create. apply loads an entry into an object and answers whether the
// object is of the kind. Objects that took no entry leave the view; false, with the surplus
// left, when an object cannot be found or is not of the kind.
template <class Entry, class Create, class Apply>
bool loadByPosition(qint64 viewId, qint64 simulationId, qint64 mask, const QVector<Entry>& entries, Create create,
                    Apply apply)
{
    CSelectableManager* manager = SelectableManager();
    const QVector<ISelectable*> existing = manager->getSelectableList(viewId, simulationId, mask, false);
    QVector<ISelectable*> kept;
    for (const Entry& entry : entries) {
        const qint64 id = kept.size() < existing.size() ? existing.at(kept.size())->getSelectableId() : create();
        ISelectable* selectable = manager->getSelectable(viewId, simulationId, id);
        if (!selectable || !apply(selectable, entry))
            return false;
        kept.append(selectable);
    }
    for (ISelectable* selectable : existing)
        if (!kept.contains(selectable))
            manager->removeSelectable(selectable, true);
    return true;
}
