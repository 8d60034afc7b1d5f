/*
 * Helpers for views built over other solutions: each walks the inputs in list order, passes over
 * null entries and keeps no state between calls.
 */
#include "data/solution/SolutionViews.h"

#include "data/solution/IStructredSolution.h"

void disposeInputs(const QVector<IStructredSolution*>& inputs)
{
    for (IStructredSolution* input : inputs)
    {
        if (input)
            input->Dispose();
    }
}

void initializeInputs(const QVector<IStructredSolution*>& inputs)
{
    for (IStructredSolution* input : inputs)
    {
        if (input)
            input->Initialize();
    }
}

bool inputsInitialized(const QVector<IStructredSolution*>& inputs)
{
    for (const IStructredSolution* input : inputs)
    {
        // A null entry does not count as uninitialised, so a list of nulls gives true.
        if (input && !input->isInitialized())
            return false;
    }
    return true;
}

QVector<IStructredSolution*> joinParents(const QVector<IStructredSolution*>& inputs)
{
    QVector<IStructredSolution*> parents;
    for (IStructredSolution* input : inputs)
    {
        if (!input)
            continue;
        for (IStructredSolution* parent : input->getParentSolutionList())
        {
            // Inputs may share a parent: lists A, B and B, C join to A, B, C.
            if (!parents.contains(parent))
                parents.append(parent);
        }
    }
    return parents;
}
