#pragma once

// The analysed-run window with the analysis window's commands as a user gives
// them: items made through its "Create" menu, grid surfaces dragged from the
// items panel onto an item, and the table an item shows once activated.

#include "modules/dravo/CAnalysedRunWindowFixture.h"
#include "ui/AnalysisItemsInWindow.h"

#include "analysis/item/CAnalyzeItem.h"
#include "analysis/widgets/CChartView.h"
#include "analysis/widgets/CScatter2DChart.h"
#include "analysis/window/CAnalysisDataDock.h"
#include "analysis/window/CAnalysisWindow.h"
#include "analysis/window/CMdiSubWindow.h"
#include "framework/CItem.h"
#include "modules/dravo/module/DravoMasks.h"
#include "selection/CSurfaceSelectable.h"
#include "ui/CWindowCommandTest.h"
#include "ui/WindowMenus.h"
#include "ui/panel/CDragData.h"
#include "ui/widgets/CTreeWidget.h"

#include <QMimeData>
#include <QTableWidget>

class CAnalysisItemsWindowFixture : public CAnalysedRunWindowFixture
{
protected:
    // Analyses the folder's run; false when it fails. Sets the run, the active view and the run's zone.
    bool analyse()
    {
        m_nRun = analyseRun();
        m_nView = m_pWindow->getActiveViewId();
        const ISimulation* simulation = SimulationManager()->getSimulation(m_nRun);
        m_nZone = simulation ? simulation->getItemIdList(ItemTypeZone).value(0, -1) : -1;
        return m_nZone != -1;
    }
    // Hangs a grid surface of the zone under the zone's main selectable, as the run's own surfaces are.
    CSurfaceSelectable* adopt(CSurfaceSelectable* surface) const
    {
        const ISimulation* simulation = SimulationManager()->getSimulation(m_nRun);
        if (ISelectable* main = simulation->getItem(m_nZone, -1)->getMainSelectable(m_nView))
            surface->setParentSelectable(main, true);
        return surface;
    }
    // Makes an item through the analysis window's "Create" menu.
    CAnalyzeItem* createItem(const QString& category, const QString& entry, AnalyzeItem_e kind)
    {
        return createAnalyzeItem(m_pWindow.get(), category, entry, kind);
    }
    // The items panel's drag of the zone's surfaces.
    std::unique_ptr<QMimeData> surfaceDrag(const QVector<CSurfaceSelectable*>& surfaces) const
    {
        SSelectionDragData data;
        data.source = CDragData::SourceItemPanel;
        data.viewId = m_nView;
        data.simulationId = m_nRun;
        for (const CSurfaceSelectable* surface : surfaces)
        {
            data.itemIds.append(m_nZone);
            data.masks.append(DravoMask::Surfaces);
            data.selectableIds.append(surface->getSelectableId());
        }
        return std::unique_ptr<QMimeData>(CDragData::createSelectionMimeData(data));
    }
    // Drops the surfaces on the item as the items panel's drag does.
    void drop(CAnalyzeItem* item, const QVector<CSurfaceSelectable*>& surfaces) const
    {
        const std::unique_ptr<QMimeData> drag = surfaceDrag(surfaces);
        EXPECT_TRUE(item->dragEnterEvent(drag.get()));
        item->dropEvent(drag.get());
    }
    // Opens the item's sub-window by activating its row in the explorer.
    void activate(CAnalyzeItem* item) const { activateAnalyzeItem(m_pWindow.get(), item); }
    // The sub-window that shows the item once activated; null when there is none.
    QWidget* shownWindow(CAnalyzeItem* item) const { return shownAnalyzeWindow(m_pWindow.get(), item); }
    // The table the activated item shows in its sub-window; null when there is none.
    QTableWidget* shownTable(CAnalyzeItem* item) const { return shownAnalyzeTable(m_pWindow.get(), item); }
    // The chart the activated item shows in its sub-window; null when there is none.
    CScatter2DChart* shownChart(CAnalyzeItem* item) const
    {
        QWidget* window = shownWindow(item);
        auto* view = window ? window->findChild<CChartView*>() : nullptr;
        return view ? qobject_cast<CScatter2DChart*>(view->chart()) : nullptr;
    }

    qint64 m_nRun = -1;
    qint64 m_nView = -1;
    qint64 m_nZone = -1;
};
