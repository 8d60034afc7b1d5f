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
// Whether a structured solution that holds its values itself lacks them, reading them first when
// nothing was read yet.
bool storageLacksValues(IStructredSolution* storage)
{
    if (storage->getLoadStatus() != TaskFailed && storage->MemoryRequired() > 0 && storage->MemoryUsage() == 0)
        MemoryManager()->LoadMemoryItem(storage);
    return storage->getLoadStatus() == TaskFailed ||
           (storage->MemoryRequired() > 0 && storage->MemoryUsage() == 0);
}
} // namespace

bool solutionLacksValues(ISolution* solution)
{
    if (!solution)
        return true;
    if (solution->getLoadStatus() == TaskFailed)
        return true;
    // Views over unstructured values (a placed grid's coordinates, two steps blended) give what
    // the values they read give; the count is known once they were read.
    if (auto* unstructured = dynamic_cast<CUnstructredSolution*>(solution))
        return unstructured->getReadableValueCount() == 0;
    auto* structured = dynamic_cast<IStructredSolution*>(solution);
    if (!structured)
        return false;
    // A file solution whose file is of no known kind made no storage.
    if (dynamic_cast<CSolutionMask*>(structured) && structured->getSourceSolution() == structured)
        return true;
    for (IStructredSolution* parent : structured->getParentSolutionList())
        if (parent == structured ? storageLacksValues(structured) : solutionLacksValues(parent))
            return true;
    return false;
}

QString unreadStepText(const QString& file, double step, const QString& reason)
{
    const QString path = QDir::toNativeSeparators(file);
    if (step == -1.0)
        return QStringLiteral("%1 cannot be read: %2").arg(path, reason);
    return QStringLiteral("step %1: %2 cannot be read: %3").arg(QString::number(step), path, reason);
}
