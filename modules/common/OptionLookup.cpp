/*
 * Reads an option list at a stored index and falls back to the default entry, with a log line,
 * when the index lies outside.
 */
#include "modules/common/OptionLookup.h"

#include "framework/CDebugger.h"

void reportOptionOutside(const QString& key, qint64 index, qint64 size)
{
    Debugger()->Debug(QStringLiteral("%1: stored value %2 lies outside its %3 choices; the default is written")
                          .arg(key)
                          .arg(index)
                          .arg(size));
}

QString optionAt(const QStringList& list, qint64 index, qint64 defaultIndex, const QString& key)
{
    if (isOptionIndex(index, list.size()))
        return list.at(int(index));
    reportOptionOutside(key, index, list.size());
    // With four entries, stored index 7 and default 1, entry 1 is returned. The default is tested
    // as well, since it may lie outside a shorter list.
    return isOptionIndex(defaultIndex, list.size()) ? list.at(int(defaultIndex)) : QString();
}

int optionAt(const QVector<int>& list, qint64 index, qint64 defaultIndex, const QString& key)
{
    if (isOptionIndex(index, list.size()))
        return list.at(int(index));
    reportOptionOutside(key, index, list.size());
    return isOptionIndex(defaultIndex, list.size()) ? list.at(int(defaultIndex)) : 0;
}
