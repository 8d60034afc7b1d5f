/*
 * Edits the boundary conditions of one simulation at a time, for simulations of a single module
 * type. A double click, or a selection change while the dock is visible, is turned into pairs of
 * item id and condition id and handed to takeSelection, which keeps them per simulation and
 * refreshes the dock. Edits run the other way, through forEachSelectedBC, to the linked
 * occurrences of each block. Only ids are kept between calls and blocks are looked up again on
 * use. A current simulation id of -1 means nothing is edited, even if m_Selection still holds
 * entries.
 */
#include "modules/common/CBlockBCDock.h"

#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISelectable.h"
#include "framework/ISimulation.h"
#include "modules/common/CBlockBCSelectable.h"
#include "modules/common/CUnstructuredBlock.h"
#include "ui/widgets/FiniteNumber.h"

#include <QCloseEvent>
#include <QHash>
#include <QLabel>
#include <QPair>
#include <QSet>

#include <cmath>
#include <limits>

namespace
{
const qint64 g_nBCMask = 2;
// Serves both as the answer when there is no selection and as the value stored for an empty text,
// so typing 999999 has the same effect as clearing the field.
const double g_dNotSet = 999999.0;
const double g_dMultiple = std::numeric_limits<double>::lowest();
}

CBlockBCDock::CBlockBCDock(qint64 moduleType, QWidget* parent) : CDockWidget(parent), m_nModuleType(moduleType) {}

CBlockBCDock::~CBlockBCDock() = default;

bool CBlockBCDock::isOwnSimulation(qint64 simulationId) const
{
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    return simulation && simulation->getModuleType() == m_nModuleType;
}

ISimulation* CBlockBCDock::getSimulation() const
{
    return m_nSimulationId == -1 ? nullptr : SimulationManager()->getSimulation(m_nSimulationId);
}

CUnstructuredBlock* CBlockBCDock::getBlockItem(qint64 itemId) const
{
    ISimulation* simulation = getSimulation();
    if (!simulation || itemId == -1)
        return nullptr;
    // The cast gives null for a missing item as well as for an item of another kind, so callers
    // need only one check.
    return dynamic_cast<CUnstructuredBlock*>(simulation->getItem(itemId, -1));
}

CUnstructuredBlock* CBlockBCDock::getBlock(const SBlockBCReference& reference) const
{
    CUnstructuredBlock* block = getBlockItem(reference.itemId);
    return block && block->hasBC(reference.bcId) ? block : nullptr;
}

double CBlockBCDock::getMergedBCParameter(const QString& name) const
{
    if (!getSimulation() || m_Selection.isEmpty())
        return g_dNotSet;
    const CUnstructuredBlock* first = getBlock(m_Selection.first());
    if (!first)
        return g_dNotSet;
    const double value = first->getBCParameter(m_Selection.first().bcId, name);
    // NaN compares unequal even to itself. With a single condition the loop below does not run, so
    // without this test NaN itself would be returned as the merged value.
    if (std::isnan(value))
        return g_dMultiple;
    for (int k = 1; k < m_Selection.size(); ++k) {
        const CUnstructuredBlock* block = getBlock(m_Selection.at(k));
        if (!block)
            return g_dNotSet;
        // The comparison is exact: 1.5 and 1.5 merge to 1.5, while 1.5 and 2 give the lowest
        // double.
        if (block->getBCParameter(m_Selection.at(k).bcId, name) != value)
            return g_dMultiple;
    }
    return value;
}

void CBlockBCDock::storeBCParameter(const QString& name, const QString& text)
{
    ISimulation* simulation = getSimulation();
    if (!simulation)
        return;
    double value = g_dNotSet;
    if (!readFiniteNumberOr(text, g_dNotSet, &value))
        return;
    // Leaving before startAction keeps an unchanged value from opening an action. With conditions
    // holding 1.5 and 2 the merged value is the lowest double, so typing 1.5 passes this test and
    // is written to both.
    if (value == getMergedBCParameter(name))
        return;
    simulation->startAction();
    forEachSelectedBC([&name, value](CUnstructuredBlock* block, qint64 id) { block->setBCParameter(id, name, value); });
    simulation->endAction(false);
}

void CBlockBCDock::forEachSelectedBC(const std::function<void(CUnstructuredBlock*, qint64)>& write) const
{
    ISimulation* simulation = getSimulation();
    if (!simulation)
        return;
    for (const SBlockBCReference& reference : m_Selection) {
        // A condition gone from its block is not made again by writing its keys.
        if (!getBlock(reference))
            continue;
        // The reference was checked on its own block only, so each occurrence is tested again
        // before it is written. Two selected references whose blocks are linked can reach the same
        // block twice; a writer passed here must tolerate that.
        for (CItem* item : simulation->getItemOccurrencesList(reference.itemId, true)) {
            auto* block = dynamic_cast<CUnstructuredBlock*>(item);
            if (block && block->hasBC(reference.bcId))
                write(block, reference.bcId);
        }
    }
}

void CBlockBCDock::forEachSelectedBlock(
    const std::function<void(CUnstructuredBlock*, const QVector<qint64>&)>& write) const
{
    // The hash has no fixed order, so this list records the blocks as they first appear.
    // Everything is gathered before the first write, so a writer that changes a block's conditions
    // cannot affect what is collected.
    QVector<CUnstructuredBlock*> blocks;
    QHash<CUnstructuredBlock*, QVector<qint64>> conditions;
    QSet<QPair<CUnstructuredBlock*, qint64>> seen;
    forEachSelectedBC([&](CUnstructuredBlock* block, qint64 id) {
        // If items 3 and 4 are linked and condition 1 is selected on both, each walk may reach
        // both blocks; the second visit to a block with id 1 is dropped here.
        if (seen.contains(qMakePair(block, id)))
            return;
        seen.insert(qMakePair(block, id));
        if (!conditions.contains(block))
            blocks.append(block);
        conditions[block].append(id);
    });
    for (CUnstructuredBlock* block : blocks)
        write(block, conditions.value(block));
}

void CBlockBCDock::setSimulationId(qint64 simulationId)
{
    const int kept = m_KeptSimulationIds.indexOf(simulationId);
    if (kept >= 0) {
        m_nSimulationId = simulationId;
        m_Selection = m_KeptSelections.at(kept);
    } else {
        // Without a kept selection the id becomes -1 rather than the given one, so getSimulation
        // returns null and the dock shows nothing until conditions are taken.
        m_nSimulationId = -1;
        m_Selection.clear();
    }
    markSelection();
    updateData();
    setIsAvailable(isOwnSimulation(simulationId));
    // Hiding drops the kept selections of all simulations, so passing through a simulation of
    // another module loses them, not just the current one.
    if (!getIsAvailable())
        hideDock();
}

void CBlockBCDock::setViewSimulationId(qint64, qint64 simulationId)
{
    setSimulationId(simulationId);
}

void CBlockBCDock::hideDock()
{
    m_KeptSimulationIds.clear();
    m_KeptSelections.clear();
    // m_Selection is left as it is, but the id -1 makes lookups return null. It also makes the
    // next takeSelection for a real simulation fail its equality test, so reopening on the same
    // conditions still refreshes.
    m_nSimulationId = -1;
    markSelection();
    hide();
}

void CBlockBCDock::SlotSelectableDoubleClicked(ISelectable* selectable)
{
    // Only a condition opens the dock (on every selected one): the editor of another object opened
    // with conditions still selected is not this dock's.
    SBlockBCReference reference;
    if (!selectable || !conditionOf(selectable, &reference))
        return;
    SlotSelectableDoubleClicked(SelectableManager()->getSelectedSelectableList(
        selectable->getViewId(), selectable->getSimulationId(), -1));
}

void CBlockBCDock::SlotSelectableDoubleClicked(QVector<ISelectable*> selectables)
{
    if (!getIsAvailable() || selectables.isEmpty() || !selectables.first())
        return;
    const qint64 simulationId = selectables.first()->getSimulationId();
    if (!isOwnSimulation(simulationId))
        return;
    // The list is collected completely before anything changes: one entry that is not a condition
    // ends the call with the dock, its kept selections and the other docks untouched.
    QVector<SBlockBCReference> selection;
    for (ISelectable* selectable : selectables) {
        SBlockBCReference reference;
        if (!selectable || !conditionOf(selectable, &reference))
            return;
        selection.append(reference);
    }
    emit SignalCloseExcept(this);
    takeSelection(simulationId, selection);
    show();
    raise();
}

bool CBlockBCDock::conditionOf(const ISelectable* selectable, SBlockBCReference* reference) const
{
    // A null selectable gives a null cast and returns before it is dereferenced. The output is
    // written only on success.
    const auto* condition = dynamic_cast<const CBlockBCSelectable*>(selectable);
    if (!condition || selectable->getMask() != g_nBCMask || !isOwnSimulation(selectable->getSimulationId()))
        return false;
    *reference = {selectable->getItemId(), condition->getBCId()};
    return true;
}

void CBlockBCDock::takeSelection(qint64 simulationId, const QVector<SBlockBCReference>& selection)
{
    // The kept lists are matched by index, so an entry is replaced in place or appended to both.
    const int kept = m_KeptSimulationIds.indexOf(simulationId);
    if (kept >= 0) {
        m_KeptSelections[kept] = selection;
    } else {
        m_KeptSimulationIds.append(simulationId);
        m_KeptSelections.append(selection);
    }
    // The same conditions in the same order need no refresh; only the title mark may have changed.
    // Order counts, since the vectors are compared element by element.
    if (simulationId == m_nSimulationId && selection == m_Selection) {
        markSelection();
        return;
    }
    m_nSimulationId = simulationId;
    m_Selection = selection;
    markSelection();
    updateData();
}

void CBlockBCDock::SlotSelectionChanged(QVector<ISelectable*> selection)
{
    m_Selected.take(selection, [this](const ISelectable* selectable, SBlockBCReference* reference) {
        return conditionOf(selectable, reference);
    });
    // A hidden dock waits for a double click; a shown one follows the selected conditions.
    if (isVisible() && getIsAvailable() && (m_Selected.isSingle() || m_Selected.isOnlyOfKind()))
        takeSelection(m_Selected.getSimulationId(), m_Selected.getObjects());
    else
        markSelection();
}

void CBlockBCDock::markSelection()
{
    const bool other = m_Selected.differFrom(m_nSimulationId, m_Selection);
    // The title is rebuilt here only when the mark flips, so a changed selection with the same
    // mark leaves it alone. Call this after m_nSimulationId and m_Selection are set, as both are
    // compared.
    if (other == getEditsOtherThanSelection())
        return;
    setEditsOtherThanSelection(other);
    refreshTitle();
}

void CBlockBCDock::refreshTitle()
{
    setWindowTitle(QString());
    if (!getSimulation() || m_Selection.isEmpty()) {
        setEditTitle(tr("Boundary: Not Selected"));
        return;
    }
    if (m_Selection.size() > 1) {
        setEditTitle(tr("Boundary: <a href='show'>Multiple Selection</a>"));
        return;
    }
    const CUnstructuredBlock* block = getBlockItem(m_Selection.first().itemId);
    // Names come from grid files: shown as text, never as markup.
    setEditTitle(block ? tr("Boundary: %1").arg(block->getBCName(m_Selection.first().bcId).toHtmlEscaped())
                       : tr("Boundary: Not Selected"));
}

void CBlockBCDock::setTitleLabel(QLabel* label)
{
    // The label is kept as a plain pointer and not owned; until one is set, showEditTitle does
    // nothing.
    m_pTitleLine = label;
}

void CBlockBCDock::showEditTitle(const QString& text)
{
    if (m_pTitleLine)
        m_pTitleLine->setText(text);
}

void CBlockBCDock::SlotSelectableDeleted(ISelectable* selectable)
{
    if (!selectable || selectable->getMask() != g_nBCMask)
        return;
    // The selectable must still be intact when this slot runs, because the cast and the ids are
    // read from it.
    auto* condition = dynamic_cast<CBlockBCSelectable*>(selectable);
    const qint64 simulationId = selectable->getSimulationId();
    if (!condition || !isOwnSimulation(simulationId))
        return;
    const int kept = m_KeptSimulationIds.indexOf(simulationId);
    if (kept < 0)
        return;
    // This is a reference into m_KeptSelections, so it must not be used once that entry is removed
    // below.
    QVector<SBlockBCReference>& selection = m_KeptSelections[kept];
    const int position = selection.indexOf({selectable->getItemId(), condition->getBCId()});
    if (position < 0)
        return;
    selection.remove(position);
    // With two conditions kept, deleting one shortens the list; deleting the other removes the
    // entry from both lists, which keeps the rule that no kept selection is empty.
    if (selection.isEmpty()) {
        m_KeptSimulationIds.remove(kept);
        m_KeptSelections.remove(kept);
        if (simulationId == m_nSimulationId) {
            m_nSimulationId = -1;
            m_Selection.clear();
            markSelection();
            updateData();
            closeForRemovedObject();
        }
        return;
    }
    if (simulationId == m_nSimulationId) {
        m_Selection = selection;
        markSelection();
        updateData();
    }
}

void CBlockBCDock::SlotRefreshAll()
{
    // A dock hidden by hideDock can skip this, since its reset id forces a refresh when it next
    // takes conditions.
    if (isVisible())
        updateData();
}

void CBlockBCDock::closeEvent(QCloseEvent* event)
{
    hideDock();
    event->accept();
}

void CBlockBCDock::forgetSimulation(qint64 simulationId)
{
    const int kept = m_KeptSimulationIds.indexOf(simulationId);
    if (kept >= 0) {
        m_KeptSimulationIds.remove(kept);
        m_KeptSelections.remove(kept);
    }
    // Clearing the current id as well means a later simulation with the same id cannot match old
    // conditions in takeSelection. Neither the title nor the contents are refreshed here.
    if (simulationId == m_nSimulationId) {
        m_nSimulationId = -1;
        m_Selection.clear();
    }
}
