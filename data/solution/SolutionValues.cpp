#include "data/solution/SolutionValues.h"

#include "data/memory/CMemoryManager.h"
#include "data/solution/CSolutionMask.h"
#include "data/solution/CUnstructredSolution.h"
#include "data/solution/ISolution.h"
#include "data/solution/IStructredSolution.h"
#include "data/task/TaskStatus.h"

#include <QDir>

namespace
{
// What a structured solution that holds its values itself gives, reading them first when nothing
// was read yet.
SolutionValues_e storageValues(IStructredSolution* storage)
{
    if (storage->getLoadStatus() == TaskFailed)
        return SolutionValuesUnreadable;
    if (storage->MemoryRequired() == 0 || storage->MemoryUsage() > 0)
        return SolutionValuesHad;
    const TaskStatus_e status = MemoryManager()->LoadMemoryItem(storage);
    if (storage->getLoadStatus() != TaskFailed && storage->MemoryUsage() > 0)
        return SolutionValuesHad;
    return status == TaskMemoryRefused && storage->getLoadStatus() != TaskFailed ? SolutionValuesNotInMemory
                                                                                 : SolutionValuesUnreadable;
}
} // namespace

SolutionValues_e solutionValues(ISolution* solution)
{
    if (!solution || solution->getLoadStatus() == TaskFailed)
        return SolutionValuesUnreadable;
    // Views over unstructured values (a placed grid's coordinates, two steps blended) give what
    // the values they read give; the count is known once they were read.
    if (auto* unstructured = dynamic_cast<CUnstructredSolution*>(solution))
        return unstructured->getReadableValueCount() == 0 ? SolutionValuesUnreadable : SolutionValuesHad;
    auto* structured = dynamic_cast<IStructredSolution*>(solution);
    if (!structured)
        return SolutionValuesHad;
    // A file solution whose file is of no known kind made no storage.
    if (dynamic_cast<CSolutionMask*>(structured) && structured->getSourceSolution() == structured)
        return SolutionValuesUnreadable;
    // The first of the solutions it is made from that gives none decides.
    for (IStructredSolution* parent : structured->getParentSolutionList()) {
        const SolutionValues_e values = parent == structured ? storageValues(structured) : solutionValues(parent);
        if (values != SolutionValuesHad)
            return values;
    }
    return SolutionValuesHad;
}

bool solutionLacksValues(ISolution* solution)
{
    return solutionValues(solution) != SolutionValuesHad;
}

QString unreadStepText(const QString& file, double step, const QString& reason)
{
    const QString path = QDir::toNativeSeparators(file);
    if (step == -1.0)
        return QStringLiteral("%1 cannot be read: %2").arg(path, reason);
    return QStringLiteral("step %1: %2 cannot be read: %3").arg(QString::number(step), path, reason);
}

QString notInMemoryStepText(const QString& file, double step)
{
    const QString path = QDir::toNativeSeparators(file);
    const QString text = QStringLiteral("%1 is not in memory now: there is not enough memory for its values").arg(path);
    return step == -1.0 ? text : QStringLiteral("step %1: %2").arg(QString::number(step), text);
}
