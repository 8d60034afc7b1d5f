// The flux, force integration and force distribution items: which dragged
// surfaces they take, and the filters, subjects and data sources a drop of
// surfaces makes. The surface filter steps are a recording double here.

#include "analysis/CAnalysisTest.h"
#include "analysis/AnalysisServices.h"
#include "analysis/item/CForceDistributionChartItem.h"
#include "analysis/item/SurfaceDrop.h"
#include "common/CTestSelectable.h"
#include "framework/CSelectableManager.h"
#include "ui/panel/CDragData.h"

#include <QDialog>
#include <QMimeData>

#include <memory>

namespace
{
// Makes test filters of two columns and records the steps asked of them.
class CRecordingSteps : public ISurfaceFilterSteps
{
public:
    // Every filter gets three data ids, though samples are given only for 1 and 2. Ids are logged
    // in creation order, which the tests use to tell filters apart.
    CDataFilter* createFilter(DataFilterType_e type, qint64 simulationId, qint64 viewId) override
    {
        auto* filter = new CTestDataFilter(type, simulationId);
        filter->setIds(viewId, -1);
        filter->setSamples({1, 2, DataId_FilterType}, {{1, {0.5}}, {2, {1.5}}}, 1);
        m_Created << filter->getId();
        return filter;
    }
    // Appends without looking for duplicates, so a surface added twice would show up twice in the
    // comparison.
    void addSubjectId(CDataFilter* filter, qint64 selectableId) override
    {
        m_Subjects[filter->getId()] << selectableId;
    }
    // One entry is logged per call, so comparing the list with m_Created shows that each filter
    // was updated exactly once and in creation order.
    void updateBaseSamples(CDataFilter* filter) override { m_Updates << filter->getId(); }
    void update3DDisplay(CDataFilter* filter) override { m_Displays << filter->getId(); }
    // A filter without stored ids gives an empty list, and asking does not add an entry to the
    // map.
    QVector<qint64> getForceDataIdList(const CDataFilter* filter) const override
    {
        return m_Forces.value(filter->getId());
    }
    // Replaces the whole list, unlike addSubjectId, which appends.
    void setForceDataIdList(CDataFilter* filter, const QVector<qint64>& ids) override
    {
        m_Forces[filter->getId()] = ids;
    }

    QVector<qint64> m_Created;
    QMap<qint64, QVector<qint64>> m_Subjects;
    QVector<qint64> m_Updates;
    QVector<qint64> m_Displays;
    QMap<qint64, QVector<qint64>> m_Forces;
};
} // namespace

class SurfaceItems : public CAnalysisTest
{
protected:
    // The double goes in after the base SetUp, so nothing done there can replace it.
    void SetUp() override
    {
        CAnalysisTest::SetUp();
        SelectableManager()->reset();
        setSurfaceFilterSteps(&m_Steps);
    }
    // The steps are unset first because m_Steps dies with the fixture. The manager is reset before
    // m_Surfaces is cleared, since it was given raw pointers to those objects.
    void TearDown() override
    {
        setSurfaceFilterSteps(nullptr);
        CAnalysisTest::TearDown();
        SelectableManager()->reset();
        m_Surfaces.clear();
    }
    // A registered surface of a view and simulation with the given integration parameters.
    qint64 surface(qint64 id, qint64 view, qint64 simulation, bool scalar, bool force)
    {
        auto selectable = std::make_unique<CTestSelectable>(id, view, simulation);
        selectable->setParameter("CanIntegrateScalar", scalar, false);
        selectable->setParameter("CanIntegrateForce", force, false);
        // The manager gets the raw pointer while m_Surfaces keeps ownership. Moving the unique_ptr
        // afterwards leaves the object at the same address.
        SelectableManager()->addSelectable(selectable.get());
        m_Surfaces.push_back(std::move(selectable));
        return id;
    }
    // Builds the mime data of a drag from the item panel. The view and simulation apply to the
    // whole drag, not to single surfaces.
    static std::unique_ptr<QMimeData> panelDrag(qint64 view, qint64 simulation, const QVector<qint64>& ids)
    {
        SSelectionDragData data;
        data.source = CDragData::SourceItemPanel;
        data.viewId = view;
        data.simulationId = simulation;
        for (qint64 id : ids)
        {
            // The three lists run in parallel, so each surface must add one entry to each of them.
            data.itemIds << -1;
            data.masks << 1;
            data.selectableIds << id;
        }
        // The created mime data is owned by the returned pointer; a temporary one lives until the
        // end of the statement that uses it.
        return std::unique_ptr<QMimeData>(CDragData::createSelectionMimeData(data));
    }

    CRecordingSteps m_Steps;
    std::vector<std::unique_ptr<CTestSelectable>> m_Surfaces;
};

TEST_F(SurfaceItems, EachItemTakesOnlyTheSurfacesItCanIntegrate)
{
    surface(1, 1, 5, true, false);
    surface(2, 1, 5, false, true);
    surface(3, 1, 5, true, true);
    // 99 is not registered and must be missing from every result.
    const std::unique_ptr<QMimeData> drag = panelDrag(1, 5, {1, 2, 3, 99});
    const struct
    {
        AnalyzeItem_e kind;
        QVector<qint64> taken;
    } cases[] = {{AnalyzeItem_FluxTable, {1, 3}},
                 {AnalyzeItem_ForceIntegrationTable, {2, 3}},
                 {AnalyzeItem_ForceDistributionTable, {2, 3}},
                 {AnalyzeItem_ForceDistributionChart, {2, 3}},
                 {AnalyzeItem_WorkTable, {}}};
    for (const auto& c : cases)
    {
        // Each kind starts without the items of the round before.
        clearAnalysis();
        // The work table is reached as the linked item of a scatter chart. It takes no surfaces,
        // so its expected list is empty and the drag is refused.
        CAnalyzeItem* item = c.kind == AnalyzeItem_WorkTable
                                 ? AnalyzeItemManager()->getAnalyzeItem(
                                       AnalyzeItemManager()->createItem(AnalyzeItem_Scatter2D)->getLinkedItemId())
                                 : AnalyzeItemManager()->createItem(c.kind);
        ASSERT_NE(item, nullptr) << c.kind;
        EXPECT_EQ(item->getDragSelectableIdList(drag.get()), c.taken) << c.kind;
        EXPECT_EQ(item->dragEnterEvent(drag.get()), !c.taken.isEmpty()) << c.kind;
        // Analysis items dragged from the explorer, and damaged data, are refused.
        std::unique_ptr<QMimeData> analysis(CDragData::createAnalysisMimeData({1}));
        EXPECT_FALSE(item->dragEnterEvent(analysis.get())) << c.kind;
        QMimeData damaged;
        // The mime type is the right one, so the refusal has to come from reading the bytes.
        damaged.setData(CDragData::mimeType(), QByteArray::fromHex("ffffffffffffffff0000"));
        EXPECT_FALSE(item->dragEnterEvent(&damaged)) << c.kind;
        EXPECT_TRUE(item->getSupportedDataFilterTypeList().isEmpty()) << c.kind;
    }
}

TEST_F(SurfaceItems, AFluxDropSharesOneFilterPerSimulationAndView)
{
    for (qint64 id : {1, 2, 3, 4})
        surface(id, 1, 5, true, false);
    CAnalyzeItem* item = AnalyzeItemManager()->createItem(AnalyzeItem_FluxTable);
    // All three surfaces belong to simulation 5 and view 1, so they become subjects of one filter.
    item->dropEvent(panelDrag(1, 5, {1, 2, 3}).get());
    ASSERT_EQ(m_Steps.m_Created.size(), 1);
    const qint64 filterId = m_Steps.m_Created.first();
    EXPECT_EQ(DataFilterManager()->getDataFilter(filterId)->getType(), DataFilterType_Flux);
    EXPECT_EQ(m_Steps.m_Subjects.value(filterId), QVector<qint64>({1, 2, 3}));
    // One entry for three subjects: the samples are updated once per drop, not once per surface.
    EXPECT_EQ(m_Steps.m_Updates, QVector<qint64>({filterId}));
    ASSERT_EQ(item->getDataSourceCount(), 1);
    // The source shows every data id of its filter.
    EXPECT_EQ(item->getDataSource(0).getDataIdList(0), QVector<qint64>({1, 2, DataId_FilterType}));

    // A later drop adds a subject and no data source.
    item->dropEvent(panelDrag(1, 5, {4}).get());
    // Still 1, so the second drop found the filter of the first and reused it.
    EXPECT_EQ(m_Steps.m_Created.size(), 1);
    EXPECT_EQ(m_Steps.m_Subjects.value(filterId), QVector<qint64>({1, 2, 3, 4}));
    EXPECT_EQ(item->getDataSourceCount(), 1);
}

TEST_F(SurfaceItems, SurfacesOfTwoViewsMakeTwoFiltersAndTwoSources)
{
    surface(1, 1, 5, false, true);
    surface(2, 2, 5, false, true);
    CAnalyzeItem* item = AnalyzeItemManager()->createItem(AnalyzeItem_ForceIntegrationTable);
    // 77 is not registered and is skipped. Surfaces 1 and 2 share simulation 5 but lie in views 1
    // and 2, so each gets its own filter.
    item->addSelectableIdList({1, 2, 77}, DataFilterType_Any);
    ASSERT_EQ(m_Steps.m_Created.size(), 2);
    EXPECT_EQ(item->getDataSourceCount(), 2);
    // The second filter belongs to view 2, so filters are made in the order of the surfaces.
    EXPECT_EQ(DataFilterManager()->getDataFilter(m_Steps.m_Created.at(1))->getViewId(), 2);
    EXPECT_EQ(DataFilterManager()->getDataFilter(m_Steps.m_Created.at(0))->getType(), DataFilterType_ForceIntegration);
    EXPECT_EQ(m_Steps.m_Updates, m_Steps.m_Created);
}

TEST_F(SurfaceItems, WithoutAFilterKindADropMakesNothing)
{
    // Both the recording steps and the flux creator are taken away, which leaves the drop nothing
    // to make a filter with.
    setSurfaceFilterSteps(nullptr);
    // The flux kind unplugged for this test.
    DataFilterManager()->setDataFilterCreator(DataFilterType_Flux, nullptr);
    surface(1, 1, 5, true, false);
    CAnalyzeItem* item = AnalyzeItemManager()->createItem(AnalyzeItem_FluxTable);
    item->addSelectableIdList({1}, DataFilterType_Any);
    EXPECT_EQ(item->getDataSourceCount(), 0);
    EXPECT_TRUE(DataFilterManager()->getDataFilterList().isEmpty());
    // Puts the services back, as the creator was removed from a shared manager. The checks above
    // are EXPECTs, which do not return early, so this line is reached even when one fails.
    installAnalysisServices();
}

TEST_F(SurfaceItems, TheChartAsksForCoordinatesOncePerSimulationAndView)
{
    surface(1, 1, 5, false, true);
    surface(2, 1, 5, false, true);
    CAnalyzeItem* chart = AnalyzeItemManager()->createItem(AnalyzeItem_ForceDistributionChart);
    CAnalyzeItem* table = AnalyzeItemManager()->getAnalyzeItem(chart->getLinkedItemId());
    int asked = 0;
    // Counts the dialogs and rejects them, so that later checks can tell whether another one was
    // opened.
    TestPrompt().answerDialog([&asked](QDialog* dialog) {
        ++asked;
        EXPECT_TRUE(dialog->windowTitle().startsWith("Select data coordinates")) << dialog->windowTitle().toStdString();
        return int(QDialog::Rejected);
    });
    // Cancelled: no filter is left and no source made.
    chart->addSelectableIdList({1}, DataFilterType_Any);
    // Pending deletions are run before the checks, so that a filter discarded on cancel is not
    // still counted.
    runDeferredDeletes();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(DataFilterManager()->getDataFilterList().isEmpty());
    EXPECT_EQ(chart->getDataSourceCount(), 0);

    // With known coordinates from an earlier curve, nobody is asked: one filter per surface.
    auto* known = static_cast<CTestDataFilter*>(m_Steps.createFilter(DataFilterType_ForceDistribution, 5, 1));
    // The known filter was logged as well; clearing leaves only the filters that the chart makes.
    m_Steps.m_Created.clear();
    m_Steps.m_Forces[known->getId()] = {11, 12, 13, 14};
    CDataSource source(chart->getId(), known->getId());
    // The reversed order shows below that the ids are copied from this source and not taken from
    // the filter's own order.
    source.setDataIdList({2, 1}, 0);
    chart->addDataSource(source);
    chart->addSelectableIdList({1, 2}, DataFilterType_Any);
    // Still the 1 from the cancelled dialog.
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(m_Steps.m_Created.size(), 2);
    // The known source and one for each of the two surfaces.
    ASSERT_EQ(chart->getDataSourceCount(), 3);
    // Source 0 is the known one, so new sources start at 1 and their filters at 0. For i = 1 that
    // is the first created filter, with surface 1 as its only subject.
    for (qint64 i = 1; i < 3; ++i)
    {
        const qint64 filterId = m_Steps.m_Created.at(int(i - 1));
        EXPECT_EQ(chart->getDataSource(i).getDataFilterId(), filterId);
        EXPECT_EQ(chart->getDataSource(i).getDataIdList(0), QVector<qint64>({2, 1}));
        EXPECT_EQ(m_Steps.m_Forces.value(filterId), QVector<qint64>({11, 12, 13, 14}));
        EXPECT_EQ(m_Steps.m_Subjects.value(filterId), QVector<qint64>({i}));
    }
    EXPECT_EQ(m_Steps.m_Updates, m_Steps.m_Created);
    EXPECT_EQ(m_Steps.m_Displays, m_Steps.m_Created);
    // The work table follows the chart's sources with the same data ids.
    ASSERT_EQ(table->getDataSourceCount(), 3);
    // Source 2 of the table belongs to the second created filter, so the table keeps the chart's
    // order.
    EXPECT_EQ(table->getDataSource(2).getDataFilterId(), m_Steps.m_Created.at(1));
    EXPECT_EQ(table->getDataSource(2).getDataIdList(0), QVector<qint64>({2, 1}));
}
