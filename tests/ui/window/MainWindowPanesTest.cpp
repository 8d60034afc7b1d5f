// The view area's pane tree: splitting, closing with renumbering, expanding,
// activating, one item per analysis pane, and the layout record.

#include "ui/CPaneWindowTest.h"

#include "common/QtPrinters.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "ui/window/SSplitterRecord.h"

#include <QGridLayout>
#include <QSignalSpy>
#include <QTest>

namespace
{
// A leaf record of the layout.
void leaf(CByteWriter& writer, qint64 kind, qint64 paneId, qint64 viewId, qint64 nameOrItem)
{
    // Each argument is a qint64, so a leaf takes 32 bytes. Kind 0 is a 3-D pane, kind 2 an
    // analysis pane, and kind 1 a leaf that the import reads and skips.
    writer << kind << paneId << viewId << nameOrItem;
}

// A splitter record with one size per child and the given leaves.
QByteArray leafSplitter(qint64 orientation, const QVector<QVector<qint64>>& leaves)
{
    CByteWriter writer;
    // The casts fix the field widths: the orientation and the later child count take 8 bytes, the
    // size count and each size take 4. Dropping a cast would change the record's byte layout.
    writer << orientation << qint32(leaves.size());
    for (int i = 0; i < leaves.size(); ++i)
        writer << qint32(100);
    writer << qint64(leaves.size());
    for (const QVector<qint64>& entry : leaves)
        leaf(writer, entry.value(0), entry.value(1), entry.value(2), entry.value(3));
    return writer.bytes();
}

// Builds a splitter of two children that are themselves finished splitter records, with sizes 300
// and 200. Nesting calls gives deeper trees. Orientation 1 is Qt::Horizontal and 2 is
// Qt::Vertical.
QByteArray pairSplitter(qint64 orientation, const QByteArray& first, const QByteArray& second)
{
    CByteWriter writer;
    writer << orientation << qint32(2) << qint32(300) << qint32(200) << qint64(2) << first << second;
    return writer.bytes();
}
} // namespace

// Splitting the only pane turns the root to the requested orientation and wraps the old and the
// new pane in a splitter each, so the root ends up with two splitters rather than two viewers.
TEST_F(CPaneWindowTest, ACopySplitOfTheStartPaneStacksANewViewWithTheSameSimulations)
{
    CTestSimulation* simulation = addSimulation(1);
    COglViewer* start = window()->getOglViewer(1);
    window()->SlotViewerSplit(1, Qt::Vertical, ViewSplitCopy, 0);

    QSplitter* root = window()->getRootSplitter();
    EXPECT_EQ(root->orientation(), Qt::Vertical);
    ASSERT_EQ(root->count(), 2);
    auto* top = qobject_cast<QSplitter*>(root->widget(0));
    auto* bottom = qobject_cast<QSplitter*>(root->widget(1));
    ASSERT_TRUE(top && bottom);
    EXPECT_EQ(top->widget(0), start);
    EXPECT_EQ(top->handleWidth(), 2);
    // Each entry reads pane number, view number, name number. An analysis pane has the prefix "a"
    // and its item in the last field, -1 when it shows none.
    EXPECT_EQ(layout(), QStringList({"1/1/1", "2/2/2"}));
    EXPECT_EQ(window()->getNextViewIndex(), 3);
    // The split leaves pane 1 active; a new pane has to be activated explicitly.
    EXPECT_EQ(window()->getActiveViewIndex(), 1);
    EXPECT_FALSE(window()->getOglViewer(2)->getActive());
    EXPECT_EQ(SimulationManager()->getSimulationsIdList(2), QVector<qint64>({simulation->getId()}));
    EXPECT_EQ(SimulationManager()->getActiveSimulationId(2), simulation->getId());
}

TEST_F(CPaneWindowTest, SplitKindsChooseTheNewPanesNumbersAndSimulations)
{
    struct SCase
    {
        ViewSplit_e kind;
        Qt::Orientation orientation;
        QStringList layout;
        int simulationsInNewView;
    };
    // The plotter case has to stay last, because the check after the loop looks at the window that
    // the last round leaves behind.
    const SCase cases[] = {
        {ViewSplitInstance, Qt::Horizontal, {"1/1/1", "2/1/1"}, 1},
        {ViewSplitEmpty, Qt::Horizontal, {"1/1/1", "2/2/2"}, 0},
        {ViewSplitPlotter, Qt::Vertical, {"1/1/1", "a2/2/-1"}, 0},
    };
    for (const SCase& entry : cases)
    {
        SCOPED_TRACE(int(entry.kind));
        // Every case splits pane 1 of a fresh start layout, so the fixture is rebuilt by hand. The
        // first TearDown pairs with the framework's own SetUp, and the last SetUp with its final
        // TearDown.
        TearDown();
        SetUp();
        addSimulation(1);
        window()->SlotViewerSplit(1, entry.orientation, entry.kind, 4);
        EXPECT_EQ(window()->getRootSplitter()->orientation(), entry.orientation);
        EXPECT_EQ(layout(), entry.layout);
        // An instance shows view 1 again under a new pane number ("2/1/1"), so no view 2 exists
        // whose simulations could be counted.
        if (entry.kind != ViewSplitInstance) {
            EXPECT_EQ(SimulationManager()->getSimulationsIdList(2).size(), entry.simulationsInNewView);
        }
    }
    // The plotter split handed the item kind of the request to the analysis pane.
    EXPECT_EQ(itemViewer(2)->m_nKind, 4);
}

// With no factory to build the pane, the split has to give up before it touches anything: the root
// keeps its single child and number 2 is not used up.
TEST_F(CPaneWindowTest, WithoutAnAnalysisLibraryAPlotterSplitDoesNothing)
{
    MainWindowFactories()->setAnalyzeItemViewerFactory(nullptr);
    window()->SlotViewerSplit(1, Qt::Vertical, ViewSplitPlotter, 0);
    EXPECT_EQ(layout(), QStringList({"1/1/1"}));
    EXPECT_EQ(window()->getNextViewIndex(), 2);
    EXPECT_EQ(window()->getRootSplitter()->count(), 1);
}

TEST_F(CPaneWindowTest, ClosingAPaneRenumbersTheLaterPanesAndTheNames)
{
    window()->SlotViewerSplit(1, Qt::Vertical, ViewSplitEmpty, 0);
    window()->SlotViewerSplit(2, Qt::Horizontal, ViewSplitEmpty, 0);
    // A closing question on the simulation is what makes closing its view's last pane ask the
    // user.
    addSimulation(2)->m_sClosingQuestion = "Really?";
    window()->SlotViewerActivated(2);
    ASSERT_EQ(layout(), QStringList({"1/1/1", "2/2/2", "3/3/3"}));

    // A No to the simulation's question leaves the layout as it is.
    TestPrompt().answer(PromptButton::No);
    window()->SlotViewerClose(2);
    EXPECT_EQ(TestPrompt().lastCall().title, "Close Simulation");
    EXPECT_EQ(TestPrompt().lastCall().text, "Really?");
    EXPECT_EQ(layout(), QStringList({"1/1/1", "2/2/2", "3/3/3"}));

    TestPrompt().answer(PromptButton::Yes);
    window()->SlotViewerClose(2);
    // Old pane 3 was "3/3/3". Its pane number and its name drop to 2, while its view number stays
    // 3, so simulations looked up by view number still belong to it.
    EXPECT_EQ(layout(), QStringList({"1/1/1", "2/3/2"}));
    EXPECT_EQ(window()->getNextViewIndex(), 3);
    // The active pane itself was closed. The index stays 2 but now means the former pane 3, which
    // therefore has to be switched to active.
    EXPECT_EQ(window()->getActiveViewIndex(), 2);
    EXPECT_TRUE(window()->getOglViewer(2)->getActive());
    EXPECT_FALSE(window()->getOglViewer(1)->getActive());
    EXPECT_TRUE(SimulationManager()->getSimulationsIdList(2).isEmpty());
    // The sibling's pane took the closed pair's place: the root holds two splitters of one pane each.
    QSplitter* root = window()->getRootSplitter();
    EXPECT_EQ(root->orientation(), Qt::Vertical);
    auto* second = qobject_cast<QSplitter*>(root->widget(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->count(), 1);
    EXPECT_EQ(second->widget(0), window()->getOglViewer(2));
}

// Panes 1 and 2 both show view 1, so closing pane 2 ends no view: the unsaved simulation stays and
// no prompt appears. The later pane moves from number 3 to 2 and keeps view 2 and name 2.
TEST_F(CPaneWindowTest, ClosingOneOfTwoInstancesAsksNothingAndKeepsTheView)
{
    CTestSimulation* simulation = addSimulation(1);
    simulation->m_sClosingQuestion = "Unsaved";
    window()->SlotViewerSplit(1, Qt::Horizontal, ViewSplitInstance, 0);
    window()->SlotViewerSplit(2, Qt::Vertical, ViewSplitEmpty, 0);
    window()->SlotViewerClose(2);
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    EXPECT_EQ(layout(), QStringList({"1/1/1", "2/2/2"}));
    EXPECT_EQ(SimulationManager()->getSimulationsIdList(1), QVector<qint64>({simulation->getId()}));
}

TEST_F(CPaneWindowTest, TheLastThreeDPaneAndARootPaneStay)
{
    window()->SlotViewerClose(1);
    EXPECT_EQ(layout(), QStringList({"1/1/1"}));
    window()->SlotViewerSplit(1, Qt::Vertical, ViewSplitPlotter, 0);
    // Pane 1 is the only 3-D pane; the analysis pane can go.
    window()->SlotViewerClose(1);
    // No pane has number 7, so this call must change nothing.
    window()->SlotViewerClose(7);
    EXPECT_EQ(layout(), QStringList({"1/1/1", "a2/2/-1"}));
    window()->SlotViewerClose(2);
    EXPECT_EQ(layout(), QStringList({"1/1/1"}));
    EXPECT_TRUE(window()->getAnalyzeItemViewerList().isEmpty());
    EXPECT_EQ(window()->getNextViewIndex(), 2);
}

TEST_F(CPaneWindowTest, ClosingTheActiveLastPaneActivatesTheNearestLowerOne)
{
    window()->SlotViewerSplit(1, Qt::Vertical, ViewSplitEmpty, 0);
    window()->SlotViewerSplit(2, Qt::Vertical, ViewSplitPlotter, 0);
    window()->SlotViewerSplit(3, Qt::Vertical, ViewSplitEmpty, 0);
    // The analysis pane and the 3-D pane after it both carry 3 in the middle field, so that number
    // is not unique across the two kinds of pane.
    ASSERT_EQ(layout(), QStringList({"1/1/1", "2/2/2", "a3/3/-1", "4/3/0"}));
    window()->SlotViewerActivated(4);
    window()->SlotViewerClose(4);
    // The next lower pane, 3, is an analysis pane and cannot be the active 3-D pane, so the search
    // passes over it to pane 2.
    EXPECT_EQ(window()->getActiveViewIndex(), 2);
    EXPECT_TRUE(window()->getOglViewer(2)->getActive());
    // Closing pane 1 while 2 is active moves the active index down with it.
    window()->SlotViewerClose(1);
    EXPECT_EQ(layout(), QStringList({"1/2/1", "a2/3/-1"}));
    EXPECT_EQ(window()->getActiveViewIndex(), 1);
    EXPECT_EQ(window()->getPreviousOglViewIndex(2), 1);
}

TEST_F(CPaneWindowTest, AnExpandedPaneStandsAloneAndCannotBeSplit)
{
    window()->SlotViewerSplit(1, Qt::Horizontal, ViewSplitEmpty, 0);
    COglViewer* second = window()->getOglViewer(2);
    // Looked up before expanding, because the expanded pane leaves the splitter tree for the grid.
    // The end of the test needs this same splitter to show that the pane went back where it came
    // from.
    QSplitter* holder = window()->getWidgetSplitter(window()->getRootSplitter(), second);
    const QByteArray before = window()->saveSplitterList(window()->getRootSplitter());
    auto* grid = window()->findChild<QGridLayout*>("m_pGridLayout");
    ASSERT_NE(grid, nullptr);

    second->toggleExpand();
    // The grid's cell (0, 0) holds either the root splitter or the one expanded pane, never both.
    EXPECT_EQ(grid->itemAtPosition(0, 0)->widget(), second);
    EXPECT_EQ(grid->indexOf(window()->getRootSplitter()), -1);
    EXPECT_EQ(window()->getExpendedViewType(), 0);
    window()->SlotViewerSplit(2, Qt::Vertical, ViewSplitEmpty, 0);
    // The count is still 2, so the split request was ignored while the pane was expanded.
    EXPECT_EQ(window()->getOglViewerList().size(), 2);
    // The layout is written as if the pane were back in its splitter.
    EXPECT_EQ(window()->saveSplitterList(window()->getRootSplitter()), before);
    EXPECT_EQ(layout(), QStringList({"1/1/1", "2/2/2"}));

    second->toggleExpand();
    EXPECT_EQ(grid->itemAtPosition(0, 0)->widget(), window()->getRootSplitter());
    EXPECT_EQ(holder->widget(0), second);
    EXPECT_EQ(window()->getExpendedViewType(), 2);
}

TEST_F(CPaneWindowTest, ClosingAnExpandedPaneRestoresTheViewAreaFirst)
{
    window()->SlotViewerSplit(1, Qt::Horizontal, ViewSplitEmpty, 0);
    window()->getOglViewer(2)->toggleExpand();
    window()->SlotViewerClose(2);
    auto* grid = window()->findChild<QGridLayout*>("m_pGridLayout");
    EXPECT_EQ(grid->itemAtPosition(0, 0)->widget(), window()->getRootSplitter());
    EXPECT_EQ(layout(), QStringList({"1/1/1"}));
    // With one pane left, the extra splitter level is gone and the viewer sits directly in the
    // root again, as in the start layout.
    EXPECT_EQ(window()->getRootSplitter()->widget(0), window()->getOglViewer(1));
}

TEST_F(CPaneWindowTest, ActivatingAnAnalysisPaneShowsItsItemAndKeepsTheActive3DPane)
{
    window()->SlotViewerSplit(1, Qt::Vertical, ViewSplitPlotter, 0);
    itemViewer(2)->m_nItemId = 12;
    QSignalSpy shown(window(), &CMainWindow::SignalAnalyzeItemActivated);
    emit itemViewer(2)->SignalActivated(2);
    ASSERT_EQ(shown.size(), 1);
    // The signal carries the item number 12, not the pane number 2 that the viewer emitted.
    EXPECT_EQ(shown.at(0).at(0).toLongLong(), 12);
    EXPECT_EQ(window()->getActiveViewIndex(), 1);
    EXPECT_TRUE(window()->getOglViewer(1)->getActive());
}

TEST_F(CPaneWindowTest, AnItemShowsInOneAnalysisPaneOnly)
{
    window()->SlotViewerSplit(1, Qt::Vertical, ViewSplitPlotter, 0);
    window()->SlotViewerSplit(2, Qt::Vertical, ViewSplitPlotter, 0);
    // Setting the field directly bypasses the setter, so the call list checked below holds just
    // the call that clears this pane.
    itemViewer(2)->m_nItemId = 5;
    itemViewer(3)->setAnalyzeItemId(5, true, true);
    EXPECT_EQ(itemViewer(2)->getAnalyzeItemId(), -1);
    EXPECT_EQ(itemViewer(2)->m_Calls, QStringList({"-1:0:1"}));
    EXPECT_EQ(itemViewer(3)->getAnalyzeItemId(), 5);
}

TEST_F(CPaneWindowTest, TheStartLayoutIsOnePaneInFiftySixBytes)
{
    QSplitter* root = window()->getRootSplitter();
    const QByteArray bytes = window()->saveSplitterList(root);
    CByteWriter expected;
    // The header is 8 + 4 + 4 + 8 = 24 bytes and the single leaf 32, which gives 56. The size is
    // read from the root because it depends on the window's actual extent.
    expected << qint64(1) << qint32(1) << qint32(root->sizes().value(0)) << qint64(1);
    leaf(expected, 0, 1, 1, 1);
    EXPECT_EQ(bytes, expected.bytes());
    EXPECT_EQ(bytes.size(), 56);
}

TEST_F(CPaneWindowTest, ALayoutRecordRebuildsTheTreeAndSkipsUnknownLeaves)
{
    // Starting from two panes makes the import replace an existing tree instead of filling the
    // start layout.
    window()->SlotViewerSplit(1, Qt::Vertical, ViewSplitEmpty, 0);
    COglViewer* kept = window()->getOglViewer(1);
    // Pane 2 on top; below it, side by side, an analysis pane and a 3-D pane of view 4
    // between two kind-1 leaves, which are read and skipped.
    const QByteArray record = pairSplitter(
        2, leafSplitter(1, {{0, 2, 3, 2}}),
        pairSplitter(1, leafSplitter(1, {{2, 1, 5, 9}}), leafSplitter(2, {{1, 8, 8, 8}, {0, 3, 4, 1}, {1, 9, 9, 9}})));
    importComplete(completeRestart(record, 4));

    // Leaf {0, 2, 3, 2} becomes "2/3/2". Leaf {2, 1, 5, 9} becomes "a1/5/-1": pane and view
    // numbers are taken over, but the pane does not show item 9 after the import.
    EXPECT_EQ(layout(), QStringList({"2/3/2", "a1/5/-1", "3/4/1"}));
    // The first 3-D leaf reuses the window's first pane, which becomes the active one.
    EXPECT_EQ(window()->getOglViewerList().first(), kept);
    EXPECT_EQ(window()->getActiveViewIndex(), 2);
    EXPECT_TRUE(kept->getActive());
    EXPECT_EQ(window()->getNextViewIndex(), 4);
    QSplitter* root = window()->getRootSplitter();
    EXPECT_EQ(root->orientation(), Qt::Vertical);
    EXPECT_EQ(window()->getWidgetSplitter(root, window()->getOglViewer(3))->orientation(), Qt::Vertical);
    EXPECT_EQ(window()->getWidgetSplitter(root, itemViewer(1))->count(), 1);
}

TEST_F(CPaneWindowTest, DamagedLayoutRecordsAreRefusedWhole)
{
    QByteArray nested = leafSplitter(1, {{0, 1, 1, 1}});
    // Each round wraps the record in one more splitter and adds a leaf with a new pane number, i +
    // 2. All leaves repeat view 1 and the record is still accepted, so the duplicate refused below
    // is one of pane numbers.
    for (int i = 0; i < SSplitterRecord::MaxDepth; ++i)
        nested = pairSplitter(1, nested, leafSplitter(1, {{0, i + 2, 1, 1}}));
    // As deep as a record may go, and one level deeper.
    SSplitterRecord deepest;
    EXPECT_TRUE(deepest.read(nested));
    // Pane number 99 is unused as long as MaxDepth stays below 98, so the extra level is the only
    // reason for a refusal.
    nested = pairSplitter(1, nested, leafSplitter(1, {{0, 99, 1, 1}}));
    CByteWriter hugeChildren;
    // Claims 2^60 children with no bytes behind them. The count has to be checked against the
    // remaining bytes before anything is sized by it.
    hugeChildren << qint64(1) << qint32(0) << (qint64(1) << 60);
    CByteWriter hugeSizes;
    hugeSizes << qint64(1) << qint32(0x7fffffff) << qint32(5);
    const QByteArray good = leafSplitter(1, {{0, 1, 1, 1}});
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"truncated", good.left(good.size() - 1)},
        {"bad orientation", leafSplitter(3, {{0, 1, 1, 1}})},
        {"child count beyond the bytes", hugeChildren.bytes()},
        {"size count beyond the bytes", hugeSizes.bytes()},
        {"nested too deep", nested},
        {"duplicate view index", pairSplitter(1, good, good)},
        {"no 3-D pane", leafSplitter(1, {{2, 1, 1, 1}})},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        QSplitter target;
        bool placed = false;
        // A refusal must come before any side effect: the target stays empty, nothing is marked as
        // placed and the window keeps its one pane.
        EXPECT_FALSE(window()->loadSplitterList(entry.bytes, &target, placed));
        EXPECT_FALSE(placed);
        EXPECT_EQ(target.count(), 0);
        EXPECT_EQ(window()->getOglViewerList().size(), 1);
    }
    SSplitterRecord record;
    // The undamaged record reads well, which shows that the truncated and duplicate cases fail
    // because of their damage and not their base.
    EXPECT_TRUE(record.read(good));
    EXPECT_EQ(record.getLeaves().size(), 1);
}

TEST_F(CPaneWindowTest, ClosingAPaneKeepsTheSiblingCameras)
{
    if (!showWindow())
        GTEST_SKIP() << "the views need a shown window to take a camera";
    window()->SlotViewerSplit(1, Qt::Horizontal, ViewSplitEmpty, 0);
    window()->SlotViewerSplit(2, Qt::Vertical, ViewSplitEmpty, 0);
    QTest::qWait(50);
    // Unlinking panes 1 and 2 keeps the zoom in pane 3 alone; the last check needs pane 1 at a
    // different camera height.
    window()->getOglViewer(1)->setLink(false);
    window()->getOglViewer(2)->setLink(false);
    // SlotZoomIn takes no pane number and works on the active pane, so pane 3 has to be activated
    // first.
    window()->SlotViewerActivated(3);
    window()->SlotZoomIn();
    const SCamera zoomed = window()->getOglViewer(3)->getCamera();
    window()->SlotViewerClose(2);
    QTest::qWait(50);
    // Pane 3 (now 2) filled the closed pane's height and kept its zoom along it.
    ASSERT_EQ(layout(), QStringList({"1/1/1", "2/3/2"}));
    const SCamera after = window()->getOglViewer(2)->getCamera();
    EXPECT_DOUBLE_EQ(after.m_size.height(), zoomed.m_size.height());
    EXPECT_NE(after.m_size.height(), window()->getOglViewer(1)->getCamera().m_size.height());
}
