#include "data/solution/SolutionValues.h"

#include "data/solution/ISolution.h"
#include "data/solution/IStructredSolution.h"
#include "data/task/TaskStatus.h"

bool solutionLacksValues(ISolution* solution)
{
    if (!solution)
        return true;
    if (solution->getLoadStatus() == TaskFailed)
        return true;
    auto* structured = dynamic_cast<IStructredSolution*>(solution);
    if (!structured)
        return false;
    for (IStructredSolution* parent : structured->getParentSolutionList())
        if (parent != structured && solutionLacksValues(parent))
            return true;
    return false;
}
