/*
 * Feeds the lines of a help text into one process-wide CScopedParameterLists, sorted by scope
 * through the section headers of PelmoTables, and hands the resulting lists out by reference.
 */
#include "modules/pelmo/solver/PelmoHelpLists.h"

#include "modules/common/CScopedParameterLists.h"
#include "modules/pelmo/module/PelmoResources.h"
#include "modules/pelmo/solver/PelmoTables.h"

namespace
{
CScopedParameterLists& lists()
{
    static CScopedParameterLists all(PelmoScopeCount);
    return all;
}

// The scope whose header list holds the section name; -1 for none.
int scopeOfSection(const QString& name)
{
    // The lowest matching scope wins; "--bc", for example, is found in the header list of scope 1.
    for (int scope = 0; scope < PelmoScopeCount; ++scope)
        if (getPelmoScopeHeaderList(scope).contains(name))
            return scope;
    return -1;
}
}

QString getPelmoHelpFilePath()
{
    return QStringLiteral(":/modules/pelmo/files/tavlo_help_2_60.txt");
}

void extractPelmoData()
{
    // The path starts with ":/", Qt's prefix for embedded resources, so these are initialised
    // before the file is read.
    initPelmoResources();
    extractPelmoData(getPelmoHelpFilePath());
}

void extractPelmoData(const QString& path)
{
    lists().read(path, scopeOfSection);
}

void clearPelmoData()
{
    lists().clear();
}

const QStringList& getPelmoPlotParameterList(qint64 scope)
{
    return lists().plotNames(scope);
}

const QStringList& getPelmoPlotParameterDescription(qint64 scope)
{
    return lists().plotDescriptions(scope);
}

const QStringList& getPelmoLogParameterList(qint64 scope)
{
    return lists().logNames(scope);
}

const QStringList& getPelmoLogParameterDescription(qint64 scope)
{
    return lists().logDescriptions(scope);
}
