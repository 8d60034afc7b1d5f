#pragma once

// Values read straight from a data pack's byte form (CDataPack::saveToByteArray), without making
// the pack.

#include <QByteArray>
#include <QString>
#include <QVector>

namespace DataPackBytes
{
// The integer list the bytes hold under a key of the pack's first level (no dots): what a pack
// loaded from them gives for the key (empty when it holds none). Only the bytes up to the lists
// are read; false when those do not read as the form.
bool readIntList(const QByteArray& bytes, const QString& key, QVector<long long>* values);
} // namespace DataPackBytes
