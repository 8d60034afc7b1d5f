// The zone dock's lists and tables: excluded bodies, interpolation priorities
// and surface cuts (drops, cell edits, deletions, drag data, check list), the
// minimisation priority and suitability weights, the multigrid table, the
// grid change and the data copy.

#include "modules/dravo/CZoneDockFixture.h"
#include "modules/dravo/DravoDockHelpers.h"

#include "data/io/registry/CGridManager.h"
#include "core/DMatrix4x4.h"
#include "data/grid/IGrid.h"
#include "framework/CDisposer.h"
#include "modules/dravo/model/CForcing.h"
#include "ui/panel/CDragData.h"
#include "ui/widgets/CTableWidget.h"
#include "ui/widgets/CTreeWidget.h"

#include <QDir>
#include <QDropEvent>
#include <QIcon>
#include <QImage>
#include <QMimeData>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolBox>

namespace
{
// MIME type under which Qt's item views pass dragged rows. The tests use it to reach the raw
// payload bytes, once to cut them short and once to measure them.
const QString g_sFormat = QStringLiteral("application/x-qabstractitemmodeldatalist");

// Calls a tree's protected drop handler, so the row under the drop is recorded.
struct CTreeDrop : CTreeWidget
{
    // The member pointer is formed through CTreeDrop, as the access rules for protected members
    // require, and then applied to an ordinary CTreeWidget. The tree passed in therefore need not
    // be a CTreeDrop, and no CTreeDrop object is ever built.
    static void at(CTreeWidget* tree, const QPoint& point, QMimeData* mime)
    {
        // The event lives on the stack and borrows mime. Ownership stays with the caller, who can
        // hand the same payload to handleMimeData afterwards.
        QDropEvent event(QPointF(point), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        (tree->*(&CTreeDrop::dropEvent))(&event);
    }
};

// Adds a builder for drag payloads to the fixture, and readers that turn visible table rows or the
// children of a cut group into string lists, so that one comparison covers content, order and
// count.
class CZoneDataDockListsTest : public CZoneDockFixture
{
protected:
    // An items-panel payload (source -1) of items with their masks.
    std::unique_ptr<QMimeData> payload(const QVector<qint64>& ids, const QVector<qint64>& masks, qint64 source = -1,
                                       qint64 simulationId = -2)
    {
        SSelectionDragData data;
        data.source = source;
        data.viewId = 1;
        // The value -2 stands for the fixture's own simulation. Another id passes through
        // unchanged, which lets a test build a payload that comes from elsewhere.
        data.simulationId = simulationId == -2 ? m_nSimulationId : simulationId;
        data.itemIds = ids;
        data.masks = masks;
        // Filled with one zero per item so that this list is as long as the ids.
        data.selectableIds = QVector<qint64>(ids.size(), 0);
        return std::unique_ptr<QMimeData>(CDragData::createSelectionMimeData(data));
    }
    // Hidden rows are skipped, so a filter shows up as a shorter list. A visible row without an
    // item in the column gives an empty string and still counts as a row.
    QStringList column(const char* table, int c) const
    {
        QStringList texts;
        auto* t = w<QTableWidget>(table);
        for (int r = 0; r < t->rowCount(); ++r)
            if (!t->isRowHidden(r))
                texts << (t->item(r, c) ? t->item(r, c)->text() : QString());
        return texts;
    }
    // A group index without a top-level row gives a null row and an empty list, so an empty result
    // alone does not prove that the group exists.
    QStringList children(int group) const
    {
        QStringList texts;
        QTreeWidgetItem* row = w<QTreeWidget>("m_pSurfaceCutTree")->topLevelItem(group);
        for (int c = 0; row && c < row->childCount(); ++c)
            texts << row->child(c)->text(0);
        return texts;
    }
};
} // namespace

TEST_F(CZoneDataDockListsTest, DroppedItemsGetPriorityOneOnceAndCellsEditIt)
{
    CZone* z = zone("Z");
    CZone* other = zone("other");
    auto* body = addShown(ItemTypeBody, 50);
    auto* formation = addShown(ItemTypeFormation, 60);
    open({z});
    const qint64 undoBefore = undo();
    // Four items arrive in one drop and make one undo step. Only three rows appear, because the
    // edited zone is among the dropped items and takes no priority towards itself: it still reads
    // 999999, the value that stands for no entry.
    m_pDock->handleMimeData(1, payload({other->getId(), body->getId(), formation->getId(), z->getId()},
                                       {128, 256, 512, 128})
                                   .get());
    EXPECT_EQ(undo(), undoBefore + 1);
    EXPECT_EQ(column("m_pInterpolationPriorityTable", 1), QStringList({"1", "1", "1"}));
    EXPECT_EQ(z->getInterpolationPriority(z->getId()), 999999);
    // A patch carries its zone's id with mask 16; a mask that is not the item's is skipped too.
    z->setInterpolationPriority(body->getId(), 7);
    // Of the three items only the body passes, since 256 is its own mask, while the formation
    // would need 512. Dropping it again sets its priority from 7 back to 1 and adds no second row.
    m_pDock->handleMimeData(1, payload({body->getId(), other->getId(), formation->getId()}, {256, 16, 256}).get());
    EXPECT_EQ(z->getInterpolationPriority(body->getId()), 1);
    EXPECT_EQ(column("m_pInterpolationPriorityTable", 1).size(), 3);

    auto* table = w<QTableWidget>("m_pInterpolationPriorityTable");
    const qint64 steps = undo();
    // Changing the item's text takes the same path as an edit in the cell. Row 0 belongs to the
    // other zone, the first item dropped. Text that is no number adds no step, but a negative
    // number such as -3 is a valid priority.
    table->item(0, 1)->setText("abc");
    EXPECT_EQ(undo(), steps);
    table->item(0, 1)->setText("-3");
    EXPECT_EQ(z->getInterpolationPriority(other->getId()), -3);
    // Entering the value that means "no entry" must remove the key and not store 999999, so this
    // looks for the key itself; the getter would return the same number in both cases.
    table->item(0, 1)->setText("999999");
    EXPECT_FALSE(stored(z, QStringLiteral("2D.InterpolationPriority.%1.Data").arg(other->getId())));
}

TEST_F(CZoneDataDockListsTest, ForeignOrDamagedDropsChangeNothing)
{
    CZone* z = zone("Z");
    CZone* other = zone("other");
    open({z});
    const qint64 steps = undo();
    // The tree's own source on the tables, another simulation, and damaged bytes.
    m_pDock->handleMimeData(1, payload({other->getId()}, {128}, 0).get());
    m_pDock->handleMimeData(1, payload({other->getId()}, {128}, -1, m_nSimulationId + 7).get());
    QMimeData truncated;
    // Starts from a valid payload and takes three bytes off its end, so the early end of the data
    // is the sole reason for refusing it.
    truncated.setData(g_sFormat, payload({other->getId()}, {128})->data(g_sFormat).chopped(3));
    m_pDock->handleMimeData(1, &truncated);
    m_pDock->handleMimeData(0, payload({other->getId()}, {128}, 0).get());
    EXPECT_EQ(undo(), steps);
    // Looks at the stored keys as well as the undo count, so a write that bypassed the undo stack
    // would also be noticed.
    EXPECT_TRUE(z->getSubParameterIdList("2D").isEmpty());
}

TEST_F(CZoneDataDockListsTest, SurfaceCutsFollowTheirGroupAndTheTreeSuppliesDragData)
{
    CZone* z = zone("Z");
    CZone* other = zone("other");
    open({z});
    auto* tree = m_pDock->findChild<CTreeWidget*>("m_pSurfaceCutTree");
    ASSERT_TRUE(tree);
    // The drop points come from visualItemRect, which needs a laid-out tree. The tool box page is
    // therefore selected, the dock shown and the pending events processed before a position is
    // taken.
    w<QToolBox>("m_pToolBox")->setCurrentIndex(5);
    m_pDock->show();
    QCoreApplication::processEvents();
    // Dropped on the "Far" group.
    auto far = payload({other->getId()}, {128});
    // A drop takes two calls in this order: the event makes the tree record the row under the
    // pointer, then handleMimeData reads that row to find the group. The index of the top-level
    // row is the value stored, here 1.
    CTreeDrop::at(tree, tree->visualItemRect(tree->topLevelItem(1)).center(), far.get());
    m_pDock->handleMimeData(2, far.get());
    EXPECT_EQ(z->getSurfaceCutOfItem(other->getId()), 1);
    EXPECT_EQ(children(1), QStringList({"other"}));

    // The child's drag data, moved onto "Tight".
    QTreeWidgetItem* child = tree->topLevelItem(1)->child(0);
    // The caller owns the returned object. A group row is passed along with the child, and the
    // checks below show that it adds nothing to the payload: one id and one mask come back.
    std::unique_ptr<QMimeData> drag(m_pDock->supplyTreeMimeData(2, {child, tree->topLevelItem(0)}));
    // The exact size for a single item pins the serialised layout, so a field that is added or
    // widened fails here even if reading it back still works.
    EXPECT_EQ(drag->data(g_sFormat).size(), 60);
    SSelectionDragData data;
    ASSERT_TRUE(CDragData::readSelection(drag.get(), &data));
    EXPECT_EQ(data.source, 0);
    EXPECT_EQ(data.simulationId, m_nSimulationId);
    EXPECT_EQ(data.itemIds, QVector<qint64>{other->getId()});
    EXPECT_EQ(data.masks, QVector<qint64>{128});
    CTreeDrop::at(tree, tree->visualItemRect(tree->topLevelItem(3)).center(), drag.get());
    m_pDock->handleMimeData(2, drag.get());
    EXPECT_EQ(z->getSurfaceCutOfItem(other->getId()), 3);
    EXPECT_EQ(children(3), QStringList({"other"}));

    // Below every row: nothing.
    const qint64 steps = undo();
    // The payload is the one accepted at the first drop, so the missing row under the pointer is
    // what makes the dock ignore it. The point is taken near the lower edge of the viewport, below
    // the last row.
    CTreeDrop::at(tree, QPoint(5, tree->viewport()->height() - 2), far.get());
    m_pDock->handleMimeData(2, far.get());
    EXPECT_EQ(undo(), steps);

    // Deleting the child keeps an entry holding 4, shown nowhere.
    m_pDock->SlotDeleteTreeItem({tree->topLevelItem(3)->child(0), tree->topLevelItem(0)}, 2);
    EXPECT_EQ(z->getSurfaceCutOfItem(other->getId()), 4);
    for (int group = 0; group < 4; ++group)
        EXPECT_TRUE(children(group).isEmpty());
}

TEST_F(CZoneDataDockListsTest, ExcludedBodiesFilterAndAPartialRowExcludesFromEveryZone)
{
    CZone* a = zone("A");
    CZone* b = zone("B");
    auto* left = addShown(ItemTypeBody, 50);
    left->setName("wing_left", 0);
    auto* lower = addShown(ItemTypeBody, 51);
    lower->setName("Lower Wing", 0);
    auto* fuselage = addShown(ItemTypeBody, 52);
    fuselage->setName("fuselage", 0);
    // Zone A alone excludes this body. With A and B open, the merged row is true for one and false
    // for the other, which the table shows as a partial check.
    a->addExclusiveBody(left->getId());
    open({a, b});
    EXPECT_EQ(column("m_pCutByBodiesTable", 0), QStringList({"wing_left", "Lower Wing", "fuselage"}));
    auto* table = w<QTableWidget>("m_pCutByBodiesTable");
    EXPECT_EQ(table->item(0, 0)->checkState(), Qt::PartiallyChecked);
    // Several zones: no context menu.
    const int calls = TestPrompt().calls().size();
    m_pDock->SlotMouseRelease(Qt::RightButton, 0);
    EXPECT_EQ(TestPrompt().calls().size(), calls);
    // The filter looks for the text anywhere in the name and ignores case: "WING" keeps
    // "wing_left" and "Lower Wing" and hides "fuselage".
    w<QLineEdit>("m_pFilterE")->setText("WING");
    EXPECT_EQ(column("m_pCutByBodiesTable", 0), QStringList({"wing_left", "Lower Wing"}));
    w<QLineEdit>("m_pFilterE")->clear();

    const qint64 steps = undo();
    // Ticking the partial row adds the exclusion to B and leaves it on A, in a single step.
    // Clearing it afterwards takes it from both zones.
    table->item(0, 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(undo(), steps + 1);
    EXPECT_TRUE(a->getIsExclusiveBody(left->getId()));
    EXPECT_TRUE(b->getIsExclusiveBody(left->getId()));
    table->item(0, 0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(a->getIsExclusiveBody(left->getId()));
    EXPECT_FALSE(b->getIsExclusiveBody(left->getId()));
}

TEST_F(CZoneDataDockListsTest, TheCheckListSetsExactlyTheTickedBodiesInOneStep)
{
    CZone* a = zone("A");
    auto* first = addShown(ItemTypeBody, 50);
    first->setName("first", 0);
    auto* second = addShown(ItemTypeBody, 51);
    second->setName("second", 0);
    a->addExclusiveBody(first->getId());
    open({a});
    m_pDock->SlotMouseRelease(Qt::RightButton, 0);
    EXPECT_EQ(TestPrompt().lastCall().kind, QString("menu"));
    EXPECT_EQ(TestPrompt().lastCall().options, QStringList({"Select Items", "Modify Exclusive Items"}));
    const qint64 steps = undo();
    // The answer is queued before the slot runs, because the dialog opens inside that call.
    // Ticking "second" alone turns the old set {first} into {second}: one removal and one addition
    // that must share one undo step.
    TestPrompt().answerDialog(tickEntries({"second"}));
    m_pDock->on_actionModify_Exclusive_Items_triggered();
    EXPECT_EQ(undo(), steps + 1);
    EXPECT_FALSE(a->getIsExclusiveBody(first->getId()));
    EXPECT_TRUE(a->getIsExclusiveBody(second->getId()));
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Zone: A"));
    // A cancelled dialog must leave the undo count where the accepted one put it.
    TestPrompt().answerCancel();
    m_pDock->on_actionModify_Exclusive_Items_triggered();
    EXPECT_EQ(undo(), steps + 1);
}

TEST_F(CZoneDataDockListsTest, WeightsAndPriorityEditTheSelectedAndLinkedZones)
{
    CZone* a = zone("A");
    CZone* b = zone("B", "other.x");
    CZone* c = zone("C");
    // A and C are linked and B stands on another grid file. With A and B selected, an edit must
    // reach B through the selection and C through its link to A.
    a->setIsLinked(true);
    c->setIsLinked(true);
    a->setSuitabilityValue(SuitabilityCellVolume, 0.5);
    b->setSuitabilityValue(SuitabilityCellVolume, 0.7);
    // Both zones hold the same tiny weight, so its row shows a number and not the merge text. It
    // must appear as 1e-07, since rounding to a fixed number of decimals would show zero.
    a->setSuitabilityValue(SuitabilityWallDistance, 0.0000001);
    b->setSuitabilityValue(SuitabilityWallDistance, 0.0000001);
    // The custom priority keeps the weights table editable. C gets it too, so that the removal of
    // the key at the end is a real change for the linked zone as well.
    for (CZone* z : {a, b, c})
        z->setMinimizationPriority(MinimizationPriorityCustom);
    open({a, b});
    auto* weights = w<QTableWidget>("m_pSuitabilityFunctionTable");
    // Row 1 holds the cell volume, where 0.5 and 0.7 differ, and row 0 the wall distance, where
    // the values agree.
    EXPECT_EQ(weights->item(1, 1)->text(), QString("-Multiple-"));
    EXPECT_EQ(weights->item(0, 1)->text(), QString("1e-07"));
    const qint64 steps = undo();
    // A weight must be a finite number that is not negative. Text that breaks this makes no undo
    // step.
    for (const char* text : {"nan", "-1", "abc"})
        weights->item(1, 1)->setText(text);
    EXPECT_EQ(undo(), steps);
    weights->item(1, 1)->setText("0.6");
    EXPECT_EQ(undo(), steps + 1);
    for (CZone* z : {a, b, c})
        EXPECT_EQ(z->getSuitabilityValue(SuitabilityCellVolume), 0.6);
    // Row 2 has 1 as its default, unlike rows that default to 0. Entering the default leaves no
    // key behind.
    weights->item(2, 1)->setText("1");
    EXPECT_FALSE(stored(a, "1D.SuitabilityValue2"));

    // Going back to the default priority removes the key from the three zones and locks the table,
    // because weights are edited under the custom priority.
    w<QComboBox>("m_pMinimizationPriorityCB")->setCurrentIndex(MinimizationPriorityDefault);
    for (CZone* z : {a, b, c})
        EXPECT_FALSE(stored(z, "1D.MinimizationPriority"));
    EXPECT_FALSE(weights->isEnabled());
}

TEST_F(CZoneDataDockListsTest, MultigridCellsToggleTheirCoarsening)
{
    CZone* a = zone("A");
    a->setMultigridLevel(2);
    open({a});
    auto* table = w<QTableWidget>("m_pMultigridTable");
    // The level gives the number of rows, here 2, with three columns in each. A wrong row count
    // stops the test before it touches missing items.
    ASSERT_EQ(table->rowCount(), 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_FALSE(table->item(r, c)->icon().isNull());
    // QIcon has no comparison operator, so both sides are drawn at the same size and compared as
    // images.
    const auto image = [table](int row, int column) { return table->item(row, column)->icon().pixmap(16).toImage(); };
    const QImage ok = QIcon(":/Icons/ok.png").pixmap(16).toImage();
    const QImage cancel = QIcon(":/Icons/cancel.png").pixmap(16).toImage();
    // Guards the comparisons below: if the icon resources were not loaded, both images would be
    // null and equal, and the checks would pass without proving anything.
    ASSERT_NE(ok, cancel);
    EXPECT_EQ(image(0, 0), ok);
    // Coarsening is on by default, so the first click stores a key that turns it off and the
    // second removes that key again. Cell (1, 1) maps to the numbers 1 and 2: one of them counts
    // from zero, the other from one.
    m_pDock->on_m_pMultigridTable_itemClicked(table->item(1, 1));
    EXPECT_TRUE(stored(a, "1D.MultigridCoarse1_2"));
    EXPECT_FALSE(a->getMultigridCoarse(1, 2));
    EXPECT_EQ(image(1, 1), cancel);
    m_pDock->on_m_pMultigridTable_itemClicked(table->item(1, 1));
    EXPECT_FALSE(stored(a, "1D.MultigridCoarse1_2"));
    EXPECT_EQ(image(1, 1), ok);
    w<QSpinBox>("m_pMultigridLevelE")->setValue(0);
    EXPECT_EQ(table->rowCount(), 0);
}

TEST_F(CZoneDataDockListsTest, AGridChangeTakesTheChosenBlockAndClampsWhatNamesTheZone)
{
    CZone* z = addGridZone(IVector3D(100, 50, 20), "single.x");
    z->setName("Z", 0);
    z->createSelectable(-1);
    CZone* other = zone("other");
    const qint64 whole = z->createBC(Face_Kmin, DravoBCWall, true);
    const qint64 tail = z->createBC(Face_Kmin, DravoBCWall, true);
    // Limits this condition to i from 80 to 100, a range wholly outside the 60 points of the block
    // chosen later. The first condition keeps the full face, so the two cover a range that is cut
    // and one that falls away.
    z->setBCLimits(tail, IVector3D(80, 1, 1), IVector3D(100, 50, 1));
    m_pSimulation->createItem(ItemTypeForcing, 0, true, -1, 90, 0);
    auto* forcing = dynamic_cast<CForcing*>(m_pSimulation->getItem(90, -1));
    ASSERT_TRUE(forcing);
    // The forcing names two zones, and the one being changed sits at index 1. Its limits must be
    // found by the zone id and not by assuming the first entry.
    forcing->setZoneId(0, other->getId());
    forcing->setZoneId(1, z->getId());
    const QString three = m_Dir.filePath("three.x");
    ASSERT_TRUE(writeZoneGridFile(three, {IVector3D(10, 10, 10), IVector3D(60, 50, 20), IVector3D(5, 5, 5)}));
    DMatrix4x4 moved;
    moved.Translate(DVector3D(5, 0, 0));
    z->setGridTransform(moved);
    open({z});
    // The inner id tells the zone's successive grids apart. A grid change must raise it by one, so
    // that the old and the new grid have different keys in the grid manager.
    const qint64 innerBefore = z->getInnerId();
    const qint64 steps = undo();
    // Whole-model snapshots from before and after the change let undo and redo be compared byte
    // for byte, including data that no other check here reads.
    const QByteArray modelBefore = m_pSimulation->saveToByteArray();
    // Answers are used in the order they are queued: first the file, then the block list. Row 1 is
    // the second block, which has 60 x 50 x 20 points.
    TestPrompt().answer(three);
    TestPrompt().answerDialog(chooseListRow(1));
    m_pDock->on_m_pChangeGridB_clicked();
    const QByteArray modelAfter = m_pSimulation->saveToByteArray();
    EXPECT_EQ(undo(), steps + 1);
    EXPECT_EQ(z->getGridFileIndex(), 1);
    EXPECT_EQ(z->getInnerId(), innerBefore + 1);
    EXPECT_EQ(z->getParameterString("#Description", QString()), QString("(60 x 50 x 20)"));
    EXPECT_EQ(z->getBCIJKMax(whole).i, 60);
    // Both ends of the range 80 to 100 are clamped to the new maximum of 60. The condition
    // survives as a single line of points at i = 60 and is not deleted.
    EXPECT_EQ(z->getBCIJKMin(tail), IVector3D(60, 1, 1));
    EXPECT_EQ(z->getBCIJKMax(tail), IVector3D(60, 50, 1));
    EXPECT_EQ(forcing->getIJKMax(1), IVector3D(60, 50, 20));
    {
        // The inner scope ends the disposer's life before the undo starts, so the grids fetched
        // here are not kept through the swap.
        CDisposer disposer;
        IGrid* grid = GridManager()->getGrid(m_nSimulationId, z->getId(), z->getInnerId(), -1.0);
        disposer.append(grid);
        EXPECT_TRUE(grid);
        // The old inner id must no longer find a grid. The null result goes through the disposer
        // in the same way as a real grid.
        IGrid* old = GridManager()->getGrid(m_nSimulationId, z->getId(), innerBefore, -1.0);
        disposer.append(old);
        EXPECT_FALSE(old);
        // The new block is placed as the zone is: block 2 starts at x = 100, moved by 5.
        IGrid* placed = GridManager()->getTransformGrid(m_nSimulationId, z->getId(), -1.0);
        disposer.append(placed);
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->getP(IVector3D(1, 1, 1)), DVector3D(105, 0, 0));
    }
    // Undo and redo bring back each zone with its own grid (the zone object is replaced).
    const qint64 zoneId = z->getId();
    m_pSimulation->undoAction();
    auto* back = dynamic_cast<CZone*>(m_pSimulation->getItem(zoneId, -1));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getInnerId(), innerBefore);
    EXPECT_EQ(back->getGridDimension(), IVector3D(100, 50, 20));
    EXPECT_EQ(m_pSimulation->saveToByteArray(), modelBefore);
    // Comparing pointers shows that undo replaced the changed zone and left the object of the
    // other zone in place.
    EXPECT_EQ(m_pSimulation->getItem(other->getId(), -1), other);
    {
        CDisposer disposer;
        IGrid* gone = GridManager()->getGrid(m_nSimulationId, zoneId, innerBefore + 1, -1.0);
        disposer.append(gone);
        EXPECT_FALSE(gone);
    }
    m_pSimulation->redoAction();
    // Redo replaces the zone once more, so the pointer obtained after the undo is stale too.
    auto* again = dynamic_cast<CZone*>(m_pSimulation->getItem(zoneId, -1));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getGridDimension(), IVector3D(60, 50, 20));
    EXPECT_EQ(m_pSimulation->saveToByteArray(), modelAfter);
    CDisposer disposer;
    IGrid* grid = GridManager()->getGrid(m_nSimulationId, again->getId(), again->getInnerId(), -1.0);
    disposer.append(grid);
    EXPECT_TRUE(grid);
}

TEST_F(CZoneDataDockListsTest, AFileWithoutAGridOrAControlCharacterInItsPathIsRefused)
{
    CZone* z = zone("Z");
    open({z});
    const QString text = m_Dir.filePath("notes.txt");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a grid\n");
    file.close();
    const qint64 steps = undo();
    // Two answers are needed: the chosen file, then the button that closes the error message. The
    // block list does not come up, because the file is refused before it.
    TestPrompt().answer(text);
    TestPrompt().answer(int(PromptButton::Ok));
    m_pDock->on_m_pChangeGridB_clicked();
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Grid File Error"));
    EXPECT_EQ(TestPrompt().lastCall().text, QString("The selected file is not valid grid file"));
    // The details name the file and why.
    EXPECT_EQ(TestPrompt().lastCall().options,
              QStringList(QDir::toNativeSeparators(text) +
                          ": it is text that does not begin with the block dimensions of a PLOT3D grid (each from 1 "
                          "to 32000)."));
    TestPrompt().answer(m_Dir.filePath("a\nb.x"));
    TestPrompt().answer(int(PromptButton::Ok));
    m_pDock->on_m_pChangeGridB_clicked();
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Grid File Error"));
    // Neither refusal may leave a step or a half-made change: the count is that from before both
    // attempts, and the zone keeps its first block.
    EXPECT_EQ(undo(), steps);
    EXPECT_EQ(z->getGridFileIndex(), 0);
}

TEST_F(CZoneDataDockListsTest, CopiedDataBringsConditionsAndTheirFractionsButKeepsNameAndOwnSettings)
{
    CZone* source = zone("source");
    CZone* target = zone("target");
    CZone* third = zone("third");
    for (Face_e face : {Face_Imin, Face_Jmax, Face_Kmin})
        source->createBC(face, DravoBCWall, true);
    const qint64 first = source->getBCIdList().first();
    source->setBCComponentData(first, 2, 40.0);
    source->setTolerance(0.25);
    const qint64 own = target->createBC(Face_Imax, DravoBCFarfield, true);
    target->setBCComponentData(own, 3, 10.0);
    // The target gets a fraction under the id of the source's first condition. Fractions are kept
    // by condition id, so without clearing it first, this 12.0 would end up attached to the copied
    // condition.
    target->setBCComponentData(first, 5, 12.0);
    target->setInterpolationPriority(third->getId(), 4);
    open({target});
    // The list shown by the dialog is captured as well as answered. It must not contain the target
    // itself, as a zone cannot be its own source.
    QStringList offered;
    TestPrompt().answerDialog(chooseListRow(0, &offered));
    m_pDock->on_m_pCopyDataB_clicked();
    EXPECT_EQ(offered, QStringList({"source", "third"}));
    EXPECT_EQ(target->getName(0), QString("target"));
    EXPECT_EQ(target->getBCIdList(), source->getBCIdList());
    EXPECT_EQ(target->getTolerance(), 0.25);
    // The priority towards a third zone belongs to the target's own settings and survives the
    // copy, while the tolerance is taken from the source.
    EXPECT_EQ(target->getInterpolationPriority(third->getId()), 4);
    // Component 2 arrives with the source's 40.0. Component 5 and the target's earlier fraction
    // read 999999, the value for nothing stored, so the old fractions were cleared and not merged.
    EXPECT_EQ(target->getBCComponentData(first, 2), 40.0);
    EXPECT_EQ(target->getBCComponentData(first, 5), 999999.0);
    EXPECT_EQ(target->getBCComponentData(own, 3), 999999.0);
    EXPECT_EQ(w<QLineEdit>("m_pToleranceE")->text(), QString("0.25"));
}
