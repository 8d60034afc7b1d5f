#pragma once

#include <QByteArray>
#include <QVector>

// Keeps small pieces of widget state (a byte array per key) for the life of
// the process, so a dock built again can restore what the user entered.
// Nothing is written to disk.
class CStateSaver
{
public:
    // Keys in the order they were first saved; each occurs once.
    const QVector<qint64>& getKeyList() const { return m_nKeyList; }

    // Stores the bytes under the key, replacing an earlier value in place.
    void Save(qint64 key, const QByteArray& data);
    // The bytes stored under the key; empty when the key is absent.
    QByteArray Load(qint64 key) const;
    // Stores a list of doubles (32-bit count, then big-endian doubles) under the key.
    void SaveDouble(qint64 key, const QVector<double>& values);
    // The doubles stored by SaveDouble; empty when the key is absent or the bytes are damaged.
    QVector<double> LoadDouble(qint64 key) const;

    // Forgets every key; for tests.
    void reset();

private:
    QVector<qint64> m_nKeyList;
    QVector<QByteArray> m_ValueList;
};

// The program's state saver.
CStateSaver* StateSaver();
