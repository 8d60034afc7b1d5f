/*
 * Keeps a list of suggested force overlaps in step with the suggestions a CDravoSimulation holds,
 * and turns selected rows into visible outlines or real force overlaps. Selectable signals collect
 * simulation ids in m_ChangedSimulationIds; a timer then runs checkSuggestions, which has each
 * simulation update its suggestions and rebuilds the rows if they changed. Row i stands for entry
 * i of getPossibleForcingList, so showing and creating first compare the two counts. The
 * simulation is remembered by id and looked up again at each use. m_bLoading mutes the dock's own
 * handlers while the rows are rebuilt.
 */
#include "modules/dravo/docks/CPossibleForceOverlapDock.h"

#include "ui_CPossibleForceOverlapDock.h"

#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "modules/dravo/docks/CDravoItemDock.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CForcing.h"
#include "modules/dravo/model/CZone.h"
#include "modules/common/CWaitCursor.h"
#include "selection/CSelectable.h"
#include "ui/panel/CCheckList.h"
#include "ui/widgets/FiniteNumber.h"
#include "view/CDrawable.h"

#include <QHeaderView>
#include <QSet>
#include <QSignalBlocker>

#include <algorithm>

// The slots named on_widget_signal have no connect call here: setupUi connects them by name, so
// renaming a widget or a slot alone silently cuts the link.
CPossibleForceOverlapDock::CPossibleForceOverlapDock(QWidget* parent)
    : CDockWidget(parent), m_pUi(new Ui::CPossibleForceOverlapDock)
{
    m_pUi->setupUi(this);
    Preferences()->updateFont(this, false);
    // Each column at least as wide as its header's text and icon in the font now used.
    QHeaderView* header = m_pUi->m_pForcingList->header();
    // The wider of the two sizes wins: with a default section of 100 and a header that needs 130,
    // the column gets 130; one that needs 60 keeps 100.
    for (int column = 0; column < header->count(); ++column)
        header->resizeSection(column, std::max(header->defaultSectionSize(), header->sectionSizeHint(column)));
    initializeData();
    // A zone moved, re-gridded, re-walled, made or deleted: checked once the edit is over.
    m_CheckTimer.setSingleShot(true);
    // With interval 0 the timer fires on a later pass of the event loop, not inside start(), so it
    // cannot run checkSuggestions in the middle of the call that emitted a signal.
    m_CheckTimer.setInterval(0);
    connect(&m_CheckTimer, &QTimer::timeout, this, [this] { checkSuggestions(); });
    connect(SelectableManager(), &CSelectableManager::SignalUpdateSelectable, this,
            &CPossibleForceOverlapDock::noteChange);
    connect(SelectableManager(), &CSelectableManager::SignalSelectableCreated, this,
            &CPossibleForceOverlapDock::noteChange);
    connect(SelectableManager(), &CSelectableManager::SignalSelectableDeleted, this,
            &CPossibleForceOverlapDock::noteChange);
}

CPossibleForceOverlapDock::~CPossibleForceOverlapDock()
{
    // Frees only the structure of widget pointers; the widgets themselves are children of the dock
    // and go with it.
    delete m_pUi;
}

// Resets fields and the subset box only. Rows already in the list and the simulations noted for a
// check are left as they are.
void CPossibleForceOverlapDock::initializeData()
{
    m_nSimulationId = -1;
    m_nViewId = -1;
    m_bSubsetActive = false;
    m_ZoneSubset.clear();
    m_pUi->m_pZonesSubSetCB->setChecked(false);
    m_bLoading = false;
}

CDravoSimulation* CPossibleForceOverlapDock::getSimulation() const
{
    // Looked up by id each time instead of keeping a pointer, so a simulation deleted in the
    // meantime is simply not found.
    return CDravoItemDock::findDravoSimulation(m_nSimulationId);
}

void CPossibleForceOverlapDock::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    auto* dravo = CDravoItemDock::findDravoSimulation(simulationId);
    setIsAvailable(dravo != nullptr);
    // Anything that is not a Dravo simulation hides the dock, which also makes it forget the ids
    // it had.
    if (!simulation || !dravo) {
        hideDock();
        return;
    }
    // The list is brought up to what still stands of the suggestions found.
    dravo->updatePossibleForcing();
    // A change of the view alone counts as well: filter, subset and rows then start afresh even
    // though the simulation is the same.
    if (viewId != m_nViewId || simulationId != m_nSimulationId) {
        // The suggestions shown of the simulation left are hidden first.
        m_pUi->m_pForcingList->clearSelection();
        m_pUi->m_pForcingList->clear();
        // The new ids come only after clearSelection: its signal leads to showSelectedSuggestions,
        // which finds the suggestions to hide through the old m_nSimulationId.
        m_nViewId = viewId;
        m_nSimulationId = simulationId;
        m_pUi->m_pFilterE->clear();
        // Until the user picks zones, the subset offered in the zone dialog is the simulation's
        // whole zone list.
        m_ZoneSubset = dravo->getItemIdList(ItemTypeZone);
        m_bSubsetActive = false;
        m_pUi->m_pZonesSubSetCB->setChecked(false);
    }
    SlotRefreshData();
}

void CPossibleForceOverlapDock::hideDock()
{
    // Must come before the ids are reset: the selection signal hides the outlines through
    // m_nSimulationId, and with -1 there would be no simulation to hide them in.
    m_pUi->m_pForcingList->clearSelection();
    m_nSimulationId = -1;
    m_nViewId = -1;
    hide();
}

void CPossibleForceOverlapDock::showPossibleForceOverlap()
{
    // After hiding the dock has no simulation: it takes the active one again.
    if (!getSimulation())
        setViewSimulationId(WidgetManager()->getActiveViewId(), WidgetManager()->getActiveSimulationId());
    emit SignalCloseExcept(this);
    show();
    raise();
}

void CPossibleForceOverlapDock::noteChange(ISelectable* selectable)
{
    // Suggestions have item ids below -1: their own selectables change nothing they rest on.
    if (!selectable || selectable->getItemId() < -1)
        return;
    // Only the simulation's id is kept, since a selectable being deleted may be gone when the
    // timer fires. An item id of -1 gets this far and is noted; -2 was turned away above.
    const qint64 simulationId = selectable->getSimulationId();
    if (!m_ChangedSimulationIds.contains(simulationId))
        m_ChangedSimulationIds.append(simulationId);
    // One check for all the changes of a turn of the event loop (a load or a delete of many).
    if (!m_CheckTimer.isActive())
        m_CheckTimer.start();
}

void CPossibleForceOverlapDock::checkSuggestions()
{
    // Copied and cleared before the loop, so that a signal emitted while a simulation is updated
    // adds to a fresh list and not to the one being walked.
    const QVector<qint64> ids = m_ChangedSimulationIds;
    m_ChangedSimulationIds.clear();
    // Stopped before the loop, not after it: a change noted while the loop runs starts the timer
    // again and gets a check of its own.
    m_CheckTimer.stop();
    for (qint64 id : ids) {
        CDravoSimulation* simulation = CDravoItemDock::findDravoSimulation(id);
        if (!simulation)
            continue;
        // Suggestions are drawn only while their rows are selected: those that come back are not.
        const bool shown = showsSuggestion(*simulation);
        // Whether an outline was drawn had to be read before this call, because a suggestion it
        // drops is no longer in the list to be asked about.
        if (!simulation->updatePossibleForcing())
            continue;
        if (id == m_nSimulationId)
            refreshPossibleForceOverlap();
        // The outlines of the dropped suggestions go.
        if (shown)
            simulation->refreshViews();
    }
}

bool CPossibleForceOverlapDock::showsSuggestion(const CDravoSimulation& simulation)
{
    // The first visible drawable settles the answer; an empty list, or suggestions without
    // drawables, give false.
    for (const CForcing* forcing : simulation.getPossibleForcingList()) {
        if (!forcing || forcing->getId() == -1)
            continue;
        for (ISelectable* selectable :
             SelectableManager()->getItemSelectableList(-1, simulation.getId(), forcing->getId(), -1))
            if (const auto* own = dynamic_cast<const CSelectable*>(selectable))
                for (const CDrawable* drawable : own->getDrawableList(false))
                    if (drawable->getVisible())
                        return true;
    }
    return false;
}

void CPossibleForceOverlapDock::SlotRefreshAll()
{
    // An undo or redo of the active simulation restores zones and walls without telling their selectables.
    for (qint64 id : {WidgetManager()->getActiveSimulationId(), m_nSimulationId})
        if (id != -1 && !m_ChangedSimulationIds.contains(id))
            m_ChangedSimulationIds.append(id);
    // Called directly and not through the timer, so the suggestions are already up to date when
    // the rows are rebuilt below. If the active and the listed simulation are the same, it was
    // noted only once.
    checkSuggestions();
    if (getSimulation())
        SlotRefreshData();
}

// With a simulation, the Create button is left to the refresh, which enables it only for a
// selection. Without one, the list is emptied and both buttons go off.
void CPossibleForceOverlapDock::SlotRefreshData()
{
    if (getSimulation()) {
        m_pUi->m_pSearchB->setEnabled(true);
        refreshPossibleForceOverlap();
        return;
    }
    m_pUi->m_pForcingList->clear();
    m_pUi->m_pSearchB->setEnabled(false);
    m_pUi->m_pCreateB->setEnabled(false);
}

void CPossibleForceOverlapDock::refreshPossibleForceOverlap(bool redraw)
{
    QTreeWidget* list = m_pUi->m_pForcingList;
    CDravoSimulation* simulation = getSimulation();
    // The rows of suggestions still listed stay selected; a row knows its suggestion by address,
    // compared only with suggestions listed now.
    QSet<quintptr> selected;
    // The selection has to be read before the list is cleared. With rows A, B, C and B selected,
    // dropping A gives new rows B, C with B still selected.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected())
            selected.insert(list->topLevelItem(i)->data(0, Qt::UserRole).value<quintptr>());
    m_bLoading = true;
    {
        // With the list's signals blocked, clearing and reselecting rows do not reach the views
        // one by one; the single showSelectedSuggestions call at the end brings them in line.
        const QSignalBlocker blocker(list);
        list->clear();
        if (simulation)
            for (CForcing* forcing : simulation->getPossibleForcingList()) {
                CZone* keep = forcing ? forcing->getZone(0) : nullptr;
                CZone* remove = forcing ? forcing->getZone(1) : nullptr;
                // A skipped entry leaves fewer rows than suggestions. Row numbers then no longer
                // match list positions, and the count checks make showing and creating do nothing.
                if (!keep || !remove)
                    continue;
                // Made with the list as parent, which owns the row and deletes it in clear().
                // Hiding and selecting work only on an item already in a tree widget.
                auto* row = new QTreeWidgetItem(list, QStringList{keep->getFullName(), remove->getFullName()});
                row->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(forcing)));
                row->setHidden(!isPassFilter(row));
                row->setSelected(selected.contains(quintptr(forcing)));
            }
    }
    m_bLoading = false;
    if (simulation)
        showSelectedSuggestions(redraw);
    else
        m_pUi->m_pCreateB->setEnabled(false);
}

bool CPossibleForceOverlapDock::isPassFilter(QTreeWidgetItem* row) const
{
    const QString filter = m_pUi->m_pFilterE->text();
    // An empty filter passes every row. Otherwise one name is enough: "wing" passes a row of "Left
    // Wing" and "Tail".
    return filter.isEmpty() ||
           (row && (row->text(0).contains(filter, Qt::CaseInsensitive) ||
                    row->text(1).contains(filter, Qt::CaseInsensitive)));
}

void CPossibleForceOverlapDock::on_m_pFilterE_textChanged(const QString&)
{
    if (m_bLoading)
        return;
    QTreeWidget* list = m_pUi->m_pForcingList;
    // Rows are hidden, not removed, so their numbers still match the positions in the simulation's
    // list.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setHidden(!isPassFilter(list->topLevelItem(i)));
}

void CPossibleForceOverlapDock::on_m_pForcingList_itemSelectionChanged()
{
    // Calls of clearSelection elsewhere in the dock arrive here too; that is how hiding the dock
    // or starting a search takes the outlines away.
    if (!m_bLoading)
        showSelectedSuggestions();
}

void CPossibleForceOverlapDock::showSelectedSuggestions(bool redraw)
{
    CDravoSimulation* simulation = getSimulation();
    QTreeWidget* list = m_pUi->m_pForcingList;
    // Below, row i is paired with entry i, which holds only while both lists are equally long;
    // otherwise nothing is shown and Create is disabled.
    if (!simulation || list->topLevelItemCount() != simulation->getPossibleForcingList().size()) {
        m_pUi->m_pCreateB->setEnabled(false);
        return;
    }
    const QVector<CForcing*>& entries = simulation->getPossibleForcingList();
    bool any = false;
    // The views are drawn again only when a suggestion's outline or selection changed.
    bool changed = redraw;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const bool selected = list->topLevelItem(i)->isSelected();
        any = any || selected;
        // An entry without an id owns no selectable; its id would reach objects of no item.
        const qint64 itemId = entries.at(i) ? entries.at(i)->getId() : -1;
        if (itemId == -1)
            continue;
        for (ISelectable* selectable : SelectableManager()->getItemSelectableList(-1, m_nSimulationId, itemId, -1)) {
            if (auto* own = dynamic_cast<CSelectable*>(selectable)) {
                // Visibility and selection are compared before they are set, as afterwards they
                // would match and no change would be seen.
                for (const CDrawable* drawable : own->getDrawableList(false))
                    changed = changed || drawable->getVisible() != selected;
                own->setVisible(selected, false);
            }
            changed = changed || selectable->getIsSelected() != selected;
            selectable->setIsSelected(selected);
        }
    }
    m_pUi->m_pCreateB->setEnabled(any);
    if (changed)
        simulation->refreshViews();
}

void CPossibleForceOverlapDock::on_m_pSearchB_clicked()
{
    const double angle = m_pUi->m_pAngleToleranceE->value();
    QString text = m_pUi->m_pDistanceToleranceE->text();
    // An empty field means the value shown as its placeholder, which passes through the same check
    // as typed text. Zero is accepted; a negative or non-finite distance is refused before the
    // user is asked about the duration.
    if (text.trimmed().isEmpty())
        text = m_pUi->m_pDistanceToleranceE->placeholderText();
    double distance = 0.0;
    if (readFiniteNumber(text, &distance) != FiniteTextNumber || distance < 0.0) {
        Prompt().message(nullptr, PromptCritical, tr("Invalid Data"), tr("The entered distance tolerance is not valid"),
                         PromptButton::Ok);
        return;
    }
    CDravoSimulation* simulation = getSimulation();
    if (!simulation)
        return;
    const int answer = Prompt().message(nullptr, PromptWarning, tr("Search Duration"),
                                        tr("This action might require a significant amount of time\nContinue?"),
                                        PromptButton::Yes | PromptButton::No, PromptButton::No);
    if (answer != PromptButton::Yes)
        return;
    // The suggestions shown go with the search.
    m_pUi->m_pForcingList->clearSelection();
    CWaitCursor wait;
    // The chosen zones are passed only while the subset box is ticked; otherwise the list given is
    // empty.
    simulation->searchPossibleForcing(angle, distance, m_bSubsetActive ? m_ZoneSubset : QVector<qint64>());
    // The outlines of the suggestions the search replaced go.
    refreshPossibleForceOverlap(true);
}

void CPossibleForceOverlapDock::on_m_pCreateB_clicked()
{
    CDravoSimulation* simulation = getSimulation();
    QTreeWidget* list = m_pUi->m_pForcingList;
    if (!simulation || list->topLevelItemCount() != simulation->getPossibleForcingList().size())
        return;
    // Positions and pointers are both collected before anything is created: the positions tell the
    // simulation what to make, the pointers find the results afterwards, when the suggestion list
    // may have changed.
    QVector<qint64> positions;
    QVector<CForcing*> made;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected()) {
            positions.append(i);
            made.append(simulation->getPossibleForcingList().at(i));
        }
    if (positions.isEmpty())
        return;
    // One undo step, and each new force overlap drawn in every view. Refused (the suggestions
    // dropped) when the zones or walls changed since the search. The step keeps the new
    // overlaps and the zones they come to depend on.
    QVector<const CItem*> zones;
    // Both sides of each picked suggestion are gathered; a null suggestion or a zone that is no
    // longer found adds nothing.
    for (const CForcing* forcing : qAsConst(made))
        for (qint64 side = 0; forcing && side < 2; ++side)
            if (const CItem* zone = simulation->getItem(forcing->getZoneId(side), -1))
                zones.append(zone);
    simulation->startStructureAction(zones);
    const bool current =
        simulation->createPossibleForcing(positions, CDravoSimulation::PossibleForcingResolution, OverlapMethodProject);
    // Only a forcing the simulation now returns under its own id gets a selectable; comparing
    // addresses leaves out one whose id leads to nothing or to another item.
    if (current)
        for (CForcing* forcing : made)
            if (forcing && simulation->getItem(forcing->getId(), -1) == forcing)
                forcing->createSelectable(-1);
    // The action is closed whatever the outcome, with true only when the creation was refused.
    simulation->endAction(!current);
    refreshPossibleForceOverlap();
    simulation->refreshViews();
}

void CPossibleForceOverlapDock::on_m_pZonesSubSetCB_clicked(bool checked)
{
    const qint64 simulationId = WidgetManager()->getActiveSimulationId();
    const qint64 viewId = WidgetManager()->getActiveViewId();
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    if (!simulation)
        return;
    // Unticking stops the use of the subset but does not forget it, so ticking the box again
    // offers the same zones.
    m_bSubsetActive = checked;
    if (!checked)
        return;
    CCheckList dialog;
    dialog.setWindowTitle(tr("Possible Force Overlap"));
    // The dialog works with selectable ids and the dock with item ids, so the subset is converted
    // on the way in and back on the way out. Cancelling leaves the former subset in place with the
    // box ticked.
    dialog.initializeList(true, simulationId, viewId, tr("Select Zones' Subset To Examine"), QVector<qint64>{128},
                          simulation->getSelectableIdFromItemIdList(m_ZoneSubset, viewId), QVector<qint64>());
    if (Prompt().dialog(&dialog) == QDialog::Accepted)
        m_ZoneSubset = simulation->getItemIdFromSelectableIdList(dialog.getResultIds(), viewId);
}

void CPossibleForceOverlapDock::on_m_pCloseB_clicked()
{
    hideDock();
}
