/*
 * Checks a simulation as a container of items: saving it to bytes and loading them back,
 * importing, finding items by id, removing, duplicating and moving them, and asking or setting
 * parameters of several items at once. Bytes come from saveToByteArray or are put together with a
 * CByteWriter, go through loadFromByteArray, and the outcome is judged by item keys ("id:inner
 * id"), item pointers and the bytes saved again. Most tests work on the fixture's registered
 * simulation and use loose CTestSimulation objects as sources or for comparison. An import needs
 * its flag and id offset set before the load and put back afterwards.
 */
#include "common/CFakeMainWindow.h"
#include "common/CTestSimulation.h"

#include "core/CByteWriter.h"
#include "core/CSharedChunks.h"
#include "framework/CWidgetManager.h"

#include <QSignalSpy>

#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace
{
// The simulation manager is shared by the tests of the process, so it is reset after each one.
// TearDown runs before the fixture's members are destroyed, so sim still exists during the reset.
class SimulationTest : public ::testing::Test
{
protected:
    void TearDown() override { SimulationManager()->reset(); }
    SRegisteredSimulation sim;
};
}

TEST_F(SimulationTest, BytesOfAnEmptySimulationAndEmptyingLoad)
{
    // Its pack holds the case key only ("#CaseKey" and 32 hexadecimal digits).
    CTestSimulation empty;
    EXPECT_EQ(empty.saveToByteArray().size(), 200);
    EXPECT_EQ(empty.getToolTip(), QString());
    empty.setName("Wing");
    EXPECT_EQ(empty.getToolTip(), QString("Wing"));

    sim->add();
    sim->add();
    // A load replaces the content instead of merging into it: bytes without items remove the two
    // just added.
    ASSERT_TRUE(sim->loadFromByteArray(CTestSimulation().saveToByteArray(), 1.7));
    EXPECT_EQ(sim->getItemCount(), 0);
}

TEST_F(SimulationTest, ReloadingJustSavedBytesKeepsEveryItem)
{
    CTestItem* a = sim->add(1);
    CTestItem* b = sim->add(2);
    b->setName("B", 0);
    const QByteArray bytes = sim->saveToByteArray();
    // The count of created items, together with the two pointers, shows that the load fills the
    // existing items. Deleting them and making equal ones would give the same bytes but leave
    // pointers held elsewhere dangling.
    const int created = sim->m_nCreated;
    ASSERT_TRUE(sim->loadFromByteArray(bytes, 1.7));
    EXPECT_EQ(sim->m_nCreated, created);
    EXPECT_EQ(sim->getItem(1, 0), a);
    EXPECT_EQ(sim->getItem(2, 0), b);
    EXPECT_EQ(sim->saveToByteArray(), bytes);
}

TEST_F(SimulationTest, DamagedBytesChangeNothing)
{
    sim->add();
    sim->add();
    sim->setName("Keep");
    const QByteArray bytes = sim->saveToByteArray();
    CTestSimulation other;
    other.setName("Other");
    const QByteArray otherBytes = other.saveToByteArray();
    // Keeps the first 104 bytes and lets the largest qint64 follow, so a reader that trusted it as
    // a count would reserve or loop far beyond the data.
    QByteArray hugeCount = otherBytes.left(104);
    hugeCount.append(QByteArray::fromHex("7fffffffffffffff"));
    // Two of these cut another simulation's bytes short, and the last one lacks a single byte of
    // the simulation's own. A load that applied the name or some items before noticing the damage
    // would show up in the bytes saved afterwards.
    for (const QByteArray& damaged : {QByteArray(), otherBytes.left(50), otherBytes.left(110), hugeCount,
                                      bytes.left(bytes.size() - 1)}) {
        EXPECT_FALSE(sim->loadFromByteArray(damaged, 1.7)) << damaged.size();
        EXPECT_EQ(sim->saveToByteArray(), bytes);
    }
}

TEST_F(SimulationTest, ImportAppendsShiftedItemsAndKeepsOwnSettings)
{
    // Nine items take the ids 1 to 9, so generateItemId gives 10 below. With that as the offset
    // the source's items 1 and 2 become 11 and 12.
    for (int i = 0; i < 9; ++i)
        sim->add();
    sim->setName("Target");

    CTestSimulation source;
    source.setName("Source");
    CTestItem* one = source.add();
    CTestItem* two = source.add();
    // Not registered: the tree keys are written raw.
    one->setParameter("#ChildIdList", QVector<long long>{2}, QVector<long long>());
    two->setParentId(1, true);
    two->addDependedItemId(1);

    // Both settings must be in place before the load, since the ids are shifted while the bytes
    // are read. They stay set until changed, so they are put back before anything else uses the
    // simulation.
    sim->setIsImporting(true);
    sim->setImportIdOffset(sim->generateItemId());
    ASSERT_TRUE(sim->loadFromByteArray(source.saveToByteArray(), 1.7));
    sim->setImportIdOffset(0);
    sim->setIsImporting(false);

    EXPECT_EQ(sim->getItemCount(), 11);
    // Skips the nine items that were there before; the imported ones follow them.
    EXPECT_EQ(sim->itemKeys().mid(9), (QStringList{"11:0", "12:0"}));
    // The offset has to reach the references too: parent 1 becomes 11, dependence on 1 becomes 11,
    // and child 2 becomes 12. Unshifted, they would point at the target's own items 1 and 2.
    EXPECT_EQ(sim->getItem(12, 0)->getParentId(), 11);
    EXPECT_EQ(sim->getItem(12, 0)->getDependedItemIdList(), QVector<qint64>{11});
    EXPECT_EQ(sim->getItem(11, 0)->getChildIdList(-1, false), QVector<qint64>{12});
    EXPECT_EQ(sim->getItem(11, 0)->getSimulationId(), sim.id);
    EXPECT_EQ(sim->getName(), QString("Target"));
}

TEST_F(SimulationTest, LoadReplacesAnItemOfAnotherClassAndSkipsUnknownOnes)
{
    sim->add(1);
    // Entries 1 and 3 of type 2, entry 2 of a type the module cannot create.
    CByteWriter writer;
    // The layout is the simulation's own pack, the number of entries, then for each entry its id,
    // inner id, type, kind and the item's bytes.
    writer << CDataPack().saveToByteArray() << qint64(3);
    for (qint64 id : {1, 2, 3}) {
        CTestItem item;
        item.setId(id);
        item.setItemType(id == 2 ? 42 : 2);
        item.setItemKind(0);
        writer << id << qint64(0) << item.getItemType() << qint64(0) << item.saveToByteArray();
    }
    ASSERT_TRUE(sim->loadFromByteArray(writer.bytes(), 1.7));
    // The entry with type 42 is passed over without failing the load, and entry 3 behind it is
    // still read. Item 1 had type 1 and must now have the entry's type 2.
    EXPECT_EQ(sim->itemKeys(), (QStringList{"1:0", "3:0"}));
    EXPECT_EQ(sim->getItem(1, 0)->getItemType(), 2);
}

namespace
{
// One item entry of simulation bytes: the entry's ids, type and kind, and the bytes of a test item
// that carries the given ids (by default those of the entry).
struct SEntry
{
    qint64 id;
    qint64 type = 0;
    // Here -1 stands for the entry's own id; another value makes the entry and its item bytes
    // disagree.
    qint64 bytesId = -1;
    // With -1 no child list is written.
    qint64 childId = -1;
    QString name = QString();
};

QByteArray simulationBytes(const QVector<SEntry>& entries, const QString& simulationName = QString())
{
    CTestSimulation source;
    source.setName(simulationName);
    CByteWriter writer;
    // The qualified call saves the pack alone, without the item part that the simulation's own
    // saveToByteArray adds, so the count and entries can be written by hand.
    writer << source.CDataPack::saveToByteArray() << qint64(entries.size());
    for (const SEntry& e : entries) {
        CTestItem item;
        item.setId(e.bytesId == -1 ? e.id : e.bytesId);
        item.setItemType(e.type);
        item.setItemKind(0);
        item.setName(e.name, 0);
        if (e.childId != -1)
            item.setParameter("#ChildIdList", QVector<long long>{e.childId}, QVector<long long>());
        writer << e.id << qint64(0) << e.type << qint64(0) << item.saveToByteArray();
    }
    return writer.bytes();
}
}

TEST_F(SimulationTest, ItemsThatCannotLoadLeaveTheSimulationAsItWas)
{
    const qint64 max = std::numeric_limits<qint64>::max();
    const struct
    {
        const char* what;
        bool importing;
        QVector<SEntry> entries;
    } cases[] = {
        {"an item whose bytes carry another id", false, {{1}, {2, 0, 7}}},
        {"a replaced item, then one whose bytes carry another id", false, {{1, 3}, {2, 0, 1}, {3}}},
        {"two entries naming one item", false, {{1}, {1}}},
        {"an entry whose id -1 asks for a new one", false, {{1}, {-1}}},
        {"an imported id that overflows with the import offset", true, {{1}, {max - 1}}},
        {"the last possible id", false, {{1}, {max}}},
        {"an imported child id that overflows with the import offset", true, {{1}, {2, 0, -1, max - 1}}},
    };
    // Two items of type 0 get the ids 1 and 2, which makes the import offset 3; max - 1 plus 3 no
    // longer fits a qint64.
    sim->add(0)->setName("A", 0);
    sim->add(0)->setName("B", 0);
    sim->setName("Keep");
    // Keeps the pointers, not just the bytes: a failed load that deleted the items and rebuilt
    // equal ones would pass the byte comparison but not this one.
    const QVector<CItem*> items = sim->getItemList(-1);
    const QByteArray before = sim->saveToByteArray();
    for (const auto& c : cases) {
        sim->setIsImporting(c.importing);
        sim->setImportIdOffset(c.importing ? sim->generateItemId() : 0);
        EXPECT_FALSE(sim->loadFromByteArray(simulationBytes(c.entries, "Other"), 1.7)) << c.what;
        sim->setImportIdOffset(0);
        sim->setIsImporting(false);
        EXPECT_EQ(sim->saveToByteArray(), before) << c.what;
        EXPECT_EQ(sim->getItemList(-1), items) << c.what;
        // Lookup is asked separately, since it could be left out of step with a list that is
        // itself intact.
        EXPECT_EQ(sim->getItem(2, 0), items.at(1)) << c.what;
    }
    // The same entries with matching ids load.
    ASSERT_TRUE(sim->loadFromByteArray(simulationBytes({{1, 0, -1, -1, "C"}, {2}, {3}}), 1.7));
    EXPECT_EQ(sim->itemKeys(), (QStringList{"1:0", "2:0", "3:0"}));
    // The type matches, so item 1 is filled in place and takes the new name "C".
    EXPECT_EQ(sim->getItem(1, 0), items.at(0));
    EXPECT_EQ(sim->getItem(1, 0)->getName(0), QString("C"));

    // Opening a file into an empty simulation leaves it empty.
    CTestSimulation empty;
    const QByteArray emptyBytes = empty.saveToByteArray();
    // The third entry carries id 9 in its bytes. The two sound entries ahead of it must not stay
    // behind.
    EXPECT_FALSE(empty.loadFromByteArray(simulationBytes({{1}, {2}, {3, 0, 9}}), 1.7));
    EXPECT_EQ(empty.getItemCount(), 0);
    EXPECT_EQ(empty.saveToByteArray(), emptyBytes);
}

TEST_F(SimulationTest, LookupOverItemsSharingAnId)
{
    sim->add(0, 5, 0);
    sim->add(0, 5, 1);
    sim->add(0, 5, 2);
    const struct
    {
        // An inner id of -1 asks for the first item under the id, and an index of -1 means that
        // none fits. So {5, -1} gives 0, {5, 2} gives 2, and {5, 7} gives -1 although id 5 exists.
        qint64 id, inner, index;
    } cases[] = {{5, -1, 0}, {5, 2, 2}, {5, 1, 1}, {4, -1, -1}, {6, 0, -1}, {5, 7, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(sim->getItemIndex(c.id, c.inner), c.index) << c.id << "," << c.inner;

    CTestSimulation many;
    // The inner id is the number of items so far, so it equals the item's index: the three items
    // under id 7 are 7:4, 7:5 and 7:6. Id 8 falls in the gap between 7 and 9, and the next free id
    // is one above the largest, 12 + 1.
    for (qint64 id : {1, 2, 2, 4, 7, 7, 7, 9, 12})
        many.createItem(0, 0, false, -1, id, many.getItemList(-1).size());
    EXPECT_EQ(many.getItemIndex(4, -1), 3);
    EXPECT_EQ(many.getItemIndex(7, 6), 6);
    EXPECT_EQ(many.getItemIndex(7, 4), 4);
    EXPECT_EQ(many.getItemIndex(8, -1), -1);
    EXPECT_EQ(many.generateItemId(), 13);
}

TEST_F(SimulationTest, RemovalTellsTheOthersOnlyWhenTheIdIsGone)
{
    EXPECT_EQ(sim->generateItemId(), 1);
    CTestItem* parent = sim->add(0, 4);
    sim->add(0, 5, 0);
    sim->add(0, 5, 1);
    parent->setParameter("#ChildIdList", QVector<long long>{5}, QVector<long long>());
    // Item 5:0 still answers to id 5, so the parent's reference stays valid and must be kept.
    sim->removeItem(5, 1);
    EXPECT_EQ(parent->getParameterIntList("#ChildIdList", {}), QVector<long long>{5});
    sim->removeItem(5, 0);
    EXPECT_TRUE(parent->getParameterIntList("#ChildIdList", {}).isEmpty());
    // Ids are not reserved after a removal: with 4 the largest one left, 5 is given out again. A
    // stale reference to 5 would then name the new item.
    EXPECT_EQ(sim->generateItemId(), 5);
    // Removing an id that does not exist is harmless, and type -1 clears items of any type.
    sim->removeItem(99, 0);
    sim->clearItemList(-1);
    EXPECT_EQ(sim->getItemCount(), 0);
}

TEST_F(SimulationTest, RemovingSeveralItemsAtOnceLeavesWhatRemovingEachLeaves)
{
    // Items 1 to 6 (item 5 twice) that name each other as children, parents and dependants.
    const auto build = [](CTestSimulation& target) {
        for (qint64 id : {1, 2, 3, 4})
            target.add(0, id);
        target.add(0, 5, 0);
        target.add(0, 5, 1);
        target.add(0, 6);
        target.getItem(1, 0)->setParameter("#ChildIdList", QVector<long long>{2, 3, 5, 6}, QVector<long long>());
        target.getItem(3, 0)->setParameter("#ParentId", qint64(2), qint64(-1));
        target.getItem(4, 0)->setParameter("#DependedItemIdList", QVector<long long>{6, 3, 2}, QVector<long long>());
    };
    // Id 9 does not exist and {2, 0} comes twice; both must be ignored the second time or where
    // nothing is found. {5, 1} leaves 5:0, so references to 5 survive while those to 2 and 6 go.
    const QVector<QPair<qint64, qint64>> removed = {{2, 0}, {5, 1}, {6, 0}, {9, 0}, {2, 0}};
    SRegisteredSimulation registered;
    CTestSimulation& eachAlone = *registered.simulation;
    build(eachAlone);
    for (const auto& pair : removed)
        eachAlone.removeItem(pair.first, pair.second);
    build(*sim.simulation);
    sim->removeItems(removed);
    EXPECT_EQ(sim->itemKeys(), (QStringList{"1:0", "3:0", "4:0", "5:0"}));
    EXPECT_EQ(sim->getItem(1, 0)->getParameterIntList("#ChildIdList", {}), (QVector<long long>{3, 5}));
    // Read with 0 as the default, so that the -1 must come from the stored parameter and not from
    // its absence.
    EXPECT_EQ(sim->getItem(3, 0)->getParameterInt("#ParentId", 0), -1);
    EXPECT_EQ(sim->getItem(4, 0)->getParameterIntList("#DependedItemIdList", {}), QVector<long long>{3});
    // The items' parameters (all but the simulation's id) are the same either way.
    const auto itemBytes = [](const ISimulation& target) {
        QVector<QByteArray> bytes;
        for (const CItem* item : target.getItemList(-1))
            bytes.append(item->CDataPack::saveToByteArray());
        return bytes;
    };
    EXPECT_EQ(itemBytes(*sim.simulation), itemBytes(eachAlone));
    EXPECT_EQ(eachAlone.itemKeys(), sim->itemKeys());
}

TEST_F(SimulationTest, CompactListsDuplicatesAndMoves)
{
    CTestItem* parent = sim->add();
    CTestItem* child = sim->add();
    CTestItem* other = sim->add();
    CTestItem* grandChild = sim->add();
    parent->addChild(child->getId(), false);
    child->addChild(grandChild->getId(), false);
    // Child is dropped because its parent is in the list as well, the repeated id counts once, and
    // 77 names no item. What remains keeps the order of the list. Moving or copying such a list
    // handles no subtree twice.
    EXPECT_EQ(sim->getCompactItemIdList(
                  QVector<qint64>{child->getId(), parent->getId(), child->getId(), other->getId(), 77}, 0),
              (QVector<qint64>{parent->getId(), other->getId()}));

    parent->addChild(other->getId(), false);
    parent->setName("P", 0);
    const int count = sim->getItemCount();
    const qint64 copyId = sim->duplicateItem(parent->getId(), false);
    // The copy takes the whole subtree: parent, child, grandChild and other.
    EXPECT_EQ(sim->getItemCount(), count + 4);
    CItem* copy = sim->getItem(copyId, -1);
    EXPECT_EQ(copy->getName(0), QString("P"));
    EXPECT_EQ(copy->getChildIdList(-1, false).size(), 2);
    // The recursive list includes the item itself, so it has 1 + 2 children + 1 grandchild = 4
    // ids.
    EXPECT_EQ(copy->getChildIdList(-1, true).size(), 4);
    // The copies must hang under the copy, not be added to the original's children.
    EXPECT_EQ(parent->getChildIdList(-1, false), (QVector<qint64>{child->getId(), other->getId()}));
    EXPECT_EQ(sim->duplicateItem(99, false), -1);

    // Moving an item under its own descendant leaves it where it is.
    sim->setItemsParentId(QVector<qint64>{parent->getId()}, grandChild->getId());
    EXPECT_EQ(parent->getParentId(), -1);
    // A move changes both ends: the item gets its new parent and disappears from the old parent's
    // child list.
    sim->setItemsParentId(QVector<qint64>{grandChild->getId()}, other->getId());
    EXPECT_EQ(grandChild->getParentId(), other->getId());
    EXPECT_TRUE(child->getChildIdList(-1, false).isEmpty());
    // A parent that does not exist makes the item a top-level one.
    sim->setItemsParentId(QVector<qint64>{grandChild->getId()}, 99);
    EXPECT_EQ(grandChild->getParentId(), -1);
}

TEST_F(SimulationTest, MatchesAndOccurrences)
{
    CTestItem* a = sim->add(1);
    CTestItem* b = sim->add(1);
    sim->add(2)->setParameter("Entity", QString("g"), QString());
    a->setParameter("Entity", QString("g"), QString());
    b->setParameter("Entity", QString("g"), QString());
    // An empty identification matches nothing, although a and b both lack one. Otherwise
    // unidentified items would count as the same.
    EXPECT_TRUE(sim->getItemMatchList(1, QByteArray()).isEmpty());
    EXPECT_EQ(sim->getItemMatchList(a->getId()), QVector<CItem*>{a});
    // The item of type 2 has the same "Entity" but is left out, as occurrences stay within one
    // type.
    EXPECT_EQ(sim->getItemOccurrencesList(a->getId(), false), (QVector<CItem*>{a, b}));
    // With true the linked occurrences are asked for; an item that is not linked still gets
    // itself.
    EXPECT_EQ(sim->getItemOccurrencesList(a->getId(), true), QVector<CItem*>{a});
    b->setIsLinked(true);
    a->setIsLinked(true);
    EXPECT_EQ(sim->getItemOccurrencesList(a->getId(), true), (QVector<CItem*>{a, b}));

    // Matches compare the complete identification within one type.
    CTestItem* c = sim->add(2);
    a->setParameter("Complete", QString("m"), QString());
    b->setParameter("Complete", QString("m"), QString());
    c->setParameter("Complete", QString("m"), QString());
    EXPECT_EQ(sim->getItemMatchList(1, "m"), (QVector<CItem*>{a, b}));
    EXPECT_EQ(sim->getItemMatchList(b->getId()), (QVector<CItem*>{a, b}));
    EXPECT_EQ(sim->getItemMatchList(c->getId()), QVector<CItem*>{c});
    // Without an identification b matches itself alone and no longer a.
    b->setParameter("Complete", QString(), QString());
    EXPECT_EQ(sim->getItemMatchList(b->getId()), QVector<CItem*>{b});
}

TEST_F(SimulationTest, ParametersOfSeveralItems)
{
    CTestItem* a = sim->add();
    CTestItem* b = sim->add();
    const QVector<qint64> both{a->getId(), b->getId()};
    const QVector<qint64> none{50, 51};
    // The third argument is the default and the fourth the answer for differing values. With no
    // item found, or no ids at all, the default 7 is given and not -1.
    EXPECT_EQ(sim->getItemParameterInt(none, "k", 7, -1), 7);
    EXPECT_EQ(sim->getItemParameterInt(QVector<qint64>(), "k", 7, -1), 7);
    EXPECT_EQ(sim->getItemName(none, 0), QString());
    // The answer has three states: 0 for false, 1 for mixed and 2 for true.
    EXPECT_EQ(sim->getItemParameterBool(none, "k", true), 2);
    EXPECT_EQ(sim->getItemParameterBool(none, "k", false), 0);

    sim->setItemName(both, 0, "Same");
    EXPECT_EQ(sim->getItemName(both, 0), QString("Same"));
    b->setName("Other", 0);
    EXPECT_EQ(sim->getItemName(both, 0), QString("-Multiple-"));

    a->setParameter("k", qint64(3), qint64(0));
    // An item without the parameter counts with the default asked for. With default 3, b agrees
    // with a's 3; with default 0 the values are 3 and 0, so the answer is the -1 for differing
    // values.
    EXPECT_EQ(sim->getItemParameterInt(both, "k", 3, -1), 3);
    EXPECT_EQ(sim->getItemParameterInt(both, "k", 0, -1), -1);
    // A value equal to its default is not stored, so this removes "k" instead of keeping a 0.
    sim->setItemParameter(both, "k", qint64(0), qint64(0));
    EXPECT_TRUE(a->getIntParameterNameList(QString()).isEmpty());

    sim->setItemParameter(both, "on", true, false);
    EXPECT_EQ(sim->getItemParameterBool(both, "on", false), 2);
    b->setParameter("on", false, false);
    EXPECT_EQ(sim->getItemParameterBool(both, "on", false), 1);

    // NaN is unequal even to itself. A single item holding it gives the answer for differing
    // values, -9, and neither NaN nor the default.
    sim->setItemParameter(QVector<qint64>{a->getId()}, "x", std::numeric_limits<double>::quiet_NaN(), 0.0);
    EXPECT_EQ(sim->getItemParameterDouble(QVector<qint64>{a->getId()}, "x", 0.0, -9.0), -9.0);
    sim->setItemParameter(both, "s", QString("t"), QString());
    EXPECT_EQ(sim->getItemParameterString(both, "s", QString(), "M"), QString("t"));
    a->setParameter("v", DVector3D(1, 2, 3), DVector3D());
    // b has no "v" and counts with the zero default, which differs from (1, 2, 3).
    EXPECT_EQ(sim->getItemParameterDVector3D(both, "v", DVector3D(), DVector3D(9, 9, 9)), DVector3D(9, 9, 9));
}

TEST_F(SimulationTest, TimeCodeRange)
{
    EXPECT_EQ(sim->getTimeCodeRange(), QPointF(-1, -1));
    sim->addTimeCode(2.0, 20);
    sim->addTimeCode(0.5, 5);
    sim->addTimeCode(1.0, 10);
    EXPECT_EQ(sim->getTimeCodeRange(), QPointF(0.5, 2.0));
    // Halfway between the codes 1.0 and 2.0, hence halfway between the steps 10 and 20. Back
    // again, step 7.5 lies midway between 5 and 10, which gives 0.75.
    EXPECT_DOUBLE_EQ(sim->TimeCodeToTimeStep(1.5), 15.0);
    EXPECT_DOUBLE_EQ(sim->TimeStepToTimeCode(7.5), 0.75);
}

TEST_F(SimulationTest, LoadKeepsTheItemsOrderedById)
{
    // One step deletes items 3 and 4 and makes new ones under the freed ids; loading the
    // earlier bytes must still leave every item findable.
    sim->add(0, 1);
    sim->add(0, 3);
    sim->add(0, 4)->setName("Four", 0);
    const QByteArray bytes = sim->saveToByteArray();
    sim->removeItem(4, 0);
    sim->removeItem(3, 0);
    // With item 1 alone left, the new items get the ids 2 and 3. The load must therefore drop 2,
    // refill 3 and put a new 4 behind it; lookup by id relies on that order.
    sim->add();
    sim->add();
    ASSERT_EQ(sim->itemKeys(), (QStringList{"1:0", "2:0", "3:0"}));

    ASSERT_TRUE(sim->loadFromByteArray(bytes, -1));
    EXPECT_EQ(sim->itemKeys(), (QStringList{"1:0", "3:0", "4:0"}));
    ASSERT_NE(sim->getItem(4, 0), nullptr);
    EXPECT_EQ(sim->getItem(4, 0)->getName(0), QString("Four"));
    EXPECT_EQ(sim->saveToByteArray(), bytes);
}

TEST_F(SimulationTest, NameChangesAreAnnouncedAndViewsRedrawn)
{
    QSignalSpy spy(SimulationManager(), &CSimulationManager::SignalSimulationNameChanged);
    sim->setName("Wing");
    sim->setName("Wing");
    // Setting the same name again announces nothing.
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toLongLong(), sim.id);
    sim->setName(QString());
    EXPECT_EQ(spy.size(), 2);
    // An empty name removes the parameter instead of storing an empty string.
    EXPECT_EQ(sim->getStringParameterNameList(QString()), QStringList{"#CaseKey"});

    CFakeMainWindow window;
    WidgetManager()->addWidget(&window, WidgetMainWindow);
    SimulationManager()->addSimulation(sim.id, 0, -1);
    sim->refreshViews();
    // The window is a local object, so it is taken out of the widget manager before it is
    // destroyed at the end of the test.
    WidgetManager()->reset();
    EXPECT_EQ(window.m_Calls, (QStringList{"refreshView 0 1 1", "refreshView 1 1 1"}));
}

TEST_F(SimulationTest, SearchAndClearByType)
{
    CTestItem* keep = sim->add(1);
    CTestItem* gone = sim->add(2);
    CTestItem* fin = sim->add(2);
    fin->setName("Fin", 0);
    keep->setParameter("#ChildIdList", QVector<long long>{gone->getId(), fin->getId()}, QVector<long long>());

    // Identifications saved before an import shifted the ids by 10.
    CTestItem saved;
    // The ids here are 1, 2 and 3, so fin is saved as -7. Without an offset no item has that id;
    // with the offset 10 it becomes 3 again.
    saved.setId(fin->getId() - 10);
    saved.setItemType(2);
    saved.setName("Fin", 0);
    EXPECT_EQ(sim->searchItem(saved.saveIdentification()), -1);
    sim->setImportIdOffset(10);
    EXPECT_EQ(sim->searchItem(saved.saveIdentification()), fin->getId());
    sim->setImportIdOffset(0);
    // Of the items under one id, the one whose type and name the bytes hold; damaged bytes name none.
    CTestItem* second = sim->add(2, fin->getId(), 1);
    second->setName("Second", 0);
    saved.setId(fin->getId());
    saved.setName("Second", 0);
    // The result is the id shared by both items; it does not tell which inner id matched.
    EXPECT_EQ(sim->searchItem(saved.saveIdentification()), fin->getId());
    saved.setName("Third", 0);
    EXPECT_EQ(sim->searchItem(saved.saveIdentification()), -1);
    EXPECT_EQ(sim->searchItem(saved.saveIdentification().left(5)), -1);
    // Takes away the second item again, so that fin is the one left under its id, still named in
    // keep's child list.
    sim->removeItem(fin->getId(), 1);

    sim->clearItemList(2);
    EXPECT_EQ(sim->itemKeys(), QStringList{"1:0"});
    EXPECT_TRUE(keep->getParameterIntList("#ChildIdList", {}).isEmpty());
}

// Whether the model changed since the save is what comparing with the whole saved bytes gives,
// the saved bytes kept in several compressed pieces: a change anywhere (the last byte too) is
// seen, a change undone or one of the display only is none.
TEST_F(SimulationTest, ModelChangedSinceSavedAgainstPiecesKept)
{
    CTestItem* first = nullptr;
    for (int i = 0; i < 2000; ++i) {
        CTestItem* item = sim->add(i % 10);
        item->setParameter("Data", QString("item %1 of many, data that repeats").arg(i), QString());
        // Remembers the item made for i = 0, whose "Data" the edits below change and restore.
        first = first ? first : item;
    }
    const QByteArray model = sim->saveToByteArray();
    // Kept in several pieces.
    ASSERT_GT(model.size(), 3 * CSharedChunks::MaximumPiece);

    struct SCase
    {
        const char* name;
        std::function<QByteArray()> saved;
        std::function<void()> edit;
        bool changed;
    };
    QByteArray lastFlipped = model;
    lastFlipped[lastFlipped.size() - 1] = char(lastFlipped.at(lastFlipped.size() - 1) ^ 1);
    QByteArray firstFlipped = model;
    firstFlipped[0] = char(firstFlipped.at(0) ^ 0x10);
    const QVector<SCase> cases = {
        {"no change", [&] { return model; }, [] {}, false},
        {"model change undone", [&] { return model; },
         [&] {
             first->setParameter("Data", QString("other"), QString());
             // Exactly the text the loop gave to item 0, so the bytes are those of the model
             // again.
             first->setParameter("Data", QString("item 0 of many, data that repeats"), QString());
         },
         false},
        {"display only", [&] { return model; }, [&] { sim->m_Display.insert(1, "shown otherwise"); }, false},
        {"model changed", [&] { return model; }, [&] { first->setParameter("Data", QString("other"), QString()); },
         true},
        {"last byte", [&] { return lastFlipped; }, [] {}, true},
        {"first byte", [&] { return firstFlipped; }, [] {}, true},
        {"one byte more", [&] { return model + 'x'; }, [] {}, true},
        {"one byte less", [&] { return model.left(model.size() - 1); }, [] {}, true},
        {"never saved", [] { return QByteArray(); }, [] {}, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings back the model after the previous case's edit. The load refills existing items of
        // the same type, so the pointer in first stays usable from case to case.
        ASSERT_TRUE(sim->loadFromByteArray(model, 1.7));
        sim->m_Display.clear();
        ASSERT_EQ(sim->saveToByteArray(), model);
        sim->setSavedDataByteArray(c.saved());
        c.edit();
        sim->waitForSavedBytes();
        EXPECT_EQ(sim->getIsModelChangedSinceSaved(), c.changed);
        // Comparing the whole bytes gives the reference answer, which also checks the expectation
        // written in the table.
        EXPECT_EQ(sim->getIsModelChangedSinceSaved(), sim->saveToByteArray() != sim->getSavedDataByteArray());
    }
}
