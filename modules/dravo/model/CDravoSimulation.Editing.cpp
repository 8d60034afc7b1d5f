// CDravoSimulation: item operations and the commands that act on a view's
// selection (edit, delete, duplicate, transform, grow), with their tests.

#include "modules/dravo/model/CDravoSimulation.h"

#include "core/CTransform.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "modules/common/CSelectionEditing.h"
#include "modules/common/CWaitCursor.h"
#include "modules/dravo/selection/CDravoEnvelopeSelectable.h"
#include "modules/dravo/model/CZone.h"
#include "modules/dravo/model/SelectedKinds.h"
#include "modules/dravo/module/DravoMasks.h"
#include "modules/dravo/selection/IDravoBCSelectable.h"
#include "selection/CSelectable.h"
#include "selection/CSurfaceSelectable.h"

#include <QCoreApplication>
#include <QHash>
#include <QPair>
#include <QSet>

namespace
{
using namespace DravoMask;

// Each (zone id, id) pair once, in order of first appearance.
void appendPair(QVector<QPair<qint64, qint64>>& pairs, qint64 zoneId, qint64 id)
{
    // Callers act once for each pair kept here, so a condition or envelope reached through two
    // selected selectables is deleted or duplicated once, not twice.
    const QPair<qint64, qint64> pair(zoneId, id);
    if (!pairs.contains(pair))
        pairs.append(pair);
}

// The mask is compared as a whole, not bit by bit: callers pass one kind, and a combined mask
// would match nothing that has just one of its kinds.
bool hasMask(const QVector<ISelectable*>& selectables, qint64 mask)
{
    for (const ISelectable* selectable : selectables)
        if (selectable->getMask() == mask)
            return true;
    return false;
}

// The kind of an item as a delete's question names it, by item type.
QString itemKindName(qint64 type)
{
    // The position in the table is the item type, so the order must follow the type numbers, and a
    // new entry also needs the bound of 9 below raised. Type 2 gives "collar"; a negative type or
    // one from 9 up gives "item".
    static const char* const names[] = {"zone",          "body",     "collar",     "phantom", "formation",
                                        "force overlap", "log item", "integrator", "vertex"};
    return type >= 0 && type < 9 ? QString::fromLatin1(names[type]) : QStringLiteral("item");
}

// Lines a question names one by one; the rest it counts.
constexpr int MaxNamedChanges = 20;

// The question's text with the changes it would also make, one per line.
QString withChanges(const QString& question, const QStringList& changes)
{
    if (changes.isEmpty())
        return question;
    // With 23 changes the first 20 are listed, followed by "and 3 more"; with exactly 20 no such
    // line is added.
    QStringList lines = changes.mid(0, MaxNamedChanges);
    if (changes.size() > MaxNamedChanges)
        lines.append(QCoreApplication::translate("Dravo", "and %1 more").arg(changes.size() - MaxNamedChanges));
    // Both texts go in with one arg call, which replaces the places in a single pass: a "%1" or
    // "%2" inside an item's name stays as it is.
    return QCoreApplication::translate("Dravo", "%1\n\nThis also changes what names the deleted items:\n%2")
        .arg(question, lines.join(QLatin1Char('\n')));
}
} // namespace

// ---------------------------------------------------------------- removing items

void CDravoSimulation::clearItemList(qint64 type)
{
    // The loop runs over a copy of the list, so it does not depend on the member staying unchanged
    // while the solver is told. The solver hears of each id before the base class clears the
    // items, since the ids are read from them. Type -1 stands for items of every type.
    for (const CItem* item : QVector<CItem*>(m_pItemList))
        if (type == -1 || item->getItemType() == type)
            m_Solver.itemIdDeleted(item->getId());
    ISimulation::clearItemList(type);
}

// Works out, without changing anything, which remaining items, output files and log files name one
// of the ids. The keys in named outlive the call: a later call with the same set returns just the
// lines not given before, which is how a follow-up question shows only what it adds.
QStringList CDravoSimulation::deletionChanges(const QSet<qint64>& deletedIds, QSet<QString>* named) const
{
    QStringList lines;
    // Each once, by what it is (items of one name stay apart).
    const auto add = [&](const QString& key, const QString& line) {
        if (!named->contains(key)) {
            named->insert(key);
            lines.append(line);
        }
    };
    // Items that are deleted themselves are left out, as the question is about what stays behind
    // and changes.
    for (const CItem* item : m_pItemList)
        if (!deletedIds.contains(item->getId()) && item->getIsNamingAnyOf(deletedIds))
            add(QStringLiteral("item %1 %2").arg(item->getId()).arg(item->getInnerId()),
                QStringLiteral("%1 '%2'").arg(itemKindName(item->getItemType()), item->getFullName()));
    // One deleted id is enough to list a file, so the inner loop ends at the first match. The key
    // is the row number, so rows must keep their order between calls that share one set.
    for (int row = 0; row < m_Solver.getOutputFileCount(); ++row)
        for (qint64 data = 0; data < m_Solver.getOutputFileDataCount(row); ++data)
            if (deletedIds.contains(m_Solver.getOutputFileDataScopeId(row, data))) {
                add(QStringLiteral("output %1").arg(row),
                    QStringLiteral("output file '%1'").arg(m_Solver.getOutputFileName(row)));
                break;
            }
    for (int row = 0; row < m_Solver.getLogFileCount(); ++row)
        for (qint64 scope : m_Solver.getLogFileScopeIdList(row))
            if (deletedIds.contains(scope)) {
                add(QStringLiteral("log %1").arg(row),
                    QStringLiteral("log file '%1'").arg(m_Solver.getLogFileName(row)));
                break;
            }
    return lines;
}

void CDravoSimulation::itemIdsGone(const QVector<qint64>& ids)
{
    m_Solver.itemIdsDeleted(QSet<qint64>(ids.begin(), ids.end()));
}

// ---------------------------------------------------------------- selection lists

QVector<ISelectable*> CDravoSimulation::getSelectedItemsSelectables(qint64 viewId) const
{
    // deleteSelected and duplicateSelected branch on this list: if it is empty, the selection
    // holds no items and the other kinds are handled instead.
    return SelectableManager()->getSelectedSelectableList(viewId, getId(), ItemMasks);
}

QVector<qint64> CDravoSimulation::getWallSelectableIdList(qint64 viewId) const
{
    // Looks at all boundary conditions of the view, selected or not, and returns the ids of the
    // selectables, not those of the conditions.
    QVector<qint64> ids;
    for (ISelectable* selectable : SelectableManager()->getSelectableList(viewId, getId(), BoundaryConditions, false)) {
        const auto* patch = dynamic_cast<const IDravoBCSelectable*>(selectable);
        if (patch && patch->getBCType() == DravoBCWall)
            ids.append(selectable->getSelectableId());
    }
    return ids;
}

// ---------------------------------------------------------------- tests of the commands

bool CDravoSimulation::canEditSelected(qint64 viewId)
{
    const SSelectedKinds selected = selectedKinds(viewId, getId());
    if (selected.count == 0 || !selected.oneKind)
        return false;
    // A single shared bit with this set is enough to refuse, whatever the number selected.
    const qint64 notEditable = Faces | SolverWarningCells | InterpolationErrorCells | UsedInterpolationCells |
                               PolygonOverlap;
    if (selected.first & notEditable)
        return false;
    // Several are edited together where their dock merges them.
    const qint64 together = Zones | Bodies | Formations | BoundaryConditions | ForceOverlap;
    // The comparison holds when the selected kind has no bit outside the set. Three zones can
    // therefore be edited together, while integrators can be edited only one at a time.
    return selected.count == 1 || (selected.first & together) == selected.first;
}

bool CDravoSimulation::canDeleteSelected(qint64 viewId)
{
    const SSelectedKinds selected = selectedKinds(viewId, getId());
    if (selected.count == 0 || !selected.oneKind || selected.first == Faces)
        return false;
    // While editing, any single kind except faces can be deleted; otherwise only the kinds listed
    // below can.
    if (m_eOpenSimulation == OpenSimulationEdit)
        return true;
    const qint64 analysed = Surfaces | ISOSurfaces | CoordinateSurfaces | ExtremePoints | Streamlines | Vertexs;
    return (selected.first & analysed) == selected.first;
}

bool CDravoSimulation::canDuplicateSelected(qint64 viewId)
{
    // Iso-surfaces, extreme points and streamlines have no copy; force overlaps are left out.
    qint64 filter = Surfaces | CoordinateSurfaces | Vertexs;
    // These kinds belong to the setup of the simulation, so they can be duplicated only while it
    // is being edited.
    if (m_eOpenSimulation == OpenSimulationEdit)
        filter |= Zones | Bodies | Formations | Phantoms | BoundaryConditions | Integrators | Envelopes;
    return selectedWithin(viewId, getId(), filter);
}

bool CDravoSimulation::canTransformSelected(qint64 viewId)
{
    if (m_eOpenSimulation != OpenSimulationEdit)
        return false;
    return selectedWithin(viewId, getId(), Zones | Bodies | Formations | Phantoms | Vertexs);
}

// ---------------------------------------------------------------- grow

void CDravoSimulation::selectAdjacent(qint64 viewId)
{
    selectionEditing().selectAdjacent(viewId);
}

// ---------------------------------------------------------------- edit

void CDravoSimulation::editSelected(qint64 viewId)
{
    if (!canEditSelected(viewId))
        return;
    // Every dock hears of the whole selection: those that edit several take it all.
    emit SelectableManager()->SignalSelectableDoubleClicked(
        SelectableManager()->getSelectedSelectableList(viewId, getId(), -1));
}

// ---------------------------------------------------------------- delete

void CDravoSimulation::deleteSelected(qint64 viewId)
{
    // View -1 means every view of the simulation. The outer action encloses those of the single
    // views, so that all deletions form one undo step.
    if (viewId == -1) {
        startAction();
        // Skipping -1 keeps the call from entering this branch again without end.
        for (qint64 view : SimulationManager()->getSimulationViewIdList(getId()))
            if (view != -1)
                deleteSelected(view);
        endAction(false);
        return;
    }
    // Nothing has been started yet, so this return needs no endAction; each return further down
    // must close the action first.
    if (!canDeleteSelected(viewId))
        return;
    QVector<ISelectable*> list = getSelectedItemsSelectables(viewId);
    // One undo step whoever calls; inside a caller's own step this adds nothing. A deletion of
    // items keeps what it changes: the items it deletes, those that name them and the solver.
    if (!list.isEmpty() && m_eOpenSimulation == OpenSimulationEdit)
        startStructureAction(QVector<qint64>());
    else
        startAction();
    if (!list.isEmpty()) {
        // Each question names what its Yes changes besides what it deletes, once.
        QSet<QString> named;
        // The list and the named keys are captured by reference: called again after children were
        // added, this sees the longer list and returns only the additional changes.
        const auto changes = [this, &list, &named] {
            QSet<qint64> ids;
            for (const ISelectable* selectable : qAsConst(list))
                ids.insert(selectable->getItemId());
            return deletionChanges(ids, &named);
        };
        const int answer = Prompt().message(
            nullptr, PromptWarning, QCoreApplication::translate("Dravo", "Delete Items"),
            withChanges(QCoreApplication::translate("Dravo", "Would you like to delete the selected items from the "
                                                             "simulation? [%1 items selected]")
                            .arg(list.size()),
                        changes()),
            PromptButton::Yes | PromptButton::No);
        // Any answer but Yes leaves the items alone, yet the action opened above still has to be
        // closed.
        if (answer != PromptButton::Yes) {
            endAction(false);
            return;
        }
        CWaitCursor wait;
        // Children of the formations, then of the bodies, when the user wants them gone too.
        const auto addChildren = [&list](qint64 mask, int count) {
            // The count is taken before anything is appended, so added children are not searched
            // for children of their own. With 2 formations of 3 bodies each the list grows from 2
            // to 8, but the loop still ends after 2. Access is by index because appending may move
            // the list's storage.
            for (int i = 0; i < count; ++i) {
                const auto* parent = dynamic_cast<const CSelectable*>(list.at(i));
                if (!parent || parent->getMask() != mask)
                    continue;
                for (ISelectable* child : parent->getChildList())
                    if (!list.contains(child))
                        list.append(child);
            }
        };
        // A follow-up names what deleting the children as well would change in addition.
        const auto askChildren = [&](const char* text, qint64 mask) {
            // The children are added before the question is asked, because its text depends on
            // what deleting them would change. On any answer but Yes both copies are put back: the
            // children leave the list, and changes named only in the refused question can be named
            // again by the next one.
            const QVector<ISelectable*> before = list;
            const QSet<QString> namedBefore = named;
            addChildren(mask, list.size());
            const QString question = withChanges(QCoreApplication::translate("Dravo", text), changes());
            if (Prompt().message(nullptr, PromptWarning, QCoreApplication::translate("Dravo", "Delete Items"), question,
                                 PromptButton::Yes | PromptButton::No) != PromptButton::Yes) {
                list = before;
                named = namedBefore;
            }
        };
        // Formations come first because bodies accepted here are then in the list and lead to the
        // question about their zones. If they are refused and no body was selected, the second
        // question is not asked.
        if (hasMask(list, Formations))
            askChildren("Would you like to also delete the bodies and phantoms inside the formations?", Formations);
        if (hasMask(list, Bodies))
            askChildren("Would you like to also delete the zones inside the bodies?", Bodies);

        // Ids and masks are copied out first, so the removal below does not need the selectables
        // of items that are going.
        QVector<QPair<qint64, qint64>> entries;
        for (const ISelectable* selectable : list)
            entries.append(qMakePair(selectable->getItemId(), selectable->getMask()));
        QVector<QPair<qint64, qint64>> removed;
        // Items are sorted by kind, with containers ahead of their contents, and keep their list
        // order within a kind. A zone 7 listed before a body 4 is passed on after it. An entry of
        // a kind missing here is not removed.
        for (qint64 mask : {ForceOverlap, Integrators, Vertexs, Formations, Bodies, Phantoms, Zones})
            for (const auto& entry : entries)
                if (entry.second == mask)
                    removed.append(qMakePair(entry.first, qint64(-1)));
        removeItems(removed);
        refreshViews();
        endAction(false);
        return;
    }

    CWaitCursor wait;
    // Drawing stays blocked while the three deletions run and must be released before the refresh.
    WidgetManager()->blockViewDrawing(viewId, true);
    // The first two calls find their zones through the selection, so they have to run before the
    // selected selectables are removed.
    deleteSelectedBC(viewId);
    deleteSelectedEnvelope(viewId);
    selectionEditing().removeSelectedSelectables(viewId);
    WidgetManager()->blockViewDrawing(viewId, false);
    WidgetManager()->refreshView(viewId, false, true);
    endAction(false);
}

void CDravoSimulation::deleteSelectedBC(qint64 viewId)
{
    // The conditions of each zone, zones in order of first appearance, go together.
    QVector<qint64> zoneIds;
    // The hash has no usable order, so zoneIds holds the order of the zones and the hash only the
    // conditions of each.
    QHash<qint64, QVector<qint64>> conditions;
    QSet<QPair<qint64, qint64>> seen;
    for (ISelectable* selectable : SelectableManager()->getSelectedSelectableList(viewId, getId(), BoundaryConditions)) {
        const auto* patch = dynamic_cast<const IDravoBCSelectable*>(selectable);
        if (!patch)
            continue;
        // A selectable's item can have several occurrences, and the condition is collected for the
        // zone id of each; the set drops pairs that repeat.
        for (const CItem* zone : getItemOccurrencesList(selectable->getItemId(), true)) {
            const QPair<qint64, qint64> pair(zone->getId(), patch->getBCId());
            if (seen.contains(pair))
                continue;
            seen.insert(pair);
            if (!conditions.contains(pair.first))
                zoneIds.append(pair.first);
            conditions[pair.first].append(pair.second);
        }
    }
    // Deleting starts only after the selection has been read to its end. Each zone gets its
    // conditions in one call: the pairs (5, 1), (8, 2), (5, 3) give zone 5 the list 1, 3 and then
    // zone 8 the list 2.
    for (qint64 zoneId : zoneIds)
        if (auto* zone = dynamic_cast<CZone*>(getItem(zoneId, -1)))
            zone->deleteBCList(conditions.value(zoneId));
}

void CDravoSimulation::deleteSelectedEnvelope(qint64 viewId)
{
    // The pairs are complete before the first envelope is deleted, so the selection is not read
    // while zones change.
    QVector<QPair<qint64, qint64>> pairs;
    for (ISelectable* selectable : SelectableManager()->getSelectedSelectableList(viewId, getId(), Envelopes))
        if (const auto* box = dynamic_cast<const CDravoEnvelopeSelectable*>(selectable))
            appendPair(pairs, selectable->getItemId(), box->getEnvelopeId());
    for (const auto& pair : pairs)
        if (auto* zone = dynamic_cast<CZone*>(getItem(pair.first, -1)))
            zone->deleteEnvelope(pair.second);
}

// ---------------------------------------------------------------- duplicate

void CDravoSimulation::duplicateSelected(qint64 viewId)
{
    // Items take precedence: if any are selected, the other kinds in the selection are not
    // duplicated. The command does not ask canDuplicateSelected itself, so that test is up to the
    // caller.
    const QVector<qint64> ids = getCompactItemIdList(getSelectedItemsSelectables(viewId));
    if (!ids.isEmpty()) {
        for (qint64 id : ids)
            duplicateItem(id, false);
        return;
    }
    duplicateSelectedSurfaces(viewId);
    duplicateSelectedBC(viewId);
    duplicateSelectedEnvelope(viewId);
    duplicateSelectedCoordinateSurfaces(viewId);
}

void CDravoSimulation::duplicateSelectedSurfaces(qint64 viewId)
{
    selectionEditing().duplicateSelectables(viewId, Surfaces);
}

void CDravoSimulation::duplicateSelectedCoordinateSurfaces(qint64 viewId)
{
    selectionEditing().duplicateSelectables(viewId, CoordinateSurfaces);
}

void CDravoSimulation::duplicateSelectedBC(qint64 viewId)
{
    QVector<QPair<qint64, qint64>> pairs;
    for (ISelectable* selectable : SelectableManager()->getSelectedSelectableList(viewId, getId(), BoundaryConditions))
        if (const auto* patch = dynamic_cast<const IDravoBCSelectable*>(selectable))
            appendPair(pairs, selectable->getItemId(), patch->getBCId());
    // Without a selected condition the views are not refreshed.
    if (pairs.isEmpty())
        return;
    for (const auto& pair : pairs)
        if (auto* zone = dynamic_cast<CZone*>(getItem(pair.first, -1)))
            zone->duplicateBC(pair.second);
    refreshViews();
}

void CDravoSimulation::duplicateSelectedEnvelope(qint64 viewId)
{
    const QVector<ISelectable*> selected = SelectableManager()->getSelectedSelectableList(viewId, getId(), Envelopes);
    QVector<QPair<qint64, qint64>> pairs;
    for (ISelectable* selectable : selected) {
        const auto* box = dynamic_cast<const CDravoEnvelopeSelectable*>(selectable);
        // An envelope whose item is no longer found is passed over.
        if (box && getItem(selectable->getItemId(), -1))
            appendPair(pairs, selectable->getItemId(), box->getEnvelopeId());
    }
    // The test is on the selection, not on the pairs, so the views are refreshed even when no pair
    // was left to duplicate.
    if (selected.isEmpty())
        return;
    for (const auto& pair : pairs)
        if (auto* zone = dynamic_cast<CZone*>(getItem(pair.first, -1)))
            zone->duplicateEnvelope(pair.second);
    refreshViews();
}

// ---------------------------------------------------------------- transform

void CDravoSimulation::transformSelected(const QVector<ISelectable*>& selectables, const CTransform& transform,
                                         bool append)
{
    // The selectables come from the caller rather than from a view's selection, and the mode is
    // not tested here; canTransformSelected answers that beforehand.
    selectionEditing().transform(selectables, transform, append);
}
