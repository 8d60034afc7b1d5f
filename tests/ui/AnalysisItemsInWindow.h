#pragma once

// The analysis window's commands as a user gives them in the real main window:
// items made through its "Create" menu, selectables dragged from the items
// panel onto an item, the table an item shows once activated, and a Flux
// Integration table over a new cut.

#include "analysis/filter/CDataFilterManager.h"
#include "analysis/filter/CFluxDataFilter.h"
#include "analysis/item/CAnalyzeItem.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "analysis/window/CAnalysisDataDock.h"
#include "analysis/window/CAnalysisWindow.h"
#include "analysis/window/CMdiSubWindow.h"
#include "data/variable/CVariableManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISelectable.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "ui/CWindowCommandTest.h"
#include "ui/WindowMenus.h"
#include "ui/panel/CDragData.h"
#include "ui/panel/CItemPanel.h"
#include "ui/widgets/CTreeWidget.h"
#include "ui/window/CMainWindow.h"

#include <QMimeData>
#include <QTableWidget>
#include <QTreeWidget>

#include <memory>

// Makes an item through the analysis window's "Create" menu (category > entry); null when it fails.
inline CAnalyzeItem* createAnalyzeItem(CMainWindow* window, const QString& category, const QString& entry,
                                       AnalyzeItem_e kind)
{
    QAction* show = windowAction(window, "Analyze Window");
    if (!show)
        return nullptr;
    show->trigger();
    QMenu* create = topMenu(qobject_cast<CAnalysisWindow*>(window->getAnalysisWindow()), "Create");
    if (!create)
        return nullptr;
    for (QAction* action : create->actions()) {
        if (action->text() == category && action->menu()) {
            if (QAction* make = menuAction(action->menu(), entry)) {
                make->trigger();
                const QVector<qint64> ids = AnalyzeItemManager()->getAnalyzeItemIdList(kind);
                return ids.isEmpty() ? nullptr : AnalyzeItemManager()->getAnalyzeItem(ids.last());
            }
        }
    }
    return nullptr;
}

// Opens the item's sub-window by activating its row in the explorer.
inline void activateAnalyzeItem(CMainWindow* window, CAnalyzeItem* item)
{
    auto* analysis = qobject_cast<CAnalysisWindow*>(window->getAnalysisWindow());
    auto* tree = analysis->getDataDock()->findChild<CTreeWidget*>("m_pExplorerTree");
    for (int c = 0; tree && c < tree->topLevelItemCount(); ++c) {
        QTreeWidgetItem* category = tree->topLevelItem(c);
        for (int r = 0; r < category->childCount(); ++r)
            if (category->child(r)->text(0) == item->getDisplayName())
                emit tree->itemActivated(category->child(r), 0);
    }
    QCoreApplication::processEvents();
}

// The sub-window that shows the item once activated; null when there is none.
inline QWidget* shownAnalyzeWindow(CMainWindow* window, CAnalyzeItem* item)
{
    activateAnalyzeItem(window, item);
    auto* analysis = qobject_cast<CAnalysisWindow*>(window->getAnalysisWindow());
    for (CMdiSubWindow* shown : analysis->getSubWindowList())
        if (shown->getItemId() == item->getId())
            return shown;
    return nullptr;
}

// The table the activated item shows in its sub-window; null when there is none.
inline QTableWidget* shownAnalyzeTable(CMainWindow* window, CAnalyzeItem* item)
{
    QWidget* shown = shownAnalyzeWindow(window, item);
    return shown ? shown->findChild<QTableWidget*>("m_pTable") : nullptr;
}

// The items panel's drag of the selectable's row, as the user starts it; null when it has none.
inline std::unique_ptr<QMimeData> itemPanelDrag(qint64 viewId, qint64 simulationId, const ISelectable* selectable)
{
    auto* panel = dynamic_cast<CItemPanel*>(SimulationManager()->getItemPanel(viewId, simulationId));
    auto* tree = panel ? panel->findChild<QTreeWidget*>("m_pCategoryTreeList") : nullptr;
    for (int c = 0; tree && c < tree->topLevelItemCount(); ++c) {
        for (int r = 0; r < tree->topLevelItem(c)->childCount(); ++r) {
            std::unique_ptr<QMimeData> mime(
                panel->supplyTreeMimeData(ItemTreeCategory, {tree->topLevelItem(c)->child(r)}));
            SSelectionDragData data;
            if (CDragData::readSelection(mime.get(), &data) &&
                data.selectableIds == QVector<qint64>{selectable->getSelectableId()})
                return mime;
        }
    }
    return nullptr;
}

// A "Flux Integration" table made through the "Create" menu with the selectable dragged onto it
// from the items panel, integrating the variables named (the first integrated, the next three the
// velocity); the table's item, null on failure.
inline CAnalyzeItem* fluxTableOver(CMainWindow* window, qint64 viewId, qint64 simulationId, const ISelectable* subject,
                                   const QStringList& variables)
{
    CAnalyzeItem* item = createAnalyzeItem(window, "Table", "Flux Integration", AnalyzeItem_FluxTable);
    const std::unique_ptr<QMimeData> drag = item && subject ? itemPanelDrag(viewId, simulationId, subject) : nullptr;
    if (!drag || !item->dragEnterEvent(drag.get()))
        return nullptr;
    item->dropEvent(drag.get());
    auto* flux =
        qobject_cast<CFluxDataFilter*>(DataFilterManager()->getDataFilter(item->getDataSource(0).getDataFilterId()));
    if (!flux)
        return nullptr;
    // Without variables named the table keeps those its simulation gave it.
    QVector<qint64> ids;
    for (const QString& variable : variables)
        ids.append(VariableManager()->searchVariable(simulationId, variable, VariablePosition_Nodes));
    if (!ids.isEmpty())
        flux->setFluxDataIdList(ids);
    return item;
}

// The table's cell in the row under the column headed so; null when there is none.
inline const QTableWidgetItem* tableCell(const QTableWidget* table, int row, const QString& header)
{
    for (int c = 0; table && c < table->columnCount(); ++c)
        if (table->horizontalHeaderItem(c) && table->horizontalHeaderItem(c)->text() == header)
            return table->item(row, c);
    return nullptr;
}

// The text of that cell; empty when there is none.
inline QString tableText(const QTableWidget* table, int row, const QString& header)
{
    const QTableWidgetItem* cell = tableCell(table, row, header);
    return cell ? cell->text() : QString();
}

// The coordinate surfaces of the simulation in the view, in registry order.
inline QVector<CCoordinateSurfaceSelectable*> coordinateSurfacesOf(qint64 view, qint64 simulation)
{
    QVector<CCoordinateSurfaceSelectable*> list;
    for (ISelectable* selectable : SelectableManager()->getAllSimulationSelectableList(view, simulation))
        if (auto* made = dynamic_cast<CCoordinateSurfaceSelectable*>(selectable))
            list.append(made);
    return list;
}

// A Flux Integration table over a new coordinate surface: the surface's and the item's ids, and
// the table shown (null on failure).
struct SCutFluxTable
{
    qint64 surface = -1;
    qint64 item = -1;
    const QTableWidget* table = nullptr;
};

// Makes a coordinate surface x = x with the module's "Coordinate Surface" action (the simulation
// being the view's only one, or its active one) over the selectables given, selected for it (none:
// nothing selected, so the surface cuts the blocks), a Flux Integration table through the analysis
// window with the variables of the simulation named (the first integrated, the next three the
// velocity), and drags the surface from the items panel onto it. With every step, the table has a
// row per step.
inline SCutFluxTable newCutFluxTable(CMainWindow* window, QAction* coordinateSurface, qint64 simulation, double x,
                                     const QStringList& variables, bool everyStep = false,
                                     const QVector<ISelectable*>& subjects = {})
{
    const qint64 view = window->getActiveViewId();
    if (!coordinateSurface)
        return {};
    const QVector<CCoordinateSurfaceSelectable*> before = coordinateSurfacesOf(view, simulation);
    SelectableManager()->selectOnly(view, simulation, subjects);
    coordinateSurface->trigger();
    QVector<CCoordinateSurfaceSelectable*> made = coordinateSurfacesOf(view, simulation);
    for (CCoordinateSurfaceSelectable* old : before)
        made.removeOne(old);
    if (made.size() != 1)
        return {};
    CCoordinateSurfaceSelectable* surface = made.first();
    surface->getPlaneIntersector()->setPlane(DVector3D(1, 0, 0), x);
    CAnalyzeItem* item = fluxTableOver(window, view, simulation, surface, variables);
    if (!item)
        return {};
    auto* flux =
        qobject_cast<CFluxDataFilter*>(DataFilterManager()->getDataFilter(item->getDataSource(0).getDataFilterId()));
    if (everyStep) {
        flux->setPropertyValue("BindToCurrentTime", false);
        QCoreApplication::processEvents();
    }
    return {surface->getSelectableId(), item->getId(), shownAnalyzeTable(window, item)};
}
