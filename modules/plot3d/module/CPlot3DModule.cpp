// The PLOT3D module's share of the main window: actions, menus, tool bar,
// masks, visibility and enabling, the context menu and the commands.

#include "modules/plot3d/module/CPlot3DModule.h"

#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IMainWindow.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "modules/common/ModuleWindowShare.h"
#include "modules/common/ViewPane.h"
#include "modules/plot3d/model/CPlot3DSimulation.h"
#include "modules/plot3d/model/Plot3DItemTypes.h"
#include "modules/plot3d/model/Plot3DMasks.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace
{
// The text labels the mask's action and the name goes into the mask name list; they may differ, as
// in "Extreme Point" and "Extreme Points".
struct SMaskRow
{
    const char* text;
    const char* icon;
    const char* name;
};

// One row per mask bit, in bit order.
const SMaskRow g_MaskTable[] = {
    {"Surfaces", ":/Icons/surface.ico", "Surfaces"},
    {"Coordinate Surfaces", ":/Icons/coordinatesurface.png", "Coordinate Surfaces"},
    {"ISO Surfaces", ":/Icons/multiphase.png", "ISO Surfaces"},
    {"Faces", ":/Icons/Face.ico", "Faces"},
    {"Blocks", ":/Icons/zone.ico", "Blocks"},
    {"Extreme Point", ":/Icons/extreme.png", "Extreme Points"},
};
// Follows the table, now 6. A new mask needs a row here, a bit in Plot3DMask and an entry in the
// menu order below.
constexpr int MaskCount = int(sizeof(g_MaskTable) / sizeof(g_MaskTable[0]));
// Mask indices in the order of the mask menus.
const int g_VisibleMaskOrder[] = {0, 3, 4, 1, 2, 5};
// The masks that form the items panel's categories (faces are none).
const qint64 g_CategoryMasks[] = {Plot3DMask::Blocks, Plot3DMask::Surfaces, Plot3DMask::CoordinateSurfaces,
                                  Plot3DMask::ISOSurfaces, Plot3DMask::ExtremePoints};

IMainWindow* mainWindow()
{
    // Null when there is no such widget or it is not an IMainWindow, so callers must test the
    // result.
    return dynamic_cast<IMainWindow*>(WidgetManager()->getWidget(WidgetMainWindow));
}
} // namespace

CPlot3DModule::CPlot3DModule() : QObject(nullptr), CModuleInterface(ModuleTypePlot3D, QStringLiteral("PLOT3D")) {}

CPlot3DModule::~CPlot3DModule() = default;

void CPlot3DModule::initializeData()
{
    // The actions come first: the menus and tool bar take their pointers, and the masks walk the
    // list of mask actions filled there.
    initializeActions();
    initializeMenus();
    initializeToolbars();
    initializeMasks();
}

void CPlot3DModule::initializeActions()
{
    const auto make = [this](const char* icon, const char* text, const char* toolTip,
                             void (CPlot3DModule::*slot)()) {
        QAction* action = addAction(QString::fromLatin1(icon), QString::fromLatin1(text), QString::fromLatin1(toolTip));
        // A null slot leaves the action unconnected, as for the mask actions, whose checked state
        // is read in getMask instead.
        if (slot)
            connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_pSurfaceA = make(":/Icons/surface_new.png", "Surface", "Create surface", &CPlot3DModule::SlotCreateSurface);
    m_pCoordinateSurfaceA = make(":/Icons/coordinatesurface_new.png", "Coordinate Surface",
                                 "Create coordinate surface", &CPlot3DModule::SlotCreateCoordinateSurface);
    m_pISOSurfaceA =
        make(":/Icons/multiphase_new.png", "ISO Surface", "Create ISO surface", &CPlot3DModule::SlotCreateISOSurface);
    m_pExtremePointA = make(":/Icons/extreme_new.png", "Extreme Point", "Create extreme point",
                            &CPlot3DModule::SlotCreateExtremePoint);
    m_pModifyA = make(":/Icons/edit.png", "Modify", "", &CPlot3DModule::SlotModify);
    m_pUnifyDataA = make(":/Icons/unify.png", "Unify item data", "", &CPlot3DModule::SlotUnifyData);
    // Appending in table order makes an action's list index equal its row and bit number: Faces is
    // index 3 and mask 8 = 1 << 3. The menu order and the name and icon lists rely on this.
    for (const SMaskRow& row : g_MaskTable) {
        QAction* action = make(row.icon, row.text, "", nullptr);
        action->setCheckable(true);
        m_pMaskActionList.append(action);
    }
    // Import and export share the same text and are told apart only by the action lists they are
    // put in below.
    m_pImportPlot3DA = addAction(QStringLiteral("Plot3D..."));
    connect(m_pImportPlot3DA, &QAction::triggered, this, &CPlot3DModule::SlotImportPlot3D);
    m_pExportPlot3DA = addAction(QStringLiteral("Plot3D..."));
    connect(m_pExportPlot3DA, &QAction::triggered, this, &CPlot3DModule::SlotExportPlot3D);
    m_pImportActionList = {m_pImportPlot3DA};
    m_pExportActionList = {m_pExportPlot3DA};
}

void CPlot3DModule::initializeMenus()
{
    addMenu(QStringLiteral("Create"))
        ->addActions({m_pSurfaceA, m_pCoordinateSurfaceA, m_pISOSurfaceA, m_pExtremePointA});
    addMenu(QStringLiteral("Tools"))->addAction(m_pUnifyDataA);
}

void CPlot3DModule::initializeToolbars()
{
    // These are the same action objects as in the Create menu, so enabling or disabling one in
    // refreshActions changes both places.
    addToolbar(QStringLiteral("Create Toolbar"), Qt::TopToolBarArea, QStringLiteral("Create"))
        ->addActions({m_pSurfaceA, m_pCoordinateSurfaceA, m_pISOSurfaceA, m_pExtremePointA});
}

void CPlot3DModule::initializeMasks()
{
    for (int i = 0; i < m_pMaskActionList.size(); ++i) {
        // Every mask starts checked, so nothing is filtered out at first. Names and icons are
        // appended in step with the actions and share their index.
        m_pMaskActionList[i]->setChecked(true);
        m_sMaskNameList.append(QString::fromLatin1(g_MaskTable[i].name));
        m_MaskIconList.append(m_pMaskActionList[i]->icon());
    }
}

CPlot3DSimulation* CPlot3DModule::findSimulation(qint64 simulationId)
{
    // The cast gives null for an unknown id as well as for a simulation of another class; the
    // callers use that as their test for leaving early.
    return dynamic_cast<CPlot3DSimulation*>(ModuleWindowShare::findSimulation(simulationId, ModuleTypePlot3D));
}

CPlot3DSimulation* CPlot3DModule::activeSimulation()
{
    return findSimulation(getActiveSimulationId());
}

// ---------------------------------------------------------------- window share

void CPlot3DModule::showWidgets(qint64 simulationId)
{
    if (!findSimulation(simulationId)) {
        hideWidgets();
        return;
    }
    ModuleWindowShare::show(*this, m_pMaskActionList, getMaskVisibleActionList(simulationId));
}

void CPlot3DModule::refreshActions(qint64 viewId, qint64 simulationId)
{
    CPlot3DSimulation* simulation = findSimulation(simulationId);
    if (!simulation) {
        hideWidgets();
        return;
    }
    const QVector<ISelectable*> selected = SelectableManager()->getSelectedSelectableList(viewId, simulationId, -1);
    const QVector<qint64> masks = SelectableManager()->getSelectableMaskList(selected);
    // 0 is no mask bit, so an empty selection matches neither Blocks nor Faces below.
    const qint64 first = masks.isEmpty() ? 0 : masks.first();
    // One mask only: a selection of blocks together with faces leaves the action disabled.
    m_pSurfaceA->setEnabled(masks.size() == 1 && (first == Plot3DMask::Blocks || first == Plot3DMask::Faces));
    // These need no selection, because the post objects then take every block as their subject.
    for (QAction* action : {m_pCoordinateSurfaceA, m_pISOSurfaceA, m_pExtremePointA})
        action->setEnabled(true);
    m_pModifyA->setEnabled(simulation->canEditSelected(viewId));
    // Unifying starts from exactly one block, whose data the other occurrences are to take.
    // SlotUnifyData tests the count again.
    m_pUnifyDataA->setEnabled(selected.size() == 1 && first == Plot3DMask::Blocks);
    m_pImportPlot3DA->setEnabled(true);
}

void CPlot3DModule::getPopupMenu(QMenu& menu, qint64 simulationId)
{
    // An unknown id leaves the menu as it was passed in.
    if (!SimulationManager()->getSimulationIdList().contains(simulationId) ||
        !SimulationManager()->getSimulation(simulationId))
        return;
    menu.addAction(m_pModifyA);
    menu.addSeparator();
    // Relies on the enabled state that refreshActions set last, so that must have run for the
    // current selection before the menu is built.
    if (m_pUnifyDataA->isEnabled()) {
        menu.addAction(m_pUnifyDataA);
        menu.addSeparator();
    }
    menu.addActions({m_pSurfaceA, m_pCoordinateSurfaceA, m_pISOSurfaceA, m_pExtremePointA});
    menu.addSeparator();
}

QString CPlot3DModule::getItemTypeName(qint64 itemType) const
{
    return itemType == PLOT3DItemTypeBlock ? getPlot3DItemTypeSingleName(PLOT3DItemTypeBlock)
                                           : QStringLiteral("Unknown");
}

QVector<QAction*> CPlot3DModule::getMaskActionList() const
{
    return m_pMaskActionList;
}

QVector<QAction*> CPlot3DModule::getMaskVisibleActionList(qint64 simulationId) const
{
    // The size test covers a call before initializeActions has filled the list, when the fixed
    // indices, up to 5, would run past its end.
    if (!findSimulation(simulationId) || m_pMaskActionList.size() != MaskCount)
        return {};
    QVector<QAction*> list;
    // The order 0, 3, 4, 1, 2, 5 gives Surfaces, Faces, Blocks, Coordinate Surfaces, ISO Surfaces,
    // Extreme Point.
    for (int index : g_VisibleMaskOrder)
        list.append(m_pMaskActionList[index]);
    return list;
}

QVector<qint64> CPlot3DModule::getCategoryMaskList(qint64 simulationId) const
{
    if (!findSimulation(simulationId))
        return {};
    return QVector<qint64>(std::begin(g_CategoryMasks), std::end(g_CategoryMasks));
}

QString CPlot3DModule::getMaskName(qint64 mask) const
{
    // The names are in bit order, so Blocks, 16 = 1 << 4, has its name at index 4. An index
    // outside the list gives an empty name.
    const qint64 index = getMaskIndex(mask);
    return index >= 0 && index < m_sMaskNameList.size() ? m_sMaskNameList[int(index)] : QString();
}

QIcon CPlot3DModule::getMaskIcon(qint64 mask) const
{
    const qint64 index = getMaskIndex(mask);
    return index >= 0 && index < m_MaskIconList.size() ? m_MaskIconList[int(index)] : QIcon();
}

qint64 CPlot3DModule::getMask(qint64 simulationId) const
{
    // Only the actions visible for this simulation are passed on; without a PLOT3D simulation of
    // that id the visible list is empty.
    return ModuleWindowShare::checkedMask(m_pMaskActionList, getMaskVisibleActionList(simulationId));
}

QWidget* CPlot3DModule::getPreferencesWidget(CPreferences*) const
{
    // The module has no preferences page: the null returned here is what
    // getIsPreferencesWidgetValid rejects, and applying does nothing.
    return nullptr;
}

bool CPlot3DModule::getIsPreferencesWidgetValid(QWidget* page) const
{
    return page != nullptr;
}

void CPlot3DModule::applyPreferencesWidget(CPreferences*, QWidget*) {}

int CPlot3DModule::startWithArguments(QApplication&, int, char**)
{
    return 1;
}

// ---------------------------------------------------------------- commands

void CPlot3DModule::createInStep(qint64 (CPlot3DSimulation::*create)(qint64, bool))
{
    // The shared frame of the three post object commands. The member pointer selects which one is
    // made, and the early return comes before startAction, so a step is never opened without being
    // closed.
    CPlot3DSimulation* simulation = activeSimulation();
    if (!simulation)
        return;
    simulation->startAction();
    (simulation->*create)(getActiveViewId(), true);
    simulation->endAction(false);
}

void CPlot3DModule::SlotCreateSurface()
{
    CPlot3DSimulation* simulation = activeSimulation();
    if (!simulation)
        return;
    simulation->startAction();
    // Not run through createInStep because createSurface takes only the view and gives no id, so
    // its signature does not fit the member pointer.
    simulation->createSurface(getActiveViewId());
    simulation->endAction(false);
}

void CPlot3DModule::SlotCreateCoordinateSurface()
{
    createInStep(&CPlot3DSimulation::createCoordinateSurface);
}

void CPlot3DModule::SlotCreateISOSurface()
{
    createInStep(&CPlot3DSimulation::createISOSurface);
}

void CPlot3DModule::SlotCreateExtremePoint()
{
    createInStep(&CPlot3DSimulation::createExtremePoint);
}

void CPlot3DModule::SlotModify()
{
    if (CPlot3DSimulation* simulation = activeSimulation())
        simulation->editSelected(getActiveViewId());
}

void CPlot3DModule::SlotImportPlot3D()
{
    CPlot3DSimulation* simulation = activeSimulation();
    if (!simulation)
        return;
    // Lives until the slot returns, so its destructor runs after the import and after the step has
    // ended. It must stay a named local; a temporary would be destroyed at once.
    const CImportViewFit fit(getActiveViewId());
    simulation->startAction();
    // The result is not tested: the step is closed in the same way when the dialog was cancelled.
    simulation->importPlot3D();
    simulation->endAction(false);
}

void CPlot3DModule::SlotExportPlot3D()
{
    // The empty name makes the export ask for a file, and true limits it to the selected blocks,
    // or all of them when none is selected. No step is opened, as the export only writes a file.
    if (CPlot3DSimulation* simulation = activeSimulation())
        simulation->exportPlot3D(getActiveViewId(), QString(), true);
}

void CPlot3DModule::SlotUnifyData()
{
    CPlot3DSimulation* simulation = activeSimulation();
    if (!simulation)
        return;
    const QVector<ISelectable*> selected =
        SelectableManager()->getSelectedSelectableList(getActiveViewId(), simulation->getId(), -1);
    // Needed before first(), which must not be called on an empty list; the selection may differ
    // from the one the action was enabled for.
    if (selected.size() != 1)
        return;
    const qint64 itemId = selected.first()->getItemId();
    const CItem* item = simulation->getItem(itemId, -1);
    if (!item)
        return;
    // The list counts the item itself, so one entry means there is nothing to unify. With 3
    // entries the question below speaks of 2 occurrences.
    const QVector<CItem*> occurrences = simulation->getItemOccurrencesList(itemId, false);
    if (occurrences.size() <= 1)
        return;
    const int answer = Prompt().message(
        nullptr, PromptWarning, QStringLiteral("Unify Data"),
        QStringLiteral("Would you like to unify the data of '%1' with its %2 occurrence(s)?")
            .arg(item->getFullName())
            .arg(occurrences.size() - 1),
        PromptButton::Yes | PromptButton::No, PromptButton::No);
    // No is the default button, and anything but Yes leaves the data alone. The step is opened
    // only after this point, so a refusal adds none.
    if (answer != PromptButton::Yes)
        return;
    simulation->startAction();
    simulation->unifyAllToItem(itemId);
    simulation->endAction(false);
    // The views and then the docks are refreshed once the step is closed, so both show the unified
    // data. Without a main window the docks are skipped.
    simulation->refreshViews();
    if (IMainWindow* window = mainWindow())
        window->refreshDockWidgets();
}
