// Restart files: what the user was looking at, to bring it back later.
//
// Both files are big-endian data streams that begin with the format version
// (double 1.7). A reader takes any version up to 1.7 and hands it to the nested
// loaders; it reads and checks the whole file before it changes anything, and
// tells why when it does not read a file.
//
// Simulation restart (".srst"): version, int64 module type, then three byte
// arrays: the simulation's identification, its display in the active view and
// the active 3-D pane's bytes.
//
// Complete restart (".crst"): version; byte arrays of the data filters and of
// the analysis items; int64 next view index; byte array layout record; int32 N
// and N int64 distinct view ids of the 3-D panes (layout order); N byte arrays
// of those views (their simulations, RestartFiles.h); int64 M and M byte arrays
// of the 3-D panes (camera, rotation centre, linked flag); int64 K and K byte
// arrays, the identification of the item each analysis pane shows (empty for
// none).

#include "ui/window/CMainWindow.h"

#include "core/CByteWriter.h"
#include "core/DisplayComparison.h"
#include "core/RegularFile.h"
#include "data/memory/CMemoryManager.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IAnalyzeItemService.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"
#include "ui/dialogs/CFileBrowser.h"
#include "ui/docks/CDockWidget.h"
#include "ui/window/IAnalyzeItemViewer.h"
#include "ui/window/RestartFiles.h"
#include "ui/window/SSplitterRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QSplitter>

#include <algorithm>
#include <limits>

namespace
{
// The record of each simulation the view shows, with its display there.
QVector<SViewSimulation> viewRecords(qint64 viewId)
{
    QVector<SViewSimulation> records;
    for (qint64 id : SimulationManager()->getSimulationsIdList(viewId))
    {
        const ISimulation* simulation = SimulationManager()->getSimulation(id);
        SViewSimulation record;
        record.moduleType = simulation->getModuleType();
        record.identification = simulation->saveIdentification();
        record.display = simulation->saveDispToByteArray(viewId);
        record.key = restartKey(simulation->getInstanceNumber());
        record.name = simulation->getName();
        record.timeCode = SimulationManager()->getSimulationTimeCode(viewId, id, true);
        record.transient = SimulationManager()->getSimulationEnableTransient(viewId, id);
        records.append(record);
    }
    return records;
}

const char* const SimulationTitle = "Simulation Restart File";
const char* const CompleteTitle = "Complete Restart File";
const char* const InvalidTitle = "Invalid Simulation";

// Tells that a restart file was not read, and why; nothing was changed.
void tellNotRead(const char* title, const QString& fileName, const QString& reason)
{
    Prompt().message(nullptr, PromptWarning, title, QString("The file %1 was not read: %2.").arg(fileName, reason),
                     PromptButton::Ok);
}

// Reads the whole of a restart file into the record; false, after saying why, when it is not read.
template <typename Restart>
bool readRestart(const char* title, const QString& fileName, Restart* restart)
{
    QFile file(fileName);
    QString why;
    if (!RegularFile::open(file, QIODevice::ReadOnly, &why))
    {
        tellNotRead(title, fileName, why);
        return false;
    }
    switch (restart->read(file.readAll()))
    {
    case RestartReadOk:
        return true;
    case RestartReadNewer:
        tellNotRead(title, fileName,
                    QString("it was written in format %1, and this program reads formats up to %2")
                        .arg(restart->version)
                        .arg(RestartVersion));
        return false;
    case RestartReadDamaged:
        break;
    }
    tellNotRead(title, fileName, "it is cut short or damaged");
    return false;
}

// The module of a type read from a restart file; says so when there is none.
const CModuleInterface* restartModule(const char* title, const QString& fileName, qint64 type)
{
    const CModuleInterface* module = ModuleManager()->getModule(type);
    if (!module)
        tellNotRead(title, fileName, QString("it names a module (type %1) this program does not have").arg(type));
    return module;
}

// The smallest view id that neither the simulation manager nor the restart uses.
qint64 unusedViewId(const SCompleteRestart& restart)
{
    QVector<qint64> used = SimulationManager()->getViewIdList() + restart.viewIds;
    for (const SSplitterLeaf& leaf : restart.layout.getLeaves())
        used.append(leaf.viewId);
    qint64 viewId = 1;
    while (used.contains(viewId))
        ++viewId;
    return viewId;
}

// The key of a record: its own, else (bytes written without keys) its identification and how
// many records of that identification come before it in its view.
QByteArray recordKey(const QVector<SViewSimulation>& view, int index)
{
    const SViewSimulation& record = view.at(index);
    if (!record.key.isEmpty())
        return record.key;
    int occurrence = 0;
    for (int i = 0; i < index; ++i)
        if (view.at(i).identification == record.identification)
            ++occurrence;
    CByteWriter writer;
    writer << record.identification << qint64(occurrence);
    return writer.bytes();
}

// The open simulations of the module type with a file or folder that the identification
// matches, in the manager's order. A simulation never saved is only ever itself.
QVector<qint64> openSimulationsNamed(qint64 moduleType, const QByteArray& identification)
{
    QVector<qint64> named;
    for (qint64 id : SimulationManager()->getSimulationIdList())
    {
        const ISimulation* simulation = SimulationManager()->getSimulation(id);
        if (simulation->getModuleType() == moduleType && !simulation->getIsNeverSaved() &&
            simulation->isMatchIdentification(identification))
            named.append(id);
    }
    return named;
}

// Which simulation each record of restart bytes stands for. The records of one key are one
// simulation, and no two keys take the same one: a simulation of this run is found by its key;
// else an open simulation with a file or folder that the identification matches; else the
// module opens it again into the given view. A simulation never saved is only ever itself.
class CRecordMatcher
{
public:
    explicit CRecordMatcher(qint64 openViewId) : m_nOpenViewId(openViewId) {}

    // The simulation id of every record of the views, -1 for one that is not back.
    QVector<QVector<qint64>> match(const QVector<QVector<SViewSimulation>>& views)
    {
        QVector<QVector<QByteArray>> keys;
        for (const QVector<SViewSimulation>& view : views)
        {
            QVector<QByteArray> viewKeys;
            for (int i = 0; i < view.size(); ++i)
                viewKeys.append(recordKey(view, i));
            keys.append(viewKeys);
        }
        // This run's keys first, so that no identification takes what a key names.
        for (int v = 0; v < views.size(); ++v)
            for (int i = 0; i < views.at(v).size(); ++i)
            {
                const QByteArray& key = keys.at(v).at(i);
                if (m_Ids.contains(key))
                    continue;
                const qint64 id = findInstance(views.at(v).at(i), restartKeyInstance(key));
                if (id != -1)
                {
                    kept.append(id);
                    m_Ids.insert(key, id);
                }
            }
        for (int v = 0; v < views.size(); ++v)
            for (int i = 0; i < views.at(v).size(); ++i)
                if (!m_Ids.contains(keys.at(v).at(i)))
                    m_Ids.insert(keys.at(v).at(i), find(views.at(v).at(i)));
        QVector<QVector<qint64>> ids;
        for (const QVector<QByteArray>& viewKeys : keys)
        {
            QVector<qint64> viewIds;
            for (const QByteArray& key : viewKeys)
                viewIds.append(m_Ids.value(key, -1));
            ids.append(viewIds);
        }
        return ids;
    }

    // The simulations that were open before, and those opened for the records.
    QVector<qint64> kept;
    QVector<qint64> opened;
    // A line for each simulation that is not back: its module, its file or name, and why.
    QStringList notBack;

private:
    // The open simulation of this run with the instance number that no record took, or -1.
    qint64 findInstance(const SViewSimulation& record, qint64 instance) const
    {
        for (qint64 id : SimulationManager()->getSimulationIdList())
        {
            const ISimulation* simulation = SimulationManager()->getSimulation(id);
            if (instance != -1 && !taken(id) && simulation->getModuleType() == record.moduleType &&
                simulation->getInstanceNumber() == instance)
                return id;
        }
        return -1;
    }
    // An open simulation with a file or folder that the identification matches and no record
    // took; else the simulation the module opens again; else -1, with a line saying why.
    qint64 find(const SViewSimulation& record)
    {
        const CModuleInterface* module = ModuleManager()->getModule(record.moduleType);
        if (!module)
            return -1;
        for (qint64 id : openSimulationsNamed(record.moduleType, record.identification))
            if (!taken(id))
            {
                kept.append(id);
                return id;
            }
        QString why = module->whyCannotLoadSimulation(record.identification);
        if (why.isEmpty())
        {
            const qint64 id = module->startLoadSimulation(record.identification, m_nOpenViewId, &why);
            if (SimulationManager()->getSimulation(id) && !taken(id))
            {
                opened.append(id);
                return id;
            }
        }
        QString name = module->getIdentificationName(record.identification);
        if (why.isEmpty())
            why = name.isEmpty() ? "it was never saved" : "it could not be opened";
        if (name.isEmpty())
            name = record.name.isEmpty() ? QString("never saved") : QString("'%1'").arg(record.name);
        notBack.append(QString("%1 simulation %2: %3").arg(module->getModuleName(), name, why));
        return -1;
    }
    bool taken(qint64 id) const { return kept.contains(id) || opened.contains(id); }

    qint64 m_nOpenViewId;
    QHash<QByteArray, qint64> m_Ids;
};

// losesUnsavedDisplay, the display now written with each draw count.
bool losesUnsavedDisplayWrittenTwice(const ISimulation& simulation, const QVector<QByteArray>& incoming)
{
    // The display written once with each draw count, for the saved one and every incoming one.
    QByteArray zeros;
    QByteArray ones;
    if (!simulation.getIsDisplayChangedSinceSaved(&zeros, &ones))
        return false;
    const qint64 viewId = simulation.getSaveViewId();
    const auto write = [&] { return simulation.saveDispToByteArray(viewId); };
    return std::none_of(incoming.begin(), incoming.end(), [&](const QByteArray& display) {
        // Of another size than the display now, an incoming one differs.
        if (display.size() != zeros.size())
            return false;
        if (ones.isNull())
            ones = DisplayComparison::writeWithDrawCount(-1, write);
        return DisplayComparison::isSameButDrawCounts(display, zeros, ones);
    });
}

// Whether showing the incoming displays in place of the one a save of the simulation would
// write loses what was changed since its last open or save: its file does not hold that display
// (the model stays as it is), and none of the incoming displays is that one (draw counts and
// what was laid out at paint aside).
// now, when given, takes the display as it is written in the view a save writes.
bool losesUnsavedDisplay(const ISimulation& simulation, const QVector<QByteArray>& incoming,
                         QByteArray* now = nullptr)
{
    const qint64 viewId = simulation.getSaveViewId();
    if (viewId == -1)
        return false;
    // Written as it is, a display now of the very bytes an incoming one or the file holds is that
    // one, whatever its draw counts: written once, not twice with each draw count.
    QByteArray written;
    QByteArray& display = now ? *now : written;
    display = simulation.saveDispToByteArray(viewId);
    if (incoming.contains(display) || simulation.isSavedDisplay(display))
    {
        Q_ASSERT(!losesUnsavedDisplayWrittenTwice(simulation, incoming));
        return false;
    }
    return losesUnsavedDisplayWrittenTwice(simulation, incoming);
}

// A simulation the restart opened was opened with the display it shows in the view: closing
// it, or the same restart again, loses nothing that the restart file does not hold.
void takeDisplayAsOpened(ISimulation& simulation, qint64 viewId)
{
    simulation.setSavedDisplayByteArray(simulation.saveDispToByteArray(viewId));
}

// Asks, in the words closing asks, before a restart replaces a display that is not saved; false
// for No. A simulation its module cannot save (an analysed run) has no unsaved data: the question
// says what the restart replaces.
bool askLosingUnsaved(const char* title, const ISimulation& simulation)
{
    const CModuleInterface* module = ModuleManager()->getModule(simulation.getModuleType());
    const QString question =
        module && !module->enableSaveSimulation(simulation.getId())
            ? QString("Simulation %1 cannot be saved: the restart replaces its display with the one in the file. "
                      "Continue?")
                  .arg(simulation.getLocatedName())
            : simulation.getLosingQuestion(true, false);
    return askBeforeLosing(title, question);
}

// Asks before a complete restart removes the tables and charts its file does not hold, which stay
// outside the undo history; true when there are none or for Yes.
bool askRemovingAnalyzeItems(const QByteArray& items)
{
    const QStringList names = AnalyzeItemService().getAnalyzeItemNamesNotIn(items);
    return names.isEmpty() ||
           askBeforeLosing(CompleteTitle, QString("The restart removes these tables and charts, which are not in the "
                                                  "file, and Undo does not bring them back: '%1'. Continue?")
                                              .arg(names.join("', '")));
}

// Asks, in the manager's order, the closing question of every simulation that the views would
// take with them and the file does not name; false at the first No.
bool askClosingQuestions(const QVector<qint64>& viewIds, const QVector<qint64>& named)
{
    for (qint64 id : QVector<qint64>(SimulationManager()->getSimulationIdList()))
    {
        const QVector<qint64> views = SimulationManager()->getSimulationViewIdList(id);
        const bool leaves = !named.contains(id) && std::any_of(views.begin(), views.end(), [&](qint64 viewId) {
            return viewIds.contains(viewId);
        });
        if (leaves && !SimulationManager()->startClosingSimulation(id))
            return false;
    }
    return true;
}

// A line naming a simulation whose saved display did not load, for the message that tells it.
QString displayNotRestored(const ISimulation& simulation)
{
    const CModuleInterface* module = ModuleManager()->getModule(simulation.getModuleType());
    return QString("%1 simulation %2").arg(module ? module->getModuleName() : QString(), simulation.getLocatedName());
}

// Tells the simulations whose saved display did not load (its bytes damaged, or naming what is
// not there); nothing when there are none.
void tellDisplaysNotRestored(const char* title, const QStringList& lines)
{
    if (!lines.isEmpty())
        Prompt().message(
            nullptr, PromptWarning, title,
            QString("The saved display of these simulations was not restored in full:\n%1").arg(lines.join('\n')),
            PromptButton::Ok);
}

// The view of the first 3-D pane when it stays as it is: the pane stays for the file's first
// 3-D leaf, and when that leaf is the view the pane shows, and the file shows there the
// simulations it shows, in their order, all open now, they stay in it with their selectables and
// drawables and only take the file's displays; not while a data filter is open. -1 when the view
// is made anew.
qint64 keptViewId(qint64 firstViewId, const SCompleteRestart& restart, const QVector<QVector<qint64>>& ids,
                  const QVector<qint64>& kept)
{
    // A data filter on what the view shows goes with it when it is taken down.
    if (AnalyzeItemService().hasDataFilters())
        return -1;
    const QVector<SSplitterLeaf> leaves = restart.layout.getLeaves();
    const auto leaf =
        std::find_if(leaves.begin(), leaves.end(), [](const SSplitterLeaf& candidate) { return candidate.kind == 0; });
    const int view = restart.viewIds.indexOf(firstViewId);
    if (leaf == leaves.end() || leaf->viewId != firstViewId || view < 0 || view >= ids.size())
        return -1;
    QVector<qint64> shown;
    for (qint64 id : ids.at(view))
    {
        if (!kept.contains(id))
            return -1;
        if (!shown.contains(id))
            shown.append(id);
    }
    return !shown.isEmpty() && shown == SimulationManager()->getSimulationsIdList(firstViewId) ? firstViewId : -1;
}

// Shows the records' simulations in the view: each not shown there yet joins it, then takes
// its time, its transient flag and its display. The view's first simulation becomes its active one.
// Adds a line for each simulation whose display did not load. A simulation in shown shows the
// record's display already: it is not loaded again.
void showRecords(qint64 viewId, const QVector<SViewSimulation>& records, const QVector<qint64>& ids, double version,
                 const QSet<qint64>& shown, QStringList* notRestored)
{
    for (int i = 0; i < records.size(); ++i)
    {
        ISimulation* simulation = SimulationManager()->getSimulation(ids.at(i));
        if (!simulation)
            continue;
        const SViewSimulation& record = records.at(i);
        SimulationManager()->addSimulation(simulation->getId(), viewId, -1);
        SimulationManager()->setSimulationEnableTransient(viewId, simulation->getId(), record.transient);
        if (record.timeCode != -1.0)
            SimulationManager()->setSimulationTimeCode(viewId, simulation->getId(), record.timeCode);
        if (shown.contains(simulation->getId()))
            continue;
        if (!simulation->loadDispFromByteArray(record.display, viewId, version) && notRestored &&
            !notRestored->contains(displayNotRestored(*simulation)))
            notRestored->append(displayNotRestored(*simulation));
    }
    const QVector<qint64> inView = SimulationManager()->getSimulationsIdList(viewId);
    SimulationManager()->setActiveSimulationId(viewId, inView.isEmpty() ? -1 : inView.first());
}

// The open simulations that the view kept shows, in no other view (the holding one aside), with
// the display they were asked about there, which is the very bytes of their one record, at its
// time: the import changes nothing of theirs, and they take no step. written holds each display
// the question wrote and the view it wrote it in.
QSet<qint64> showingRecord(qint64 keptView, qint64 holdingViewId, const SCompleteRestart& restart,
                           const QVector<QVector<qint64>>& ids, const QVector<qint64>& kept,
                           const QHash<qint64, QPair<qint64, QByteArray>>& written)
{
    QSet<qint64> shown;
    const int view = restart.viewIds.indexOf(keptView);
    if (keptView == -1 || view < 0)
        return shown;
    for (qint64 id : kept)
    {
        const auto display = written.constFind(id);
        if (display == written.constEnd() || display->first != keptView)
            continue;
        const QVector<qint64> views = SimulationManager()->getSimulationViewIdList(id);
        const bool elsewhere = std::any_of(views.begin(), views.end(), [&](qint64 viewId) {
            return viewId != keptView && viewId != holdingViewId;
        });
        int records = 0;
        for (const QVector<qint64>& viewIds : ids)
            records += int(viewIds.count(id));
        const int at = ids.at(view).indexOf(id);
        if (elsewhere || records != 1 || at < 0)
            continue;
        const SViewSimulation& record = restart.viewSimulations.at(view).at(at);
        if (record.display != display->second ||
            record.transient != SimulationManager()->getSimulationEnableTransient(keptView, id) ||
            (record.timeCode != -1.0 &&
             record.timeCode != SimulationManager()->getSimulationTimeCode(keptView, id, true)))
            continue;
        // Nothing between the question and now changed what the view shows.
        Q_ASSERT(SimulationManager()->getSimulation(id)->saveDispToByteArray(keptView) == display->second);
        shown.insert(id);
    }
    return shown;
}
} // namespace

void CMainWindow::SlotExportSimulationRestart()
{
    ISimulation* simulation = getActiveSimulation(-1);
    const COglViewer* pane = getOglViewer(m_nActiveViewIndex);
    if (!simulation || !pane)
        return;
    QString fileName =
        CFileBrowser::getSaveFileName(this, SimulationTitle, QString(), "Simulation Restart Files (*.srst)");
    if (fileName.isEmpty())
        return;
    if (!fileName.endsWith(".srst"))
        fileName = QString("%1.srst").arg(fileName);

    CByteWriter writer;
    writer << RestartVersion << qint64(simulation->getModuleType()) << simulation->saveIdentification()
           << simulation->saveDispToByteArray(pane->getId()) << pane->saveToByteArray();
    if (!writer.saveToFile(fileName))
        Prompt().message(nullptr, PromptCritical, SimulationTitle,
                         QString("Failed to write simulation restart file %1").arg(fileName), PromptButton::Ok);
}

void CMainWindow::SlotImportSimulationRestart()
{
    const bool displayOnly = senderIndex(m_pImportSimulationRestartList) == 1;
    ISimulation* active = getActiveSimulation(-1);
    if (displayOnly && !active)
        return;
    const QString fileName = CFileBrowser::getOpenFileName(this, SimulationTitle, QString(),
                                                           "Simulation Restart Files (*.srst);; All Files (*)");
    SSimulationRestart restart;
    if (fileName.isEmpty() || !readRestart(SimulationTitle, fileName, &restart))
        return;
    const qint64 moduleType = restart.moduleType;
    const CModuleInterface* module = restartModule(SimulationTitle, fileName, moduleType);
    if (!module)
        return;
    if (displayOnly && active->getModuleType() != moduleType)
    {
        Prompt().message(nullptr, PromptWarning, InvalidTitle,
                         "The selected file contains a simulation of a different module than the current active "
                         "simulation",
                         PromptButton::Ok);
        return;
    }

    // Data and display go to the open simulation the file names (the active one, else one the
    // active view shows, else any), else to the simulation the module opens again into the view.
    const qint64 viewId = getActiveViewId();
    ISimulation* chosen = active;
    if (!displayOnly)
    {
        const QVector<qint64> named = openSimulationsNamed(moduleType, restart.identification);
        const auto shownHere = std::find_if(named.begin(), named.end(), [viewId](qint64 id) {
            return SimulationManager()->getIsSimulationInsideView(viewId, id);
        });
        chosen = active && named.contains(active->getId()) ? active
                 : shownHere != named.end()                 ? SimulationManager()->getSimulation(*shownHere)
                                                            : SimulationManager()->getSimulation(named.value(0, -1));
    }
    const bool opens = !chosen;
    if (opens)
    {
        // One message names the case the file looked for, where, and what it found there instead.
        QString why = module->whyCannotLoadSimulation(restart.identification);
        if (why.isEmpty())
            chosen =
                SimulationManager()->getSimulation(module->startLoadSimulation(restart.identification, viewId, &why));
        if (!chosen)
        {
            const QString name = module->getIdentificationName(restart.identification);
            if (why.isEmpty())
                why = "it could not be opened";
            const QString text = name.isEmpty()
                                     ? QString("it names a %1 simulation that was never saved and is not open")
                                           .arg(module->getModuleName())
                                     : QString("it names the %1 simulation %2, which is not open, and %3")
                                           .arg(module->getModuleName(), QDir::toNativeSeparators(name), why);
            Prompt().message(nullptr, PromptWarning, InvalidTitle,
                             QString("Failed to load the data of the selected restart file: %1.").arg(text),
                             PromptButton::Ok);
            return;
        }
    }

    // Replacing an open simulation's display is one undoable step, asked about first when it
    // loses a display that is not saved. One not shown in the view yet joins it with the display
    // it shows where it was worked in last.
    bool restored = true;
    if (opens)
    {
        restored = chosen->loadDispFromByteArray(restart.display, viewId, restart.version);
        takeDisplayAsOpened(*chosen, viewId);
    }
    else
    {
        if (losesUnsavedDisplay(*chosen, {restart.display}) && !askLosingUnsaved(SimulationTitle, *chosen))
            return;
        if (!SimulationManager()->getIsSimulationInsideView(viewId, chosen->getId()))
            SimulationManager()->addSimulation(chosen->getId(), viewId,
                                               SimulationManager()->getLastWorkedViewId(chosen->getId()));
        chosen->startAction();
        restored = chosen->loadDispFromByteArray(restart.display, viewId, restart.version);
        chosen->endAction(false);
    }
    if (!restored)
        tellDisplaysNotRestored(SimulationTitle, {displayNotRestored(*chosen)});
    if (COglViewer* pane = getOglViewer(m_nActiveViewIndex))
        pane->loadFromByteArray(restart.pane);
    SimulationManager()->setActiveSimulationId(viewId, chosen->getId());
    SlotActiveSimulationChanged();
}

void CMainWindow::SlotExportCompleteRestart()
{
    QString fileName =
        CFileBrowser::getSaveFileName(this, CompleteTitle, QString(), "Complete Restart Files (*.crst)");
    if (fileName.isEmpty())
        return;
    if (!fileName.endsWith(".crst"))
        fileName = QString("%1.crst").arg(fileName);

    // An expanded pane is written in its place in the tree, as if it were restored.
    QList<COglViewer*> panes;
    QList<IAnalyzeItemViewer*> itemPanes;
    QVector<qint64> viewIds;
    for (QWidget* pane : getSplitterWidgets(m_pRootSplitter))
    {
        if (auto* viewer = qobject_cast<COglViewer*>(pane); viewer && m_pOglViewerList.contains(viewer))
        {
            panes.append(viewer);
            if (!viewIds.contains(viewer->getId()))
                viewIds.append(viewer->getId());
        }
        else if (auto* itemViewer = qobject_cast<IAnalyzeItemViewer*>(pane);
                 itemViewer && m_pItemViewerList.contains(itemViewer))
        {
            itemPanes.append(itemViewer);
        }
    }

    bool written = false;
    {
        CByteWriter writer;
        writer << RestartVersion << AnalyzeItemService().saveDataFilters() << AnalyzeItemService().saveAnalyzeItems()
               << m_nNextViewIndex << saveSplitterList(m_pRootSplitter) << qint32(viewIds.size());
        for (qint64 viewId : viewIds)
            writer << viewId;
        // Each view's bytes go to the file as parts after their length, the displays as they were
        // written: the file's bytes are never whole in memory beside them.
        QVector<QByteArray> following;
        bool fits = true;
        for (qint64 viewId : viewIds)
        {
            const QVector<QByteArray> parts = viewSimulationParts(viewRecords(viewId));
            qint64 size = 0;
            for (const QByteArray& part : parts)
                size += part.size();
            fits = fits && size <= std::numeric_limits<int>::max();
            CByteWriter length;
            length << quint32(size);
            following.append(length.bytes());
            following += parts;
        }
        CByteWriter tail;
        tail << qint64(panes.size());
        for (const COglViewer* viewer : panes)
            tail << viewer->saveToByteArray(true);
        tail << qint64(itemPanes.size());
        for (const IAnalyzeItemViewer* itemViewer : itemPanes)
            tail << AnalyzeItemService().saveAnalyzeItemIdentification(itemViewer->getAnalyzeItemId());
        following.append(tail.bytes());
        written = fits && tail.ok() && writer.saveToFile(fileName, nullptr, following);
    }
    // What the file's bytes took goes back to the system.
    CMemoryManager::returnFreeMemory();
    if (!written)
        Prompt().message(nullptr, PromptCritical, CompleteTitle,
                         QString("Failed to write complete restart file %1").arg(fileName), PromptButton::Ok);
}

void CMainWindow::SlotImportCompleteRestart()
{
    const QString fileName = CFileBrowser::getOpenFileName(this, CompleteTitle, QString(),
                                                           "Complete Restart Files (*.crst);; All Files (*)");
    SCompleteRestart restart;
    if (fileName.isEmpty() || !readRestart(CompleteTitle, fileName, &restart))
        return;
    // The bytes of each view live on as its simulations' records.
    restart.views = QVector<QByteArray>();
    for (const QVector<SViewSimulation>& view : qAsConst(restart.viewSimulations))
        for (const SViewSimulation& record : view)
            if (!restartModule(CompleteTitle, fileName, record.moduleType))
                return;

    // The simulations the file names stay open, or open now, held by a view of their own while
    // the layout is rebuilt; the ones the old layout would close, and the open ones that would
    // lose a display that is not saved, are asked about first.
    const qint64 holdingViewId = unusedViewId(restart);
    QVector<qint64> formerViewIds;
    for (const COglViewer* viewer : qAsConst(m_pOglViewerList))
        if (!formerViewIds.contains(viewer->getId()))
            formerViewIds.append(viewer->getId());
    CRecordMatcher matcher(holdingViewId);
    const QVector<QVector<qint64>> ids = matcher.match(restart.viewSimulations);
    const qint64 keptView = keptViewId(formerViewIds.value(0, -1), restart, ids, matcher.kept);
    // The first former view that shows each open simulation, and what it shows there, for the
    // new views it joins (the view kept keeps it).
    QSet<qint64> joining;
    for (int view = 0; view < ids.size(); ++view)
        if (restart.viewIds.at(view) != keptView)
            for (qint64 id : ids.at(view))
                joining.insert(id);
    QHash<qint64, QByteArray> before;
    QHash<qint64, qint64> beforeView;
    // The time and transient flag it showed there, with which the new views show it before the
    // file's displays replace it: Undo then puts the display back at the time it was shown at.
    QHash<qint64, QPair<double, bool>> beforeTime;
    for (qint64 id : qAsConst(matcher.kept))
    {
        const ISimulation* simulation = SimulationManager()->getSimulation(id);
        for (qint64 viewId : formerViewIds)
            if (SimulationManager()->getIsSimulationInsideView(viewId, id))
            {
                if (joining.contains(id))
                    before.insert(id, simulation->saveDispToByteArray(viewId));
                beforeView.insert(id, viewId);
                beforeTime.insert(id, {SimulationManager()->getSimulationTimeCode(viewId, id, true),
                                       SimulationManager()->getSimulationEnableTransient(viewId, id)});
                break;
            }
    }
    const auto showAtFormerTime = [&beforeTime](qint64 viewId, qint64 id) {
        if (!beforeTime.contains(id))
            return;
        SimulationManager()->setSimulationEnableTransient(viewId, id, beforeTime.value(id).second);
        SimulationManager()->setSimulationTimeCode(viewId, id, beforeTime.value(id).first);
    };
    // The display each open simulation was asked about with, and the view it was written in.
    QHash<qint64, QPair<qint64, QByteArray>> askedDisplays;
    const auto asked = [&] {
        if (!askClosingQuestions(formerViewIds, matcher.kept + matcher.opened))
            return false;
        for (qint64 id : qAsConst(matcher.kept))
        {
            QVector<QByteArray> incoming;
            for (int view = 0; view < ids.size(); ++view)
                for (int i = 0; i < ids.at(view).size(); ++i)
                    if (ids.at(view).at(i) == id)
                        incoming.append(restart.viewSimulations.at(view).at(i).display);
            const ISimulation* simulation = SimulationManager()->getSimulation(id);
            if (!beforeView.contains(id))
                continue;
            QByteArray now;
            if (losesUnsavedDisplay(*simulation, incoming, &now) && !askLosingUnsaved(CompleteTitle, *simulation))
                return false;
            if (!now.isNull())
                askedDisplays.insert(id, {simulation->getSaveViewId(), now});
        }
        return askRemovingAnalyzeItems(restart.analyzeItems);
    };
    if (!asked())
    {
        SimulationManager()->removeView(holdingViewId);
        return;
    }
    for (qint64 id : qAsConst(matcher.kept))
        SimulationManager()->holdSimulation(id, holdingViewId);

    // Take the current layout down; the first 3-D pane stays for the file's first 3-D leaf.
    restoreExpandedPane();
    m_nNextViewIndex = restart.nextViewIndex;
    for (COglViewer* viewer : qAsConst(m_pOglViewerList))
    {
        viewer->setParent(nullptr);
        if (viewer == m_pOglViewerList.first())
            continue;
        connectOglViewer(viewer, false);
        viewer->deleteLater();
    }
    for (IAnalyzeItemViewer* itemViewer : qAsConst(m_pItemViewerList))
    {
        connectAnalyzeItemViewer(itemViewer, false);
        itemViewer->setParent(nullptr);
        itemViewer->deleteLater();
    }
    m_pOglViewerList = m_pOglViewerList.mid(0, 1);
    m_pItemViewerList.clear();
    clearSplitterList(m_pRootSplitter);
    if (keptView != -1)
    {
        SimulationManager()->setViewAside(keptView);
        formerViewIds.removeAll(keptView);
        // The docks forget what the view showed, as when it is taken down: each selectable is
        // told to every dock in turn.
        QVector<CDockWidget*> receivers;
        for (CDockWidget* dock : qAsConst(m_pDockList))
            if (dock->getIsSelectableReceiver())
                receivers.append(dock);
        for (ISelectable* selectable : SelectableManager()->getAllViewSelectableList(keptView))
            for (CDockWidget* dock : qAsConst(receivers))
                dock->SlotSelectableDeleted(selectable);
    }
    SimulationManager()->removeViews(formerViewIds);

    bool firstPlaced = false;
    buildSplitterList(restart.layout, m_pRootSplitter, firstPlaced);
    // An open simulation first shows in its new views what it showed before, so that the file's
    // displays replace it in one undoable step; the view kept comes back in its place.
    for (int view = 0; view < ids.size(); ++view)
    {
        const qint64 viewId = restart.viewIds.at(view);
        if (viewId == keptView)
        {
            SimulationManager()->restoreViewAside(keptView);
            for (qint64 id : SimulationManager()->getSimulationsIdList(keptView))
                showAtFormerTime(keptView, id);
        }
        for (qint64 id : ids.at(view))
            if (before.contains(id) && !SimulationManager()->getIsSimulationInsideView(viewId, id))
            {
                SimulationManager()->addSimulation(id, viewId, -1);
                showAtFormerTime(viewId, id);
                SimulationManager()->getSimulation(id)->loadDispFromByteArray(before.value(id), viewId,
                                                                              RestartVersion);
            }
    }
    const QSet<qint64> shown = showingRecord(keptView, holdingViewId, restart, ids, matcher.kept, askedDisplays);
    askedDisplays.clear();
    for (qint64 id : qAsConst(matcher.kept))
    {
        ISimulation* simulation = SimulationManager()->getSimulation(id);
        // What a step's start forgets, one that takes no step forgets too.
        if (shown.contains(id))
            simulation->forgetItemsNewFromLoad();
        else
            simulation->startAction();
    }
    QStringList notRestored;
    for (int view = 0; view < ids.size(); ++view)
        showRecords(restart.viewIds.at(view), restart.viewSimulations.at(view), ids.at(view), restart.version, shown,
                    &notRestored);
    // The displays shown go before the steps compare the state now with the one before.
    for (QVector<SViewSimulation>& view : restart.viewSimulations)
        for (SViewSimulation& record : view)
            record.display = QByteArray();
    for (qint64 id : qAsConst(matcher.kept))
        if (!shown.contains(id))
            SimulationManager()->getSimulation(id)->endAction(false);
    // A simulation opened again takes the name it had.
    for (int view = 0; view < ids.size(); ++view)
        for (int i = 0; i < ids.at(view).size(); ++i)
            if (matcher.opened.contains(ids.at(view).at(i)) && !restart.viewSimulations.at(view).at(i).name.isEmpty())
                SimulationManager()->getSimulation(ids.at(view).at(i))
                    ->setName(restart.viewSimulations.at(view).at(i).name);
    // The views hold what they show; what nothing shows closes with the holding view.
    SimulationManager()->removeView(holdingViewId);
    for (qint64 id : qAsConst(matcher.opened))
        if (ISimulation* simulation = SimulationManager()->getSimulation(id))
            takeDisplayAsOpened(*simulation, SimulationManager()->getSimulationViewIdList(id).value(0, -1));
    AnalyzeItemService().loadDataFilters(restart.dataFilters, restart.viewIds, restart.viewIds, restart.version);
    AnalyzeItemService().loadAnalyzeItems(restart.analyzeItems, restart.version);
    for (int i = 0; i < restart.itemPanes.size() && i < m_pItemViewerList.size(); ++i)
        m_pItemViewerList.at(i)->setAnalyzeItemId(AnalyzeItemService().searchAnalyzeItem(restart.itemPanes.at(i)),
                                                  true, true);
    SlotViewerActivated(m_pOglViewerList.first()->getPaneId(), true);
    // The cameras last, once the panes have the sizes of the new layout and of the tool bars and
    // docks the activation showed: a pane resized after its camera was set would crop it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (int i = 0; i < restart.panes.size() && i < m_pOglViewerList.size(); ++i)
        m_pOglViewerList.at(i)->loadFromByteArray(restart.panes.at(i), true);
    if (!matcher.notBack.isEmpty())
        Prompt().message(nullptr, PromptWarning, CompleteTitle,
                         QString("The views are restored without these simulations, which could not be opened "
                                 "again:\n%1")
                             .arg(matcher.notBack.join('\n')),
                         PromptButton::Ok);
    tellDisplaysNotRestored(CompleteTitle, notRestored);
    // What the file's bytes and the displays written to compare took goes back to the system, and
    // again after what the views taken down let go.
    restart = SCompleteRestart();
    CMemoryManager::returnFreeMemory();
    QMetaObject::invokeMethod(
        this, [] { CMemoryManager::returnFreeMemory(); }, Qt::QueuedConnection);
}

QByteArray CMainWindow::saveViewIdToByteArray(qint64 viewId) const
{
    return writeViewSimulations(viewRecords(viewId));
}
