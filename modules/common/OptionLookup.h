#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Looks up the entry of an option list at a stored index. Stored indexes come
// from files, so one outside the list falls back to the entry at the option's
// default index (and to an empty text when that is outside too), with a line
// in the debug log naming the key.
QString optionAt(const QStringList& list, qint64 index, qint64 defaultIndex, const QString& key);
// The same for an integer list (value lists); the fallback is the value at the default index, else 0.
int optionAt(const QVector<int>& list, qint64 index, qint64 defaultIndex, const QString& key);
// Writes the debug-log line of a stored index outside a list of that size.
void reportOptionOutside(const QString& key, qint64 index, qint64 size);
// Whether the index lies inside a list of that size.
inline bool isOptionIndex(qint64 index, qint64 size)
{
    return index >= 0 && index < size;
}
