// The Dravo module's share of the main window: actions, menus, tool bars,
// masks, docks, visibility and enabling, the context menu and item names.

#include "modules/dravo/module/CDravoModule.h"

#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISelectable.h"
#include "modules/common/ModuleWindowShare.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/SelectedKinds.h"
#include "modules/common/GasComponents.h"
#include "modules/dravo/module/DravoDocks.h"
#include "modules/dravo/solver/DravoHelpLists.h"
#include "modules/dravo/module/DravoResources.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace
{

// Builds the module's actions once and then keeps their visibility and enabling in step with the
// active simulation. initializeData runs the building steps in order, and the same action objects
// serve the menus, tool bars and context menu, so one change of state shows everywhere.
// showWidgets decides what is visible from the open mode, and refreshActions decides what is
// enabled from the mode, the selection and the run state. The mask table ties all mask code
// together: a row's position is its bit number, its place in the action list and its place in the
// name and icon lists.
struct SMaskRow
{
    const char* text;
    const char* icon;
    // The name getMaskName gives, which may differ from the text on the action, as "Warnings" and
    // "Solver Warning Cells" do.
    const char* name;
    // Offered (and a category) only for an analysed run.
    bool analysedOnly;
};

// One row per mask bit, in bit order.
const SMaskRow g_MaskTable[] = {
    {"Surfaces", ":/Icons/surface.ico", "Surfaces", false},
    {"Coordinate Surfaces", ":/Icons/coordinatesurface.png", "Coordinate Surfaces", true},
    {"ISO Surfaces", ":/Icons/multiphase.png", "ISO Surfaces", true},
    {"Envelopes", ":/Icons/envelope.ico", "Envelopes", false},
    {"Boundary Conditions", ":/Icons/boundary.ico", "Boundary Conditions", false},
    {"Phantoms", ":/Icons/phantom.png", "Phantoms", false},
    {"Faces", ":/Icons/Face.ico", "Faces", false},
    {"Zones", ":/Icons/zone.ico", "Zones", false},
    {"Bodies", ":/Icons/body.ico", "Bodies", false},
    {"Formations", ":/Icons/formation.ico", "Formations", false},
    {"Force Overlap", ":/Icons/force.png", "Force Overlap", false},
    {"Integrators", ":/Icons/integrator.png", "Integrators", false},
    {"Vertex", ":/Icons/vertex.png", "Vertexs", false},
    {"Extreme Point", ":/Icons/extreme.png", "Extreme Points", true},
    {"Warnings", ":/Icons/warning.png", "Solver Warning Cells", true},
    {"Errors", ":/Icons/cancel.png", "Interpolation Error Cells", true},
    {"Interpolation", ":/Icons/interp.jpeg", "Used Interpolation Cells", true},
    {"Polygon Overlap", ":/Icons/overlap.png", "Polygon Overlap", true},
    {"Log Files", ":/Icons/log.png", "Log Files", true},
    {"Streamline", ":/Icons/Streamlines.png", "Streamlines", true},
};
// Follows the table, now 20 rows. A new row also needs its index in g_VisibleMaskOrder, or no menu
// will offer it.
constexpr int MaskCount = int(sizeof(g_MaskTable) / sizeof(g_MaskTable[0]));

// Mask indices in the order of the mask menus: always offered, then analysed-run only.
const int g_VisibleMaskOrder[] = {0, 3, 4, 5, 6, 7, 8, 9, 10, 12, 11, 14, 15, 16, 17, 18, 19, 1, 2, 13};
// Category masks of a model, then those added for an analysed run.
const qint64 g_ModelCategories[] = {512, 256, 128, 32, 16, 8, 1, 2048, 4096, 1024};
// Each value is the bit of an analysedOnly row: 2 is bit 1, Coordinate Surfaces, and 524288 is bit
// 19, Streamline. The nine values cover the nine such rows.
const qint64 g_AnalysedCategories[] = {2, 4, 8192, 524288, 262144, 32768, 16384, 65536, 131072};

// Texts and icons are matched by position, which is also the position in m_pPhantomA.
const char* const g_PhantomTexts[5] = {"Region", "Ellipse", "Ellipsoid", "Cylinder", "Fan"};
const char* const g_PhantomIcons[5] = {":/Icons/region.png", ":/Icons/ellipse.png", ":/Icons/ellipsoid.png",
                                       ":/Icons/cylinder.png", ":/Icons/fan.png"};
// The position here is also the position in g_BCValues and m_pBCA, so the three must be reordered
// together.
const char* const g_BCTexts[10] = {"Wall",     "Farfield", "Symmetry", "Axis",           "Intake",
                                   "Periodic", "Emesh",    "Omesh",    "Pressure Inlet", "None"};
// The boundary-condition type each action passes. "Pressure Inlet" has no keyword
// in the input file yet, so its action stays hidden and passes nothing.
const qint64 g_BCValues[10] = {DravoBCWall,  DravoBCFarfield, DravoBCSymmetry, DravoBCAxis, DravoBCIntake,
                               DravoBCPeriodic, DravoBCEmesh, DravoBCOmesh,    -1,          DravoBCNone};
// The position of "Pressure Inlet" in g_BCTexts, where g_BCValues holds -1. It has to follow if
// entries are added before it.
constexpr int PressureInletPosition = 8;

const char* const StartIcon = ":/Icons/start.ico";

} // namespace

// Sets the module type and name alone; the actions, menus and docks come later, in initializeData.
CDravoModule::CDravoModule() : QObject(nullptr), CModuleInterface(ModuleTypeDravo, QStringLiteral("Dravo"))
{
}

// The list holds QPointers, which turn null when a window deletes its dock, so a dock is not
// deleted twice. One that still has a parent is left to that parent, and without an application
// object no widget is touched.
CDravoModule::~CDravoModule()
{
    // A dock a window took went with the window; a dock of a batch run has no parent.
    for (const QPointer<QDockWidget>& dock : qAsConst(m_OwnedDockList))
        if (dock && !dock->parent() && QCoreApplication::instance())
            delete dock.data();
    // Clearing drops the pointers from the list and does not delete the actions.
    m_pMaskActionList.clear();
    m_sMaskNameList.clear();
    m_MaskIconList.clear();
}

// The order matters: resources come before the icons taken from them, and actions before the
// menus, tool bars and masks that use them. Call it once, as the steps append to lists and would
// double their entries.
void CDravoModule::initializeData()
{
    initDravoResources();
    ExtractP3DData();
    ExtractLogData();
    ExtractYuVOComponents();
    initializeActions();
    initializeMenus();
    initializeToolbars();
    initializeMasks();
    initializeDockWidgets();
    // Connected last, when the actions that the slot refreshes already exist.
    connect(SimulationManager(), &CSimulationManager::SignalSimulationProcessStateChanged, this,
            &CDravoModule::SlotSimulationProcessStateChanged);
}

void CDravoModule::initializeActions()
{
    // Creates an action with an icon and connects it to a slot without arguments. A null slot
    // leaves it unconnected, as for the mask actions, which are read by their checked state.
    auto make = [this](const char* icon, const char* text, const char* toolTip, void (CDravoModule::*slot)()) {
        QAction* action = addAction(QString::fromLatin1(icon), QString::fromLatin1(text), QString::fromLatin1(toolTip));
        if (slot)
            connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // Boundary-condition, import and export actions carry no icon.
    auto plain = [this](const char* text, void (CDravoModule::*slot)()) {
        // Connects without a null test, so unlike the helper above it must be given a slot.
        QAction* action = addAction(QString::fromLatin1(text));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_pSurfaceA = make(":/Icons/surface_new.png", "Surface", "Create surface", &CDravoModule::SlotCreateSurface);
    m_pCoordinateSurfaceA = make(":/Icons/coordinatesurface_new.png", "Coordinate Surface",
                                 "Create coordinate surface", &CDravoModule::SlotCreateCoordinateSurface);
    m_pISOSurfaceA =
        make(":/Icons/multiphase_new.png", "ISO Surface", "Create ISO surface", &CDravoModule::SlotCreateISOSurface);
    m_pStreamlineA = make(":/Icons/Streamlines_new.png", "Streamlines", "Create Streamlines",
                          &CDravoModule::SlotCreateStreamline);
    m_pVertexA = make(":/Icons/vertex_new.png", "Vertex", "Create vertex", &CDravoModule::SlotCreateVertex);
    m_pExtremePointA = make(":/Icons/extreme_new.png", "Extreme Point", "Create extreme point",
                            &CDravoModule::SlotCreateExtremePoint);
    m_pEnvelopeA = make(":/Icons/envelope_new.png", "Envelope", "Create envelope", &CDravoModule::SlotCreateEnvelope);
    m_pBodyA = make(":/Icons/body_new.png", "Body", "Create body", &CDravoModule::SlotCreateBody);
    m_pFormationA =
        make(":/Icons/formation_new.png", "Formation", "Create formation", &CDravoModule::SlotCreateFormation);
    m_pIntegratorA =
        make(":/Icons/integrator_new.png", "Integrator", "Create integrator", &CDravoModule::SlotCreateIntegrator);
    m_pForceOverlapA = make(":/Icons/forcing_new.png", "Force Overlap", "Create force overlap",
                            &CDravoModule::SlotCreateForceOverlap);
    // All five actions share one slot, so what sets them apart is the action itself and its
    // position in m_pPhantomA.
    for (int i = 0; i < 5; ++i)
        m_pPhantomA[i] = make(g_PhantomIcons[i], g_PhantomTexts[i], "", &CDravoModule::SlotCreatePhantom);
    // These ten share a slot as well; getBCActionValue turns a position in m_pBCA into the
    // boundary-condition type.
    for (int i = 0; i < 10; ++i)
        m_pBCA[i] = plain(g_BCTexts[i], &CDravoModule::SlotCreateBC);
    m_pModifyA = make(":/Icons/edit.png", "Modify", "", &CDravoModule::SlotModify);
    m_pPossibleForceOverlapA =
        make(":/Icons/force.png", "Possible Force Overlap...", "", &CDravoModule::SlotPossibleForceOverlap);
    m_pUnifyDataA = make(":/Icons/unify.png", "Unify item data", "", &CDravoModule::SlotUnifyData);
    m_pSITA = make(":/Icons/interpolation.png", "Solution Interpolation Tool...", "", &CDravoModule::SlotSIT);
    m_pSweepA = make(":/Icons/InputFile.png", "Create Sweep Simulations...", "", &CDravoModule::SlotSweepSimulation);
    m_pSolverA = make(":/Icons/solver.png", "Solver...", "", &CDravoModule::SlotSolver);
    m_pStartRunA = make(StartIcon, "Start Run...", "", &CDravoModule::SlotStartRun);
    m_pStopRunA = make(":/Icons/stop.ico", "Stop Run", "", &CDravoModule::SlotStopRun);
    // SlotInstructRun takes a list and does not fit the helper's slot type, so it is connected
    // through a lambda. Called without a list, it asks the user for the instructions.
    m_pInstructRunA = make(":/Icons/cmd.png", "Run Instructions...", "", nullptr);
    connect(m_pInstructRunA, &QAction::triggered, this, [this] { SlotInstructRun(); });
    // Appended in table order, so that action i belongs to row i and bit i. The mask menus and
    // getMask depend on this.
    for (const SMaskRow& row : g_MaskTable) {
        QAction* action = make(row.icon, row.text, "", nullptr);
        // Must come before initializeMasks, whose setChecked needs a checkable action.
        action->setCheckable(true);
        m_pMaskActionList.append(action);
    }
    m_pImportPlot3DA = plain("Plot3D...", &CDravoModule::SlotImportPlot3D);
    m_pImportSimulationA = plain("Simulation...", &CDravoModule::SlotImportSimulation);
    m_pImportGlobalLogA = plain("Global.log...", &CDravoModule::SlotImportGlobalLog);
    m_pExportPlot3DA = plain("Plot3D...", &CDravoModule::SlotExportPlot3D);
    m_pExportInputFileA = plain("Input File...", &CDravoModule::SlotExportInputFile);
    m_pExportPartialInputFileA = plain("Partial Input File...", &CDravoModule::SlotExportPartialInputFile);
    m_pExportSimulationA = plain("Simulation...", &CDravoModule::SlotExportSimulation);
    m_pImportActionList = {m_pImportPlot3DA, m_pImportSimulationA, m_pImportGlobalLogA};
    m_pExportActionList = {m_pExportPlot3DA, m_pExportInputFileA, m_pExportPartialInputFileA, m_pExportSimulationA};
    // The action is hidden rather than left out, so the positions after it still agree with
    // g_BCTexts and g_BCValues.
    m_pBCA[PressureInletPosition]->setVisible(false);
}

void CDravoModule::initializeMenus()
{
    QMenu* create = addMenu(QStringLiteral("Create"));
    // Kept in a member because getPopupMenu puts the same submenu into the context menu.
    m_pBCMenu = create->addMenu(QIcon(QStringLiteral(":/Icons/boundary.ico")), QStringLiteral("Boundary Condition"));
    for (QAction* action : m_pBCA)
        m_pBCMenu->addAction(action);
    QMenu* phantom = create->addMenu(QIcon(QStringLiteral(":/Icons/phantom.png")), QStringLiteral("Phantom"));
    for (QAction* action : m_pPhantomA)
        phantom->addAction(action);
    create->addActions({m_pBodyA, m_pFormationA, m_pEnvelopeA, m_pSurfaceA, m_pCoordinateSurfaceA, m_pISOSurfaceA,
                        m_pStreamlineA, m_pForceOverlapA, m_pIntegratorA, m_pVertexA, m_pExtremePointA});

    QMenu* tools = addMenu(QStringLiteral("Tools"));
    tools->addActions({m_pUnifyDataA, m_pPossibleForceOverlapA, m_pSITA, m_pSweepA});

    QMenu* simulation = addMenu(QStringLiteral("Simulation"));
    simulation->addAction(m_pSolverA);
    simulation->addSeparator();
    simulation->addActions({m_pStartRunA, m_pStopRunA, m_pInstructRunA});
}

void CDravoModule::initializeToolbars()
{
    QToolBar* create = addToolbar(QStringLiteral("Create Toolbar"), Qt::TopToolBarArea, QStringLiteral("Create"));
    // Makes a tool button that carries a set of actions. It gets the array as a bare pointer, so
    // the count must equal the array's size: 10 for boundary conditions, 5 for phantoms.
    auto makeButton = [this](const char* toolTip, const char* statusTip, const char* icon, QAction* const* actions,
                             int count) {
        QToolButton* button = addToolButton();
        // One click opens the list of actions, as the button has no action of its own.
        button->setPopupMode(QToolButton::InstantPopup);
        button->setToolTip(QString::fromLatin1(toolTip));
        button->setStatusTip(QString::fromLatin1(statusTip));
        button->setIcon(QIcon(QString::fromLatin1(icon)));
        for (int i = 0; i < count; ++i)
            button->addAction(actions[i]);
        return button;
    };
    m_pBCToolButton = makeButton("Define Boundary Condition", "Define selected face(s) as boundary condition",
                                 ":/Icons/boundary_new.png", m_pBCA, 10);
    m_pPhantomToolButton = makeButton("Add Phantom", "Add phantom body", ":/Icons/phantom_new.png", m_pPhantomA, 5);
    // addWidget returns the action that stands for the button in the tool bar. It is stored for
    // showWidgets, while refreshActions enables the button directly.
    m_pBCToolButtonHolder = create->addWidget(m_pBCToolButton);
    m_pPhantomToolButtonHolder = create->addWidget(m_pPhantomToolButton);
    create->addActions({m_pBodyA, m_pFormationA, m_pEnvelopeA, m_pSurfaceA, m_pCoordinateSurfaceA, m_pISOSurfaceA,
                        m_pStreamlineA, m_pForceOverlapA, m_pIntegratorA, m_pVertexA, m_pExtremePointA});

    QToolBar* run = addToolbar(QStringLiteral("Run Toolbar"), Qt::TopToolBarArea, QStringLiteral("Run"));
    run->addAction(m_pStopRunA);
    run->addAction(m_pStartRunA);
    run->addSeparator();
    run->addAction(m_pInstructRunA);
}

// Fills the name and icon lists in the order of the action list, so one index serves all three.
// Every mask starts checked, so nothing is masked out until the user unchecks something.
void CDravoModule::initializeMasks()
{
    for (int i = 0; i < m_pMaskActionList.size(); ++i) {
        m_sMaskNameList.append(QString::fromLatin1(g_MaskTable[i].name));
        m_MaskIconList.append(m_pMaskActionList[i]->icon());
        m_pMaskActionList[i]->setChecked(true);
    }
}

void CDravoModule::initializeDockWidgets()
{
    for (int slot = 0; slot < DravoDockCount; ++slot) {
        // A slot may have no creator, or its creator may return null. It is then skipped without a
        // gap, so if slot 1 is missing, slot 2 stands at list position 1, and a slot number must
        // not be used as an index.
        const DravoDockCreator creator = getDravoDockCreator(DravoDock_e(slot));
        QDockWidget* dock = creator ? creator() : nullptr;
        if (!dock)
            continue;
        m_pDockWidgetList.append(dock);
        // A second list of the same docks, held by guarded pointers, from which the destructor
        // learns which of them still exist.
        m_OwnedDockList.append(dock);
        // These two docks get their own members because their list position is not fixed.
        if (slot == DravoDockSolver)
            m_pSolverDock = dock;
        if (slot == DravoDockPossibleForceOverlap)
            m_pPossibleForceOverlapDock = dock;
    }
}

// Gives null for an id that is unknown or belongs to another module, so callers test the result
// instead of the id.
CDravoSimulation* CDravoModule::findSimulation(qint64 simulationId)
{
    return dynamic_cast<CDravoSimulation*>(ModuleWindowShare::findSimulation(simulationId, ModuleTypeDravo));
}

CDravoSimulation* CDravoModule::activeSimulation()
{
    return findSimulation(getActiveSimulationId());
}

// Returns -1 for a position outside 0 to 9 and also for position 8, "Pressure Inlet", so callers
// can treat both alike as no type.
qint64 CDravoModule::getBCActionValue(qint64 position)
{
    return position >= 0 && position < 10 ? g_BCValues[position] : -1;
}

// Sets visibility from the open mode alone: creation of solution items shows for an analysed run,
// creation of model items for a model. Selection and run state are left to refreshActions.
void CDravoModule::showWidgets(qint64 simulationId)
{
    const CDravoSimulation* simulation = findSimulation(simulationId);
    if (!simulation) {
        hideWidgets();
        return;
    }
    const bool model = simulation->getOpenSimulation() == OpenSimulationEdit;
    // The full mask list goes in along with the offered part, so that masks left over from a
    // simulation in the other mode can be hidden.
    ModuleWindowShare::show(*this, m_pMaskActionList, getMaskVisibleActionList(simulationId));
    for (QAction* action : {m_pCoordinateSurfaceA, m_pISOSurfaceA, m_pExtremePointA, m_pStreamlineA})
        action->setVisible(!model);
    for (QAction* action : {m_pBodyA, m_pEnvelopeA, m_pFormationA, m_pIntegratorA, m_pForceOverlapA})
        action->setVisible(model);
    // A widget in a tool bar shows and hides through the action that holds it.
    m_pBCToolButtonHolder->setVisible(model);
    m_pPhantomToolButtonHolder->setVisible(model);
    // Repeated on each call, so the action stays hidden whatever was shown before.
    m_pBCA[PressureInletPosition]->setVisible(false);
}

// Sets what is enabled from the open mode, the selection and the run state. For example, two
// selected zones in a model enable Surface, Envelope, Force Overlap and the boundary conditions,
// but not Unify item data, which wants exactly one item.
void CDravoModule::refreshActions(qint64 viewId, qint64 simulationId)
{
    CDravoSimulation* simulation = findSimulation(simulationId);
    if (!simulation) {
        hideWidgets();
        return;
    }
    const bool model = simulation->getOpenSimulation() == OpenSimulationEdit;
    const SSelectedKinds selected = selectedKinds(viewId, simulationId);
    // The count is tested too, so that an empty selection does not pass as a selection of one
    // kind.
    const bool oneKind = selected.count > 0 && selected.oneKind;
    const qint64 count = selected.count;
    const qint64 firstKind = selected.first;
    // The kinds are bit values: read against the mask table, 16 is Boundary Conditions, 128 Zones
    // and 64 Faces.
    const bool oneFaceKind = oneKind && (firstKind == 16 || firstKind == 128 || firstKind == 64);
    const bool canEdit = simulation->canEditSelected(viewId);
    const bool running = simulation->getIsRunning();

    m_pSurfaceA->setEnabled(oneFaceKind);
    for (QAction* action : {m_pCoordinateSurfaceA, m_pISOSurfaceA, m_pExtremePointA})
        action->setEnabled(!model);
    m_pEnvelopeA->setEnabled(model && oneKind && firstKind == 128);
    for (QAction* action : {m_pBodyA, m_pFormationA, m_pIntegratorA})
        action->setEnabled(model);
    // An overlap lies between two items, so exactly two of the same kind must be selected.
    m_pForceOverlapA->setEnabled(model && oneFaceKind && count == 2);
    for (QAction* action : m_pPhantomA)
        action->setEnabled(model);
    for (QAction* action : m_pBCA)
        action->setEnabled(model && oneFaceKind);
    m_pModifyA->setEnabled(canEdit);
    m_pPossibleForceOverlapA->setEnabled(model);
    // 128, 256 and 512 are the bits of Zones, Bodies and Formations in the mask table.
    m_pUnifyDataA->setEnabled(model && count == 1 && (firstKind == 128 || firstKind == 256 || firstKind == 512));
    m_pSITA->setEnabled(model);
    m_pSweepA->setEnabled(model);
    m_pSolverA->setEnabled(true);
    ModuleWindowShare::showRunState(m_pStartRunA, {m_pStopRunA, m_pInstructRunA}, model, running);
    for (QAction* action : {m_pImportPlot3DA, m_pImportSimulationA, m_pImportGlobalLogA})
        action->setEnabled(model);
    for (QAction* action : {m_pExportInputFileA, m_pExportPartialInputFileA, m_pExportSimulationA})
        action->setEnabled(model);
    // The button is a widget with its own enabled state, which does not follow the actions in its
    // list, so it is set here under the same condition as they are.
    m_pBCToolButton->setEnabled(model && oneFaceKind);
    m_pPhantomToolButton->setEnabled(model);
}

// Adds the module's part of the context menu. It relies on the enabled states left by the last
// refreshActions, so that must have run for the current selection.
void CDravoModule::getPopupMenu(QMenu& menu, qint64 simulationId)
{
    // The id is looked up in the list first, so getSimulation is asked only about an id the
    // manager knows.
    if (!SimulationManager()->getSimulationIdList().contains(simulationId) ||
        !SimulationManager()->getSimulation(simulationId))
        return;
    menu.addAction(m_pModifyA);
    menu.addSeparator();
    // Entry and separator are added together, so a disabled action leaves no empty section behind.
    if (m_pUnifyDataA->isEnabled()) {
        menu.addAction(m_pUnifyDataA);
        menu.addSeparator();
    }
    if (m_pBodyA->isEnabled()) {
        menu.addAction(m_pBodyA);
        menu.addSeparator();
    }
    menu.addMenu(m_pBCMenu);
    menu.addActions({m_pEnvelopeA, m_pSurfaceA, m_pCoordinateSurfaceA, m_pISOSurfaceA, m_pIntegratorA, m_pStreamlineA,
                     m_pVertexA, m_pExtremePointA});
    menu.addSeparator();
}

QString CDravoModule::getItemTypeName(qint64 itemType) const
{
    static const char* const names[] = {"Zone",      "Body",    "Collar",     "Phantom", "Formation",
                                        "Forcing",   "Log",     "Integrator", "Vertex"};
    // The limit 9 is the number of names above and must grow with them; the position in the array
    // is the item type.
    if (itemType >= 0 && itemType < 9)
        return QString::fromLatin1(names[itemType]);
    return QStringLiteral("Unknown");
}

// Index 0, Surfaces, is offered in both modes; index 1, Coordinate Surfaces, is refused for a
// model; index 20 is past the table and refused in both. The range is tested before the table is
// read.
bool CDravoModule::isMaskOffered(qint64 index, bool model)
{
    return index >= 0 && index < MaskCount && (!model || !g_MaskTable[index].analysedOnly);
}

QVector<QAction*> CDravoModule::getMaskActionList() const
{
    return m_pMaskActionList;
}

QVector<QAction*> CDravoModule::getMaskVisibleActionList(qint64 simulationId) const
{
    const CDravoSimulation* simulation = findSimulation(simulationId);
    // Before initializeActions the list is empty, and the indices below, up to 19, would run past
    // its end.
    if (!simulation || m_pMaskActionList.size() != MaskCount)
        return {};
    const bool model = simulation->getOpenSimulation() == OpenSimulationEdit;
    QVector<QAction*> list;
    // Gives the actions in menu order, not bit order: 11 for a model and all 20 for an analysed
    // run.
    for (int index : g_VisibleMaskOrder)
        if (isMaskOffered(index, model))
            list.append(m_pMaskActionList[index]);
    return list;
}

// Lists 10 categories for a model and 19 for an analysed run. Faces, bit 64, is in neither list
// although it has a mask action.
QVector<qint64> CDravoModule::getCategoryMaskList(qint64 simulationId) const
{
    const CDravoSimulation* simulation = findSimulation(simulationId);
    if (!simulation)
        return {};
    QVector<qint64> list(std::begin(g_ModelCategories), std::end(g_ModelCategories));
    if (simulation->getOpenSimulation() != OpenSimulationEdit)
        list.append(QVector<qint64>(std::begin(g_AnalysedCategories), std::end(g_AnalysedCategories)));
    return list;
}

QString CDravoModule::getMaskName(qint64 mask) const
{
    const qint64 index = getMaskIndex(mask);
    // The range test also covers a mask without a row and a call before initializeMasks, when the
    // list is still empty. Both give an empty name.
    return index >= 0 && index < m_sMaskNameList.size() ? m_sMaskNameList[index] : QString();
}

QIcon CDravoModule::getMaskIcon(qint64 mask) const
{
    const qint64 index = getMaskIndex(mask);
    return index >= 0 && index < m_MaskIconList.size() ? m_MaskIconList[index] : QIcon();
}

qint64 CDravoModule::getMask(qint64 simulationId) const
{
    // Both lists are passed because they differ in order: in the full list the position is the bit
    // number, while the offered one has row 12 before row 11.
    return ModuleWindowShare::checkedMask(m_pMaskActionList, getMaskVisibleActionList(simulationId));
}
