#pragma once

#include <QByteArray>
#include <QVector>

// Bytes kept as pieces cut where their content says (not at fixed offsets), so that two byte
// arrays that differ in a few places cut into mostly equal pieces: pieces equal to those of
// neighbours given when the bytes are taken share their memory (the arrays are implicitly
// shared). Undo steps keep whole states this way at the cost of what changed between them.
class CSharedChunks
{
public:
    CSharedChunks() = default;
    // The bytes cut into pieces; a piece byte for byte equal to a piece of a neighbour is that piece.
    explicit CSharedChunks(const QByteArray& bytes, const QVector<const CSharedChunks*>& neighbours = {});

    // The bytes, whole again.
    QByteArray join() const;
    qint64 size() const { return m_nSize; }
    bool isEmpty() const { return m_nSize == 0; }
    const QVector<QByteArray>& pieces() const { return m_Pieces; }

    // The pieces are at least MinimumPiece bytes (but the last), at most MaximumPiece bytes.
    static constexpr int MinimumPiece = 2048;
    static constexpr int MaximumPiece = 65536;

private:
    QVector<QByteArray> m_Pieces;
    // The hash of each piece, kept so that a step taken beside this one need not read it again.
    QVector<quint64> m_Hashes;
    qint64 m_nSize = 0;
};
