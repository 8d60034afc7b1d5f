// CDravoSimulation: the log requests of the configuration echo's output
// section, as log items and log-file entries of the solver settings.

#include "modules/dravo/model/CDravoSimulation.h"

#include "framework/CItem.h"
#include "modules/dravo/echo/DravoEchoText.h"
#include "modules/dravo/model/CDravoItem.h"
#include "modules/dravo/model/CLogItem.h"
#include "modules/dravo/solver/CSolverExporter.h"
#include "modules/dravo/solver/CSolverRequestWriter.h"
#include "modules/dravo/solver/DravoHelpLists.h"

#include <QDir>
#include <QHash>

namespace
{
// Interval words by LogEvery_e value.
const QStringList& logIntervalWords()
{
    // The position is the stored interval: "per.step" is found at 1 and handed to setLogEvery as
    // 1. The words must therefore keep the order of the enum.
    static const QStringList words{QStringLiteral("per.iter"), QStringLiteral("per.step"),
                                   QStringLiteral("per.cycle")};
    return words;
}

// The scope code of a scope word, 0 for any other text.
qint64 scopeCode(const QString& scope)
{
    static const QVector<QPair<QString, qint64>> codes{{QStringLiteral("all.zones"), ScopeAllZones},
                                                       {QStringLiteral("all.bodies"), ScopeAllBodies},
                                                       {QStringLiteral("all.formations"), ScopeAllFormations},
                                                       {QStringLiteral("all.forces"), ScopeAllForces},
                                                       {QStringLiteral("global"), ScopeGlobal}};
    for (const auto& code : codes)
        if (scope == code.first)
            return code.second;
    return 0;
}
} // namespace

// Builds the log items from the output section without inserting them anywhere. They are allocated
// here and handed over as plain pointers, so the caller has to take them over, as readSolverLogs
// does.
QVector<CLogItem*> CDravoSimulation::extractLogItemList() const
{
    // The log files lie beside the "global.log" that was read, whatever the current directory.
    QString directory = m_sGlobalLogFolder;
    // An empty folder stays empty, as a separator added to it would turn the file names into paths
    // from the root.
    if (!directory.isEmpty() && !directory.endsWith(QDir::separator()) && !directory.endsWith('/'))
        directory += QDir::separator();
    // Items of the reading (ids above the import offset) by analysed name, the first one winning.
    QHash<QString, qint64> itemIds;
    for (const CItem* item : m_pItemList) {
        const auto* dravoItem = dynamic_cast<const CDravoItem*>(item);
        if (dravoItem && item->getId() > getImportIdOffset() && !itemIds.contains(dravoItem->getAnalyzeName()))
            itemIds.insert(dravoItem->getAnalyzeName(), item->getId());
    }
    // Which quantities are accepted depends on the solver mode, so the settings that determine it
    // must be read before the logs.
    const QStringList& quantities =
        getLogParameterExtractedNames(CSolverRequestWriter(m_Solver, this).solverMode());

    QVector<CLogItem*> logs;
    // The log that following "items" lines add to; null while there is none to fill.
    CLogItem* current = nullptr;
    const QStringList section =
        getGlobalLogSection(QStringLiteral("###### Out ######"), QStringLiteral("#############"), QString());
    for (QString line : section) {
        // With "#", blanks and tabs gone, "# log: forces; per.step" becomes "log:forces;per.step"
        // and the pieces can be compared directly.
        line.remove('#');
        line.remove(' ');
        line.remove('\t');
        const QStringList pieces = line.split(':', Qt::SkipEmptyParts);
        const QString kind = pieces.value(0);
        if (kind == QLatin1String("log")) {
            const QStringList parts = pieces.value(1).split(';', Qt::SkipEmptyParts);
            const QString name = parts.value(0).trimmed();
            const int every = logIntervalWords().indexOf(parts.value(1));
            // Cleared before the checks, so that the "items" lines of a rejected log are dropped
            // and not added to the log before it.
            current = nullptr;
            // The name becomes a file of the run directory: a plain name only.
            if (every < 0 || name.isEmpty() || !echoSafeText(name) || !CSolverExporter::isPlainFileName(name))
                continue;
            current = new CLogItem;
            current->setAnalyzeName(name);
            current->setName(name, 0);
            current->setLogName(name);
            current->setFileName(QStringLiteral("%1%2.log").arg(directory, name).trimmed());
            current->setLogEvery(every);
            // Appended before its items are read, so a log without a usable column is returned
            // too.
            logs.append(current);
        } else if (kind == QLatin1String("items")) {
            if (!current)
                continue;
            for (const QString& request : pieces.value(1).split(';', Qt::SkipEmptyParts)) {
                // A request reads "quantity@scope". One that fails a check below is left out
                // alone; the others on the line still count.
                const QStringList parts = request.split('@', Qt::SkipEmptyParts);
                const QString quantity = parts.value(0);
                const QString scope = parts.value(1);
                if (!quantities.contains(quantity))
                    continue;
                // The fixed scope words come first, so an item that bears such a name cannot be
                // reached by it. Zero then means that neither a word nor an item matched.
                qint64 scopeId = scopeCode(scope);
                if (scopeId == 0)
                    scopeId = itemIds.value(scope, 0);
                if (scopeId == 0)
                    continue;
                current->addColumn(scopeId, quantity);
            }
        } else {
            // Any other line closes the log, even an empty one, so "items" lines count only
            // directly after their "log" line or after each other.
            current = nullptr;
        }
    }
    return logs;
}

// Replaces the solver's log-file entries by those of the echo and inserts a log item for each.
bool CDravoSimulation::readSolverLogs()
{
    // An echo without the output section keeps the log requests.
    if (getGlobalLogContainLine(QStringLiteral("###### Out ######")).isEmpty())
        return true;
    // Removing row 0 until none is left clears the old entries. A section that is present but
    // holds no valid log therefore leaves the list empty.
    while (m_Solver.getLogFileCount() > 0)
        m_Solver.removeLogFile(0);
    for (CLogItem* log : extractLogItemList()) {
        // The item gets its id and simulation before it is inserted.
        log->setId(generateItemId());
        log->setSimulationId(getId());
        insertItem(log, -1);
        // The new row's index ties the entry together: name, interval, scopes and quantities all
        // go to this row.
        const int row = m_Solver.addLogFile();
        m_Solver.setLogFileName(row, log->getLogName());
        m_Solver.setLogFileWriteEvery(row, log->getLogEvery());
        m_Solver.setLogFileScopeIdList(row, log->getScopeIdList());
        m_Solver.setLogFileParameterList(row, log->getQuantityList());
    }
    return true;
}
