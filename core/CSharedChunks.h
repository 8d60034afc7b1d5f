#pragma once

#include <QByteArray>
#include <QVector>

#include <functional>
#include <future>

// Bytes kept as pieces cut where their content says (not at fixed offsets), so that two byte
// arrays that differ in a few places cut into mostly equal pieces: pieces equal to those of
// neighbours given when the bytes are taken share their memory (the arrays are implicitly
// shared). Each piece is kept compressed when that makes it smaller, so a piece of repeated
// records (display bytes) keeps a fraction of its size. Undo steps keep whole states this way
// at the cost of what changed between them.
class CSharedChunks
{
public:
    CSharedChunks() = default;
    // The bytes cut into pieces; a piece byte for byte equal to a piece of a neighbour is that piece.
    explicit CSharedChunks(const QByteArray& bytes, const QVector<const CSharedChunks*>& neighbours = {});

    // The bytes, whole again.
    QByteArray join() const;
    // Hands the bytes to take piece by piece, in order, each inflated in turn into one buffer
    // (the bytes are never whole at once): its position in the bytes, its data and length. False
    // when take gives false (nothing more is handed) or a piece does not inflate.
    bool forEachPiece(const std::function<bool(qint64 at, const char* data, int length)>& take) const;
    // Whether the pieces hold these very bytes; compared piece by piece up to the first that differs.
    bool isSameAs(const QByteArray& bytes) const;
    qint64 size() const { return m_nSize; }
    bool isEmpty() const { return m_nSize == 0; }
    // The pieces as kept: compressed, or as given where compressing does not make one smaller.
    const QVector<QByteArray>& pieces() const { return m_Pieces; }
    // The bytes the pieces keep, those shared with a neighbour included.
    qint64 keptBytes() const;

    // The pieces are at least MinimumPiece bytes (but the last), at most MaximumPiece bytes,
    // before they are compressed.
    static constexpr int MinimumPiece = 2048;
    static constexpr int MaximumPiece = 65536;

private:
    QVector<QByteArray> m_Pieces;
    // The length of each piece as given; a kept piece of that length is not compressed.
    QVector<int> m_Lengths;
    qint64 m_nSize = 0;
};

// Bytes kept as CSharedChunks that are cut and compressed on a thread of their own: taking them
// costs the caller a reference to the bytes. Asking for them waits until the pieces are made.
// Copies share the pieces.
class CBackgroundChunks
{
public:
    CBackgroundChunks() = default;
    // Starts cutting the bytes, sharing the pieces of the neighbours (as CSharedChunks does, once
    // their own pieces are made); the pieces of earlier bytes are let go.
    void take(const QByteArray& bytes, const QVector<const CBackgroundChunks*>& neighbours = {});
    // The bytes, whole again.
    QByteArray join() const;
    // The chunks made of the bytes last taken (empty ones before any).
    const CSharedChunks& chunks() const;

private:
    std::shared_future<CSharedChunks> m_Chunks;
};
