/*
 * Checks that the selectables standing for a simulation's items follow those items through
 * creation, linking, removal, view changes, unifying and undo. A simulation can be shown in
 * several views, and each item has one main selectable in each of them, whose parent mirrors the
 * item tree within that view. The tests build items in a test simulation, then read the result
 * from the shared managers and from the counters and flags of the test selectables.
 */
#include "common/CTestSimulation.h"
#include "framework/CItemTestSelectable.h"
#include "framework/CTestDoubles.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace
{
class ItemSelectablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CItemTestSelectable::install();
        // The panels made during a test are noted here so that it can read their counters.
        setItemPanelFactory([this] {
            auto* panel = new CFakeItemPanel;
            m_Panels.append(panel);
            return panel;
        });
    }
    void TearDown() override
    {
        // Simulations go first, then the deletions they posted are carried out, and only then are
        // the selectable manager and the factories cleared.
        SimulationManager()->reset();
        flush();
        SelectableManager()->reset();
        setItemSelectableFactory(nullptr);
        setItemPanelFactory(nullptr);
    }
    // No event loop runs in these tests, so objects waiting for deferred deletion stay alive until
    // this delivers their events.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Null when the item has no main selectable in the view.
    static CItemTestSelectable* main(const CItem* item, qint64 view)
    {
        return dynamic_cast<CItemTestSelectable*>(item->getMainSelectable(view));
    }
    // Every registered selectable of the simulation, over all views.
    int registered(qint64 simulationId)
    {
        // Views 1 to 4 cover those the tests use; a selectable in another view would not be
        // counted.
        int count = 0;
        for (qint64 view : {1, 2, 3, 4})
            count += SelectableManager()->getSelectableList(view, simulationId, -1, false).size();
        return count;
    }

    QVector<CFakeItemPanel*> m_Panels;
};
}

TEST_F(ItemSelectablesTest, OneMainSelectablePerViewLinkedLikeTheTree)
{
    auto* simulation = new CTestSimulation;
    const qint64 id = SimulationManager()->addSimulation(simulation, 1);
    SimulationManager()->addSimulation(id, 3, -1);
    CTestItem* child = simulation->add();
    child->createSelectable(-1);
    CTestItem* parent = simulation->add();
    parent->addChild(child->getId(), false);
    // The child's selectables already exist, so creating the parent's must also link the children
    // found there. -1 means each view of the simulation: two items in views 1 and 3 make four.
    parent->createSelectable(-1);
    EXPECT_EQ(registered(id), 4);
    ASSERT_NE(main(parent, 1), nullptr);
    ASSERT_NE(main(child, 3), nullptr);
    EXPECT_EQ(main(child, 1)->m_pParent, main(parent, 1));
    EXPECT_EQ(main(child, 3)->m_pParent, main(parent, 3));
    // Every panel hears of every new selectable and picks its own.
    EXPECT_EQ(m_Panels.at(0)->m_nCreated, 4);

    // Asking again for a view that already has its main selectable adds none.
    parent->createSelectable(1);
    EXPECT_EQ(registered(id), 4);

    // The link is undone on both sides, the child's parent id and the parent's child list, before
    // the selectables are expected to be free of each other.
    child->setParentId(-1, false);
    parent->removeChild(child->getId());
    EXPECT_EQ(main(child, 1)->m_pParent, nullptr);
    EXPECT_EQ(main(child, 3)->m_pParent, nullptr);

    parent->setSelected(3);
    EXPECT_TRUE(main(parent, 3)->m_bSelected);
    // Ids that match nothing, 99 here and 12345 below, are left out of the result.
    EXPECT_EQ(simulation->getSelectableIdFromItemIdList({parent->getId(), 99}, 3),
              QVector<qint64>{main(parent, 3)->getSelectableId()});
    EXPECT_EQ(simulation->getItemIdFromSelectableIdList({main(child, 1)->getSelectableId(), 12345}, 1),
              QVector<qint64>{child->getId()});

    child->deleteSelectable(-1);
    EXPECT_EQ(registered(id), 2);
    EXPECT_EQ(child->getMainSelectable(-1), nullptr);
}

TEST_F(ItemSelectablesTest, DestroyedItemsAndRemovedViewsLeaveNoSelectables)
{
    auto* simulation = new CTestSimulation;
    const qint64 id = SimulationManager()->addSimulation(simulation, 1);
    SimulationManager()->addSimulation(id, 2, -1);
    CTestItem* parent = simulation->add();
    CTestItem* child = simulation->add();
    parent->addChild(child->getId(), false);
    simulation->createSelectable(-1, -1);
    EXPECT_EQ(registered(id), 4);

    // The removed item loses its selectable in both views, so four become two. They leave the
    // manager at once, but the objects are destroyed only by the flush.
    simulation->removeItem(parent->getId(), 0);
    EXPECT_EQ(registered(id), 2);
    flush();
    EXPECT_EQ(CItemTestSelectable::s_nLiving.size(), 2);

    SimulationManager()->removeSimulation(id, 2);
    EXPECT_EQ(SelectableManager()->getSelectableList(2, id, -1, false).size(), 0);
    EXPECT_EQ(SelectableManager()->getSelectableList(1, id, -1, false).size(), 1);
    // With its last view gone, none of the simulation's selectables may survive the flush.
    SimulationManager()->removeSimulation(id, 1);
    flush();
    EXPECT_TRUE(CItemTestSelectable::s_nLiving.isEmpty());
}

TEST_F(ItemSelectablesTest, ANewViewCopiesTheSourceViewsSelectables)
{
    auto* simulation = new CTestSimulation;
    const qint64 id = SimulationManager()->addSimulation(simulation, 1);
    CTestItem* parent = simulation->add();
    CTestItem* child = simulation->add();
    parent->addChild(child->getId(), false);
    simulation->createSelectable(1, -1);
    // View 4 gets selectables of its own, linked to each other and not to their counterparts in
    // view 1.
    SimulationManager()->duplicateSimulation(id, 1, 4);
    EXPECT_EQ(SelectableManager()->getSelectableList(4, id, -1, false).size(), 2);
    ASSERT_NE(main(child, 4), nullptr);
    EXPECT_EQ(main(child, 4)->m_pParent, main(parent, 4));
    EXPECT_NE(main(child, 4), main(child, 1));
}

TEST_F(ItemSelectablesTest, LinkedDataRefreshesAndWallsGetTheirDisplayType)
{
    auto* simulation = new CTestSimulation;
    SimulationManager()->addSimulation(simulation, 1);
    CTestItem* a = simulation->add();
    CTestItem* b = simulation->add();
    for (CTestItem* item : {a, b})
        item->setParameter("Entity", QString("g"), QString());
    a->setParameter("Data", QString("A"), QString());
    b->setParameter("Data", QString("B"), QString());
    simulation->createSelectable(1, -1);
    // a is the source and keeps its drawing; b, in the same Entity but with different Data, takes
    // over from it and is refreshed once.
    simulation->unifyAllToItem(a->getId());
    EXPECT_EQ(main(b, 1)->m_nRefreshes, 1);
    EXPECT_EQ(main(a, 1)->m_nRefreshes, 0);

    // Is2D decides the wall's display type: 1 for b, where it is set, and 2 for a.
    b->setParameter("Is2D", true, false);
    simulation->DrawinginitializeWall(main(a, 1));
    simulation->DrawinginitializeWall(main(b, 1));
    EXPECT_EQ(main(a, 1)->m_nDisplayType, 2);
    EXPECT_EQ(main(b, 1)->m_nDisplayType, 1);

    // A repeated item is listed once, at its first place: b, a, b gives b, a.
    const QVector<ISelectable*> picked{main(b, 1), main(a, 1), main(b, 1)};
    EXPECT_EQ(simulation->getCompactItemIdList(picked), (QVector<qint64>{b->getId(), a->getId()}));
}

TEST_F(ItemSelectablesTest, UndoAndRedoRebuildTheDrawingsOfTheItemsTheyChange)
{
    auto* simulation = new CTestSimulation;
    SimulationManager()->addSimulation(simulation, 1);
    CTestItem* moved = simulation->add();
    CTestItem* still = simulation->add();
    simulation->createSelectable(1, -1);
    DMatrix4x4 shift;
    shift.Translate(DVector3D(0, 3, 0));
    // startAction and endAction bracket the change so that it becomes a single undo step.
    simulation->startAction();
    moved->setGridTransform(shift);
    simulation->endAction(false);
    ASSERT_EQ(simulation->getUndoCount(), 1);

    // Undo and redo alike, each once: the moved item's drawings are rebuilt, the other's are not.
    simulation->undoAction();
    EXPECT_EQ(moved->getGridTransform(), DMatrix4x4());
    EXPECT_EQ(main(moved, 1)->m_nRefreshes, 1);
    simulation->redoAction();
    EXPECT_EQ(moved->getGridTransform(), shift);
    // The counter runs on: one refresh from undo and one from redo make two.
    EXPECT_EQ(main(moved, 1)->m_nRefreshes, 2);
    EXPECT_EQ(main(still, 1)->m_nRefreshes, 0);
}
