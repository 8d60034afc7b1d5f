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
