// Selectables dropped on an analysis item or chosen for it become line,
// plane-cut or tabular filters with data sources of default or chosen ids;
// drags are read only from the items panel's data of existing objects.

#include "analysis/CTestAnalyzeItem.h"
#include "analysis/dialogs/CDataSourceDialog.h"
#include "analysis/filter/CLineFilterFixture.h"
#include "analysis/item/CScatter2DItem.h"
#include "analysis/item/CTableItem.h"
#include "selection/CSurfaceSelectable.h"
#include "ui/panel/CDragData.h"

#include <QMimeData>
#include <QPushButton>

#include <memory>

namespace
{
// A surface of a block whose box and colouring variable the test sets.
class CBoxSurface : public CSurfaceSelectable
{
public:
    CBoxSurface(qint64 simulationId, qint64 itemId, qint64 scalar, const DVector3D& extent = DVector3D(1, 1, 1))
        : CSurfaceSelectable(3, simulationId, 1, itemId, Direction_K, 1, IVector3D(1, 1, 1), IVector3D(4, 2, 1), true),
          m_nScalar(scalar), m_Extent(extent)
    {}
    // Variable ids start at 0. The tests use -1 and -2 for a surface that has no variable to
    // offer.
    qint64 getScalarVariable() const override { return m_nScalar; }
    // The box starts at the origin, so m_Extent holds its side lengths directly. They decide the
    // axis chosen for a plane cut.
    DVector3D getXYZMinimum() const override { return DVector3D(0, 0, 0); }
    DVector3D getXYZMaximum() const override { return m_Extent; }

    qint64 m_nScalar;
    DVector3D m_Extent;
};

// A selectable of a log, made into tabular filters.
class CLogRows : public CSelectable
{
public:
    // The filter kinds are set before the selectable is added to the manager, so it is complete by
    // the time others can find it. It belongs to no item, hence the -1.
    explicit CLogRows(qint64 simulationId) : CSelectable(5, simulationId, 1, -1, false)
    {
        setAnalyzeDataFilterList({DataFilterType_Tabular});
        SelectableManager()->addSelectable(this);
    }
    ISelectable* createDuplicate(qint64, qint64) override { return nullptr; }
};

// A table that takes one data source only.
class CSingleSourceItem : public CTestAnalyzeItem
{
public:
    // Supports the line kind alone, which lets the drag test show a log being left out.
    CSingleSourceItem() { setSupportedDataFilterTypeList({DataFilterType_ComputationalLine}); }
    bool isSingleDataSource() const override { return true; }
};

class AddSelectablesTest : public CLineFilterFixture
{
protected:
    // The prompt is cleared before the block is made, so the dialog count of a test starts at
    // zero.
    void SetUp() override
    {
        CLineFilterFixture::SetUp();
        TestPrompt().clear();
        m_pBlock = addBlock(IVector3D(4, 2, 1));
    }
    // Clears the prompt before the fixture is taken down, so an answer that was not used cannot
    // reach the next test.
    void TearDown() override
    {
        TestPrompt().clear();
        CLineFilterFixture::TearDown();
    }
    static QVector<CDataFilter*> filters() { return DataFilterManager()->getDataFilterList(); }
    static QVector<qint64> sourceIds(const CAnalyzeItem* item, qint64 index)
    {
        return item->getDataSource(index).getDataIdList(0);
    }
    // Picks the ids in the next data source dialog and presses OK.
    static void answerIds(const QVector<qint64>& ids)
    {
        // The ids are captured by value because the answer runs later, when the dialog opens and
        // this function has returned.
        TestPrompt().answerDialog([ids](QDialog* opened) {
            auto* dialog = dynamic_cast<CDataSourceDialog*>(opened);
            // Checked without stopping. The answer must return a result, and OK is still pressed
            // on a dialog of another type so that it closes.
            EXPECT_TRUE(dialog);
            // The first 23 characters are exactly this text. Whatever the title adds after it is
            // not checked.
            EXPECT_EQ(opened->windowTitle().left(23), "Select data coordinates");
            if (dialog)
                dialog->setSelectedDataIdList(ids, 0);
            opened->findChild<QPushButton*>("m_pOKB")->click();
            return opened->result();
        });
    }
    // Counts the dialogs since the last clear() of the prompt. Calls of other kinds are passed
    // over.
    qint64 dialogs() const
    {
        qint64 count = 0;
        for (const SPromptCall& call : TestPrompt().calls())
            count += call.kind == "dialog" ? 1 : 0;
        return count;
    }
    // The items panel's drag data of the selectables.
    std::unique_ptr<QMimeData> drag(const QVector<qint64>& selectableIds, qint64 viewId = 1) const
    {
        SSelectionDragData data;
        data.source = CDragData::SourceItemPanel;
        data.viewId = viewId;
        data.simulationId = simulation();
        for (qint64 id : selectableIds) {
            data.itemIds.append(m_pBlock->getId());
            data.masks.append(3);
            data.selectableIds.append(id);
        }
        return std::unique_ptr<QMimeData>(CDragData::createSelectionMimeData(data));
    }

    CTestItem* m_pBlock = nullptr;
};
} // namespace

TEST_F(AddSelectablesTest, OneSurfaceOnATableMakesALineWithItsIndexAndScalarAndNoDialog)
{
    const qint64 v = addField(m_pBlock, "P", [](qint64 i, qint64, qint64) { return double(i); });
    struct SCase
    {
        qint64 scalar;
        QVector<qint64> expected;
    };
    // The surface lies along I (K constant, I the longer side); variable 0 is a variable.
    const QVector<SCase> cases{{v, {-2, v}}, {0, {-2, 0}}, {-1, {-2}}, {-2, {-2}}};
    for (const SCase& c : cases) {
        // Filters of the round before must be gone, as the checks below count all filters of the
        // manager.
        clearAnalysis();
        auto* table = new CTableItem(true);
        auto* surface = new CBoxSurface(simulation(), m_pBlock->getId(), c.scalar);
        table->dropEvent(drag({surface->getSelectableId()}).get());
        ASSERT_EQ(filters().size(), 1) << c.scalar;
        EXPECT_EQ(filters().first()->getType(), DataFilterType_ComputationalLine);
        EXPECT_EQ(filters().first()->getName(),
                  QString("%1 %2").arg(surface->getColumnText(0), surface->getColumnText(1)));
        ASSERT_EQ(table->getDataSourceCount(), 1);
        EXPECT_EQ(sourceIds(table, 0), c.expected) << c.scalar;
        EXPECT_EQ(filters().first()->getDataSourceCount(), 1);
        // Taken out of the manager before it is deleted, so that the manager is not left with a
        // pointer to freed memory.
        SelectableManager()->removeSelectable(surface, false);
        delete surface;
    }
    EXPECT_EQ(dialogs(), 0);
}

TEST_F(AddSelectablesTest, CuttableSurfacesDroppedTogetherMakeOnePlaneCutOnTheMiddleAxis)
{
    struct SCase
    {
        DVector3D extent;
        qint64 axisId;
    };
    // The cut uses the axis whose extent is neither the longest nor the shortest. For {3, 1, 2}
    // that is z with 2, giving -7; for {2, 3, 1} it is x with 2, giving -5. Equal sides fall back
    // to y, -6.
    const QVector<SCase> cases{{{1, 2, 3}, -6}, {{3, 1, 2}, -7}, {{2, 3, 1}, -5}, {{1, 1, 1}, -6}};
    for (const SCase& c : cases) {
        clearAnalysis();
        auto* table = new CTableItem(true);
        // The first surface has no variable: the scalar comes from the second.
        auto* first = new CBoxSurface(simulation(), m_pBlock->getId(), -1, c.extent);
        auto* second = new CBoxSurface(simulation(), m_pBlock->getId(), 0, c.extent);
        // With DataFilterType_Any the call picks the kind itself: two cuttable surfaces become one
        // plane cut, where a single surface became a line.
        table->addSelectableIdList({first->getSelectableId(), second->getSelectableId()}, DataFilterType_Any);
        ASSERT_EQ(filters().size(), 1);
        EXPECT_EQ(filters().first()->getType(), DataFilterType_PlaneIntersect);
        ASSERT_EQ(table->getDataSourceCount(), 1);
        EXPECT_EQ(sourceIds(table, 0), QVector<qint64>({c.axisId, 0})) << c.extent.x << c.extent.y << c.extent.z;
        SelectableManager()->removeSelectable(first, false);
        SelectableManager()->removeSelectable(second, false);
        delete first;
        delete second;
    }

    // Chosen with the line kind, each surface gets a line of its own.
    clearAnalysis();
    auto* table = new CTableItem(true);
    auto* first = new CBoxSurface(simulation(), m_pBlock->getId(), -1);
    auto* second = new CBoxSurface(simulation(), m_pBlock->getId(), -1);
    // The same pair of surfaces with an explicit kind: two filters and two data sources instead of
    // one of each.
    table->addSelectableIdList({first->getSelectableId(), second->getSelectableId()}, DataFilterType_ComputationalLine);
    ASSERT_EQ(filters().size(), 2);
    EXPECT_EQ(filters().at(1)->getType(), DataFilterType_ComputationalLine);
    EXPECT_EQ(table->getDataSourceCount(), 2);
    EXPECT_EQ(dialogs(), 0);
    SelectableManager()->removeSelectable(first, false);
    SelectableManager()->removeSelectable(second, false);
    delete first;
    delete second;
}

TEST_F(AddSelectablesTest, TheFirstLineDialogDecidesForTheOtherLinesOfACall)
{
    const qint64 v = addField(m_pBlock, "P", [](qint64 i, qint64, qint64) { return double(i); });
    // A scatter chart asks for the coordinates of these surfaces, while a table took surfaces
    // without a variable and opened no dialog.
    auto* scatter = new CScatter2DItem(true);
    QVector<qint64> ids;
    for (int n = 0; n < 3; ++n)
        ids.append((new CBoxSurface(simulation(), m_pBlock->getId(), -1))->getSelectableId());

    // Cancelled for the first: nothing for any of the three.
    scatter->addSelectableIdList(ids, DataFilterType_ComputationalLine);
    // Lets objects that wait for the event loop be deleted before the filters are counted.
    runDeferredDeletes();
    EXPECT_EQ(dialogs(), 1);
    EXPECT_TRUE(filters().isEmpty());
    EXPECT_EQ(scatter->getDataSourceCount(), 0);

    // Accepted: the others reuse the choice with their own index first.
    TestPrompt().clear();
    // Picks -7 and the field. The first source keeps exactly this choice; the other two replace
    // the first id with their own index, -2, and keep the field.
    answerIds({-7, v});
    scatter->addSelectableIdList(ids, DataFilterType_ComputationalLine);
    EXPECT_EQ(dialogs(), 1);
    ASSERT_EQ(scatter->getDataSourceCount(), 3);
    EXPECT_EQ(sourceIds(scatter, 0), QVector<qint64>({-7, v}));
    EXPECT_EQ(sourceIds(scatter, 1), QVector<qint64>({-2, v}));
    EXPECT_EQ(sourceIds(scatter, 2), QVector<qint64>({-2, v}));
}

TEST_F(AddSelectablesTest, TabularSelectablesAskOnceEachAndARejectedPlaneCutEndsTheCall)
{
    auto* table = new CTableItem(true);
    const qint64 first = (new CLogRows(simulation()))->getSelectableId();
    const qint64 second = (new CLogRows(simulation()))->getSelectableId();
    // Each log opens its own dialog, and cancelling the first does not stop the second. That
    // differs from lines, where one cancel ends the whole call.
    table->addSelectableIdList({first, second}, DataFilterType_Tabular);
    runDeferredDeletes();
    EXPECT_EQ(dialogs(), 2);
    EXPECT_TRUE(filters().isEmpty());

    // Two cuttable surfaces without a variable and a log on a scatter chart: the plane cut asks first.
    TestPrompt().clear();
    auto* scatter = new CScatter2DItem(true);
    const qint64 a = (new CBoxSurface(simulation(), m_pBlock->getId(), -1))->getSelectableId();
    const qint64 b = (new CBoxSurface(simulation(), m_pBlock->getId(), -1))->getSelectableId();
    // The two surfaces are handled before the log. Cancelling their plane cut ends the call, so
    // one dialog is seen and the log does not get to ask.
    scatter->dropEvent(drag({a, b, first}).get());
    runDeferredDeletes();
    EXPECT_EQ(dialogs(), 1);
    EXPECT_TRUE(filters().isEmpty());
    EXPECT_EQ(scatter->getDataSourceCount(), 0);
}

TEST_F(AddSelectablesTest, DragsNameExistingItemsPanelSelectablesOfSupportedKinds)
{
    auto* table = new CTableItem(true);
    auto* single = new CSingleSourceItem;
    const qint64 surface = (new CBoxSurface(simulation(), m_pBlock->getId(), -1))->getSelectableId();
    const qint64 other = (new CBoxSurface(simulation(), m_pBlock->getId(), -1))->getSelectableId();
    const qint64 log = (new CLogRows(simulation()))->getSelectableId();

    // No selectable has the id 987654. It is left out without refusing the rest, and the order of
    // the others is kept.
    EXPECT_EQ(table->getDragSelectableIdList(drag({surface, 987654, log}).get()), QVector<qint64>({surface, log}));
    // The log is an existing selectable, but this item does not support the tabular kind.
    EXPECT_EQ(single->getDragSelectableIdList(drag({surface, log}).get()), QVector<qint64>({surface}));
    EXPECT_TRUE(single->dragEnterEvent(drag({surface}).get()));
    // Two usable surfaces are more than an item with a single data source can take, so the whole
    // drag is refused instead of being cut down to one.
    EXPECT_FALSE(single->dragEnterEvent(drag({surface, other}).get()));
    EXPECT_TRUE(table->dragEnterEvent(drag({surface, other}).get()));

    // Nothing from data that does not name this program's objects or has no selectables.
    EXPECT_FALSE(table->dragEnterEvent(drag({}).get()));
    // The selectable exists, but the drag names view 77, which does not.
    EXPECT_FALSE(table->dragEnterEvent(drag({surface}, 77).get()));
    QMimeData foreign;
    // The right type with contents that cannot be read. The length 9 must be given because the
    // first byte is zero and would otherwise end the data.
    foreign.setData(CDragData::mimeType(), QByteArray("\x00\x01garbage", 9));
    EXPECT_FALSE(table->dragEnterEvent(&foreign));
    EXPECT_FALSE(table->dragEnterEvent(nullptr));
    // Names an existing item in an existing view but says that it carries no selectable ids, so
    // there is nothing to make a filter from.
    SSelectionDragData rows;
    rows.viewId = 1;
    rows.simulationId = simulation();
    rows.itemIds = {m_pBlock->getId()};
    rows.masks = {3};
    rows.hasSelectableIds = false;
    std::unique_ptr<QMimeData> tableDrag(CDragData::createSelectionMimeData(rows));
    EXPECT_FALSE(table->dragEnterEvent(tableDrag.get()));
    // The drop is sent although the drag was refused, so dropEvent() has to check the data itself
    // and cannot count on dragEnterEvent().
    table->dropEvent(tableDrag.get());
    EXPECT_TRUE(filters().isEmpty());
}
