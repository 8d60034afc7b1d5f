/*
 * Parses a solver's help text in one pass, carrying the current scope and open group from line to
 * line, and files each entry under both. Names and descriptions sit in parallel lists, so an index
 * into one is valid in the other. The accessors share one range check.
 */
#include "modules/common/CScopedParameterLists.h"

#include <QFile>
#include <QTextStream>

namespace
{
enum Group_e
{
    GroupNone,
    GroupPlot,
    GroupLog
};
}

CScopedParameterLists::CScopedParameterLists(int scopeCount)
    : m_PlotNames(scopeCount), m_PlotDescriptions(scopeCount), m_LogNames(scopeCount), m_LogDescriptions(scopeCount)
{
}

bool CScopedParameterLists::read(const QString& path, const std::function<int(const QString&)>& scopeOf)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    int scope = -1;
    Group_e group = GroupNone;
    QString raw;
    while (in.readLineInto(&raw))
    {
        const QString line = raw.trimmed();
        if (line.startsWith('#'))
            continue;
        if (line.startsWith('['))
        {
            // A header "[A] text" is reduced to "A" before the lookup. An index past the lists
            // becomes -1, so the entries below it are skipped.
            scope = scopeOf(line.section(']', 0, 0).remove('['));
            if (scope >= m_PlotNames.size())
                scope = -1;
            group = GroupNone;
            continue;
        }
        if (line.startsWith('{'))
        {
            const QString name = line.section('}', 0, 0).remove('{');
            group = name == QLatin1String("-log") ? GroupLog : name == QLatin1String("-plot") ? GroupPlot : GroupNone;
            continue;
        }
        if (group == GroupNone || scope < 0 || !line.startsWith('<'))
            continue;
        // "<h> head > 3 m" splits into "<h", " head " and " 3 m", giving name "h" and description
        // "head"; without any ">" the description is empty.
        const QStringList parts = line.split('>');
        const QString name = QString(parts.first()).remove('<');
        QStringList& names = group == GroupPlot ? m_PlotNames[scope] : m_LogNames[scope];
        QStringList& descriptions = group == GroupPlot ? m_PlotDescriptions[scope] : m_LogDescriptions[scope];
        // Skipping before either append keeps both lists the same length, also when a second text
        // is read.
        if (names.contains(name))
            continue;
        names << name;
        descriptions << (parts.size() > 1 ? parts.at(1).trimmed() : QString());
    }
    return true;
}

void CScopedParameterLists::clear()
{
    // Empties the inner lists only; the scope count stays, so read() can fill them again.
    for (QVector<QStringList>* lists : {&m_PlotNames, &m_PlotDescriptions, &m_LogNames, &m_LogDescriptions})
        for (QStringList& list : *lists)
            list.clear();
}

const QStringList& CScopedParameterLists::at(const QVector<QStringList>& lists, qint64 scope) const
{
    // Static, because the caller receives a reference that must outlive this call.
    static const QStringList empty;
    return scope >= 0 && scope < lists.size() ? lists.at(int(scope)) : empty;
}

const QStringList& CScopedParameterLists::plotNames(qint64 scope) const
{
    return at(m_PlotNames, scope);
}

const QStringList& CScopedParameterLists::plotDescriptions(qint64 scope) const
{
    return at(m_PlotDescriptions, scope);
}

const QStringList& CScopedParameterLists::logNames(qint64 scope) const
{
    return at(m_LogNames, scope);
}

const QStringList& CScopedParameterLists::logDescriptions(qint64 scope) const
{
    return at(m_LogDescriptions, scope);
}
