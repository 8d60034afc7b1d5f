#pragma once

#include "modules/common/PostProcessingTable.h"

#include <QVector>

class CTransform;
class ISelectable;
class ISimulation;

// The commands on what a user selected in a simulation's view (grow faces,
// edit, delete, duplicate, transform) and their tests, for any module whose
// mask lists the table gives. The commands make no undoable step: their
// callers bracket them.
class CSelectionEditing
{
public:
    CSelectionEditing(ISimulation& simulation, const SPostProcessingTable& table);

    // Grows the selected faces of the adjacency mask to every visible face reachable through
    // chains of touching faces, and selects exactly those.
    void selectAdjacent(qint64 viewId) const;
    // Whether the selection can be edited: not empty, none of a no-edit mask, and one
    // selectable or several of the first one's mask when that mask is a group-edit mask.
    bool canEdit(qint64 viewId) const;
    // Hands the whole selection to the editing docks when it can be edited.
    void edit(qint64 viewId) const;
    // Whether the selection is of one mask other than the adjacency (face) mask.
    bool canDelete(qint64 viewId) const;
    // The selected main selectables of items (the item masks).
    QVector<ISelectable*> getSelectedItemsSelectables(qint64 viewId) const;
    // Deletes the selection (every view of the simulation for -1): the selected items after the
    // "Delete Items" question, in the table's delete order, or else every selected selectable.
    void deleteSelected(qint64 viewId) const;
    // Removes and deletes every selected selectable of the view that still exists.
    void removeSelectedSelectables(qint64 viewId) const;
    // Copies the selected items, or when none is selected the selected surfaces one by one.
    void duplicateSelected(qint64 viewId) const;
    // Copies the selected selectables of a mask in their view; a single copy is opened and
    // selected alone; the view is redrawn.
    void duplicateSelectables(qint64 viewId, qint64 mask) const;
    // Whether the selection holds a selectable of the duplicable, respectively transformable, masks.
    bool canDuplicate(qint64 viewId) const;
    bool canTransform(qint64 viewId) const;
    // Places each item of the selectables once (an ancestor in the list covers its descendants);
    // the views are redrawn.
    void transform(const QVector<ISelectable*>& selectables, const CTransform& transform, bool compose) const;

private:
    QVector<ISelectable*> selected(qint64 viewId, qint64 mask) const;

    ISimulation& m_Simulation;
    const SPostProcessingTable& m_Table;
};
