/*
 * Checks that linked items of one entity keep the same data. When the data of the items agrees,
 * linkItems marks them as linked without a question. When it differs, a prompt decides: the group
 * takes the data of the items, the items take that of the group, or nothing is changed.
 * unlinkOrUnifyItems asks again when linked items have come apart later. Answers are scripted, so
 * each must be given before the call that asks.
 */
#include "common/CTestSimulation.h"

#include "common/CScriptedPrompt.h"

#include <gtest/gtest.h>

namespace
{
class LinkedItemsTest : public ::testing::Test
{
protected:
    void TearDown() override { SimulationManager()->reset(); }
    // An occurrence of entity "g" holding the data.
    CTestItem* occurrence(const QString& data, const QString& name = QString())
    {
        CTestItem* item = sim->add(1);
        // Items belong together by this parameter; an item added without it takes part in no
        // group.
        item->setParameter("Entity", QString("g"), QString());
        item->setParameter("Data", data, QString());
        item->setName(name, 0);
        return item;
    }
    static QString data(const CItem* item) { return item->getParameterString("Data", QString()); }

    SRegisteredSimulation sim;
};
}

TEST_F(LinkedItemsTest, AgreeingItemsLinkWithoutAsking)
{
    CTestItem* a = occurrence("x");
    CTestItem* b = occurrence("x");
    EXPECT_TRUE(sim->linkItems({a->getId(), b->getId()}, true));
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    EXPECT_TRUE(a->getIsLinked() && b->getIsLinked());
    EXPECT_TRUE(sim->linkItems({a->getId()}, false));
    EXPECT_FALSE(a->getIsLinked());
}

TEST_F(LinkedItemsTest, DifferingItemsAskHowToUnify)
{
    CTestItem* a = occurrence("A", "Wing");
    CTestItem* b = occurrence("B");
    // With this answer the first item in the list sets the data, so b, which held "B", ends with
    // "A".
    TestPrompt().answer(QString("Unify group to items"));
    EXPECT_TRUE(sim->linkItems({a->getId(), b->getId()}, true));
    const SPromptCall call = TestPrompt().lastCall();
    EXPECT_EQ(call.kind, QString("chooseOption"));
    // The title names the item a, which was given the name "Wing".
    EXPECT_EQ(call.title, QString("Link Items: Wing"));
    EXPECT_EQ(call.text, QString("The data between the linked items must match. What would you like to do?"));
    EXPECT_EQ(call.options, (QStringList{"Cancel link", "Unify items to group", "Unify group to items"}));
    EXPECT_EQ(data(b), QString("A"));
    EXPECT_TRUE(a->getIsLinked() && b->getIsLinked());
}

TEST_F(LinkedItemsTest, CancellingChangesNothing)
{
    CTestItem* a = occurrence("A");
    CTestItem* b = occurrence("B");
    // There are two ways to cancel: choosing option 0, "Cancel link", and giving no answer at all,
    // for which the invalid QVariant stands.
    for (const QVariant& answer : {QVariant(0), QVariant()}) {
        if (answer.isValid())
            TestPrompt().answer(answer);
        EXPECT_FALSE(sim->linkItems({a->getId(), b->getId()}, true));
        EXPECT_EQ(data(b), QString("B"));
        EXPECT_FALSE(a->getIsLinked() || b->getIsLinked());
    }
}

TEST_F(LinkedItemsTest, ItemsTakeTheGroupsData)
{
    CTestItem* a = occurrence("G");
    CTestItem* b = occurrence("G");
    // The flags are set directly, so a and b form a linked group without passing through
    // linkItems.
    a->setIsLinked(true);
    b->setIsLinked(true);
    CTestItem* c = occurrence("C");
    // An answer may also be given as an index: 1 is "Unify items to group".
    TestPrompt().answer(1);
    EXPECT_TRUE(sim->linkItems({c->getId()}, true));
    EXPECT_EQ(data(c), QString("G"));
    EXPECT_EQ(data(a), QString("G"));
    EXPECT_TRUE(c->getIsLinked());

    // Without an entity identification or item data everything agrees.
    CTestItem* loose = sim->add(1);
    loose->setParameter("Data", QString("L"), QString());
    CTestItem* empty = occurrence(QString());
    // The first item has data but no entity, and the second an entity but no data. Neither is
    // compared, so the "G" of the third meets nothing that differs.
    EXPECT_TRUE(sim->isItemDataUnified({loose->getId(), empty->getId(), a->getId()}));
}

TEST_F(LinkedItemsTest, UnifyAllAndRecheckingGroups)
{
    CTestItem* a = occurrence("A");
    CTestItem* b = occurrence("B");
    CTestItem* c = occurrence("C");
    // None of the three is linked: the data spreads by entity, not by the link flag.
    sim->unifyAllToItem(a->getId());
    EXPECT_EQ(data(b), QString("A"));
    EXPECT_EQ(data(c), QString("A"));
    CTestItem* alone = sim->add(2);
    alone->setParameter("Data", QString("Z"), QString());
    // Without an entity there is nothing to spread to, and the item keeps its own data.
    sim->unifyAllToItem(alone->getId());
    EXPECT_EQ(data(alone), QString("Z"));

    // A linked group whose data came apart: cancelling the question unlinks it.
    a->setIsLinked(true);
    b->setIsLinked(true);
    b->setParameter("Data", QString("B"), QString());
    // No answer was scripted, which counts as cancelling. One question covers the whole group, and
    // both of its items lose the flag.
    sim->unlinkOrUnifyItems();
    EXPECT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_FALSE(a->getIsLinked() || b->getIsLinked());
}

TEST_F(LinkedItemsTest, AChangedLinkedItemUnifiesWithItsGroupEitherWay)
{
    struct SCase
    {
        const char* answer;
        const char* data;
    };
    // Only b is changed and passed in. The first answer carries its "B" to the other two; the
    // second gives b the "A" of the group again.
    for (const SCase& c : {SCase{"Unify group to items", "B"}, SCase{"Unify items to group", "A"}}) {
        SCOPED_TRACE(c.answer);
        CTestItem* a = occurrence("A");
        CTestItem* b = occurrence("A");
        CTestItem* third = occurrence("A");
        a->setIsLinked(true);
        b->setIsLinked(true);
        third->setIsLinked(true);
        b->setParameter("Data", QString("B"), QString());
        TestPrompt().answer(QString(c.answer));
        sim->unlinkOrUnifyItems({b->getId()});
        EXPECT_EQ(TestPrompt().lastCall().kind, QString("chooseOption"));
        EXPECT_EQ(data(a), QString(c.data));
        EXPECT_EQ(data(b), QString(c.data));
        EXPECT_EQ(data(third), QString(c.data));
        EXPECT_TRUE(a->getIsLinked() && b->getIsLinked() && third->getIsLinked());
        // The next round adds new items of the same entity, and those left over from this one
        // would join their group.
        for (CTestItem* item : {a, b, third})
            sim->removeItem(item->getId(), -1);
    }
}
