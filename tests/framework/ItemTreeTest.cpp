/*
 * Checks the links between items of one simulation and the walks that follow them. A link is
 * stored twice, as a parent id in the child and as a child id list in the parent, and addChild
 * with false keeps both in step. Passing true, or writing "#ChildIdList" directly, changes one
 * side only; the tests use this to build states that addChild refuses, such as cycles. Child
 * lists, duplication, transforms and identification must all come to an end on such states.
 */
#include "common/CTestSimulation.h"

#include "core/CByteWriter.h"

#include <gtest/gtest.h>

namespace
{
class ItemTreeTest : public ::testing::Test
{
protected:
    // GoogleTest calls this before it destroys the fixture, so the manager is reset while sim
    // still exists.
    void TearDown() override { SimulationManager()->reset(); }
    // GoogleTest builds a new fixture for each test, so items added in one are not seen by
    // another.
    SRegisteredSimulation sim;
};
}

TEST_F(ItemTreeTest, AddChildLinksBothSidesAndRefusesCycles)
{
    CTestItem* a = sim->add();
    CTestItem* b = sim->add();
    CTestItem* c = sim->add();
    CTestItem* other = sim->add();
    a->addChild(b->getId(), false);
    b->addChild(c->getId(), false);
    EXPECT_EQ(c->getParentId(), b->getId());

    const QByteArray before = c->saveToByteArray();
    // The chain is a, b, c from the top. The ids tried are c itself, its parent, its grandparent
    // and one that no item has; the first three would close a cycle.
    for (qint64 id : {c->getId(), b->getId(), a->getId(), qint64(99)})
        c->addChild(id, false);
    EXPECT_EQ(c->saveToByteArray(), before);
    // Adding a child that is already there must not list it twice.
    a->addChild(b->getId(), false);
    EXPECT_EQ(a->getChildIdList(-1, false), QVector<qint64>{b->getId()});

    // Moving c under another parent takes it out of the old one.
    other->addChild(c->getId(), false);
    EXPECT_EQ(c->getParentId(), other->getId());
    EXPECT_TRUE(b->getChildIdList(-1, false).isEmpty());

    // A raw addition writes only the parent's side.
    a->addChild(c->getId(), true);
    EXPECT_EQ(c->getParentId(), other->getId());
    EXPECT_EQ(a->getChildIdList(-1, false), (QVector<qint64>{b->getId(), c->getId()}));
}

TEST_F(ItemTreeTest, ChildListsContainersAndRemoval)
{
    CTestItem* box = sim->add(1);
    box->setIsContainer(true);
    CTestItem* x = sim->add(2);
    CTestItem* y = sim->add(3);
    CTestItem* z = sim->add(2);
    for (CTestItem* child : {x, y, z})
        box->addChild(child->getId(), false);
    // The description of a container holds the number of its direct children. Moving z under y
    // below brings it from 3 to 2 without a call on the box.
    EXPECT_EQ(box->getDescription(), QString("3 Item(s)"));
    y->addChild(z->getId(), false);
    EXPECT_EQ(box->getDescription(), QString("2 Item(s)"));
    // The box was added with type 1 and is left out, while z is found although it now lies one
    // level deeper, under y.
    EXPECT_EQ(box->getChildIdList(2, true), (QVector<qint64>{x->getId(), z->getId()}));
    // A type of -1 takes all types. With true the list starts with the item itself and names a
    // parent before its children; with false it holds direct children only.
    EXPECT_EQ(box->getChildIdList(-1, true), (QVector<qint64>{box->getId(), x->getId(), y->getId(), z->getId()}));

    box->setParameter("#ChildIdList", QVector<long long>{70, x->getId(), 70}, QVector<long long>());
    // Removal takes out the first matching entry only, so the second 70 stays in the list.
    box->removeChild(70);
    EXPECT_EQ(box->getParameterIntList("#ChildIdList", {}), (QVector<long long>{x->getId(), 70}));
}

TEST_F(ItemTreeTest, IdOffsetAndDeletedIds)
{
    CTestItem item;
    item.setId(5);
    item.setParentId(2, true);
    item.setParameter("#ChildIdList", QVector<long long>{7, 8}, QVector<long long>());
    item.addDependedItemId(9);
    // Every id the item holds moves by the same 100: its own, its parent's, its children's and its
    // dependants'. One left behind would point to a different item after an import.
    item.applyIdOffset(100);
    EXPECT_EQ(item.getId(), 105);
    EXPECT_EQ(item.getParentId(), 102);
    EXPECT_EQ(item.getParameterIntList("#ChildIdList", {}), (QVector<long long>{107, 108}));
    EXPECT_EQ(item.getDependedItemIdList(), QVector<qint64>{109});
    CTestItem orphan;
    // A parent id of -1 means no parent and must not be shifted, or the item would claim item 99
    // as its parent.
    orphan.applyIdOffset(100);
    EXPECT_EQ(orphan.getParentId(), -1);

    CTestItem* parent = sim->add();
    CTestItem* child = sim->add();
    parent->addChild(child->getId(), false);
    child->addDependedItemId(parent->getId());
    child->addDependedItemId(parent->getId());
    // The item drops the deleted id from both places that held it, the parent link and the
    // dependants.
    child->itemIdDeleted(parent->getId());
    EXPECT_EQ(child->getParentId(), -1);
    EXPECT_TRUE(child->getDependedItemIdList().isEmpty());
}

TEST_F(ItemTreeTest, EntityIdentificationOfChildren)
{
    CTestItem* first = sim->add();
    CTestItem* second = sim->add();
    // Without children the result has no bytes at all, not a count of zero.
    EXPECT_TRUE(first->getEntityIdentification().isEmpty());
    CTestItem* p = sim->add();
    CTestItem* q = sim->add();
    p->setParameter("Entity", QString("p"), QString());
    q->setParameter("Entity", QString("q"), QString());
    CTestItem* r = sim->add();
    CTestItem* s = sim->add();
    r->setParameter("Entity", QString("p"), QString());
    s->setParameter("Entity", QString("q"), QString());
    first->addChild(p->getId(), false);
    first->addChild(q->getId(), false);
    // The same two entities are added in the opposite order, q before p, to show that the order of
    // the children does not count.
    second->addChild(s->getId(), false);
    second->addChild(r->getId(), false);
    // The expected bytes are the number of children followed by their identifications in sorted
    // order.
    CByteWriter sorted;
    sorted << qint32(2) << QByteArray("p") << QByteArray("q");
    EXPECT_EQ(first->getEntityIdentification(), sorted.bytes());
    EXPECT_EQ(first->getEntityIdentification(), second->getEntityIdentification());
}

TEST_F(ItemTreeTest, SelfListingChildListEndsEveryWalk)
{
    CTestItem* loop = sim->add();
    CTestItem* child = sim->add();
    // The parameters are written directly because addChild refuses cycles. The loop lists itself
    // and its child, and the child lists the loop again.
    loop->setParameter("#ChildIdList", QVector<long long>{loop->getId(), child->getId()}, QVector<long long>());
    child->setParameter("#ChildIdList", QVector<long long>{loop->getId()}, QVector<long long>());

    // Each item appears once, however often the lists lead back to it.
    EXPECT_EQ(loop->getChildIdList(-1, true), (QVector<qint64>{loop->getId(), child->getId()}));
    EXPECT_TRUE(loop->getEntityIdentification().isEmpty());
    const int before = sim->getItemCount();
    const qint64 copy = sim->duplicateItem(loop->getId(), false);
    EXPECT_NE(copy, -1);
    // Just two copies are made, one of the loop and one of its child.
    EXPECT_EQ(sim->getItemCount(), before + 2);
    // A parent chain that closes on itself ends as well.
    loop->setParentId(child->getId(), true);
    child->setParentId(loop->getId(), true);
    // Each of the two has the other above it, so neither is kept. Given alone, the child stays,
    // even though its parent chain leads back to itself.
    EXPECT_TRUE(sim->getCompactItemIdList(QVector<qint64>{child->getId(), loop->getId()}, 0).isEmpty());
    EXPECT_EQ(sim->getCompactItemIdList(QVector<qint64>{child->getId()}, 0), QVector<qint64>{child->getId()});
}

TEST_F(ItemTreeTest, DependantsTransformsAndLeavingTheParent)
{
    CTestItem* zone = sim->add();
    CTestItem* overlap = sim->add();
    CTestItem* other = sim->add();
    zone->addDependedItemId(overlap->getId());
    zone->addDependedItemId(99);
    zone->addDependedItemId(other->getId());
    zone->addDependedItemId(overlap->getId());
    // The repeated id is dropped and the order of adding is kept. The unknown 99 stays in the
    // list; the notification below passes over it and still reaches the item after it.
    EXPECT_EQ(zone->getDependedItemIdList(), (QVector<qint64>{overlap->getId(), 99, other->getId()}));
    zone->notifyDependedItems(DependDisplayChanged);
    // Each record holds the sender's id and the change, which is 2 here. A single entry shows that
    // the dependant was told once.
    EXPECT_EQ(overlap->m_Changes, QStringList{QString("%1:2").arg(zone->getId())});
    EXPECT_EQ(other->m_Changes, QStringList{QString("%1:2").arg(zone->getId())});

    zone->addChild(overlap->getId(), false);
    overlap->addChild(other->getId(), false);
    zone->transformItem(CTransform(), true);
    // A transform goes down the whole chain from zone through overlap to other, and moves each of
    // them once.
    EXPECT_EQ(overlap->m_nTransforms, 1);
    EXPECT_EQ(other->m_nTransforms, 1);
    // A child list that leads back to the item ends the walk.
    other->setParameter("#ChildIdList", QVector<long long>{zone->getId()}, QVector<long long>());
    zone->transformItem(CTransform(), false);
    // The second call comes back to zone through the list of other and stops there, so zone counts
    // one more than other.
    EXPECT_EQ(zone->m_nTransforms, 3);
    EXPECT_EQ(other->m_nTransforms, 2);

    // Leaving the parent clears both sides, the parent id here and the entry in the list of
    // overlap.
    other->removeFromParent();
    EXPECT_EQ(other->getParentId(), -1);
    EXPECT_TRUE(overlap->getChildIdList(-1, false).isEmpty());
    zone->removeAllChildren(false);
    EXPECT_EQ(overlap->getParentId(), -1);
    EXPECT_TRUE(zone->getParameterIntList("#ChildIdList", {}).isEmpty());
}
