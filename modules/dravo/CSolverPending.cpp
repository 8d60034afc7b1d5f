// Temporary until the simulation framework lands.
#include "modules/dravo/CSolver.h"
#include "modules/dravo/CSolverExporter.h"
#include "modules/dravo/CSolverRequestWriter.h"

// The unnamed string is ignored. The exporter's result is returned unchanged, so its false reaches
// the caller.
bool CSolver::exportInputFile(QTextStream& stream, const QString&, const QVector<qint64>& excludedIds,
                              InputFileMode_e mode) const
{
    return CSolverExporter(*this).write(stream, excludedIds, mode);
}
void CSolver::exportOutputFile(qint64 row, QTextStream& stream, const QVector<qint64>& excludedIds) const
{
    // The writer lives for this one call and gets a null second argument; row is handed on as
    // given.
    CSolverRequestWriter(*this, nullptr).writeOutputFile(row, stream, excludedIds);
}
void CSolver::exportLogFile(qint64 row, QTextStream& stream, const QVector<qint64>& excludedIds) const
{
    CSolverRequestWriter(*this, nullptr).writeLogFile(row, stream, excludedIds);
}
// Both bodies are empty: a call leaves the solver's values as they are.
void CSolver::clampData(qint64) {}
void CSolver::applyConvertOnValues(qint64, qint64) {}
