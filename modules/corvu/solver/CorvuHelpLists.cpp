/*
 * Holds the plot and log parameter names that the solver's help text lists for each scope. One
 * shared store is filled by the extract functions, emptied by the clear function and read by the
 * getters. Extraction has to run before the getters have anything to return.
 */
#include "modules/corvu/solver/CorvuHelpLists.h"

#include "modules/common/CScopedParameterLists.h"
#include "modules/corvu/module/CorvuResources.h"
#include "modules/corvu/solver/CorvuTables.h"

namespace
{
CScopedParameterLists& lists()
{
    // Created at the first call, so no other static object can meet it unconstructed.
    static CScopedParameterLists all(CorvuScopeCount);
    return all;
}

// The scope whose header is the text; -1 for none.
int scopeOfHeader(const QString& header)
{
    // The whole header must match, case included.
    for (int scope = 0; scope < CorvuScopeCount; ++scope)
        if (getCorvuScopeHeaderList(scope).contains(header))
            return scope;
    return -1;
}
}

QString getCorvuHelpFilePath()
{
    return QStringLiteral(":/modules/corvu/files/corvu_help_file.txt");
}

void extractCorvuData()
{
    // Must come first: a path beginning with ":/" opens only once its Qt resource is registered.
    initCorvuResources();
    extractCorvuData(getCorvuHelpFilePath());
}

void extractCorvuData(const QString& path)
{
    lists().read(path, scopeOfHeader);
}

void clearCorvuData()
{
    lists().clear();
}

const QStringList& getCorvuPlotParameterList(qint64 scope)
{
    return lists().plotNames(scope);
}

const QStringList& getCorvuPlotParameterDescription(qint64 scope)
{
    return lists().plotDescriptions(scope);
}

const QStringList& getCorvuLogParameterList(qint64 scope)
{
    return lists().logNames(scope);
}

const QStringList& getCorvuLogParameterDescription(qint64 scope)
{
    return lists().logDescriptions(scope);
}

const QStringList& getCorvuTableParameterList(qint64)
{
    // Static because a reference to it is returned.
    static const QStringList empty;
    return empty;
}

const QStringList& getCorvuTableParameterDescription(qint64)
{
    static const QStringList empty;
    return empty;
}
