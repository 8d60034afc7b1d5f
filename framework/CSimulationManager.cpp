/*
 * Keeps the register of open simulations and of the views that show them, with a panel, time,
 * extension and transformations for each pair of view and simulation. Five lists indexed alike
 * hold the simulation objects, processes, process outputs, ids and view counts. Making panels,
 * saving and emitting signals can run code that changes these tables, so ids are carried across
 * such calls and looked up again. A simulation enters through addSimulation, spreads to further
 * views through duplicateSimulation, and is destroyed when its last view lets it go. Process
 * signals are matched to a simulation by their sender, stored under the mutex and announced once
 * the lock is released.
 */
#include "framework/CSimulationManager.h"

#include "framework/CDisplayExtension.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CPreferences.h"
#include "framework/CProcessOutput.h"
#include "framework/IAnalyzeItemService.h"
#include "framework/CSelectableManager.h"
#include "framework/IItemPanel.h"
#include "framework/IProcess.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "framework/ISimulation.h"
#include "framework/IVariableService.h"

#include <QApplication>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <limits>

// The one instance is built on the first call and destroyed with the program's statics, when the
// application object may already be gone; hence the test in the destructor.
CSimulationManager* SimulationManager()
{
    static CSimulationManager manager;
    return &manager;
}

CSimulationManager::CSimulationManager() = default;

CSimulationManager::~CSimulationManager()
{
    // Widgets and simulations can only go while the application object exists.
    if (QCoreApplication::instance())
        shutdown();
}

// The index fits all five parallel lists and goes stale as soon as a simulation is destroyed. No
// lock is taken here, so callers that already hold m_mutex can use it.
int CSimulationManager::simulationIndex(qint64 nSimulationId) const
{
    return m_nSimulationIdList.indexOf(nSimulationId);
}

// Only m_Views is searched: a view that has been set aside gives -1 here and so counts as unknown
// to everything built on this lookup.
int CSimulationManager::viewIndex(qint64 nViewId) const
{
    for (int view = 0; view < m_Views.size(); ++view)
        if (m_Views.at(view).nViewId == nViewId)
            return view;
    return -1;
}

int CSimulationManager::SView::position(qint64 nSimulationId) const
{
    for (int position = 0; position < simulations.size(); ++position)
        if (simulations.at(position).nSimulationId == nSimulationId)
            return position;
    return -1;
}

// Returns a list of its own, so callers can loop over it while the view's entries are being
// removed.
QVector<qint64> CSimulationManager::SView::simulationIds() const
{
    QVector<qint64> ids;
    ids.reserve(simulations.size());
    for (const SViewSimulation& simulation : simulations)
        ids.append(simulation.nSimulationId);
    return ids;
}

// The pointer goes into the vectors themselves, so adding or removing a view or an entry can leave
// it dangling. Look the pair up again after any call that may run other code.
CSimulationManager::SViewSimulation* CSimulationManager::entry(qint64 nViewId, qint64 nSimulationId)
{
    const int view = viewIndex(nViewId);
    const int position = view < 0 ? -1 : m_Views.at(view).position(nSimulationId);
    return position < 0 ? nullptr : &m_Views[view].simulations[position];
}

const CSimulationManager::SViewSimulation* CSimulationManager::entry(qint64 nViewId, qint64 nSimulationId) const
{
    const int view = viewIndex(nViewId);
    const int position = view < 0 ? -1 : m_Views.at(view).position(nSimulationId);
    return position < 0 ? nullptr : &m_Views.at(view).simulations.at(position);
}

// The panel is disconnected before it is deleted, so its SignalDeleted does not come back into
// SlotItemPanelDeleted. The entry itself is left unchanged; a caller that keeps it must clear the
// pointer.
void CSimulationManager::deleteItemPanel(const SViewSimulation& simulation)
{
    if (simulation.bItemPanelDeleted || !simulation.pItemPanel)
        return;
    connectItemPanel(simulation.pItemPanel, false);
    delete simulation.pItemPanel.data();
}

// The manager owns the simulation from here on and deletes it in destroySimulationAt. Null gives
// -1; otherwise the new id is returned, however the showing in the view went.
qint64 CSimulationManager::addSimulation(ISimulation* pSimulation, qint64 nViewId)
{
    if (!pSimulation)
        return -1;
    // An id is never given twice: whatever a closed simulation left keyed by its id (in a
    // registry, a dock, a record) can never be taken for the next one's.
    const qint64 id = ++m_nLastSimulationId;
    pSimulation->setId(id);
    IProcess* process = createProcess();
    {
        // The lists grow together under the lock, because the output getters find an index and
        // read the record at that index under the same lock.
        QMutexLocker lock(&m_mutex);
        m_pSimulationList.append(pSimulation);
        m_pProcessList.append(process);
        m_ProcessOutputList.emplace_back(new CProcessOutput);
        m_nSimulationIdList.append(id);
        // The count starts at 0, and holdSimulation raises it to 1 when the first view takes the
        // simulation in.
        m_nViewCountList.append(0);
    }
    connectSimulationProcess(process, true);
    addSimulation(id, nViewId, -1);
    return id;
}

// Shows a registered simulation in a view; a source view of -1 means there is nothing to copy
// from. An unknown simulation, or one the view already holds, changes nothing.
void CSimulationManager::addSimulation(qint64 nSimulationId, qint64 nViewId, qint64 nSourceViewId)
{
    const int simulation = simulationIndex(nSimulationId);
    if (simulation < 0)
        return;
    // The entry is whole before the panel is made: what the panel's making runs finds no panel yet.
    const qint64 views = m_nViewCountList.at(simulation);
    // The view count tells whether an entry was made. With a count of 1, a new view gives 2 and
    // the work goes on; a view that already holds the simulation leaves it at 1 and the method
    // returns.
    holdSimulation(nSimulationId, nViewId);
    if (m_nViewCountList.at(simulation) == views)
        return;
    // A copy of a view shows the simulation as the source does: at its time, extended and
    // transformed alike.
    if (const SViewSimulation* shown = nSourceViewId == -1 ? nullptr : entry(nSourceViewId, nSimulationId))
        if (SViewSimulation* copy = entry(nViewId, nSimulationId)) {
            // The values are written straight into the entry, so no time signal or refresh is set
            // off here, as the setters would do.
            copy->dTimeCode = shown->dTimeCode;
            copy->bEnableTransient = shown->bEnableTransient;
            copy->vExtension = shown->vExtension;
            copy->mTransformationList = shown->mTransformationList;
        }

    // The panel comes before the simulation's selectables are created, so its connections to the
    // selectable manager are in place by then.
    IItemPanel* panel = makeItemPanel(nViewId, nSimulationId);
    if (panel) {
        // Whatever the panel's making ran may have taken the simulation out of the view.
        if (SViewSimulation* placed = entry(nViewId, nSimulationId)) {
            placed->pItemPanel = panel;
        } else {
            // No entry refers to this panel, so nothing else would delete it.
            connectItemPanel(panel, false);
            delete panel;
            return;
        }
    }

    m_pSimulationList.at(simulation)->createSelectable(nViewId, nSourceViewId);
}

// The ids are set before initializeData, so the panel knows its pair by then. The result can be
// null, and it is not yet in the entry: the caller must find the entry again and either store the
// panel or delete it.
IItemPanel* CSimulationManager::makeItemPanel(qint64 nViewId, qint64 nSimulationId)
{
    IItemPanel* panel = createItemPanel();
    if (panel) {
        panel->setViewId(nViewId);
        panel->setSimulationId(nSimulationId);
        panel->initializeData();
        connectItemPanel(panel, true);
        Preferences()->updateFont(panel, false);
    }
    return panel;
}

// Adds a bare entry without a panel, registering the view if needed. The simulation is checked
// first, so an unknown id does not leave an empty view behind.
void CSimulationManager::holdSimulation(qint64 nSimulationId, qint64 nViewId)
{
    const int simulation = simulationIndex(nSimulationId);
    if (simulation < 0)
        return;
    addViewId(nViewId);
    const int view = viewIndex(nViewId);
    if (m_Views.at(view).position(nSimulationId) >= 0)
        return;
    SViewSimulation held;
    held.nSimulationId = nSimulationId;
    m_Views[view].simulations.append(held);
    // Raised only together with a new entry. removeSimulation lowers it and closes the simulation
    // when it reaches 0.
    ++m_nViewCountList[simulation];
}

// Connecting and disconnecting must name the same pairs. Naming them one by one leaves connections
// made elsewhere alone. A mask change is handed to the same panel slot as a new selectable.
void CSimulationManager::connectItemPanel(IItemPanel* pPanel, bool bConnect)
{
    CSelectableManager* selectables = SelectableManager();
    if (bConnect) {
        connect(pPanel, &IItemPanel::SignalDeleted, this, &CSimulationManager::SlotItemPanelDeleted);
        connect(selectables, &CSelectableManager::SignalSelectableCreated, pPanel, &IItemPanel::SlotSelectableCreated);
        connect(selectables, &CSelectableManager::SignalSelectableMaskChanged, pPanel,
                &IItemPanel::SlotSelectableCreated);
    } else {
        disconnect(pPanel, &IItemPanel::SignalDeleted, this, &CSimulationManager::SlotItemPanelDeleted);
        disconnect(selectables, &CSelectableManager::SignalSelectableCreated, pPanel,
                   &IItemPanel::SlotSelectableCreated);
        disconnect(selectables, &CSelectableManager::SignalSelectableMaskChanged, pPanel,
                   &IItemPanel::SlotSelectableCreated);
    }
}

// Does nothing unless the source view is registered and shows the simulation; a source view that
// is set aside does not count.
void CSimulationManager::duplicateSimulation(qint64 nSimulationId, qint64 nSourceViewId, qint64 nViewId)
{
    if (getIsSimulationInsideView(nSourceViewId, nSimulationId))
        addSimulation(nSimulationId, nViewId, nSourceViewId);
}

// Views are appended in the order of their registration, which workRank uses to rank those nobody
// has worked in yet.
void CSimulationManager::addViewId(qint64 nViewId)
{
    if (viewIndex(nViewId) >= 0)
        return;
    SView view;
    view.nViewId = nViewId;
    m_Views.append(view);
}

// Takes a simulation out of one view, and closes it when that was the last. Saving and the display
// backup come first, while the entry and the simulation still exist; then the entry, the panel and
// the selectables go, and finally the variables and the simulation itself.
void CSimulationManager::removeSimulation(qint64 nSimulationId, qint64 nViewId)
{
    if (!entry(nViewId, nSimulationId))
        return;
    int simulation = simulationIndex(nSimulationId);
    bool lastView = false;
    if (simulation >= 0) {
        ISimulation* pSimulation = m_pSimulationList.at(simulation);
        // A count of 2 drops to 1 and the simulation lives on; 1 drops to 0 and it closes. Views
        // set aside are still counted, so closing the simulation elsewhere keeps it for their
        // return.
        lastView = --m_nViewCountList[simulation] == 0;
        if (lastView) {
            // Saving on close needs the auto-save setting, a file name and a module for the
            // simulation's type; if one is lacking, this step is passed over.
            if (pSimulation->getIsAutoSave() && !pSimulation->getFileName().isEmpty())
                if (CModuleInterface* module = ModuleManager()->getModule(pSimulation->getModuleType()))
                    module->startSaveSimulation(pSimulation->getFileName(), nSimulationId);
            // The save may have run the event loop: use the simulation only while it is still registered.
            if (ISimulation* current = getSimulation(nSimulationId))
                current->backupDisplayToFile(nViewId);
        }
        // The module's save may have changed the tables; find the pair again.
        if (!entry(nViewId, nSimulationId))
            return;
    }

    const int view = viewIndex(nViewId);
    // The entry leaves the table before the panel is deleted and the signal goes out, so code run
    // by either finds the simulation already gone from the view. The copy keeps the panel pointer
    // for the deletion.
    const SViewSimulation removed = m_Views[view].simulations.takeAt(m_Views.at(view).position(nSimulationId));
    // Keeps the view from naming an active simulation that it no longer holds.
    if (m_Views.at(view).nActiveSimulationId == nSimulationId)
        m_Views[view].nActiveSimulationId = -1;
    deleteItemPanel(removed);
    emit SignalSimulationRemoved(nViewId, nSimulationId);

    // Receivers of the signal may have closed simulations and shifted the lists, so the earlier
    // index cannot be reused.
    simulation = simulationIndex(nSimulationId);
    if (simulation < 0)
        return;
    removeSimulationSelectables(nViewId, nSimulationId);
    if (!lastView)
        return;

    VariableService().clearSimulationVariables(nSimulationId);
    destroySimulationAt(simulation);
}

// The index must be valid; it is not checked. The view entries and selectables are not touched
// here, only the registration, the simulation and its process.
void CSimulationManager::destroySimulationAt(int index)
{
    // Unlist first: whatever the simulation's destruction asks the manager must not find it.
    ISimulation* simulation = m_pSimulationList.at(index);
    IProcess* process = m_pProcessList.at(index);
    const qint64 id = m_nSimulationIdList.at(index);
    {
        // The lists shrink under one lock, so a reader holding it does not meet lists of different
        // lengths.
        QMutexLocker lock(&m_mutex);
        m_pSimulationList.remove(index);
        m_pProcessList.remove(index);
        m_ProcessOutputList.erase(m_ProcessOutputList.begin() + index);
        m_nViewCountList.remove(index);
        m_nSimulationIdList.remove(index);
    }
    // Deleted outside the lock: a destructor that asked for process output would otherwise wait on
    // the mutex this thread holds.
    delete simulation;
    if (process) {
        // Disconnected before the kill, so the resulting state change does not reach the slots of
        // this manager.
        connectSimulationProcess(process, false);
        if (process->getProcessState() != QProcess::NotRunning)
            process->kill();
        // Deferred deletion lets a signal that this process is still emitting finish first.
        process->deleteLater();
    }
    emit SignalSimulationClosed(id);
}

// Takes a view out of use without closing anything: panels go and receivers are told of a removal,
// but the view counts and selectables stay, so the simulations live until restoreViewAside or
// removeView.
void CSimulationManager::setViewAside(qint64 nViewId)
{
    m_nWorkedViewIdList.removeAll(nViewId);
    const int view = viewIndex(nViewId);
    if (view < 0)
        return;
    // The view leaves m_Views before its panels are deleted, so lookups made meanwhile no longer
    // find it.
    SView aside = m_Views.takeAt(view);
    aside.nActiveSimulationId = -1;
    for (SViewSimulation& simulation : aside.simulations) {
        deleteItemPanel(simulation);
        simulation.pItemPanel = nullptr;
        simulation.bItemPanelDeleted = false;
    }
    // Stored before the signals, so a receiver can tell from getIsViewAside that the view may
    // return. The signals loop over the local copy, which receivers cannot change.
    m_AsideViews.append(aside);
    for (const SViewSimulation& simulation : aside.simulations)
        emit SignalSimulationRemoved(nViewId, simulation.nSimulationId);
}

// Brings a view back with new panels. False means that it was not set aside, or that a view with
// this id has been registered since; the stored one then stays where it is.
bool CSimulationManager::restoreViewAside(qint64 nViewId)
{
    int aside = -1;
    for (int i = 0; i < m_AsideViews.size() && aside < 0; ++i)
        if (m_AsideViews.at(i).nViewId == nViewId)
            aside = i;
    if (aside < 0 || viewIndex(nViewId) >= 0)
        return false;
    SView restored = m_AsideViews.takeAt(aside);
    for (SViewSimulation& simulation : restored.simulations) {
        SViewSimulation fresh;
        fresh.nSimulationId = simulation.nSimulationId;
        // Only the simulation id survives. Time, transient setting, extension and transformations
        // go back to those of a new entry.
        simulation = fresh;
    }
    // Appended at the end, so among views not yet worked in it ranks last. It must be registered
    // before the panels are made, since entry() searches only m_Views.
    m_Views.append(restored);
    CSelectableManager* selectables = SelectableManager();
    for (qint64 id : restored.simulationIds()) {
        const QVector<ISelectable*> shown = selectables->getAllSimulationSelectableList(nViewId, id);
        for (ISelectable* selectable : shown) {
            selectable->setIsSelected(false);
            selectable->setIsHighlighted(false);
        }
        IItemPanel* panel = makeItemPanel(nViewId, id);
        if (!panel)
            continue;
        SViewSimulation* placed = entry(nViewId, id);
        // As when adding a simulation, making the panel may have removed the pair, and the panel
        // then belongs to nobody.
        if (!placed) {
            connectItemPanel(panel, false);
            delete panel;
            continue;
        }
        placed->pItemPanel = panel;
        // Listed together, in the order listing each in turn gives.
        panel->holdEntryAdditions(true);
        // These selectables existed before the panel did, so their creation signals are past; the
        // slot is called directly for each.
        for (ISelectable* selectable : shown)
            panel->SlotSelectableCreated(selectable);
        panel->holdEntryAdditions(false);
    }
    return true;
}

bool CSimulationManager::getIsViewAside(qint64 nViewId) const
{
    return std::any_of(m_AsideViews.cbegin(), m_AsideViews.cend(),
                       [nViewId](const SView& view) { return view.nViewId == nViewId; });
}

void CSimulationManager::removeView(qint64 nViewId)
{
    m_nWorkedViewIdList.removeAll(nViewId);
    // A view set aside and never restored goes as it would have gone.
    for (int aside = 0; aside < m_AsideViews.size(); ++aside)
        if (m_AsideViews.at(aside).nViewId == nViewId && viewIndex(nViewId) < 0) {
            // Moved back among the registered views because removeSimulation finds its pairs only
            // there.
            m_Views.append(m_AsideViews.takeAt(aside));
            break;
        }
    if (viewIndex(nViewId) < 0)
        return;
    // The ids are copied first, as each removal shortens the view's own list.
    const QVector<qint64> simulations = m_Views.at(viewIndex(nViewId)).simulationIds();
    for (qint64 id : simulations)
        removeSimulation(id, nViewId);
    // Receivers of the removal signals may have removed the view already, or shifted its index.
    const int view = viewIndex(nViewId);
    if (view < 0)
        return;
    const SView removed = m_Views.takeAt(view);
    // Panels of simulations whose removal was cut short are not left behind.
    for (const SViewSimulation& simulation : removed.simulations)
        deleteItemPanel(simulation);
}

// Removes the most recently worked-in view last. A simulation's display is backed up when its last
// view goes, so the backup is made for the view the user was last busy in.
void CSimulationManager::removeViews(QVector<qint64> nViewIdList)
{
    // With views 5, 6 and 7 registered in that order and the worked list holding 6, 5, the ranks
    // are 5: 1, 6: 0 and 7: -3. They go in the order 7, 6, 5. The sort is finished before any
    // removal changes the ranks.
    std::stable_sort(nViewIdList.begin(), nViewIdList.end(),
                     [this](qint64 a, qint64 b) { return workRank(a) < workRank(b); });
    for (qint64 viewId : qAsConst(nViewIdList))
        removeView(viewId);
}

// Removing the id before appending it keeps it in the list once, with the latest view at the end.
// An id of -1 stands for no view.
void CSimulationManager::setViewWorkedIn(qint64 nViewId)
{
    if (nViewId == -1)
        return;
    m_nWorkedViewIdList.removeAll(nViewId);
    m_nWorkedViewIdList.append(nViewId);
}

// Views worked in rank from 0 upwards, the latest highest. Other registered views rank below them,
// from -1 down in order of registration, and unknown ids come lowest.
qint64 CSimulationManager::workRank(qint64 nViewId) const
{
    const int worked = m_nWorkedViewIdList.indexOf(nViewId);
    if (worked >= 0)
        return worked;
    const int registered = viewIndex(nViewId);
    return registered < 0 ? std::numeric_limits<qint64>::min() : -1 - qint64(registered);
}

// Among registered views showing the simulation, the highest rank wins. If views 3 and 4 are the
// first registered and neither was worked in, they rank -1 and -2 and 3 is returned; after work in
// 4 it is 4. Without such a view the result is -1.
qint64 CSimulationManager::getLastWorkedViewId(qint64 nSimulationId) const
{
    qint64 last = -1;
    for (const SView& view : m_Views)
        if (view.position(nSimulationId) >= 0 && (last == -1 || workRank(view.nViewId) > workRank(last)))
            last = view.nViewId;
    return last;
}

// Builds the text to ask before closing; an empty result means that nothing needs asking. bPlain
// asks for a general question even where the simulation has none of its own. A view id of -1
// leaves out the tables and charts.
QString CSimulationManager::getClosingQuestion(qint64 nSimulationId, qint64 nViewId, bool bPlain) const
{
    const ISimulation* simulation = getSimulation(nSimulationId);
    if (!simulation)
        return QString();
    QString text = simulation->startClosingSimulation();
    const QStringList readers =
        nViewId == -1 ? QStringList() : AnalyzeItemService().getAnalyzeItemNamesReading(nSimulationId, nViewId);
    if (text.isEmpty() && (bPlain || !readers.isEmpty()))
        text = tr("Would you like to close the simulation %1?").arg(simulation->getQuestionName());
    // The quotes around the placeholder close the joined list: readers A and B join to A', 'B and
    // appear as 'A', 'B'.
    if (!readers.isEmpty())
        text += tr("\n\nThese tables and charts read the simulation and lose the data sources and variable "
                   "choices that read it: '%1'.")
                    .arg(readers.join("', '"));
    return text;
}

// Only asks; closing is left to the caller. An id of -1 asks about every registered simulation,
// and the first refusal ends the round with false.
bool CSimulationManager::startClosingSimulation(qint64 nSimulationId, qint64 nViewId)
{
    // A prompt may let simulations close, so a copy is walked. An id that has gone meanwhile gives
    // an empty question and is skipped.
    const QVector<qint64> ids = m_nSimulationIdList;
    for (qint64 id : ids) {
        if (nSimulationId != -1 && nSimulationId != id)
            continue;
        const QString text = getClosingQuestion(id, nViewId, false);
        if (text.isEmpty())
            continue;
        if (!askBeforeLosing(tr("Close Simulation"), text))
            return false;
    }
    return true;
}

// Backs up each simulation once, for the view last worked in. One shown only in views set aside
// has no such view and is skipped.
void CSimulationManager::backupDisplay()
{
    const QVector<qint64> ids = m_nSimulationIdList;
    for (qint64 id : ids) {
        const qint64 viewId = getLastWorkedViewId(id);
        ISimulation* simulation = getSimulation(id);
        if (simulation && viewId != -1)
            simulation->backupDisplayToFile(viewId);
    }
}

ISimulation* CSimulationManager::getSimulation(qint64 nSimulationId) const
{
    const int index = simulationIndex(nSimulationId);
    return index < 0 ? nullptr : m_pSimulationList.at(index);
}

QVector<qint64> CSimulationManager::getSimulationsIdList(qint64 nViewId) const
{
    const int view = viewIndex(nViewId);
    return view < 0 ? QVector<qint64>() : m_Views.at(view).simulationIds();
}

QVector<qint64> CSimulationManager::getViewIdList() const
{
    QVector<qint64> ids;
    ids.reserve(m_Views.size());
    for (const SView& view : m_Views)
        ids.append(view.nViewId);
    return ids;
}

// Sorted by view id, not by registration or by use; views set aside are left out.
QVector<qint64> CSimulationManager::getSimulationViewIdList(qint64 nSimulationId) const
{
    QVector<qint64> views;
    for (const SView& view : m_Views)
        if (view.position(nSimulationId) >= 0)
            views.append(view.nViewId);
    std::sort(views.begin(), views.end());
    return views;
}

bool CSimulationManager::getIsSimulationInsideView(qint64 nViewId, qint64 nSimulationId) const
{
    return entry(nViewId, nSimulationId) != nullptr;
}

// Gives -1 both for an unknown view and for a view without an active simulation.
qint64 CSimulationManager::getActiveSimulationId(qint64 nViewId) const
{
    const int view = viewIndex(nViewId);
    return view < 0 ? -1 : m_Views.at(view).nActiveSimulationId;
}

// An id of -1 clears the choice, and a simulation the view does not hold is ignored. No signal is
// emitted.
void CSimulationManager::setActiveSimulationId(qint64 nViewId, qint64 nSimulationId)
{
    const int view = viewIndex(nViewId);
    if (view < 0 || m_Views.at(view).nActiveSimulationId == nSimulationId)
        return;
    if (nSimulationId != -1 && m_Views.at(view).position(nSimulationId) < 0)
        return;
    m_Views[view].nActiveSimulationId = nSimulationId;
}

IItemPanel* CSimulationManager::getItemPanel(qint64 nViewId, qint64 nSimulationId) const
{
    const SViewSimulation* shown = entry(nViewId, nSimulationId);
    return !shown || shown->bItemPanelDeleted ? nullptr : shown->pItemPanel.data();
}

QVector<IItemPanel*> CSimulationManager::getItemPanelList(qint64 nViewId) const
{
    QVector<IItemPanel*> panels;
    const int view = viewIndex(nViewId);
    if (view < 0)
        return panels;
    for (const SViewSimulation& shown : m_Views.at(view).simulations)
        if (!shown.bItemPanelDeleted && shown.pItemPanel)
            panels.append(shown.pItemPanel.data());
    return panels;
}

// The search follows the order of registration, so the oldest match is returned when several
// simulations fit.
qint64 CSimulationManager::searchSimulation(const QByteArray& identification) const
{
    for (int index = 0; index < m_pSimulationList.size(); ++index)
        if (m_pSimulationList.at(index)->isMatchIdentification(identification))
            return m_nSimulationIdList.at(index);
    return -1;
}

// Relies on sender(), so it has an effect only when a panel's signal calls it; a direct call finds
// no sender and changes nothing.
void CSimulationManager::SlotItemPanelDeleted(qint64 nViewId, qint64 nSimulationId)
{
    SViewSimulation* shown = entry(nViewId, nSimulationId);
    if (!shown)
        return;
    IItemPanel* panel = qobject_cast<IItemPanel*>(sender());
    // Only the entry's own panel marks it gone.
    if (!panel || panel != shown->pItemPanel.data())
        return;
    // The entry still points at the panel now, so this flag is what keeps the getters from handing
    // it out and deleteItemPanel from deleting it a second time.
    shown->bItemPanelDeleted = true;
    connectItemPanel(panel, false);
}

void CSimulationManager::SlotSimulationNameChanged(qint64 nSimulationId)
{
    emit SignalSimulationNameChanged(nSimulationId);
}

void CSimulationManager::SlotSimulationTransientChanged(qint64 nSimulationId)
{
    emit SignalSimulationTransientChanged(nSimulationId);
}

void CSimulationManager::setViewSimulationExtension(qint64 nViewId, qint64 nSimulationId,
                                                    const DVector3D& vExtension)
{
    SViewSimulation* shown = entry(nViewId, nSimulationId);
    if (!shown || shown->vExtension == vExtension)
        return;
    shown->vExtension = vExtension;
    // The transformations follow from the extension, and the call also refreshes the simulation.
    // An unchanged extension returns earlier and costs neither.
    setViewSimulationTransformationList(nViewId, nSimulationId, CDisplayExtension::transformationList(vExtension));
}

DVector3D CSimulationManager::getViewSimulationExtension(qint64 nViewId, qint64 nSimulationId) const
{
    const SViewSimulation* shown = entry(nViewId, nSimulationId);
    return shown ? shown->vExtension : DVector3D(0, 0, 0);
}

// Unlike the other setters it does not compare with the old value, so each call for a known pair
// refreshes. The stored extension is left as it was.
void CSimulationManager::setViewSimulationTransformationList(qint64 nViewId, qint64 nSimulationId,
                                                             const QVector<QMatrix4x4>& list)
{
    SViewSimulation* shown = entry(nViewId, nSimulationId);
    if (!shown)
        return;
    shown->mTransformationList = list;
    if (ISimulation* simulation = getSimulation(nSimulationId))
        simulation->refreshViews();
}

QVector<QMatrix4x4> CSimulationManager::getViewSimulationTransformationList(qint64 nViewId,
                                                                           qint64 nSimulationId) const
{
    const SViewSimulation* shown = entry(nViewId, nSimulationId);
    return shown ? shown->mTransformationList : QVector<QMatrix4x4>();
}

void CSimulationManager::setSimulationEnableTransient(qint64 nViewId, qint64 nSimulationId, bool bEnable)
{
    SViewSimulation* shown = entry(nViewId, nSimulationId);
    if (!shown || shown->bEnableTransient == bEnable)
        return;
    shown->bEnableTransient = bEnable;
    // Switching transient changes the time others read: with a stored 2.5, getSimulationTimeCode
    // gives 2.5 when on and -1.0 when off, unless told to ignore the setting.
    emit SignalSimulationTimeChanged(nViewId, nSimulationId);
    if (ISimulation* simulation = getSimulation(nSimulationId))
        simulation->refreshViews();
}

bool CSimulationManager::getSimulationEnableTransient(qint64 nViewId, qint64 nSimulationId) const
{
    const SViewSimulation* shown = entry(nViewId, nSimulationId);
    return shown && shown->bEnableTransient;
}

void CSimulationManager::setSimulationTimeCode(qint64 nViewId, qint64 nSimulationId, double dTimeCode)
{
    SViewSimulation* shown = entry(nViewId, nSimulationId);
    // NaN and infinity are refused. NaN differs even from itself, so the comparison alone would
    // let it through each time.
    if (!std::isfinite(dTimeCode) || !shown || shown->dTimeCode == dTimeCode)
        return;
    // Stored before events are processed and the signal is sent, so code run by them reads the new
    // time. The entry pointer must not be used after this point.
    shown->dTimeCode = dTimeCode;
    // The cursor belongs to a widget application; under a plain core application this is false and
    // both cursor calls are left out.
    const bool cursor = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (cursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    emit SignalSimulationTimeChanged(nViewId, nSimulationId);
    // The pending events may have closed the simulation.
    if (ISimulation* simulation = getSimulation(nSimulationId))
        simulation->refreshViews();
    // Override cursors are stacked, so each one set must be restored once, even if the simulation
    // has closed meanwhile.
    if (cursor)
        QApplication::restoreOverrideCursor();
}

// Gives -1.0 for an unknown pair or with transient off; bIgnoreTransient returns the stored time
// regardless of the setting.
double CSimulationManager::getSimulationTimeCode(qint64 nViewId, qint64 nSimulationId, bool bIgnoreTransient) const
{
    const SViewSimulation* shown = entry(nViewId, nSimulationId);
    if (!shown || (!bIgnoreTransient && !shown->bEnableTransient))
        return -1.0;
    return shown->dTimeCode;
}

void CSimulationManager::shutdown()
{
    // Views set aside still hold counts on their simulations, so they are brought back to be
    // removed like the others.
    while (!m_AsideViews.isEmpty())
        m_Views.append(m_AsideViews.takeLast());
    // The list is read afresh each round, because closing a view may run code that registers
    // another.
    while (!m_Views.isEmpty())
        removeViews(getViewIdList());
    m_nWorkedViewIdList.clear();
    // Simulations registered without a view (their first showing was cut short).
    while (!m_nSimulationIdList.isEmpty())
        destroySimulationAt(m_nSimulationIdList.size() - 1);
}

// After this the next simulation gets id 1 again, so ids are unique only between resets.
// Everything must be shut down first, or a new id could match one still registered.
void CSimulationManager::reset()
{
    shutdown();
    m_nLastSimulationId = 0;
}

void CSimulationManager::removeSimulationSelectables(qint64 nViewId, qint64 nSimulationId)
{
    // The manager skips any that an earlier one's removal took away.
    SelectableManager()->removeSelectables(SelectableManager()->getSelectableList(nViewId, nSimulationId, -1, false),
                                           true);
}

// Null means either an unknown simulation or one for which no process was created.
IProcess* CSimulationManager::getSimulationProcess(qint64 nSimulationId) const
{
    const int index = simulationIndex(nSimulationId);
    return index < 0 ? nullptr : m_pProcessList.at(index);
}

void CSimulationManager::connectSimulationProcess(IProcess* pProcess, bool bConnect)
{
    if (!pProcess)
        return;
    if (bConnect) {
        connect(pProcess, &IProcess::SignalStateChanged, this, &CSimulationManager::SlotProcessStateChanged);
        connect(pProcess, &IProcess::SignalReadyReadStandardError, this,
                &CSimulationManager::SlotProcessReadyReadStandardError);
        connect(pProcess, &IProcess::SignalReadyReadStandardOutput, this,
                &CSimulationManager::SlotProcessReadyReadStandardOutput);
    } else {
        disconnect(pProcess, &IProcess::SignalStateChanged, this, &CSimulationManager::SlotProcessStateChanged);
        disconnect(pProcess, &IProcess::SignalReadyReadStandardError, this,
                   &CSimulationManager::SlotProcessReadyReadStandardError);
        disconnect(pProcess, &IProcess::SignalReadyReadStandardOutput, this,
                   &CSimulationManager::SlotProcessReadyReadStandardOutput);
    }
}

QStringList CSimulationManager::getSimulationProcessOutput(qint64 nSimulationId) const
{
    // The lock covers both the lookup and the read, so the index cannot shift between them; the
    // two getters below do the same.
    QMutexLocker lock(&m_mutex);
    const int index = simulationIndex(nSimulationId);
    return index < 0 ? QStringList() : m_ProcessOutputList.at(size_t(index))->lines();
}

QByteArray CSimulationManager::getSimulationProcessByteArray(qint64 nSimulationId) const
{
    QMutexLocker lock(&m_mutex);
    const int index = simulationIndex(nSimulationId);
    return index < 0 ? QByteArray() : m_ProcessOutputList.at(size_t(index))->bytes();
}

qint64 CSimulationManager::getSimulationProcessLineCount(qint64 nSimulationId) const
{
    QMutexLocker lock(&m_mutex);
    const int index = simulationIndex(nSimulationId);
    return index < 0 ? 0 : m_ProcessOutputList.at(size_t(index))->lineCount();
}

void CSimulationManager::appendSimulationProcessOutput(qint64 nSimulationId, const QString& sLine)
{
    {
        QMutexLocker lock(&m_mutex);
        const int index = simulationIndex(nSimulationId);
        if (index < 0)
            return;
        m_ProcessOutputList.at(size_t(index))->appendLine(sLine);
    }
    // Emitted after the lock is released, since a receiver is likely to fetch the output and would
    // need the same mutex.
    emit SignalSimulationProcessDataChanged(nSimulationId);
}

// The signal goes out even when the id is unknown, unlike when a line is appended.
void CSimulationManager::clearSimulationProcessOutput(qint64 nSimulationId)
{
    {
        QMutexLocker lock(&m_mutex);
        const int index = simulationIndex(nSimulationId);
        if (index >= 0)
            m_ProcessOutputList.at(size_t(index))->clear();
    }
    emit SignalSimulationProcessDataChanged(nSimulationId);
}

// The process is found by who sent the signal, not by the id the slots are given. The result is -1
// for a direct call or for a process no longer listed.
int CSimulationManager::senderProcessIndex() const
{
    IProcess* process = qobject_cast<IProcess*>(sender());
    return process ? m_pProcessList.indexOf(process) : -1;
}

void CSimulationManager::readProcessChannel(bool standardError)
{
    const int index = senderProcessIndex();
    if (index < 0)
        return;
    // The id is taken before the signals, whose receivers may close the simulation and make the
    // index invalid.
    const qint64 id = m_nSimulationIdList.at(index);
    IProcess* process = m_pProcessList.at(index);
    {
        QMutexLocker lock(&m_mutex);
        // Reading empties the channel, so the chunk must be stored at once or it is lost.
        const QByteArray chunk = standardError ? process->readAllStandardError() : process->readAllStandardOutput();
        m_ProcessOutputList.at(size_t(index))
            ->appendChunk(standardError ? CProcessOutput::StandardError : CProcessOutput::StandardOutput, chunk);
    }
    if (standardError)
        emit SignalSimulationProcessReadyReadStandardError(id);
    else
        emit SignalSimulationProcessReadyReadStandardOutput(id);
    emit SignalSimulationProcessDataChanged(id);
}

void CSimulationManager::SlotProcessReadyReadStandardError(qint64)
{
    readProcessChannel(true);
}

void CSimulationManager::SlotProcessReadyReadStandardOutput(qint64)
{
    readProcessChannel(false);
}

void CSimulationManager::SlotProcessStateChanged(qint64, QProcess::ProcessState eState)
{
    const int index = senderProcessIndex();
    if (index < 0)
        return;
    const qint64 id = m_nSimulationIdList.at(index);
    // Counts the lines added at the end of a run, so the data signal is sent only if the output
    // really grew.
    int flushed = 0;
    if (eState == QProcess::NotRunning) {
        // The run has ended: an unfinished last line of either channel becomes a line,
        // then a line of its own tells how it ended.
        const SRunEnd runEnd = m_pProcessList.at(index)->getRunEnd();
        const QString end = runEndText(runEnd);
        QMutexLocker lock(&m_mutex);
        CProcessOutput& output = *m_ProcessOutputList.at(size_t(index));
        flushed = output.flush();
        // Lines of their own say why a remote run failed.
        QStringList lines;
        // The reason is used only when there is an end text. If that is one line and the reason is
        // "a", an empty line and "b", three lines are added; with one flushed line the count is 4.
        if (!end.isEmpty())
            lines = QStringList(end) + runEnd.reason.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& line : qAsConst(lines)) {
            output.appendLine(line);
            ++flushed;
        }
    }
    // Sent once the last lines are stored, so a receiver that reacts to the end of the run finds
    // the output complete.
    emit SignalSimulationProcessStateChanged(id, eState);
    if (flushed > 0)
        emit SignalSimulationProcessDataChanged(id);
}
