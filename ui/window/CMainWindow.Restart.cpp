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
// of those views; int64 M and M byte arrays of the 3-D panes; int64 K and K
// byte arrays, the identification of the item each analysis pane shows (empty
// for none).

#include "ui/window/CMainWindow.h"

#include "core/CByteWriter.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IAnalyzeItemService.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"
#include "ui/dialogs/CFileBrowser.h"
#include "ui/window/IAnalyzeItemViewer.h"
#include "ui/window/RestartFiles.h"
#include "ui/window/SSplitterRecord.h"

#include <QCoreApplication>
#include <QFile>
#include <QSplitter>

#include <algorithm>

namespace
{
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
    if (!file.open(QIODevice::ReadOnly))
    {
        tellNotRead(title, fileName, "it cannot be opened");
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

// Finds the simulations a complete restart names among the open ones, or opens them into the
// holding view; gives their ids, and a line for each that its module never opens again. False,
// after saying why, when one cannot be opened.
bool openNamedSimulations(const SCompleteRestart& restart, const QString& fileName, qint64 holdingViewId,
                          QVector<qint64>* named, QStringList* notBack)
{
    for (const QVector<SViewSimulation>& view : restart.viewSimulations)
    {
        for (const SViewSimulation& record : view)
        {
            qint64 id = SimulationManager()->searchSimulation(record.identification);
            const CModuleInterface* module = ModuleManager()->getModule(record.moduleType);
            const QString name = module->getIdentificationName(record.identification);
            if (id == -1 && !module->canLoadSimulation(record.identification))
            {
                const QString line = QString("%1: %2").arg(module->getModuleName(),
                                                           name.isEmpty() ? "a simulation never saved" : name);
                if (!notBack->contains(line))
                    notBack->append(line);
                continue;
            }
            if (id == -1)
                id = module->startLoadSimulation(record.identification, holdingViewId);
            if (!SimulationManager()->getSimulation(id))
            {
                tellNotRead(CompleteTitle, fileName,
                            name.isEmpty() ? QString("it names a %1 simulation that could not be opened")
                                                 .arg(module->getModuleName())
                                           : QString("it names the %1 simulation %2, which could not be opened")
                                                 .arg(module->getModuleName(), name));
                return false;
            }
            if (!named->contains(id))
                named->append(id);
        }
    }
    return true;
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

    ISimulation* chosen = active;
    if (!displayOnly)
    {
        chosen = SimulationManager()->getSimulation(module->startLoadSimulation(restart.identification, -1));
        if (!chosen)
        {
            Prompt().message(nullptr, PromptWarning, InvalidTitle, "Failed to load the data of the selected restart file",
                             PromptButton::Ok);
            return;
        }
    }
    else if (active->getModuleType() != moduleType)
    {
        Prompt().message(nullptr, PromptWarning, InvalidTitle,
                         "The selected file contains a simulation of a different module than the current active "
                         "simulation",
                         PromptButton::Ok);
        return;
    }

    const qint64 viewId = getActiveViewId();
    chosen->loadDispFromByteArray(restart.display, viewId, restart.version);
    if (COglViewer* pane = getOglViewer(m_nActiveViewIndex))
        pane->loadFromByteArray(restart.pane);
    SimulationManager()->setActiveSimulationId(viewId, chosen->getId());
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

    CByteWriter writer;
    writer << RestartVersion << AnalyzeItemService().saveDataFilters() << AnalyzeItemService().saveAnalyzeItems()
           << m_nNextViewIndex << saveSplitterList(m_pRootSplitter) << qint32(viewIds.size());
    for (qint64 viewId : viewIds)
        writer << viewId;
    for (qint64 viewId : viewIds)
        writer << saveViewIdToByteArray(viewId);
    writer << qint64(panes.size());
    for (const COglViewer* viewer : panes)
        writer << viewer->saveToByteArray();
    writer << qint64(itemPanes.size());
    for (const IAnalyzeItemViewer* itemViewer : itemPanes)
        writer << AnalyzeItemService().saveAnalyzeItemIdentification(itemViewer->getAnalyzeItemId());
    if (!writer.saveToFile(fileName))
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
    for (const QVector<SViewSimulation>& view : qAsConst(restart.viewSimulations))
        for (const SViewSimulation& record : view)
            if (!restartModule(CompleteTitle, fileName, record.moduleType))
                return;

    // The simulations the file names stay open, or open now, held by a view of their own while
    // the layout is rebuilt; the ones the old layout would close are asked about first.
    const qint64 holdingViewId = unusedViewId(restart);
    QVector<qint64> named;
    QStringList notBack;
    QVector<qint64> formerViewIds;
    for (const COglViewer* viewer : qAsConst(m_pOglViewerList))
        if (!formerViewIds.contains(viewer->getId()))
            formerViewIds.append(viewer->getId());
    if (!openNamedSimulations(restart, fileName, holdingViewId, &named, &notBack) ||
        !askClosingQuestions(formerViewIds, named))
    {
        SimulationManager()->removeView(holdingViewId);
        return;
    }
    for (qint64 id : qAsConst(named))
        SimulationManager()->addSimulation(id, holdingViewId, -1);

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
    for (qint64 viewId : qAsConst(formerViewIds))
        SimulationManager()->removeView(viewId);

    bool firstPlaced = false;
    buildSplitterList(restart.layout, m_pRootSplitter, firstPlaced);
    for (int i = 0; i < restart.viewIds.size(); ++i)
        loadViewIdFromByteArray(restart.viewIds.at(i), restart.views.at(i), restart.version);
    // The views hold what they show; what nothing shows closes with the holding view.
    SimulationManager()->removeView(holdingViewId);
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
        m_pOglViewerList.at(i)->loadFromByteArray(restart.panes.at(i));
    if (!notBack.isEmpty())
        Prompt().message(nullptr, PromptWarning, CompleteTitle,
                         QString("The views are restored without these simulations, which their modules cannot "
                                 "open again:\n%1")
                             .arg(notBack.join('\n')),
                         PromptButton::Ok);
}
