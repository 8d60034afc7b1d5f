#include "core/CSharedChunks.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace
{
QByteArray randomBytes(int size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(random() & 0xFF);
    return bytes;
}

// The bytes of the pieces of one that are not pieces of the other (by their memory).
qint64 unsharedBytes(const CSharedChunks& one, const CSharedChunks& other)
{
    std::set<const char*> known;
    for (const QByteArray& piece : other.pieces())
        known.insert(piece.constData());
    qint64 bytes = 0;
    for (const QByteArray& piece : one.pieces())
        if (!known.count(piece.constData()))
            bytes += piece.size();
    return bytes;
}
} // namespace

TEST(CSharedChunks, JoinGivesTheBytesBackInPiecesOfBoundedSize)
{
    for (int size : {0, 1, CSharedChunks::MinimumPiece, CSharedChunks::MinimumPiece + 1, 100000, 1 << 20}) {
        const QByteArray bytes = randomBytes(size, unsigned(size));
        const CSharedChunks chunks(bytes);
        EXPECT_EQ(chunks.size(), size);
        EXPECT_EQ(chunks.join(), bytes) << size;
        for (int p = 0; p < chunks.pieces().size(); ++p) {
            EXPECT_LE(chunks.pieces().at(p).size(), CSharedChunks::MaximumPiece);
            if (p + 1 < chunks.pieces().size()) {
                EXPECT_GE(chunks.pieces().at(p).size(), CSharedChunks::MinimumPiece);
            }
        }
    }
    // Bytes of one value throughout are cut at the largest size.
    const QByteArray zeros(300000, '\0');
    const CSharedChunks flat(zeros);
    EXPECT_EQ(flat.join(), zeros);
    EXPECT_EQ(flat.pieces().size(), 5);
}

TEST(CSharedChunks, AreTheSameAsTheirBytesAndNoOthers)
{
    const QByteArray bytes = randomBytes(300000, 7);
    const CSharedChunks chunks(bytes);
    ASSERT_GT(chunks.pieces().size(), 1);
    const auto flipped = [&bytes](int at) {
        QByteArray other = bytes;
        other[at] = char(other.at(at) ^ 1);
        return other;
    };
    struct SCase
    {
        const char* name;
        QByteArray other;
        bool same;
    } cases[] = {
        {"the same", bytes, true},
        {"first byte", flipped(0), false},
        {"a byte at a piece's end", flipped(CSharedChunks::MaximumPiece - 1), false},
        {"last byte", flipped(bytes.size() - 1), false},
        {"one byte more", bytes + 'x', false},
        {"one byte less", bytes.left(bytes.size() - 1), false},
        {"none", QByteArray(), false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(chunks.isSameAs(c.other), c.same) << c.name;
    EXPECT_TRUE(CSharedChunks().isSameAs(QByteArray()));
    EXPECT_FALSE(CSharedChunks().isSameAs(QByteArray(1, '\0')));
}

TEST(CSharedChunks, BytesChangedInPlacesShareTheOtherPiecesWithTheirNeighbour)
{
    const QByteArray before = randomBytes(2 << 20, 1);
    const CSharedChunks first(before);
    struct SCase
    {
        const char* name;
        QByteArray after;
    };
    QByteArray replaced = before;
    replaced[700000] = char(replaced.at(700000) ^ 1);
    QByteArray inserted = before;
    inserted.insert(1000000, randomBytes(500, 2));
    QByteArray removed = before;
    removed.remove(1500000, 3000);
    const SCase cases[] = {{"replaced", replaced}, {"inserted", inserted}, {"removed", removed}};
    for (const SCase& c : cases) {
        const CSharedChunks next(c.after, {&first});
        EXPECT_EQ(next.join(), c.after) << c.name;
        // Only the pieces about the change are new; the rest are the neighbour's own memory.
        EXPECT_LE(unsharedBytes(next, first), 3 * CSharedChunks::MaximumPiece) << c.name;
        EXPECT_GT(next.pieces().size(), 50) << c.name;
    }
    // Without a neighbour nothing is shared, and equal bytes share every piece.
    EXPECT_EQ(unsharedBytes(CSharedChunks(before), first), before.size());
    EXPECT_EQ(unsharedBytes(CSharedChunks(before, {nullptr, &first}), first), 0);
}

namespace
{
// Bytes as a display writes them: many records alike but for their numbers.
QByteArray records(int count, int changed = -1, char flag = 'v')
{
    QByteArray bytes;
    for (int r = 0; r < count; ++r) {
        bytes += "drawable " + QByteArray::number(r) + " colour 0.8 0.8 0.8 width 1.0 legend 10 20 200 40 ";
        bytes += r == changed ? char(flag ^ 1) : flag;
        bytes += QByteArray(150, '\0');
    }
    return bytes;
}
} // namespace

TEST(CSharedChunks, RepeatedRecordsKeepAFractionOfTheirSizeAndJoinToTheBytesOfEachStep)
{
    const QByteArray before = records(20000);
    const CSharedChunks first(before);
    EXPECT_EQ(first.join(), before);
    EXPECT_LT(first.keptBytes() * 8, before.size());
    // One flag changed: its piece alone is new, and each step joins to its own bytes.
    const QByteArray after = records(20000, 12345);
    ASSERT_NE(after, before);
    const CSharedChunks next(after, {&first});
    EXPECT_EQ(next.size(), after.size());
    EXPECT_EQ(next.join(), after);
    EXPECT_EQ(first.join(), before);
    EXPECT_LE(unsharedBytes(next, first), CSharedChunks::MaximumPiece);
    EXPECT_LT(unsharedBytes(next, first), next.keptBytes());
    // Every flag changed: nothing of the neighbour fits, the bytes still come back whole.
    const QByteArray flipped = records(20000, -1, 'h');
    const CSharedChunks other(flipped, {&first, &next});
    EXPECT_EQ(other.join(), flipped);
    EXPECT_EQ(unsharedBytes(other, first), other.keptBytes());
    // Pieces too short or too random to compress are kept as they were given, beside compressed ones.
    QByteArray mixed = randomBytes(100000, 3) + before.left(100000) + QByteArray("tail");
    const CSharedChunks both(mixed, {&first});
    EXPECT_EQ(both.join(), mixed);
    EXPECT_GT(both.keptBytes(), 100000);
    EXPECT_LT(both.keptBytes(), 150000);
}

TEST(CBackgroundChunks, GivesBackTheBytesLastTakenAsTheyWereWhenTaken)
{
    CBackgroundChunks kept;
    EXPECT_TRUE(kept.join().isEmpty());
    EXPECT_EQ(kept.chunks().size(), 0);
    QByteArray given = records(20000);
    const QByteArray before = given;
    kept.take(given);
    // The caller's bytes changed and let go while the pieces are being made change nothing kept.
    given[100] = char(given.at(100) ^ 1);
    given.clear();
    EXPECT_EQ(kept.join(), before);
    EXPECT_EQ(kept.chunks().size(), before.size());
    // Compressed as pieces made on the caller's thread are, to the same pieces.
    const CSharedChunks here(before);
    EXPECT_EQ(kept.chunks().pieces(), here.pieces());
    EXPECT_LT(kept.chunks().keptBytes() * 8, before.size());
    // Bytes taken again stand for the earlier ones, empty ones too.
    const QByteArray other = randomBytes(300000, 4);
    kept.take(other);
    kept.take(other + "x");
    EXPECT_EQ(kept.join(), other + "x");
    kept.take(QByteArray());
    EXPECT_TRUE(kept.join().isEmpty());
}

TEST(CBackgroundChunks, SharesThePiecesOfItsNeighboursOnceTheirsAreMade)
{
    const QByteArray before = records(20000);
    const QByteArray after = records(20000, 12345);
    CBackgroundChunks first;
    first.take(before);
    CBackgroundChunks next;
    next.take(after, {nullptr, &first});
    // The neighbour goes before the pieces are asked for: they are its pieces still.
    const CBackgroundChunks kept = first;
    first.take(QByteArray());
    EXPECT_EQ(next.join(), after);
    EXPECT_EQ(kept.join(), before);
    EXPECT_LE(unsharedBytes(next.chunks(), kept.chunks()), CSharedChunks::MaximumPiece);
    EXPECT_EQ(next.chunks().pieces(), CSharedChunks(after, {&kept.chunks()}).pieces());
}

TEST(CSharedChunks, ManyBytesGiveThePiecesEachPieceGivesAloneAndAreHandedPieceByPiece)
{
    // From a few hundred kilobytes to several megabytes more than are compressed in one stretch.
    for (int count : {2000, 20000, 60000}) {
        const QByteArray bytes = records(count) + randomBytes(70000, unsigned(count));
        const CSharedChunks whole(bytes);
        ASSERT_EQ(whole.join(), bytes) << count;
        // Handed in order, each piece as the bytes have it.
        QVector<qint64> starts;
        qint64 handed = 0;
        ASSERT_TRUE(whole.forEachPiece([&](qint64 position, const char* data, int length) {
            EXPECT_EQ(position, handed);
            EXPECT_EQ(QByteArray(data, length), bytes.mid(int(position), length));
            starts.append(position);
            handed += length;
            return true;
        }));
        EXPECT_EQ(handed, bytes.size());
        ASSERT_EQ(starts.size(), whole.pieces().size());
        starts.append(bytes.size());
        // Each piece is kept as that piece alone is kept, wherever it lies.
        for (int p = 0; p < whole.pieces().size(); ++p) {
            const CSharedChunks alone(bytes.mid(int(starts.at(p)), int(starts.at(p + 1) - starts.at(p))));
            ASSERT_EQ(alone.pieces().size(), 1);
            EXPECT_EQ(alone.pieces().first(), whole.pieces().at(p)) << count << " piece " << p;
        }
        // One flag changed near the end: only the pieces around it are new.
        const QByteArray after = records(count, count - 10) + randomBytes(70000, unsigned(count));
        const CSharedChunks next(after, {&whole});
        EXPECT_EQ(next.join(), after);
        EXPECT_GT(unsharedBytes(next, whole), 0);
        EXPECT_LE(unsharedBytes(next, whole), CSharedChunks::MaximumPiece);
        // Handing stops at the first false.
        int calls = 0;
        EXPECT_FALSE(whole.forEachPiece([&](qint64, const char*, int) { return ++calls < 2; }));
        EXPECT_EQ(calls, 2);
    }
}
