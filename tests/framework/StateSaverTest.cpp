/*
 * Checks a store of byte arrays under integer keys, and its helpers that pack a list of doubles
 * into such an entry. SaveDouble and LoadDouble share their entries with Save and Load, so the
 * tests can read the packed bytes directly or plant damaged ones.
 */
#include "framework/CStateSaver.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// The store is shared by the whole process, so it is emptied on both sides of a test.
class StateSaverTest : public ::testing::Test
{
protected:
    void SetUp() override { StateSaver()->reset(); }
    void TearDown() override { StateSaver()->reset(); }
};
}

TEST_F(StateSaverTest, MissingKeysGiveEmptyResults)
{
    EXPECT_TRUE(StateSaver()->Load(7).isEmpty());
    EXPECT_TRUE(StateSaver()->LoadDouble(7).isEmpty());
}

TEST_F(StateSaverTest, SavingTwiceKeepsOneKeyInPlace)
{
    StateSaver()->Save(2, "first");
    StateSaver()->Save(0, "other");
    StateSaver()->Save(2, "second");
    // Keys stay in the order of their first save, unsorted; saving again replaces the bytes
    // without moving the key.
    EXPECT_EQ(StateSaver()->getKeyList(), (QVector<qint64>{2, 0}));
    EXPECT_EQ(StateSaver()->Load(2), QByteArray("second"));
    EXPECT_EQ(StateSaver()->Load(0), QByteArray("other"));
}

TEST_F(StateSaverTest, DoubleLayout)
{
    StateSaver()->SaveDouble(1, {1.5, -2.0});
    // A big-endian 32-bit count, then 8 bytes for each double.
    EXPECT_EQ(StateSaver()->Load(1).toHex(), QByteArray("00000002"
                                                        "3ff8000000000000"
                                                        "c000000000000000"));
    EXPECT_EQ(StateSaver()->LoadDouble(1), (QVector<double>{1.5, -2.0}));

    StateSaver()->SaveDouble(3, {});
    // An empty list still stores its count, four zero bytes.
    EXPECT_EQ(StateSaver()->Load(3), QByteArray(4, '\0'));
    EXPECT_TRUE(StateSaver()->LoadDouble(3).isEmpty());
}

TEST_F(StateSaverTest, DamagedDoubleBytesGiveEmptyList)
{
    const QByteArray good = QByteArray::fromHex("000000023ff8000000000000c000000000000000");
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // The good bytes take 4 + 2 * 8 = 20; one less must give no list at all, not the first double
    // alone.
    const Case cases[] = {
        {"truncated in the last double", good.left(good.size() - 1)},
        {"truncated count", good.left(3)},
        {"negative count", QByteArray::fromHex("ffffffff3ff8000000000000")},
        {"huge count", QByteArray::fromHex("7fffffff3ff8000000000000")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StateSaver()->Save(5, c.bytes);
        EXPECT_TRUE(StateSaver()->LoadDouble(5).isEmpty());
    }
}
