/*
 * Runs the editing commands on whatever is selected in a view, reading the selection afresh from
 * the selectable manager and letting the table's masks decide what applies. Items are deleted,
 * duplicated and transformed through the simulation, while other selectables are removed or copied
 * one by one in their view. The tests are separate from the commands: only edit() applies its own,
 * so callers of the others ask first.
 */
#include "modules/common/CSelectionEditing.h"

#include "core/CTransform.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IItemSelectable.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"
#include "modules/common/CWaitCursor.h"
#include "selection/CSurfaceSelectable.h"

#include <QPair>

// Both arguments are kept as references, so the simulation and the table must outlive this object.
CSelectionEditing::CSelectionEditing(ISimulation& simulation, const SPostProcessingTable& table)
    : m_Simulation(simulation), m_Table(table)
{
}

QVector<ISelectable*> CSelectionEditing::selected(qint64 viewId, qint64 mask) const
{
    return SelectableManager()->getSelectedSelectableList(viewId, m_Simulation.getId(), mask);
}

void CSelectionEditing::selectAdjacent(qint64 viewId) const
{
    CSelectableManager* manager = SelectableManager();
    QVector<ISelectable*> grown = selected(viewId, m_Table.adjacencyMask);
    if (grown.isEmpty())
        return;
    const QVector<ISelectable*> all = manager->getSelectableList(viewId, m_Simulation.getId(), m_Table.adjacencyMask, false);
    // Faces appended are examined in turn, so the selection spreads over chains of touching faces.
    for (int i = 0; i < grown.size(); ++i) {
        auto* face = dynamic_cast<CSurfaceSelectable*>(grown.at(i));
        if (!face)
            continue;
        for (ISelectable* candidate : all) {
            auto* other = dynamic_cast<CSurfaceSelectable*>(candidate);
            // The contains() test keeps a face from being appended twice, which is also what ends
            // the outer loop. With A selected, A touching B and B touching C, the pass over A
            // appends B, the pass over B appends C, and the pass over C adds nothing.
            if (other && other->getVisible(false) && !grown.contains(candidate) && face->isAdjacent(other))
                grown.append(candidate);
        }
    }
    manager->selectOnly(viewId, m_Simulation.getId(), grown);
}

bool CSelectionEditing::canEdit(qint64 viewId) const
{
    const QVector<ISelectable*> list = selected(viewId, -1);
    if (list.isEmpty())
        return false;
    // A no-edit mask anywhere in the selection rules out editing, even for a single selectable, so
    // this comes before the single case.
    for (const ISelectable* selectable : list)
        if (m_Table.noEditMasks.contains(selectable->getMask()))
            return false;
    if (list.size() == 1)
        return true;
    const qint64 first = list.first()->getMask();
    for (const ISelectable* selectable : list)
        if (selectable->getMask() != first)
            return false;
    // Reached only with two or more selectables that share one mask, so testing the first one's
    // mask covers them all.
    return m_Table.groupEditMasks.contains(first);
}

void CSelectionEditing::edit(qint64 viewId) const
{
    // Reuses the manager's double-click signal, so the command and a double click reach the same
    // listeners.
    if (canEdit(viewId))
        emit SelectableManager()->SignalSelectableDoubleClicked(selected(viewId, -1));
}

bool CSelectionEditing::canDelete(qint64 viewId) const
{
    const QVector<ISelectable*> list = selected(viewId, -1);
    if (list.isEmpty())
        return false;
    const qint64 first = list.first()->getMask();
    for (const ISelectable* selectable : list)
        if (selectable->getMask() != first)
            return false;
    return first != m_Table.adjacencyMask;
}

QVector<ISelectable*> CSelectionEditing::getSelectedItemsSelectables(qint64 viewId) const
{
    return selected(viewId, getListSum(m_Table.itemMasks));
}

void CSelectionEditing::removeSelectedSelectables(qint64 viewId) const
{
    CSelectableManager* manager = SelectableManager();
    // Ids first: a selectable may go with one deleted before it.
    for (qint64 id : manager->convertSelectableToId(selected(viewId, -1)))
        if (ISelectable* selectable = manager->getSelectable(viewId, m_Simulation.getId(), id))
            manager->removeSelectable(selectable, true);
}

void CSelectionEditing::deleteSelected(qint64 viewId) const
{
    // One undo step whoever calls (the window's command, the panel's or the view's Delete key);
    // inside a caller's own step this adds nothing.
    m_Simulation.startAction();
    // The destructor closes the step on every way out, including the early returns and a refused
    // question, so each startAction() gets its endAction().
    struct CStep
    {
        ISimulation& simulation;
        ~CStep() { simulation.endAction(false); }
    } const step{m_Simulation};
    if (viewId == -1) {
        // Each view is handled by its own call, with its own selection and its own question.
        // Skipping -1 keeps the recursion from calling itself without end.
        for (qint64 view : SimulationManager()->getSimulationViewIdList(m_Simulation.getId()))
            if (view != -1)
                deleteSelected(view);
        return;
    }
    const QVector<ISelectable*> items = getSelectedItemsSelectables(viewId);
    // Items take precedence: the other selectables are removed here, without a question, only when
    // no item is selected.
    if (items.isEmpty()) {
        CWaitCursor wait;
        // Drawing stays blocked during the removals and is released before the refresh, so the
        // view is redrawn once at the end.
        WidgetManager()->blockViewDrawing(viewId, true);
        removeSelectedSelectables(viewId);
        WidgetManager()->blockViewDrawing(viewId, false);
        WidgetManager()->refreshView(viewId, false, true);
        return;
    }
    const int answer = Prompt().message(
        nullptr, PromptWarning, QStringLiteral("Delete Items"),
        QStringLiteral("Would you like to delete the selected items from the simulation? [%1 items selected]")
            .arg(items.size()),
        PromptButton::Yes | PromptButton::No);
    if (answer == PromptButton::No)
        return;
    CWaitCursor wait;
    QVector<QPair<qint64, qint64>> entries;
    for (const ISelectable* selectable : items)
        entries.append(qMakePair(selectable->getItemId(), selectable->getMask()));
    QVector<QPair<qint64, qint64>> removed;
    // Groups the entries by the table's order and keeps selection order within a mask. With the
    // order 2, 1 and the entries (7, 1), (8, 2), (9, 1), the items are removed as 8, 7, 9. An
    // entry whose mask is not in the table's order is not passed on.
    for (qint64 mask : m_Table.itemDeleteOrder)
        for (const auto& entry : entries)
            if (entry.second == mask)
                removed.append(qMakePair(entry.first, qint64(-1)));
    m_Simulation.removeItems(removed);
    m_Simulation.refreshViews();
}

void CSelectionEditing::duplicateSelected(qint64 viewId) const
{
    const QVector<qint64> ids = m_Simulation.getCompactItemIdList(getSelectedItemsSelectables(viewId));
    // Surfaces are copied only when the selection yields no item; in a mixed selection the items
    // alone are duplicated.
    if (ids.isEmpty()) {
        duplicateSelectables(viewId, m_Table.surfaceDuplicateMask);
        return;
    }
    for (qint64 id : ids)
        m_Simulation.duplicateItem(id, false);
}

void CSelectionEditing::duplicateSelectables(qint64 viewId, qint64 mask) const
{
    const QVector<ISelectable*> list = selected(viewId, mask);
    if (list.isEmpty())
        return;
    for (ISelectable* selectable : list) {
        IItemSelectable* source = itemSelectable(selectable);
        ISelectable* copy = source ? source->createDuplicate(viewId, selectable->getItemId()) : nullptr;
        // The test is on the number selected, not on the copies made: with several selected, no
        // copy is opened and the selection is not changed here. A selectable that gives no source
        // or no copy is passed over.
        if (copy && list.size() == 1) {
            copy->doubleClicked();
            SelectableManager()->selectOnly(viewId, m_Simulation.getId(), copy);
        }
    }
    WidgetManager()->refreshView(viewId, false, true);
}

bool CSelectionEditing::canDuplicate(qint64 viewId) const
{
    // Tests duplicableMasks, whereas duplicateSelected() works from itemMasks and
    // surfaceDuplicateMask, so a change to one of these in the table has to be matched in the
    // others.
    return !selected(viewId, getListSum(m_Table.duplicableMasks)).isEmpty();
}

bool CSelectionEditing::canTransform(qint64 viewId) const
{
    return !selected(viewId, getListSum(m_Table.transformableMasks)).isEmpty();
}

void CSelectionEditing::transform(const QVector<ISelectable*>& selectables, const CTransform& transform,
                                  bool compose) const
{
    // Works from item ids rather than selectables, so an item with several selectables is
    // transformed once, which matters when the transform is composed with the present one. Ids
    // that give no item are skipped.
    for (qint64 id : m_Simulation.getCompactItemIdList(selectables))
        if (CItem* item = m_Simulation.getItem(id, -1))
            item->transformItem(transform, compose);
    m_Simulation.refreshViews();
}
