/*
 * Turns one output-file or log-file row of a solver into the lines of its request. Both writers
 * return before writing when the row has no scopes or its file name is not a plain one, then
 * filter the stored parameter names through the list for the current solver mode. Scope ids are
 * resolved through findItem, which copies name, handedness and crop pieces out of the simulation
 * item. The output writer streams as it goes and translates zone ranges into the local indices of
 * the pieces. The log writer gathers its entries first, so that a request left without entries
 * writes nothing.
 */
#include "modules/dravo/solver/CSolverRequestWriter.h"

#include "framework/ISimulation.h"
#include "modules/common/CSolverInputFile.h"
#include "modules/dravo/solver/CSolver.h"
#include "modules/dravo/solver/CSolverExporter.h"
#include "modules/dravo/model/CZone.h"
#include "modules/dravo/solver/DravoHelpLists.h"

#include <QTextStream>

#include <algorithm>

namespace
{
// Formats an index range with first and last paired per direction: first (1,1,1) and last (5,9,1)
// give "i = 1,5 j = 1,9 k = 1,1".
QString rangeText(const IVector3D& first, const IVector3D& last)
{
    return QStringLiteral("i = %1,%2 j = %3,%4 k = %5,%6")
        .arg(first.i)
        .arg(last.i)
        .arg(first.j)
        .arg(last.j)
        .arg(first.k)
        .arg(last.k);
}

// Output keyword of a boundary-condition kind; an unknown kind reads as the first.
QString bcWord(qint64 kind)
{
    const QStringList& words = getBCOutputNameList();
    return words.at(kind >= 0 && kind < words.size() ? int(kind) : 0);
}

// One scope line to be written. The range is in the indices of the named item or piece, not of the
// uncropped zone, and is printed for range scopes alone.
struct STarget
{
    QString name;
    IVector3D first;
    IVector3D last;
};
}

CSolverRequestWriter::CSolverRequestWriter(const CSolver& solver, const ISimulation* simulation)
    : m_Solver(solver), m_pSimulation(simulation)
{
}

MORVEKSolver_e CSolverRequestWriter::solverMode() const
{
    return m_Solver.getParameterInt("Numerical.IsRunningVesko", 0) != 0 ? MORVEKSolverVesko : MORVEKSolverYuvo;
}

void CSolverRequestWriter::writeOutputFile(qint64 row, QTextStream& stream, const QVector<qint64>& excludedIds) const
{
    const QStringList functions = m_Solver.getOutputFileParameterList(row);
    const int scopeCount = m_Solver.getOutputFileDataCount(row);
    const QString name = m_Solver.getOutputFileName(row);
    if (scopeCount == 0 || functions.isEmpty() || !CSolverExporter::isPlainFileName(name))
        return;

    const qint64 type = m_Solver.getOutputFileType(row);
    // For the other types the word is empty, so the line then has two blanks before the first
    // function name.
    const char* orientation = type == 1 ? "horizontal" : type == 2 ? "vertical" : "";
    QString text = QStringLiteral("%1 %2 %3 %4")
                       .arg(type == 0 ? "-p3d" : "-table", CSolverInputFile::word(name),
                            m_Solver.getOutputFileWriteOnNodes(row) ? "node" : "cell", orientation);
    // Functions the current solver mode does not know are dropped without a message; the rest keep
    // their stored order.
    const QStringList& known = getOutputParameterExtractedNames(solverMode());
    for (const QString& function : functions)
        if (known.contains(function))
            text += ' ' + function;
    if (type == 0 && m_Solver.getOutputFileIsCombined(row))
        text += " combined.fn";
    stream << text << '\n';

    for (int dataRow = 0; dataRow < scopeCount; ++dataRow)
    {
        const qint64 scope = m_Solver.getOutputFileDataScopeId(row, dataRow);
        const qint64 scopeType = m_Solver.getOutputFileDataType(row, dataRow);
        const IVector3D a = m_Solver.getOutputFileDataIJKMin(row, dataRow);
        const IVector3D b = m_Solver.getOutputFileDataIJKMax(row, dataRow);

        QVector<STarget> targets;
        bool global = false;
        SScopeItem item;
        // An id that no longer resolves is treated like the global scope, as is every id when
        // there is no simulation. This test comes before the exclusion test, so an excluded id is
        // skipped only if its item still exists.
        if (scope == ScopeGlobal || !findItem(scope, &item))
        {
            targets << STarget{QStringLiteral("global"), a, b};
            global = true;
        }
        else if (excludedIds.contains(scope))
        {
            continue;
        }
        else if (!item.isZone)
        {
            targets << STarget{item.name, a, b};
        }
        else if (item.pieceNames.isEmpty())
        {
            // For a left-handed zone the i direction is reversed, so the two ends swap roles: with
            // 10 points in i, the range 2 to 4 becomes 7 to 9.
            STarget target{item.name, a, b};
            if (!item.rightHanded)
            {
                target.first.i = item.dimension.i - b.i + 1;
                target.last.i = item.dimension.i - a.i + 1;
            }
            targets << target;
        }
        else
        {
            for (int j = 0; j < item.pieceNames.size(); ++j)
            {
                const IVector3D& p = item.pieceFirst.at(j);
                const IVector3D& q = item.pieceLast.at(j);
                // The whole zone or its faces of one kind cover every piece; a
                // range covers the pieces it overlaps.
                if (scopeType == 2)
                {
                    // The piece is skipped as soon as it lies outside the requested range in one
                    // direction.
                    if (a.i > q.i || a.j > q.j || a.k > q.k || p.i > b.i || p.j > b.j || p.k > b.k)
                        continue;
                }
                // The range is clipped to the piece and shifted to indices that start at 1 there.
                // A request for i 5 to 20 on a piece covering 11 to 30 is clipped to 11 to 20 and
                // becomes 1 to 10.
                const IVector3D one(1, 1, 1);
                const IVector3D lo(std::max(a.i, p.i), std::max(a.j, p.j), std::max(a.k, p.k));
                const IVector3D hi(std::min(b.i, q.i), std::min(b.j, q.j), std::min(b.k, q.k));
                STarget target{item.pieceNames.at(j), lo - p + one, hi - p + one};
                if (!item.rightHanded)
                {
                    // The mirroring uses the length of the piece, not of the zone: with 20 points,
                    // the local range 1 to 10 becomes 11 to 20. The old first index is saved
                    // because it is overwritten before the last one is computed.
                    const qint64 n = q.i - p.i + 1;
                    const qint64 first = target.first.i;
                    target.first.i = n - target.last.i + 1;
                    target.last.i = n - first + 1;
                }
                targets << target;
            }
        }

        for (const STarget& target : targets)
        {
            // Type 0 prints the bare name, type 1 adds a boundary-condition word and type 2 an
            // index range. A range has no meaning without an item to index, so a global target
            // prints no line for it.
            if (scopeType == 0)
                stream << '\t' << target.name << '\n';
            else if (scopeType == 1)
                stream << '\t' << target.name << ' ' << bcWord(m_Solver.getOutputFileDataBCType(row, dataRow)) << '\n';
            else if (scopeType == 2 && !global)
                stream << '\t' << target.name << ' ' << rangeText(target.first, target.last) << '\n';
        }
    }

    const QStringList& overwriteWords = getDravoOutputOverwriteNameList();
    const qint64 overwrite = m_Solver.getOutputFileOverwrite(row);
    const QString overwriteWord = overwriteWords.at(overwrite >= 0 && overwrite < overwriteWords.size() ? int(overwrite) : 0);
    // Values other than 0 and 1 write at the start, at the end and at the stored interval, for
    // example "0, end, 100".
    const qint64 every = m_Solver.getOutputFileWriteEvery(row);
    const QString time = every == 0   ? QStringLiteral("start")
                         : every == 1 ? QStringLiteral("end")
                                      : QStringLiteral("0, end, %1").arg(m_Solver.getOutputFileWriteEveryAmount(row));
    stream << overwriteWord << ' ' << time << '\n';
}

void CSolverRequestWriter::writeLogFile(qint64 row, QTextStream& stream, const QVector<qint64>& excludedIds) const
{
    const QVector<qint64> scopes = m_Solver.getLogFileScopeIdList(row);
    const QString name = m_Solver.getLogFileName(row);
    if (scopes.isEmpty() || !CSolverExporter::isPlainFileName(name))
        return;

    const qint64 every = m_Solver.getLogFileWriteEvery(row);
    // With a single multigrid level the request falls back from cycles to iterations.
    const qint64 levels = m_Solver.getParameterInt("Numerical.MultigridLevel", 1);
    const char* interval = every == LogEveryStep        ? "per.step"
                           : every == LogEveryIteration ? "per.iter"
                           : levels != 1                ? "per.cycle"
                                                        : "per.iter";

    const QStringList columns = m_Solver.getLogFileParameterList(row);
    const QStringList& known = getLogParameterExtractedNames(solverMode());
    QStringList entries;
    // The k-th column belongs to the k-th scope, so both lists must be kept in step.
    for (int k = 0; k < scopes.size(); ++k)
    {
        // A scope without a column has nothing to log.
        if (k >= columns.size())
            break;
        const QString& column = columns.at(k);
        if (!known.contains(column))
            continue;
        const qint64 scope = scopes.at(k);
        QString word = getScopeName(scope);
        SScopeItem item;
        bool hasItem = false;
        // An empty scope name means that the id refers to an item; one that cannot be found is
        // logged as global.
        if (word.isEmpty())
        {
            if (!findItem(scope, &item))
                word = QStringLiteral("global");
            else if (excludedIds.contains(scope))
                continue;
            else
                hasItem = true;
        }
        // The default set is written without a scope. The exclusion test has already run, so an
        // excluded item does not contribute its default entry.
        if (column == "default")
        {
            entries << "\tdefault";
            continue;
        }
        if (!hasItem)
            entries << QStringLiteral("\t%1@%2").arg(column, word);
        else if (!item.isZone || item.pieceNames.isEmpty())
            entries << QStringLiteral("\t%1@%2").arg(column, item.name);
        else
            for (const QString& piece : item.pieceNames)
                entries << QStringLiteral("\t%1@%2").arg(column, piece);
    }
    if (entries.isEmpty())
        return;
    stream << QStringLiteral("-log %1 %2").arg(CSolverInputFile::word(name), QLatin1String(interval)) << '\n';
    for (const QString& entry : entries)
        stream << entry << '\n';
}

// Fills the item from the simulation. Piece names are appended, so the caller must pass a fresh
// SScopeItem each time. The piece lists stay empty for an item that is not a cropped zone, and the
// writers use that to choose between whole and piecewise output.
bool CSolverRequestWriter::findItem(qint64 id, SScopeItem* item) const
{
    const CItem* found = m_pSimulation ? m_pSimulation->getItem(id, -1) : nullptr;
    if (!found)
        return false;
    const CDravoItem* dravoItem = dynamic_cast<const CDravoItem*>(found);
    // Items outside the CDravoItem family have no input-file name, so their full name is used with
    // the blanks removed, which would otherwise split the word.
    item->name = dravoItem ? dravoItem->getNameInFile(-1) : found->getFullName().remove(' ');
    item->isZone = found->getItemType() == ItemTypeZone;
    item->rightHanded = found->getParameterBool("Grid.IsRHS", true);
    item->dimension = found->getGridDimension();
    // A zone in one piece is written whole under its plain name.
    const CZone* zone = dynamic_cast<const CZone*>(found);
    if (zone && zone->isCropped())
    {
        // The three piece lists are read with a common index in writeOutputFile, so the minimum
        // and maximum crop lists must have equal length.
        item->pieceFirst = zone->getCropMinList();
        item->pieceLast = zone->getCropMaxList();
        for (int j = 0; j < item->pieceFirst.size(); ++j)
            item->pieceNames << zone->getNameInFile(j);
    }
    return true;
}
