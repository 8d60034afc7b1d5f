// The file flows of the window: new, open, save and analyse through the
// modules, the recent files, the import and export menus, the preferences
// dialog and closing a simulation tab.

#include "ui/window/CMainWindow.h"
#include "ui_CMainWindow.h"

#include "core/CByteWriter.h"
#include "core/RegularFile.h"
#include "data/memory/CMemoryManager.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CPreferences.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IItemPanel.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"
#include "ui/dialogs/CFileBrowser.h"
#include "ui/dialogs/CPreferencesDialog.h"
#include "ui/widgets/CTabBar.h"
#include "ui/widgets/CTabWidget.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <QAction>
#include <QCursor>
#include <QDataStream>
#include <QFile>
#include <QMenu>
#include <QMenuBar>

namespace
{
const char* const SimulationFilter = "Simulation File (*.tavlo)";
const int RecentFileCount = 10;
}

// New and analyse.

void CMainWindow::SlotNewSimulation()
{
    CModuleInterface* module = moduleAt(senderIndex(m_pNewSimulationActionList), false);
    if (!module)
        return;
    const qint64 simulationId = module->startNewSimulation();
    if (simulationId == -1)
        return;
    SimulationManager()->setActiveSimulationId(getActiveViewId(), simulationId);
    SlotActiveSimulationChanged();
    menuBar()->update();
}

void CMainWindow::SlotAnalyzeSimulation()
{
    CModuleInterface* module = moduleAt(senderIndex(m_pAnalyzeActionList), true);
    if (!module)
        return;
    const qint64 viewId = getActiveViewId();
    const qint64 previousId = getActiveSimulationId(viewId);
    const qint64 simulationId = module->startAnalyzeSimulation(QString(), -1);
    if (simulationId == -1 || !SimulationManager()->getSimulation(simulationId))
    {
        // Nothing was analysed (the module closed what it made): the view shows what it showed.
        if (SimulationManager()->getSimulationsIdList(viewId).contains(previousId))
            SimulationManager()->setActiveSimulationId(viewId, previousId);
        SlotActiveSimulationChanged();
        return;
    }
    SimulationManager()->setActiveSimulationId(getActiveViewId(), simulationId);
    if (WidgetManager()->getWidget(WidgetMainWindow))
        applyCameraOperator(CameraZoomToFit, SCameraOperator());
    SlotActiveSimulationChanged();
}

// Open.

void CMainWindow::SlotOpenSimulation()
{
    SlotOpenSimulation(QString());
}

void CMainWindow::SlotOpenSimulation(const QString& fileName)
{
    QString name = fileName;
    if (name.isEmpty())
    {
        name = CFileBrowser::getOpenFileName(nullptr, "Open Simulation", QString(),
                                             QString(SimulationFilter) + ";; All Files (*)");
        if (name.isEmpty())
            return;
    }
    QString head;
    {
        // Only a regular file is opened: a pipe would wait for a writer, with the window frozen.
        QFile file(name);
        QString why;
        if (!RegularFile::open(file, QIODevice::ReadOnly, &why))
        {
            Prompt().message(nullptr, PromptCritical, "Open Simulation",
                             RegularFile::withPath("Failed to open the selected file", name, why),
                             PromptButton::Ok);
            return;
        }
        // The stream reads a long string in bounded steps; a damaged head reads as empty.
        QDataStream stream(&file);
        CByteWriter::pin(stream);
        stream >> head;
        if (stream.status() != QDataStream::Ok)
            head.clear();
    }
    CModuleInterface* chosen = nullptr;
    for (qint64 type = 0; type < ModuleIndexCount && !chosen; ++type)
    {
        CModuleInterface* module = ModuleManager()->getModule(type);
        if (module && module->canOpenSimulation() && module->getModuleName() == head)
            chosen = module;
    }
    if (!chosen)
    {
        // A head that names no module able to open it: a text file, a damaged file, another program's.
        const QString why = head.isEmpty()
                                ? QString("it does not begin with the name of a module: it is no simulation file")
                                : QString("it begins with \"%1\", which names no module of this program that opens "
                                          "simulations")
                                      .arg(head.left(40));
        Prompt().message(nullptr, PromptCritical, "Open Simulation",
                         QString("The selected file is not a valid simulation file\n%1: %2").arg(name, why),
                         PromptButton::Ok);
        return;
    }
    const qint64 simulationId = chosen->startOpenSimulation(name, -1);
    if (simulationId == -1)
        return;
    SimulationManager()->setActiveSimulationId(getActiveViewId(), simulationId);
    // A stored view that shows nothing of the case (copies joined far apart) opens fitted.
    if (COglViewer* pane = getOglViewer(m_nActiveViewIndex))
        pane->getOpenGLDrawer()->fitUnlessShowing(simulationId);
    SlotActiveSimulationChanged();
    addRecentFile(name);
    menuBar()->update();
}

// Save.

void CMainWindow::SlotSaveSimulation()
{
    saveActiveSimulation(false);
}

void CMainWindow::SlotSaveAsSimulation()
{
    saveActiveSimulation(true);
}

void CMainWindow::saveActiveSimulation(bool askName)
{
    const ISimulation* simulation = getActiveSimulation(-1);
    if (!simulation)
        return;
    CModuleInterface* module = ModuleManager()->getModule(simulation->getModuleType());
    if (!module)
        return;
    QString name = askName ? QString() : simulation->getFileName();
    if (name.isEmpty())
    {
        name = CFileBrowser::getSaveFileName(nullptr, "Save Simulation", QString(), SimulationFilter);
        if (name.isEmpty())
            return;
    }
    if (!name.endsWith(".tavlo"))
        name = QString("%1.tavlo").arg(name);
    if (!module->startSaveSimulation(name, simulation->getId()))
        return;
    // What the save wrote and kept goes back to the system once it is kept compressed.
    simulation->waitForSavedBytes();
    CMemoryManager::returnFreeMemory();
    addRecentFile(name);
}

// Recent files.

void CMainWindow::addRecentFile(const QString& path)
{
    QStringList files = Preferences()->getRecentFiles();
    files.prepend(path);
    const int earlier = files.indexOf(path, 1);
    if (earlier > 0)
        files.removeAt(earlier);
    while (files.size() > RecentFileCount)
        files.removeLast();
    Preferences()->setRecentFiles(files);
    Preferences()->savePreferences("MORVEK", "TAVLO");
    updateRecentFiles();
}

void CMainWindow::SlotOpenRecentFiles()
{
    const int index = senderIndex(m_pRecentFileActionList);
    const QString file = Preferences()->getRecentFiles().value(index < 0 ? RecentFileCount : index);
    if (!file.isEmpty())
        SlotOpenSimulation(file);
}

void CMainWindow::SlotClearRecentFiles()
{
    Preferences()->setRecentFiles(QStringList());
    Preferences()->savePreferences("MORVEK", "TAVLO");
    updateRecentFiles();
}

// Import and export menus.

void CMainWindow::SlotImport()
{
    Prompt().menu(m_pImportMenu, QCursor::pos());
}

void CMainWindow::SlotExport()
{
    Prompt().menu(m_pExportMenu, QCursor::pos());
}

// Preferences.

void CMainWindow::SlotPreferences()
{
    m_Preferences = *Preferences();
    CPreferencesDialog dialog(nullptr);
    // The dialog has no parent to take the theme from: it wears the window's, also one just applied.
    dialog.setStyleSheet(styleSheet());
    connect(&dialog, &CPreferencesDialog::SignalApplied, this, &CMainWindow::SlotUpdatePreferences);
    connect(&dialog, &CPreferencesDialog::SignalApplied, &dialog,
            [this, &dialog] { dialog.setStyleSheet(styleSheet()); });
    if (Prompt().dialog(&dialog) == QDialog::Accepted)
        SlotUpdatePreferences();
}

void CMainWindow::on_m_pSimulationTabList_tabCloseRequested(int index)
{
    if (m_bTabUpdate || !ui)
        return;
    // The empty panel's tab page is the form's own page, not an items panel.
    const auto* panel = qobject_cast<IItemPanel*>(ui->m_pSimulationTabList->widget(index));
    if (!panel || panel == ui->m_pEmptyItemPanel)
        return;
    const qint64 simulationId = panel->getSimulationId();
    const qint64 viewId = panel->getViewId();
    if (!SimulationManager()->getSimulation(simulationId))
        return;
    const QString question = SimulationManager()->getClosingQuestion(simulationId, viewId, true);
    if (!askBeforeLosing("Close Simulation", question))
        return;

    m_bTabUpdate = true;
    SimulationManager()->removeSimulation(simulationId, viewId);
    CTabBar* bar = ui->m_pSimulationTabList->getTabBar();
    QVector<qint64> ids = bar->getSimulationIdList();
    if (index >= 0 && index < ids.size())
        ids.remove(index);
    bar->setSimulationIdList(ids);
    qint64 next = -1;
    if (!ids.isEmpty())
        next = index <= 1 ? ids.first() : ids.value(index - 1, ids.last());
    SimulationManager()->setActiveSimulationId(viewId, next);
    SlotActiveSimulationChanged();
    m_bTabUpdate = false;
}
