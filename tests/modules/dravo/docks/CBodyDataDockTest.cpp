// The body dock in the real main window: opening on one or several bodies,
// names and switches written in one step each, and the zones inside the body
// (drops from the items panel, Delete, the check list).

#include "modules/dravo/CDravoItemDockWindowFixture.h"
#include "modules/dravo/DravoDockHelpers.h"

#include "modules/dravo/docks/CBodyDataDock.h"
#include "modules/dravo/docks/CCylinderDataDock.h"
#include "modules/dravo/model/CBody.h"
#include "framework/CSelectableManager.h"
#include "modules/dravo/model/CPhantom.h"
#include "ui/panel/CDragData.h"
#include "ui/widgets/CTableWidget.h"

#include <QComboBox>

#include <algorithm>
#include <QLineEdit>
#include <QMimeData>

namespace
{
// Plays a user's work in the body dock and checks the model, what the widgets show, and the undo
// count. SetUp shows the window and fetches the dock, which the tests then open by a double-click,
// by a list of selectables or through the module's own action. Edits go in through widgets found
// by object name, drops through a payload of item ids and type masks. Model calls that prepare a
// test add no undo step, so the counts compared are those of the user actions.
class CBodyDataDockTest : public CDravoItemDockWindowFixture
{
protected:
    // The base SetUp must come first so that the window is there to be shown. A failed ASSERT in
    // SetUp makes GoogleTest skip the test body, so the tests use m_pDock without checking it.
    void SetUp() override
    {
        CDravoItemDockWindowFixture::SetUp();
        m_pWindow->show();
        m_pDock = dock<CBodyDataDock>();
        ASSERT_TRUE(m_pDock);
    }
    // A failure is reported without ending the test and gives null, so callers assert the result
    // before use.
    CBody* body(const QString& name)
    {
        const qint64 id = m_pSimulation->createItem(ItemTypeBody, -1, true, -1, -1, 0);
        auto* created = dynamic_cast<CBody*>(m_pSimulation->getItem(id, -1));
        EXPECT_TRUE(created);
        if (created)
            created->setName(name, 0);
        return created;
    }
    // Opens the dock on several bodies at once.
    void open(const QVector<CBody*>& bodies) const
    {
        QVector<ISelectable*> selectables;
        for (const CBody* b : bodies)
            selectables.append(b->getMainSelectable(m_nViewId));
        m_pDock->SlotSelectableDoubleClicked(selectables);
    }
    // Matches both the object name and the type W, so a wrong type gives null just as a wrong name
    // does. The check does not stop the test; it names the missing widget before the caller uses
    // null.
    template <class W> W* w(const char* name) const
    {
        W* found = m_pDock->findChild<W*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    // setText does not emit editingFinished, which Qt sends on Return or on loss of focus, so it
    // is emitted here to make the dock take the text.
    void type(const char* name, const QString& text) const
    {
        w<QLineEdit>(name)->setText(text);
        emit w<QLineEdit>(name)->editingFinished();
    }
    // ids and masks run in parallel: the tests give 128 for a zone, 256 for a body and 32 for a
    // phantom. A simulationId of -2 means the current simulation, as a default argument cannot
    // read a member. The caller owns the result and must keep it alive through handleMimeData.
    std::unique_ptr<QMimeData> payload(const QVector<qint64>& ids, const QVector<qint64>& masks, qint64 source = -1,
                                       qint64 simulationId = -2) const
    {
        SSelectionDragData data;
        data.source = source;
        data.viewId = m_nViewId;
        data.simulationId = simulationId == -2 ? m_pSimulation->getId() : simulationId;
        data.itemIds = ids;
        data.masks = masks;
        data.selectableIds = QVector<qint64>(ids.size(), 0);
        return std::unique_ptr<QMimeData>(CDragData::createSelectionMimeData(data));
    }
    // Sorted, so that a comparison does not depend on the row order; a row without a first cell
    // still counts, as an empty text.
    QStringList rows() const
    {
        QStringList texts;
        auto* t = w<QTableWidget>("m_pItemsInsideTable");
        for (int r = 0; r < t->rowCount(); ++r)
            texts << (t->item(r, 0) ? t->item(r, 0)->text() : QString());
        texts.sort();
        return texts;
    }

    CBodyDataDock* m_pDock = nullptr;
};
} // namespace

TEST_F(CBodyDataDockTest, ADoubleClickedBodyOpensAloneWithItsValues)
{
    CBody* b = body("Wing");
    const qint64 phantom = m_pSimulation->createItem(ItemTypePhantom, PhantomKindCylinder, true, -1, -1, 0);
    ASSERT_TRUE(b);
    b->setPositionName("Left");
    doubleClick(m_pSimulation->getItem(phantom, -1));
    auto* cylinderDock = dock<CCylinderDataDock>();
    ASSERT_TRUE(cylinderDock && cylinderDock->isVisible());

    doubleClick(b);
    EXPECT_TRUE(m_pDock->isVisible());
    EXPECT_FALSE(cylinderDock->isVisible());
    EXPECT_EQ(m_pDock->windowTitle(), QString("Body: Wing @ Left"));
    EXPECT_EQ(w<QLineEdit>("m_pNameE")->text(), QString("Wing"));
    EXPECT_EQ(w<QLineEdit>("m_pPositionE")->text(), QString("Left"));
    EXPECT_EQ(w<QComboBox>("m_pMultiblockCB")->currentIndex(), 0);
    EXPECT_EQ(w<QComboBox>("m_pExternalCB")->currentIndex(), 1);
    EXPECT_EQ(w<QComboBox>("m_pCutZonesCB")->currentIndex(), 1);
    // focusWidget gives the child that last took setFocus within the dock, so this holds even when
    // the window is not the active one.
    EXPECT_EQ(m_pDock->focusWidget(), w<QLineEdit>("m_pNameE"));
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);

    // A phantom in a list with the body keeps the dock as it was.
    CBody* other = body("Tail");
    ASSERT_TRUE(other);
    m_pDock->SlotSelectableDoubleClicked(QVector<ISelectable*>{other->getMainSelectable(m_nViewId),
                                                               m_pSimulation->getItem(phantom, -1)->getMainSelectable(m_nViewId)});
    // One item of another type refuses the list as a whole: Tail is not taken either, and Wing
    // stays selected.
    EXPECT_EQ(m_pDock->getSelectedItemIds(), QVector<qint64>({b->getId()}));

    // The position name is cleared; an empty name is never stored.
    type("m_pPositionE", "");
    EXPECT_EQ(b->getPositionName(), QString());
    EXPECT_EQ(m_pDock->windowTitle(), QString("Body: Wing"));
    type("m_pNameE", "");
    EXPECT_EQ(b->getName(0), QString("Wing"));
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);
}

TEST_F(CBodyDataDockTest, SeveralBodiesAreEditedTogether)
{
    CBody* a = body("A");
    CBody* b = body("B");
    ASSERT_TRUE(a && b);
    // b now differs from a, which keeps the default, so they share no value and the box shows
    // index -1, Qt's index for no current item.
    b->setParameter("1D.CutZones", false, true);
    open({a, b});
    EXPECT_EQ(m_pDock->windowTitle(), QString("Body: Multiple Selection"));
    EXPECT_EQ(w<QLineEdit>("m_pNameE")->text(), QString("-Multiple-"));
    EXPECT_EQ(w<QComboBox>("m_pCutZonesCB")->currentIndex(), -1);
    EXPECT_FALSE(w<QTableWidget>("m_pItemsInsideTable")->isEnabled());

    // Leaving the fields unchanged writes nothing.
    emit w<QLineEdit>("m_pNameE")->editingFinished();
    emit w<QLineEdit>("m_pPositionE")->editingFinished();
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);
    // The -Multiple- text is still in the field when it reports an edit; taken as a name it would
    // overwrite both.
    EXPECT_EQ(a->getName(0), QString("A"));

    w<QComboBox>("m_pCutZonesCB")->setCurrentIndex(1);
    // True is the default: the switch is on with no entry left.
    EXPECT_TRUE(b->getParameterBool("1D.CutZones", true));
    EXPECT_FALSE(stored(a, "1D.CutZones"));
    EXPECT_FALSE(stored(b, "1D.CutZones"));
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);

    type("m_pNameE", "Hull");
    EXPECT_EQ(a->getName(0), QString("Hull"));
    EXPECT_EQ(b->getName(0), QString("Hull"));
    EXPECT_EQ(m_pDock->windowTitle(), QString("Multiple Selection"));
    EXPECT_EQ(m_pSimulation->getUndoCount(), 2);

    // Deleting one shown body leaves the other; deleting the last closes the dock.
    m_pSimulation->removeItem(a->getId(), -1);
    EXPECT_EQ(m_pDock->getSelectedItemIds(), QVector<qint64>({b->getId()}));
    EXPECT_EQ(m_pDock->windowTitle(), QString("Body: Hull"));
    m_pSimulation->removeItem(b->getId(), -1);
    EXPECT_FALSE(m_pDock->isVisible());
    EXPECT_EQ(m_pDock->windowTitle(), QString("Body: Not Selected"));
    EXPECT_FALSE(w<QLineEdit>("m_pNameE")->isEnabled());
}

// The undo count is followed through the test: 1 after the mixed drop, still 1 after the refused
// ones, 2 after Z2 and Z3, 3 after Delete, 4 after the check list. A step added in between shifts
// the later numbers.
TEST_F(CBodyDataDockTest, ZonesAreDroppedDeletedAndChosenInOneStepEach)
{
    CZone* z1 = addZone("Z1");
    CZone* z2 = addZone("Z2");
    CZone* z3 = addZone("Z3");
    CBody* b = body("Wing");
    CBody* other = body("Tail");
    const qint64 phantom = m_pSimulation->createItem(ItemTypePhantom, PhantomKindCylinder, true, -1, -1, 0);
    ASSERT_TRUE(z1 && z2 && z3 && b && other);
    doubleClick(b);

    // Only the zone of a mixed drop is added.
    auto mixed = payload({z1->getId(), other->getId(), phantom}, {128, 256, 32});
    m_pDock->handleMimeData(0, mixed.get());
    EXPECT_EQ(rows(), QStringList({"Z1"}));
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);

    // Another simulation, a dock's table, a forged mask and damaged bytes add nothing.
    auto foreign = payload({z2->getId()}, {128}, -1, m_pSimulation->getId() + 100);
    auto table = payload({z2->getId()}, {128}, 0);
    // Tail's id travels with the zone mask 128, so the dock has to look at the item itself and not
    // rely on the mask.
    auto forged = payload({other->getId()}, {128});
    QByteArray bytes = payload({z2->getId()}, {128})->data(CDragData::mimeType());
    QMimeData truncated;
    truncated.setData(CDragData::mimeType(), bytes.left(bytes.size() - 3));
    for (const QMimeData* bad : std::initializer_list<const QMimeData*>{foreign.get(), table.get(), forged.get(), &truncated})
        m_pDock->handleMimeData(0, bad);
    EXPECT_EQ(rows(), QStringList({"Z1"}));
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);

    auto two = payload({z2->getId(), z3->getId()}, {128, 128});
    m_pDock->handleMimeData(0, two.get());
    EXPECT_EQ(rows(), QStringList({"Z1", "Z2", "Z3"}));

    // Delete on two rows.
    auto* list = w<CTableWidget>("m_pItemsInsideTable");
    // value(0) gives null for a name that is not found, where at(0) would be out of range.
    QList<QTableWidgetItem*> chosen = {list->findItems("Z1", Qt::MatchExactly).value(0),
                                      list->findItems("Z3", Qt::MatchExactly).value(0)};
    emit list->SignalDeleteItem(chosen, 0);
    EXPECT_EQ(b->getChildIdList(-1, false), QVector<qint64>({z2->getId()}));
    EXPECT_EQ(m_pSimulation->getUndoCount(), 3);

    // The check list: a zone without a selectable in the view is not offered and stays.
    const qint64 hidden = m_pSimulation->createZone(m_Dir.filePath("grid.x"), 0, IVector3D(3, 4, 5));
    // addChild works on the model directly and adds no undo step, so the dock is refreshed by hand
    // next.
    b->addChild(hidden, false);
    m_pDock->SlotRefreshAll();
    // The answer is set before the trigger because the dialog runs inside it. The body holds Z2
    // and the hidden zone; ticking Z1 alone brings Z1 in and takes Z2 out, and the hidden zone
    // stays because the list could not offer it.
    TestPrompt().answerDialog(tickEntries({"Z1"}));
    w<QAction>("actionModify_Zones_Inside")->trigger();
    QVector<qint64> children = b->getChildIdList(-1, false);
    std::sort(children.begin(), children.end());
    QVector<qint64> expected = {z1->getId(), hidden};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(children, expected);
    EXPECT_EQ(m_pSimulation->getUndoCount(), 4);

    // Undo brings the table back.
    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(b->getChildIdList(ItemTypeZone, false).size(), 2);
    // Z2 and the hidden zone: the table lists a zone that the check list leaves out.
    EXPECT_EQ(rows().size(), 2);

    // A run opened for analysis takes no Delete.
    m_pSimulation->setOpenSimulation(OpenSimulationAnalyze);
    m_pDock->SlotRefreshAll();
    EXPECT_FALSE(w<QComboBox>("m_pExternalCB")->isEnabled());
    // The signal is emitted past the disabled widgets, so the refusal has to come from the dock's
    // handler.
    emit list->SignalDeleteItem({list->item(0, 0)}, 0);
    EXPECT_EQ(rows().size(), 2);
}

TEST_F(CBodyDataDockTest, AZoneDroppedFromAnotherBodyGoesBackOnUndoAndAgainOnRedo)
{
    CZone* z1 = addZone("Z1");
    CZone* z2 = addZone("Z2");
    CBody* tail = body("Tail");
    CBody* wing = body("Wing");
    ASSERT_TRUE(z1 && z2 && tail && wing);
    tail->addChild(z1->getId(), false);
    // Undo and Redo may put new objects in place of the old, so the moved zone and both bodies are
    // looked up again by id.
    const qint64 zoneId = z1->getId();
    const qint64 tailId = tail->getId();
    const qint64 wingId = wing->getId();
    const ISelectable* beside = z2->getMainSelectable(m_nViewId);
    const QString before = exportInputFile();
    ASSERT_TRUE(before.contains("-body new Tail external \n# Zone: Z1"));

    doubleClick(wing);
    auto drop = payload({zoneId}, {128});
    m_pDock->handleMimeData(0, drop.get());
    EXPECT_EQ(rows(), QStringList({"Z1"}));
    const QString moved = exportInputFile();
    EXPECT_TRUE(moved.contains("-body new Wing external \n# Zone: Z1")) << moved.toStdString();
    // A blank line straight after Tail means that no zone is listed under it: the drop moved Z1
    // and did not copy it.
    EXPECT_TRUE(moved.contains("-body new Tail external \n\n")) << moved.toStdString();

    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(exportInputFile(), before);
    EXPECT_EQ(m_pSimulation->getItem(zoneId, -1)->getParentId(), tailId);
    EXPECT_EQ(m_pSimulation->getItem(tailId, -1)->getChildIdList(-1, false), QVector<qint64>({zoneId}));
    EXPECT_TRUE(m_pSimulation->getItem(wingId, -1)->getChildIdList(-1, false).isEmpty());
    EXPECT_TRUE(rows().isEmpty());
    // The zone beside is the same item with the same selectable.
    EXPECT_EQ(m_pSimulation->getItem(z2->getId(), -1), z2);
    EXPECT_EQ(z2->getMainSelectable(m_nViewId), beside);

    ASSERT_TRUE(trigger("Redo"));
    EXPECT_EQ(exportInputFile(), moved);
    EXPECT_EQ(rows(), QStringList({"Z1"}));
    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(exportInputFile(), before);
}

TEST_F(CBodyDataDockTest, CreateBodyTakesTheSelectedZoneFromItsBodyAndUndoGivesItBack)
{
    CZone* z1 = addZone("Z1");
    CZone* z2 = addZone("Z2");
    CBody* tail = body("Tail");
    ASSERT_TRUE(z1 && z2 && tail);
    tail->addChild(z1->getId(), false);
    const qint64 zoneId = z1->getId();
    const qint64 tailId = tail->getId();
    const QString before = exportInputFile();
    SelectableManager()->selectOnly(m_nViewId, m_pSimulation->getId(), z1->getMainSelectable(m_nViewId));
    QAction* create = moduleAction("Body");
    ASSERT_TRUE(create);
    create->trigger();
    const QVector<CItem*> bodies = m_pSimulation->getItemList(ItemTypeBody);
    ASSERT_EQ(bodies.size(), 2);
    // The new body is expected second in the list, after Tail; its id is kept for the checks after
    // Redo.
    const qint64 madeId = bodies.at(1)->getId();
    EXPECT_EQ(m_pSimulation->getItem(zoneId, -1)->getParentId(), madeId);
    EXPECT_TRUE(m_pDock->isVisible());
    EXPECT_EQ(rows(), QStringList({"Z1"}));
    const QString made = exportInputFile();
    EXPECT_TRUE(made.contains("-body new Tail external \n\n")) << made.toStdString();

    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(exportInputFile(), before);
    EXPECT_EQ(m_pSimulation->getItemList(ItemTypeBody).size(), 1);
    EXPECT_EQ(m_pSimulation->getItem(zoneId, -1)->getParentId(), tailId);
    EXPECT_EQ(m_pSimulation->getItem(z2->getId(), -1), z2);
    ASSERT_TRUE(trigger("Redo"));
    EXPECT_EQ(exportInputFile(), made);
    // Redo has to bring the body back under the id it first had, or a lookup that names it by id
    // would miss it.
    ASSERT_TRUE(m_pSimulation->getItem(madeId, -1));
    EXPECT_EQ(m_pSimulation->getItem(madeId, -1)->getChildIdList(-1, false), QVector<qint64>({zoneId}));
}
