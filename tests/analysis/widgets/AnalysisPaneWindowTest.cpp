// Analysis items in the real main window: an analysis pane's table item
// survives the complete restart file with the real analysis service.

#include "analysis/AnalysisServices.h"
#include "analysis/CTestDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "analysis/item/CTableItem.h"
#include "ui/CPaneWindowTest.h"

namespace
{
// A test pane viewer is put into the main window's factories after the base class and the analysis
// services are set up, so panes made by a later split or import come from that factory.
class AnalysisPaneWindow : public CPaneWindowTest
{
protected:
    void SetUp() override
    {
        CPaneWindowTest::SetUp();
        installAnalysisServices();
        // The stand-in pane, so that the test decides which item a pane shows.
        MainWindowFactories()->setAnalyzeItemViewerFactory(
            [](qint64 viewId, qint64 paneId, qint64 kind) { return new CTestItemViewer(viewId, paneId, kind); });
    }
    void TearDown() override
    {
        // Items go first and their deferred deletions are delivered at once, so nothing queued for
        // deletion is still pending when the filters shut down and the base class tears down.
        AnalyzeItemManager()->clearItems();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DataFilterManager()->shutdown();
        CPaneWindowTest::TearDown();
        installAnalysisServices();
    }
};
} // namespace

TEST_F(AnalysisPaneWindow, ATablePaneComesBackFromTheCompleteRestart)
{
    CTestSimulation* simulation = addSimulation(1, ModuleTypeDravo, "case");
    auto* filter = new CTestDataFilter(DataFilterType_Tabular, simulation->getId(), true);
    filter->setIds(1, -1);
    filter->setSamples({1, 2}, {{1, {1, 2}}, {2, {3, 4}}}, 2);
    auto* table = static_cast<CTableItem*>(AnalyzeItemManager()->createItem(AnalyzeItem_CustomTable));
    CDataSource source(table->getId(), filter->getId());
    source.setDataIdList({1, 2}, 0);
    table->addDataSource(source);
    const QString name = table->getDisplayName();
    // The source lists data ids 1 and 2, and the name puts the second before the first.
    EXPECT_EQ(name, "Table: Data 2 vs Data 1 [1 Items]");

    window()->SlotViewerSplit(1, Qt::Horizontal, ViewSplitPlotter, 0);
    ASSERT_NE(itemViewer(2), nullptr);
    itemViewer(2)->setAnalyzeItemId(table->getId(), true, true);
    TestPrompt().answer(path("all.crst"));
    window()->SlotExportCompleteRestart();
    const QByteArray bytes = readFile("all.crst");
    ASSERT_FALSE(bytes.isEmpty());

    // The item changes, then the file brings it back in place.
    CDataSource more(table->getId(), filter->getId());
    // A second source with a single data id is enough to change the name, so finding the old name
    // later proves that the file's state replaced this one.
    more.setDataIdList({2}, 0);
    table->addDataSource(more);
    EXPECT_NE(table->getDisplayName(), name);
    importComplete(bytes);
    // The pane is fetched again by its id, so the test does not depend on the old pane object
    // surviving the import.
    ASSERT_NE(itemViewer(2), nullptr);
    const CAnalyzeItem* shown = AnalyzeItemManager()->getAnalyzeItem(itemViewer(2)->m_nItemId);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getDisplayName(), name);
    EXPECT_EQ(shown->getDataSourceCount(), 1);
    // One table id means the import restored the existing item instead of adding a copy beside it.
    EXPECT_EQ(AnalyzeItemManager()->getAnalyzeItemIdList(AnalyzeItem_CustomTable).size(), 1);
}
