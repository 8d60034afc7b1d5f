// Surfaces of an analysed Dravo run dropped on the integration items made in
// the analysis window of the real main window: one filter per run and view,
// prepared by the run, with a table row per surface.

#include "modules/dravo/CAnalysedRunWindowFixture.h"

#include "analysis/filter/CFluxDataFilter.h"
#include "analysis/filter/CForceIntegrationDataFilter.h"
#include "analysis/item/CAnalyzeItem.h"
#include "analysis/widgets/CAnalyzeItemWidget.h"
#include "analysis/window/CAnalysisDataDock.h"
#include "analysis/window/CAnalysisWindow.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "modules/dravo/module/DravoMasks.h"
#include "selection/CSurfaceSelectable.h"
#include "ui/CWindowCommandTest.h"
#include "ui/WindowMenus.h"
#include "ui/panel/CDragData.h"
#include "ui/widgets/CTreeWidget.h"

#include <QMimeData>
#include <QTableWidget>

namespace
{
class CSurfaceItemsWindowTest : public CAnalysedRunWindowFixture
{
protected:
    // Analyses a cube run and adds its I = 1 and I = 2 faces as surfaces of the zone.
    void openRun()
    {
        writeCubeRun({2.0, 1.0, 0.5, 0.0, 3.0});
        m_nRun = analyseRun();
        ASSERT_NE(m_nRun, -1);
        m_nView = m_pWindow->getActiveViewId();
        const ISimulation* simulation = SimulationManager()->getSimulation(m_nRun);
        m_nZone = simulation->getItemIdList(ItemTypeZone).value(0, -1);
        ASSERT_NE(m_nZone, -1);
        for (Face_e face : {Face_Imin, Face_Imax})
        {
            auto* surface = new CSurfaceSelectable(DravoMask::Surfaces, m_nRun, m_nView, m_nZone, face, true);
            if (ISelectable* main = simulation->getItem(m_nZone, -1)->getMainSelectable(m_nView))
                surface->setParentSelectable(main, true);
            m_Surfaces.append(surface);
        }
    }
    // Makes an item through the analysis window's "Create" menu.
    CAnalyzeItem* createItem(const QString& category, const QString& entry, AnalyzeItem_e kind)
    {
        QAction* show = windowAction(m_pWindow.get(), "Analyze Window");
        if (!show)
            return nullptr;
        show->trigger();
        QMenu* create = topMenu(qobject_cast<CAnalysisWindow*>(m_pWindow->getAnalysisWindow()), "Create");
        if (!create)
            return nullptr;
        for (QAction* action : create->actions())
        {
            if (action->text() == category && action->menu())
            {
                if (QAction* make = menuAction(action->menu(), entry))
                {
                    make->trigger();
                    const QVector<qint64> ids = AnalyzeItemManager()->getAnalyzeItemIdList(kind);
                    return ids.isEmpty() ? nullptr : AnalyzeItemManager()->getAnalyzeItem(ids.last());
                }
            }
        }
        return nullptr;
    }
    // The items panel's drag of the two surfaces.
    std::unique_ptr<QMimeData> surfaceDrag() const
    {
        SSelectionDragData data;
        data.source = CDragData::SourceItemPanel;
        data.viewId = m_nView;
        data.simulationId = m_nRun;
        for (const CSurfaceSelectable* surface : m_Surfaces)
        {
            data.itemIds.append(m_nZone);
            data.masks.append(DravoMask::Surfaces);
            data.selectableIds.append(surface->getSelectableId());
        }
        return std::unique_ptr<QMimeData>(CDragData::createSelectionMimeData(data));
    }
    // The rows of the item's table, shown by activating its row in the explorer.
    int tableRows(CAnalyzeItem* item) const
    {
        auto* analysis = qobject_cast<CAnalysisWindow*>(m_pWindow->getAnalysisWindow());
        auto* tree = analysis->getDataDock()->findChild<CTreeWidget*>("m_pExplorerTree");
        for (int c = 0; tree && c < tree->topLevelItemCount(); ++c)
        {
            QTreeWidgetItem* category = tree->topLevelItem(c);
            for (int r = 0; r < category->childCount(); ++r)
                if (category->child(r)->text(0) == item->getDisplayName())
                    emit tree->itemActivated(category->child(r), 0);
        }
        QCoreApplication::processEvents();
        auto* table = analysis->findChild<QTableWidget*>("m_pTable");
        return table ? table->rowCount() : -1;
    }

    qint64 m_nRun = -1;
    qint64 m_nView = -1;
    qint64 m_nZone = -1;
    QVector<CSurfaceSelectable*> m_Surfaces;
};
} // namespace

TEST_F(CSurfaceItemsWindowTest, SurfacesDroppedOnAForceIntegrationTableShareOnePreparedFilter)
{
    openRun();
    CAnalyzeItem* item = createItem("Table", "Force / Moment Integration", AnalyzeItem_ForceIntegrationTable);
    ASSERT_NE(item, nullptr);
    const std::unique_ptr<QMimeData> drag = surfaceDrag();
    ASSERT_TRUE(item->dragEnterEvent(drag.get()));
    item->dropEvent(drag.get());

    ASSERT_EQ(DataFilterManager()->getDataFilterList().size(), 1);
    auto* filter = qobject_cast<CForceIntegrationDataFilter*>(DataFilterManager()->getDataFilterList().first());
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->getSubjectIdList(),
              QVector<qint64>({m_Surfaces[0]->getSelectableId(), m_Surfaces[1]->getSelectableId()}));
    ASSERT_EQ(item->getDataSourceCount(), 1);
    EXPECT_EQ(item->getDataSource(0).getDataIdList(0), filter->getDataIdList());

    // The run chose the force variables by name and set the reference directions.
    const auto variable = [this](const char* name) {
        const qint64 id = VariableManager()->searchVariable(m_nRun, name, VariablePosition_CellCentres);
        return id != -1 ? id : VariableManager()->searchVariable(m_nRun, name, VariablePosition_Nodes);
    };
    const QVector<qint64> forces = filter->getForceDataIdListValue();
    EXPECT_EQ(forces, QVector<qint64>({variable("P"), variable("U"), variable("V"), variable("W"), variable("T"),
                                       VariableManager()->searchVariable(m_nRun, "nf", VariablePosition_CellCentres)}));
    EXPECT_EQ(filter->getPropertyValueDVector3D("ProjectDirection0", DVector3D()), DVector3D(1, 0, 0));
    EXPECT_EQ(filter->getPropertyValueDVector3D("ProjectDirection2", DVector3D()), DVector3D(0, 0, 1));

    // One row per surface; a second drop of the same surfaces adds no filter and no data source.
    EXPECT_EQ(filter->getSampleCount(), 2);
    EXPECT_EQ(tableRows(item), 2);
    item->dropEvent(drag.get());
    EXPECT_EQ(DataFilterManager()->getDataFilterList().size(), 1);
    EXPECT_EQ(item->getDataSourceCount(), 1);
    EXPECT_EQ(filter->getSubjectIdList().size(), 2);
}

TEST_F(CSurfaceItemsWindowTest, SurfacesDroppedOnAFluxTableListTheirIntegrals)
{
    openRun();
    CAnalyzeItem* item = createItem("Table", "Flux Integration", AnalyzeItem_FluxTable);
    ASSERT_NE(item, nullptr);
    const std::unique_ptr<QMimeData> drag = surfaceDrag();
    ASSERT_TRUE(item->dragEnterEvent(drag.get()));
    item->dropEvent(drag.get());

    ASSERT_EQ(DataFilterManager()->getDataFilterList().size(), 1);
    auto* filter = qobject_cast<CFluxDataFilter*>(DataFilterManager()->getDataFilterList().first());
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->getSubjectIdList(),
              QVector<qint64>({m_Surfaces[0]->getSelectableId(), m_Surfaces[1]->getSelectableId()}));
    // The run gave the filter "R", "U", "V", "W", each at the nodes or else at the cell centres.
    const auto variable = [this](const char* name) {
        const qint64 id = VariableManager()->searchVariable(m_nRun, name, VariablePosition_Nodes);
        return id != -1 ? id : VariableManager()->searchVariable(m_nRun, name, VariablePosition_CellCentres);
    };
    const QVector<qint64> variables{variable("R"), variable("U"), variable("V"), variable("W")};
    EXPECT_NE(variables[0], -1);
    EXPECT_EQ(filter->getFluxDataIdListValue(), variables);

    // One row per surface, each holding what the surface integrates itself.
    ASSERT_EQ(filter->getTimeCodeList().size(), 1);
    ASSERT_EQ(filter->getSampleCount(), 2);
    EXPECT_EQ(tableRows(item), 2);
    const double time = filter->getTimeCodeList().first();
    for (int s = 0; s < 2; ++s)
    {
        const SScalarIntegral integral =
            m_Surfaces[s]->integrateScalar(variables[0], variables[1], variables[2], variables[3], time);
        EXPECT_DOUBLE_EQ(filter->getSampleData(s, -16), double(m_Surfaces[s]->getSelectableId()));
        EXPECT_DOUBLE_EQ(filter->getSampleData(s, -12), integral.m_dArea);
        EXPECT_DOUBLE_EQ(filter->getSampleData(s, -11), integral.m_dFlux);
        EXPECT_DOUBLE_EQ(filter->getSampleData(s, -13), integral.m_ScalarNormal.x);
        EXPECT_DOUBLE_EQ(filter->getSampleData(s, -14), integral.m_ScalarNormal.y);
        EXPECT_DOUBLE_EQ(filter->getSampleData(s, -15), integral.m_ScalarNormal.z);
    }
    // The two I faces: unit area, "R" of 2 along the grid's I direction.
    for (int s = 0; s < 2; ++s)
    {
        EXPECT_DOUBLE_EQ(filter->getSampleData(s, -12), 1.0);
        EXPECT_DOUBLE_EQ(std::abs(filter->getSampleData(s, -13)), 2.0);
    }
}
