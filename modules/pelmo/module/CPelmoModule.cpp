/*
 * Connects Pelmo simulations to the application window. The actions, menus, tool bars, masks and
 * docks are built once in initializeData, then shown and enabled to suit a given simulation. The
 * create, import and run slots look up the active simulation at each call and do nothing when it
 * is not a Pelmo one. The order of m_pMaskActionList ties together the mask names, icons and
 * category bits, so these must change together. Run state changes arrive by signal and end in
 * refreshActions.
 */
#include "modules/pelmo/module/CPelmoModule.h"

#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IProcess.h"
#include "framework/IPrompt.h"
#include "modules/common/ModuleWindowShare.h"
#include "modules/common/SimulationFiles.h"
#include "modules/common/SolverRun.h"
#include "modules/common/ViewPane.h"
#include "modules/pelmo/dialogs/CPelmoRunDialog.h"
#include "modules/pelmo/model/CPelmoSimulation.h"
#include "modules/pelmo/module/PelmoDocks.h"
#include "modules/pelmo/module/PelmoResources.h"
#include "modules/pelmo/solver/PelmoHelpLists.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QMenu>
#include <QToolBar>

namespace
{
const char* const StartIcon = ":/Icons/start.ico";
// Same order as m_pMaskActionList, because initializeMasks pairs the two by position; each mask
// action needs a name here.
const char* const MaskNames[] = {"Unstructured Blocks", "Boundary Conditions", "Coordinate Surfaces", "ISO Surfaces",
                                 "Extreme Points"};
} // namespace

CPelmoModule::CPelmoModule() : CBlockModule(ModuleTypePelmo, QStringLiteral("Pelmo"))
{
}

// A QPointer turns null when its dock is destroyed, so a dock deleted by its window is skipped.
// Without an application object nothing is deleted, because Qt widgets need one.
CPelmoModule::~CPelmoModule()
{
    // A dock a window took went with the window; one without a parent is still ours.
    for (const QPointer<QDockWidget>& dock : qAsConst(m_OwnedDockList))
        if (dock && !dock->parent() && QCoreApplication::instance())
            delete dock.data();
}

// The order matters: menus, tool bars and masks use the action pointers that initializeActions
// sets. The signal is connected last, when the actions it refreshes exist.
void CPelmoModule::initializeData()
{
    initPelmoResources();
    extractPelmoData();
    initializeActions();
    initializeMenus();
    initializeToolbars();
    initializeMasks();
    initializeDockWidgets();
    connect(SimulationManager(), &CSimulationManager::SignalSimulationProcessStateChanged, this,
            &CPelmoModule::SlotSimulationProcessStateChanged);
}

void CPelmoModule::initializeActions()
{
    // A null slot leaves the action unconnected. The mask actions are made this way, as the code
    // here uses them for their checked state and not for a click.
    auto make = [this](const char* icon, const char* text, const char* toolTip, void (CPelmoModule::*slot)()) {
        QAction* action = addAction(QString::fromLatin1(icon), QString::fromLatin1(text), QString::fromLatin1(toolTip));
        if (slot)
            connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_pCoordinateSurfaceA = make(":/Icons/coordinatesurface_new.png", "Coordinate Surface",
                                 "Create coordinate surface", &CPelmoModule::SlotCreateCoordinateSurface);
    m_pISOSurfaceA =
        make(":/Icons/multiphase_new.png", "ISO Surface", "Create ISO surface", &CPelmoModule::SlotCreateISOSurface);
    m_pExtremePointA = make(":/Icons/extreme_new.png", "Extreme Point", "Create extreme point",
                            &CPelmoModule::SlotCreateExtremePoint);
    m_pModifyA = make(":/Icons/edit.png", "Modify", "", &CPelmoModule::SlotModify);
    m_pSolverA = make(":/Icons/solver.png", "Solver...", "", &CPelmoModule::SlotSolver);
    m_pStartRunA = make(StartIcon, "Start Run...", "", &CPelmoModule::SlotStartRun);
    m_pStopRunA = make(":/Icons/stop.ico", "Stop Run", "", &CPelmoModule::SlotStopRun);
    auto mask = [&](const char* icon, const char* text) {
        QAction* action = make(icon, text, "", nullptr);
        action->setCheckable(true);
        return action;
    };
    QAction* coordinate = mask(":/Icons/coordinatesurface.png", "Coordinate Surfaces");
    QAction* iso = mask(":/Icons/multiphase.png", "ISO Surfaces");
    QAction* blocks = mask(":/Icons/zone.ico", "Blocks");
    QAction* extreme = mask(":/Icons/extreme.png", "Extreme Point");
    QAction* conditions = mask(":/Icons/boundary.ico", "Boundary Conditions");
    // This order, not the order of creation above, fixes the mask bits: blocks are at position 0
    // with bit 1, extreme points at position 4 with bit 16.
    m_pMaskActionList = {blocks, conditions, coordinate, iso, extreme};
    m_pImportStarCDA = addAction(QStringLiteral("STAR CD..."));
    connect(m_pImportStarCDA, &QAction::triggered, this, &CPelmoModule::SlotImportStarCD);
    m_pImportCgnsA = addAction(QStringLiteral("CGNS..."));
    connect(m_pImportCgnsA, &QAction::triggered, this, &CPelmoModule::SlotImportCgns);
    m_pImportActionList = {m_pImportStarCDA, m_pImportCgnsA};
    // "Input File..." and the export list.
    CBlockModule::initializeData();
}

void CPelmoModule::initializeMenus()
{
    QMenu* create = addMenu(QStringLiteral("Create"));
    create->addActions({m_pCoordinateSurfaceA, m_pISOSurfaceA, m_pExtremePointA});
    QMenu* simulation = addMenu(QStringLiteral("Simulation"));
    simulation->addAction(m_pSolverA);
    simulation->addSeparator();
    simulation->addActions({m_pStartRunA, m_pStopRunA});
}

void CPelmoModule::initializeToolbars()
{
    QToolBar* create = addToolbar(QStringLiteral("Create Toolbar"), Qt::TopToolBarArea, QStringLiteral("Create"));
    create->addActions({m_pCoordinateSurfaceA, m_pISOSurfaceA, m_pExtremePointA});
    QToolBar* run = addToolbar(QStringLiteral("Run Toolbar"), Qt::TopToolBarArea, QStringLiteral("Run"));
    run->addActions({m_pStopRunA, m_pStartRunA});
}

void CPelmoModule::initializeMasks()
{
    for (int i = 0; i < m_pMaskActionList.size(); ++i)
    {
        m_sMaskNameList.append(QString::fromLatin1(MaskNames[i]));
        m_MaskIconList.append(m_pMaskActionList[i]->icon());
        m_pMaskActionList[i]->setChecked(true);
    }
}

void CPelmoModule::initializeDockWidgets()
{
    for (int slot = 0; slot < PelmoDockCount; ++slot)
    {
        // Creators must be registered with setPelmoDockCreator before this runs. A slot with no
        // creator, or one whose creator returns null, is left out, and without a solver dock
        // m_pSolverDock stays null.
        const PelmoDockCreator creator = getPelmoDockCreator(PelmoDock_e(slot));
        QDockWidget* dock = creator ? creator() : nullptr;
        if (!dock)
            continue;
        m_pDockWidgetList.append(dock);
        // Kept as a QPointer beside the plain list, so the destructor can tell which docks still
        // exist.
        m_OwnedDockList.append(dock);
        if (slot == PelmoDockSolver)
            m_pSolverDock = dock;
    }
}

bool CPelmoModule::getIsPreferencesWidgetValid(QWidget* page) const
{
    return page != nullptr;
}

CBlockSimulation* CPelmoModule::makeSimulation() const
{
    return new CPelmoSimulation;
}

CPelmoSimulation* CPelmoModule::findSimulation(qint64 simulationId)
{
    return dynamic_cast<CPelmoSimulation*>(ModuleWindowShare::findSimulation(simulationId, ModuleTypePelmo));
}

CPelmoSimulation* CPelmoModule::activeSimulation()
{
    return findSimulation(getActiveSimulationId());
}

void CPelmoModule::showWidgets(qint64 simulationId)
{
    const CPelmoSimulation* simulation = findSimulation(simulationId);
    // An unknown id and a simulation of another module both hide this module's share of the
    // window.
    if (!simulation)
    {
        hideWidgets();
        return;
    }
    ModuleWindowShare::show(*this, m_pMaskActionList, getMaskVisibleActionList(simulationId));
    // Comes after show so that the load level has the last word: 0 hides the action, and the 2 set
    // by startAnalyzeSimulation shows it.
    m_pCoordinateSurfaceA->setVisible(simulation->getLoadLevel() != 0);
}

qint64 CPelmoModule::startAnalyzeSimulation(const QString&, qint64 viewId) const
{
    auto* simulation = new CPelmoSimulation;
    simulation->setLoadLevel(2);
    // The results folder is asked for inside the callback. It holds a bare pointer, so the
    // simulation must be alive when analyze calls it.
    return SimulationFiles::analyze(simulation, viewId, [simulation] { simulation->importFvlayoutRootFile(); });
}

void CPelmoModule::refreshActions(qint64 viewId, qint64 simulationId)
{
    CPelmoSimulation* simulation = findSimulation(simulationId);
    if (!simulation)
    {
        hideWidgets();
        return;
    }
    const bool running = simulation->getIsRunning();
    // "Modify" follows the selection in the view and the run actions follow the running state; the
    // three actions in the loop are enabled for any Pelmo simulation.
    m_pModifyA->setEnabled(simulation->canEditSelected(viewId));
    for (QAction* action : {m_pImportStarCDA, m_pExportInputFileA, m_pSolverA})
        action->setEnabled(true);
    ModuleWindowShare::showRunState(m_pStartRunA, {m_pStopRunA}, true, running);
}

void CPelmoModule::getPopupMenu(QMenu& menu, qint64 simulationId)
{
    // For an id the manager does not know, the menu stays as it was.
    if (!SimulationManager()->getSimulationIdList().contains(simulationId))
        return;
    menu.addAction(m_pModifyA);
    menu.addSeparator();
    menu.addAction(m_pCoordinateSurfaceA);
    menu.addSeparator();
}

QVector<QAction*> CPelmoModule::getMaskVisibleActionList(qint64 simulationId) const
{
    // Until initializeActions has filled the list, the fixed indexes below would run past its end.
    // The returned order puts boundary conditions (bit 2) before blocks (bit 1), unlike the list
    // itself.
    if (!findSimulation(simulationId) || m_pMaskActionList.size() != 5)
        return {};
    return {m_pMaskActionList[1], m_pMaskActionList[0], m_pMaskActionList[2], m_pMaskActionList[3],
            m_pMaskActionList[4]};
}

QVector<qint64> CPelmoModule::getCategoryMaskList(qint64 simulationId) const
{
    if (!findSimulation(simulationId))
        return {};
    // One bit per entry of m_pMaskActionList: a further mask needs a bit here, a name in MaskNames
    // and a change to the size test in getMaskVisibleActionList.
    return {1, 2, 4, 8, 16};
}

QString CPelmoModule::getMaskName(qint64 mask) const
{
    // The index is the position of the mask's bit: mask 4 has index 2, "Coordinate Surfaces". An
    // index outside the list gives an empty name.
    const qint64 index = getMaskIndex(mask);
    return index >= 0 && index < m_sMaskNameList.size() ? m_sMaskNameList.at(int(index)) : QString();
}

QIcon CPelmoModule::getMaskIcon(qint64 mask) const
{
    const qint64 index = getMaskIndex(mask);
    return index >= 0 && index < m_MaskIconList.size() ? m_MaskIconList.at(int(index)) : QIcon();
}

qint64 CPelmoModule::getMask(qint64 simulationId) const
{
    return ModuleWindowShare::checkedMask(m_pMaskActionList, getMaskVisibleActionList(simulationId));
}

void CPelmoModule::SlotCreateCoordinateSurface()
{
    if (CPelmoSimulation* simulation = activeSimulation())
    {
        // The pair startAction and endAction makes the creation one undoable step.
        simulation->startAction();
        simulation->createCoordinateSurface(getActiveViewId(), true);
        simulation->endAction(false);
    }
}

void CPelmoModule::SlotCreateISOSurface()
{
    if (CPelmoSimulation* simulation = activeSimulation())
    {
        simulation->startAction();
        simulation->createISOSurface(getActiveViewId(), true);
        simulation->endAction(false);
    }
}

void CPelmoModule::SlotCreateExtremePoint()
{
    if (CPelmoSimulation* simulation = activeSimulation())
    {
        simulation->startAction();
        simulation->createExtremePoint(getActiveViewId(), true);
        simulation->endAction(false);
    }
}

void CPelmoModule::SlotModify()
{
    if (CPelmoSimulation* simulation = activeSimulation())
        simulation->editSelected(getActiveViewId());
}

void CPelmoModule::SlotSolver()
{
    // The dock is missing when its slot had no creator in initializeDockWidgets.
    if (!m_pSolverDock)
        return;
    m_pSolverDock->setVisible(true);
    // A dock that does not implement IPelmoSolverDock is shown without being bound to a
    // simulation.
    if (auto* dock = dynamic_cast<IPelmoSolverDock*>(m_pSolverDock))
        dock->setSimulationId(getActiveSimulationId());
}

void CPelmoModule::SlotImportStarCD()
{
    if (CPelmoSimulation* simulation = activeSimulation())
    {
        // Lives until the end of this block, so its destructor runs after endAction, when the
        // import is complete.
        const CImportViewFit fit(getActiveViewId());
        simulation->startAction();
        simulation->importStarCDFile();
        // Runs whatever the import returns, so a cancelled file choice does not leave the action
        // open.
        simulation->endAction(false);
    }
}

void CPelmoModule::SlotImportCgns()
{
    if (CPelmoSimulation* simulation = activeSimulation())
    {
        // Must stay a named object: a temporary would be destroyed before the import starts.
        const CImportViewFit fit(getActiveViewId());
        simulation->startAction();
        simulation->importCgnsFiles();
        simulation->endAction(false);
    }
}

void CPelmoModule::SlotStartRun()
{
    CPelmoSimulation* simulation = activeSimulation();
    if (!simulation || simulation->getIsRunning())
        return;
    // The id outlasts the dialog, while the pointer may not: the dialog handles events as it
    // waits, and the simulation can be closed meanwhile.
    const qint64 id = simulation->getId();
    CPelmoRunDialog dialog;
    dialog.setSimulationId(id);
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return;
    // The dialog may have outlived the simulation's tab.
    simulation = findSimulation(id);
    // The terminal opens only when startRun reports success, which includes a solver that was
    // already running.
    if (simulation && simulation->startRun())
        WidgetManager()->showTerminal();
}

void CPelmoModule::SlotStopRun()
{
    CPelmoSimulation* simulation = activeSimulation();
    if (!simulation || !simulation->getIsRunning())
        return;
    // The run can end, or the simulation can close, while the question is open. The simulation is
    // therefore looked up again by id and its running state tested a second time before anything
    // is stopped.
    const qint64 id = simulation->getId();
    const SolverRun::StopChoice_e choice = SolverRun::askStopChoice(tr("Stop Run (save data)"));
    simulation = findSimulation(id);
    if (choice == SolverRun::StopNone || !simulation || !simulation->getIsRunning())
        return;
    // Any choice left other than a kill writes the line "stop" to the instruction file and leaves
    // the process to end by itself.
    if (choice == SolverRun::StopKill)
        simulation->stopRun();
    else
        SlotInstructRun({QStringLiteral("stop")});
}

void CPelmoModule::SlotInstructRun(const QStringList& instructions)
{
    CPelmoSimulation* simulation = activeSimulation();
    // An empty list returns early, because each writing replaces the whole file and would leave an
    // empty one in place of the last instruction.
    if (!simulation || !simulation->getIsRunning() || instructions.isEmpty())
        return;
    if (const IProcess* process = simulation->getProcess())
        SolverRun::writeInstructions(*process, QStringLiteral("pelmo.ins"), instructions);
}

void CPelmoModule::SlotSimulationProcessStateChanged(qint64 simulationId, QProcess::ProcessState)
{
    // The run actions follow the run through the module's one action refresh.
    ISimulation* simulation = getActiveSimulation();
    // State changes of other simulations are dropped, since the actions show the active one and
    // would otherwise take on the wrong run state. The test of m_pStartRunA covers the time before
    // initializeActions, when refreshActions would meet null actions.
    if (!simulation || simulation->getId() != simulationId || simulation->getModuleType() != getModuleType() ||
        !m_pStartRunA)
        return;
    refreshActions(getActiveViewId(), simulationId);
}
