/*
 * Checks one item at a time: its byte form and the reading back of it, its names, its
 * identification bytes, the defaults of its stored parameters, and the report made when no
 * simulation holds it. The items are local objects that are not added to a simulation, even where
 * a test gives them a simulation id. Whole byte arrays are compared where a test must show that
 * nothing at all was changed. The simulation manager is shared by the tests, so the fixture resets
 * it after each one.
 */
#include "common/CTestSimulation.h"

#include "common/CScriptedPrompt.h"
#include "core/CByteWriter.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
class ItemTest : public ::testing::Test
{
protected:
    // GoogleTest calls this even when an ASSERT has ended the test body early, so nothing left in
    // the shared manager reaches the next test.
    void TearDown() override { SimulationManager()->reset(); }
};

// Reads the indexes 0 to count - 1. The count may go past the names that were set, which shows
// what getName gives there.
QStringList namesOf(const CItem& item, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(item.getName(i));
    return names;
}
}

TEST_F(ItemTest, BytesOfANewItemAndTheirRoundTrip)
{
    CTestItem fresh;
    // The exact size is pinned, so a field added to or dropped from the byte form shows up here.
    EXPECT_EQ(fresh.saveToByteArray().size(), 188);
    EXPECT_EQ(fresh.getFullName(), QString());

    CTestItem item;
    item.setSimulationId(4);
    item.setId(7);
    item.setInnerId(2);
    item.setItemType(3);
    item.setItemKind(1);
    item.setMask(16);
    item.setName("Wing", 0);
    item.setName("Copy", 1);
    // The full name joins no more names than this count, so both "Wing" and "Copy" appear only
    // because it is 2.
    item.setOccurrenceCount(2);
    item.setGridDimension(IVector3D(3, 4, 5));
    item.setGridStatus(9);
    item.setDescription("d");

    // The loaded item stays in the simulation that holds it, whichever the bytes were saved from.
    CTestItem loaded;
    loaded.setSimulationId(5);
    // ASSERT ends the test if loading fails, as the checks below would then only read an unloaded
    // item.
    ASSERT_TRUE(loaded.loadFromByteArray(item.saveToByteArray(), 1.7));
    EXPECT_EQ(loaded.getSimulationId(), 5);
    EXPECT_EQ(loaded.getId(), 7);
    EXPECT_EQ(loaded.getInnerId(), 2);
    EXPECT_EQ(loaded.getItemType(), 3);
    EXPECT_EQ(loaded.getItemKind(), 1);
    EXPECT_EQ(loaded.getMask(), 16);
    EXPECT_EQ(loaded.getFullName(), QString("Wing @ Copy"));
    EXPECT_EQ(loaded.getGridDimension(), IVector3D(3, 4, 5));
    EXPECT_EQ(loaded.getDescription(), QString("d"));
    // The saved item had grid status 9, but a loaded item starts again at -1.
    EXPECT_EQ(loaded.getGridStatus(), -1);
    // The loaded item kept 5 while the source has 4, so the ids are levelled before whole byte
    // arrays are compared.
    item.setSimulationId(5);
    EXPECT_EQ(loaded.saveToByteArray(), item.saveToByteArray());
}

TEST_F(ItemTest, DamagedBytesLeaveTheItemUnchanged)
{
    CTestItem item;
    item.setId(7);
    item.setName("Wing", 0);
    const QByteArray bytes = item.saveToByteArray();

    CTestItem target;
    target.setId(3);
    target.setName("Keep", 0);
    const QByteArray before = target.saveToByteArray();
    // The cuts are no bytes at all, fewer than a 4-byte integer takes, a break further inside, and
    // just the last byte missing.
    for (int cut : {0, 3, 120, int(bytes.size()) - 1})
        EXPECT_FALSE(target.loadFromByteArray(bytes.left(cut), 1.7)) << cut;
    // A name count far beyond the bytes that follow.
    QByteArray huge = bytes.left(104 + 48);
    // These four bytes read as 2147483647 with the high byte first.
    huge.append("\x7f\xff\xff\xff", 4);
    EXPECT_FALSE(target.loadFromByteArray(huge, 1.7));
    // One comparison after all the failures: a load that gave up halfway must not leave any of its
    // values behind.
    EXPECT_EQ(target.saveToByteArray(), before);
}

TEST_F(ItemTest, NamesAndFullName)
{
    CTestItem item;
    // Setting index 3 leaves 0 to 2 as empty names, and reading index 4 past the end gives an
    // empty one too.
    item.setName("C", 3);
    EXPECT_EQ(namesOf(item, 5), (QStringList{"", "", "", "C", ""}));
    // A negative index is ignored on writing and reads as empty, and the names already set stay as
    // they were.
    item.setName("X", -1);
    EXPECT_EQ(item.getName(-1), QString());
    EXPECT_EQ(namesOf(item, 4), (QStringList{"", "", "", "C"}));

    // The full name stops at the first empty name, so "A", "", "C" gives "A" and not "A @ C". It
    // also stops at the occurrence count or at the last name, whichever comes first: a count of 5
    // with three names joins three.
    const struct
    {
        QStringList names;
        qint64 count;
        const char* full;
    } cases[] = {{{"A", "", "C"}, 3, "A"}, {{"A", "B"}, 2, "A @ B"}, {{"A", "B"}, 1, "A"}, {{"A", "B", "C"}, 5, "A @ B @ C"}};
    for (const auto& c : cases) {
        CTestItem named;
        for (int i = 0; i < c.names.size(); ++i)
            named.setName(c.names.at(i), i);
        named.setOccurrenceCount(c.count);
        EXPECT_EQ(named.getFullName(), QString(c.full)) << c.names.join(",").toStdString();
    }
}

TEST_F(ItemTest, IdentificationMatchesWithTheImportOffset)
{
    CTestItem saved;
    saved.setId(5);
    saved.setItemType(2);
    saved.setName("Fin", 0);
    const QByteArray bytes = saved.saveIdentification();

    CTestItem shifted;
    shifted.setId(15);
    shifted.setItemType(2);
    shifted.setName("Fin", 0);
    // The offset is added to the stored id: 5 + 10 = 15 is the id of the shifted item. With offset
    // 0 the ids 5 and 15 differ.
    EXPECT_TRUE(shifted.isMatchIdentification(bytes, 10));
    EXPECT_FALSE(shifted.isMatchIdentification(bytes, 0));
    shifted.setItemType(3);
    EXPECT_FALSE(shifted.isMatchIdentification(bytes, 10));
    shifted.setItemType(2);
    shifted.setName("Rudder", 0);
    EXPECT_FALSE(shifted.isMatchIdentification(bytes, 10));
    EXPECT_FALSE(shifted.isMatchIdentification(QByteArray(), 10));

    // A stored id that the offset would carry past 64 bits names no item.
    saved.setId(std::numeric_limits<qint64>::max());
    // Name and type agree again, so the id alone decides. The largest value plus 2 would wrap
    // round to the smallest plus 1, which is just the id set next; only an overflow check keeps
    // the two from matching.
    shifted.setName("Fin", 0);
    shifted.setId(std::numeric_limits<qint64>::min() + 1);
    EXPECT_FALSE(shifted.isMatchIdentification(saved.saveIdentification(), 2));
}

TEST_F(ItemTest, ConvertFlipsOnlyWhenApplied)
{
    CTestItem item;
    item.setConvert(IVector3D(1, 0, 1), false);
    EXPECT_TRUE(item.m_nFlips.isEmpty());
    EXPECT_EQ(item.getConvert(), IVector3D(1, 0, 1));
    // The same value is set again, yet this time axes 0 and 2 are flipped. The flips follow from
    // the nonzero components, not from a change against the stored value.
    item.setConvert(IVector3D(1, 0, 1), true);
    EXPECT_EQ(item.m_nFlips, (QVector<int>{0, 2}));
}

TEST_F(ItemTest, CopyDataTakesIdentityTooButForTheSimulation)
{
    CTestItem source;
    source.setId(8);
    source.setSimulationId(3);
    source.setParameter("Data", QString("x"), QString());
    CTestItem copy;
    copy.setSimulationId(6);
    copy.copyData(&source);
    EXPECT_EQ(copy.getId(), 8);
    EXPECT_EQ(copy.getSimulationId(), 6);
    EXPECT_EQ(copy.getItemData(), QByteArray("x"));
}

TEST_F(ItemTest, DefaultsOfTheStoredKeys)
{
    CTestItem item;
    EXPECT_EQ(item.getParentId(), -1);
    EXPECT_EQ(item.getCellPointTolerance(), 0.0);
    item.setCellPointTolerance(0.0);
    // The fallback of -5.0 differs from the stored 0.0, so the result shows that 0.0 was really
    // written and not left out as a default.
    EXPECT_EQ(item.getParameterDouble("#CellPointTolerance", -5.0), 0.0);
    item.setParentId(-1, true);
    item.setParentId(4, true);
    item.setParentId(-1, true);
    // -1 is stored explicitly: only 999999 would be left out.
    EXPECT_EQ(item.getParameterInt("#ParentId", 77), -1);
    EXPECT_TRUE(item.getGridTransform().isIdentity());
}

TEST_F(ItemTest, TreeOperationsOutsideASimulationReport)
{
    CTestItem item;
    // With false the call needs the simulation to reach the other item, so it reports the error
    // and leaves the parent id at -1.
    item.setParentId(3, false);
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Item Error"));
    EXPECT_EQ(TestPrompt().lastCall().text, QString("Item is not inside any simulation"));
    EXPECT_EQ(TestPrompt().lastCall().buttons, int(PromptButton::Ok));
    EXPECT_EQ(item.getParentId(), -1);
    // Cleared so that the count below covers the addChild call alone.
    TestPrompt().clear();
    item.addChild(4, false);
    EXPECT_EQ(TestPrompt().calls().size(), 1);
}
