// The Corvu module's share of the main window: actions, menus, tool bars,
// masks, docks, visibility and enabling, the context menu and the commands
// on the active simulation.

#include "modules/corvu/module/CCorvuModule.h"

#include "framework/CSimulationManager.h"
#include "modules/common/ModuleWindowShare.h"
#include "modules/common/SimulationFiles.h"
#include "modules/common/ViewPane.h"
#include "modules/corvu/model/CCorvuSimulation.h"
#include "modules/corvu/module/CorvuDocks.h"
#include "modules/corvu/module/CorvuResources.h"
#include "modules/corvu/solver/CorvuHelpLists.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QMenu>
#include <QToolBar>

namespace
{
// The mask names in bit order: 1 blocks, 2 conditions, 4 coordinate surfaces,
// 8 iso-surfaces, 16 extreme points.
const char* const g_MaskNames[] = {"Unstructured Blocks", "Boundary Conditions", "Coordinate Surfaces",
                                   "ISO Surfaces", "Extreme Points"};

const char* const StartIcon = ":/Icons/start.ico";

// Runs the work between startAction and endAction(false) of the simulation.
template <class Work>
void inStep(ISimulation* simulation, Work work)
{
    simulation->startAction();
    work();
    simulation->endAction(false);
}
} // namespace

CCorvuModule::CCorvuModule() : CBlockModule(ModuleTypeCorvu, QStringLiteral("Corvu"))
{
}

// The QPointer entries turn null when a dock is destroyed elsewhere, so a dock that went with its
// window is not deleted twice. A dock with a parent is left to that parent.
CCorvuModule::~CCorvuModule()
{
    // A dock a window took went with the window.
    for (const QPointer<QDockWidget>& dock : qAsConst(m_OwnedDockList))
        if (dock && !dock->parent() && QCoreApplication::instance())
            delete dock.data();
    m_MaskIconList.clear();
    m_sMaskNameList.clear();
    m_pMaskActionList.clear();
}

void CCorvuModule::initializeData()
{
    // The order counts: the embedded files are registered before the help text is read, and the
    // actions exist before the menus, tool bars and masks take their pointers. The process signal
    // is connected last, when the actions it refreshes are there.
    initCorvuResources();
    extractCorvuData();
    initializeActions();
    initializeMenus();
    initializeToolbars();
    initializeMasks();
    initializeDockWidgets();
    connect(SimulationManager(), &CSimulationManager::SignalSimulationProcessStateChanged, this,
            &CCorvuModule::SlotSimulationProcessStateChanged);
}

void CCorvuModule::initializeActions()
{
    auto make = [this](const char* icon, const char* text, const char* toolTip, void (CCorvuModule::*slot)()) {
        QAction* action =
            addAction(QString::fromLatin1(icon), QString::fromLatin1(text), QString::fromLatin1(toolTip));
        // A null slot leaves the action unconnected; the mask actions are made this way.
        if (slot)
            connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // A mask action runs no command of its own here: its checked state is the information, and
    // getMask reads it.
    auto mask = [&make](const char* icon, const char* text) {
        QAction* action = make(icon, text, "", nullptr);
        action->setCheckable(true);
        return action;
    };
    m_pCoordinateSurfaceA = make(":/Icons/coordinatesurface_new.png", "Coordinate Surface",
                                 "Create coordinate surface", &CCorvuModule::SlotCreateCoordinateSurface);
    m_pISOSurfaceA =
        make(":/Icons/multiphase_new.png", "ISO Surface", "Create ISO surface", &CCorvuModule::SlotCreateISOSurface);
    m_pExtremePointA = make(":/Icons/extreme_new.png", "Extreme Point", "Create extreme point",
                            &CCorvuModule::SlotCreateExtremePoint);
    m_pModifyA = make(":/Icons/edit.png", "Modify", "", &CCorvuModule::SlotModify);
    m_pSolverA = make(":/Icons/solver.png", "Solver...", "", &CCorvuModule::SlotSolver);
    m_pStartRunA = make(StartIcon, "Start Run...", "", &CCorvuModule::SlotStartRun);
    m_pStopRunA = make(":/Icons/stop.ico", "Stop Run", "", &CCorvuModule::SlotStopRun);
    m_pCoordinateSurfacesMaskA = mask(":/Icons/coordinatesurface.png", "Coordinate Surfaces");
    m_pISOSurfacesMaskA = mask(":/Icons/multiphase.png", "ISO Surfaces");
    m_pBlocksMaskA = mask(":/Icons/zone.ico", "Blocks");
    // The action says "Extreme Point" while the mask's name is "Extreme Points".
    m_pExtremePointsMaskA = mask(":/Icons/extreme.png", "Extreme Point");
    m_pBCMaskA = mask(":/Icons/boundary.ico", "Boundary Conditions");
    m_pImportStarCDA = addAction(QStringLiteral("STAR CD..."));
    connect(m_pImportStarCDA, &QAction::triggered, this, &CCorvuModule::SlotImportStarCD);
    m_pImportActionList = {m_pImportStarCDA};
    // The base makes "Input File..." and its export list.
    CBlockModule::initializeData();
}

void CCorvuModule::initializeMenus()
{
    QMenu* create = addMenu(QStringLiteral("Create"));
    create->addActions({m_pCoordinateSurfaceA, m_pISOSurfaceA, m_pExtremePointA});
    QMenu* simulation = addMenu(QStringLiteral("Simulation"));
    simulation->addAction(m_pSolverA);
    simulation->addSeparator();
    simulation->addActions({m_pStartRunA, m_pStopRunA});
}

void CCorvuModule::initializeToolbars()
{
    QToolBar* create = addToolbar(QStringLiteral("Create Toolbar"), Qt::TopToolBarArea, QStringLiteral("Create"));
    create->addActions({m_pCoordinateSurfaceA, m_pISOSurfaceA, m_pExtremePointA});
    QToolBar* run = addToolbar(QStringLiteral("Run Toolbar"), Qt::TopToolBarArea, QStringLiteral("Run"));
    run->addAction(m_pStopRunA);
    run->addAction(m_pStartRunA);
}

void CCorvuModule::initializeMasks()
{
    // The position in this list stands for the bit, so it must keep the order of g_MaskNames:
    // index 2 is the coordinate surfaces in both, with mask 4. A new mask needs an entry in both
    // places, because the loop below reads a name for every action.
    m_pMaskActionList = {m_pBlocksMaskA, m_pBCMaskA, m_pCoordinateSurfacesMaskA, m_pISOSurfacesMaskA,
                         m_pExtremePointsMaskA};
    for (int i = 0; i < m_pMaskActionList.size(); ++i) {
        m_sMaskNameList.append(QString::fromLatin1(g_MaskNames[i]));
        m_MaskIconList.append(m_pMaskActionList[i]->icon());
        // All masks start checked, so getMask first gives 1 + 2 + 4 + 8 + 16 = 31 for a Corvu
        // simulation.
        m_pMaskActionList[i]->setChecked(true);
    }
}

void CCorvuModule::initializeDockWidgets()
{
    for (int slot = 0; slot < CorvuDockCount; ++slot) {
        const CorvuDockCreator creator = getCorvuDockCreator(CorvuDock_e(slot));
        // Both an empty slot and a creator that returns null are skipped. If that happens to the
        // solver slot, m_pSolverDock stays null and SlotSolver does nothing.
        QDockWidget* dock = creator ? creator() : nullptr;
        if (!dock)
            continue;
        m_pDockWidgetList.append(dock);
        // The second list tracks the dock for the destructor, which deletes it if it still has no
        // parent by then.
        m_OwnedDockList.append(dock);
        if (slot == CorvuDockSolver)
            m_pSolverDock = dock;
    }
}

CBlockSimulation* CCorvuModule::makeSimulation() const
{
    return new CCorvuSimulation;
}

CCorvuSimulation* CCorvuModule::findSimulation(qint64 simulationId)
{
    // The cast gives null for anything that is not a CCorvuSimulation, so callers test the result
    // before using it.
    return dynamic_cast<CCorvuSimulation*>(ModuleWindowShare::findSimulation(simulationId, ModuleTypeCorvu));
}

CCorvuSimulation* CCorvuModule::activeSimulation()
{
    return findSimulation(getActiveSimulationId());
}

int CCorvuModule::startWithArguments(QApplication&, int, char**)
{
    return 1;
}

qint64 CCorvuModule::startAnalyzeSimulation(const QString&, qint64 viewId) const
{
    auto* simulation = new CCorvuSimulation;
    // Set before the import runs. Being non-zero, it also makes showWidgets offer "Coordinate
    // Surface" for this simulation.
    simulation->setLoadLevel(2);
    // The folder is asked for here; whatever the import made stays in the open simulation.
    return SimulationFiles::analyze(simulation, viewId, [simulation] { simulation->importFvlayoutRootFile(); });
}

void CCorvuModule::showWidgets(qint64 simulationId)
{
    const CCorvuSimulation* simulation = findSimulation(simulationId);
    if (!simulation) {
        hideWidgets();
        return;
    }
    ModuleWindowShare::show(*this, m_pMaskActionList, getMaskVisibleActionList(simulationId));
    // Comes after the module's share is shown, so the load level has the last word on this action:
    // level 0 hides it, level 2 shows it.
    m_pCoordinateSurfaceA->setVisible(simulation->getLoadLevel() != 0);
}

void CCorvuModule::refreshActions(qint64 viewId, qint64 simulationId)
{
    CCorvuSimulation* simulation = findSimulation(simulationId);
    if (!simulation) {
        hideWidgets();
        return;
    }
    const bool running = simulation->getIsRunning();
    m_pModifyA->setEnabled(simulation->canEditSelected(viewId));
    // These do not depend on the selection or on a run: they stay enabled while the solver is
    // working.
    for (QAction* action : {m_pImportStarCDA, m_pExportInputFileA, m_pSolverA})
        action->setEnabled(true);
    ModuleWindowShare::showRunState(m_pStartRunA, {m_pStopRunA}, true, running);
}

void CCorvuModule::getPopupMenu(QMenu& menu, qint64 simulationId)
{
    // The id is looked up in the manager's list before the object is fetched; an unknown id leaves
    // the menu as it was.
    if (!SimulationManager()->getSimulationIdList().contains(simulationId) ||
        !SimulationManager()->getSimulation(simulationId))
        return;
    menu.addAction(m_pModifyA);
    menu.addSeparator();
    menu.addAction(m_pCoordinateSurfaceA);
    menu.addSeparator();
}

QVector<QAction*> CCorvuModule::getMaskActionList() const
{
    return m_pMaskActionList;
}

QVector<QAction*> CCorvuModule::getMaskVisibleActionList(qint64 simulationId) const
{
    // Before initializeActions the action pointers are null, and the list must not hand those out.
    if (!findSimulation(simulationId) || !m_pBCMaskA)
        return {};
    // Conditions come before blocks here, unlike in m_pMaskActionList, so a position in this list
    // must not be used as a bit index.
    return {m_pBCMaskA, m_pBlocksMaskA, m_pCoordinateSurfacesMaskA, m_pISOSurfacesMaskA, m_pExtremePointsMaskA};
}

QVector<qint64> CCorvuModule::getCategoryMaskList(qint64 simulationId) const
{
    if (!findSimulation(simulationId))
        return {};
    // The values follow the order of g_MaskNames, one bit for each name.
    return {1, 2, 4, 8, 16};
}

QString CCorvuModule::getMaskName(qint64 mask) const
{
    const qint64 index = getMaskIndex(mask);
    // Mask 8 has index 3 and gives "ISO Surfaces". An index outside the list gives an empty name,
    // as does any mask before initializeMasks has filled the list.
    return index >= 0 && index < m_sMaskNameList.size() ? m_sMaskNameList[int(index)] : QString();
}

QIcon CCorvuModule::getMaskIcon(qint64 mask) const
{
    const qint64 index = getMaskIndex(mask);
    return index >= 0 && index < m_MaskIconList.size() ? m_MaskIconList[int(index)] : QIcon();
}

qint64 CCorvuModule::getMask(qint64 simulationId) const
{
    // The full list supplies the bit positions and the visible list says which ones count. With
    // only "Blocks" unchecked the result is 2 + 4 + 8 + 16 = 30.
    return ModuleWindowShare::checkedMask(m_pMaskActionList, getMaskVisibleActionList(simulationId));
}

void CCorvuModule::SlotCreateCoordinateSurface()
{
    // The view is read before the step opens, so the surface goes to the view that was active when
    // the command came.
    const qint64 viewId = getActiveViewId();
    if (CCorvuSimulation* simulation = activeSimulation())
        inStep(simulation, [simulation, viewId] { simulation->createCoordinateSurface(viewId, true); });
}

void CCorvuModule::SlotCreateISOSurface()
{
    const qint64 viewId = getActiveViewId();
    if (CCorvuSimulation* simulation = activeSimulation())
        inStep(simulation, [simulation, viewId] { simulation->createISOSurface(viewId, true); });
}

void CCorvuModule::SlotCreateExtremePoint()
{
    const qint64 viewId = getActiveViewId();
    if (CCorvuSimulation* simulation = activeSimulation())
        inStep(simulation, [simulation, viewId] { simulation->createExtremePoint(viewId, true); });
}

void CCorvuModule::SlotModify()
{
    // No step is opened here, unlike in the create commands; the simulation's editSelected gets
    // the call directly.
    if (CCorvuSimulation* simulation = activeSimulation())
        simulation->editSelected(getActiveViewId());
}

void CCorvuModule::SlotSolver()
{
    // Null when no creator was registered for the solver slot at the time the docks were built.
    if (!m_pSolverDock)
        return;
    // Shown first and bound second: the dock hides itself for an id that is no Corvu simulation,
    // and a later show() would bring it back. A dock without the ICorvuSolverDock interface is
    // shown but not bound.
    m_pSolverDock->show();
    if (auto* dock = dynamic_cast<ICorvuSolverDock*>(m_pSolverDock))
        dock->setSimulationId(getActiveSimulationId());
}

void CCorvuModule::SlotImportStarCD()
{
    CCorvuSimulation* simulation = activeSimulation();
    if (!simulation)
        return;
    // Declared before the step, so it is constructed ahead of the import and destroyed only after
    // endAction has closed the step.
    const CImportViewFit fit(getActiveViewId());
    inStep(simulation, [simulation] { simulation->importStarCDFile(); });
}
