#include "data/solution/SolutionValues.h"

#include "data/solution/CUnstructredSolution.h"
#include "data/solution/ISolution.h"
#include "data/solution/IStructredSolution.h"
#include "data/task/TaskStatus.h"

#include <QDir>

bool solutionLacksValues(ISolution* solution)
{
    if (!solution)
        return true;
    if (solution->getLoadStatus() == TaskFailed)
        return true;
    // Views over unstructured values (a placed grid's coordinates, two steps blended) give what
    // the values they read give.
    if (auto* unstructured = dynamic_cast<CUnstructredSolution*>(solution))
        return unstructured->getReadableValueCount() == 0;
    auto* structured = dynamic_cast<IStructredSolution*>(solution);
    if (!structured)
        return false;
    for (IStructredSolution* parent : structured->getParentSolutionList())
        if (parent != structured && solutionLacksValues(parent))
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
