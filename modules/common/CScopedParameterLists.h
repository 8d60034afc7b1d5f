#pragma once

#include <QStringList>
#include <QVector>

#include <functional>

// The plot and log parameters a solver's help text lists per output scope.
// The text is read line by line, each line trimmed: "#" lines are comments;
// "[header]" picks the scope whose header it is (none for an unknown one) and
// closes the group; "{-plot}" and "{-log}" open a group ("{...}" anything else
// closes it); "<name> description" lines add to the open group of the current
// scope. A name is kept once per scope and group, with its first description;
// the description ends at a second ">". Lists only grow.
class CScopedParameterLists
{
public:
    // Empty lists for scopes 0 to scopeCount - 1.
    explicit CScopedParameterLists(int scopeCount);

    // Reads a help text; the scope of a header is scopeOf(header), -1 for none.
    // False, with nothing changed, when the file does not open.
    bool read(const QString& path, const std::function<int(const QString&)>& scopeOf);
    // Empties every list.
    void clear();

    // The lists of a scope; an empty list for a scope outside the range.
    const QStringList& plotNames(qint64 scope) const;
    const QStringList& plotDescriptions(qint64 scope) const;
    const QStringList& logNames(qint64 scope) const;
    const QStringList& logDescriptions(qint64 scope) const;

private:
    const QStringList& at(const QVector<QStringList>& lists, qint64 scope) const;

    QVector<QStringList> m_PlotNames;
    QVector<QStringList> m_PlotDescriptions;
    QVector<QStringList> m_LogNames;
    QVector<QStringList> m_LogDescriptions;
};
