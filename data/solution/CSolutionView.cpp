/*
 * Passes initialisation and disposal on to the owned sources and merges their parent lists. The
 * by-value vector reads go through the buffer forms, so a concrete view supplies one vector read
 * per way of addressing.
 */
#include "data/solution/CSolutionView.h"

CSolutionView::CSolutionView(const QVector<IStructredSolution*>& sources) : m_Sources(sources)
{
}

CSolutionView::~CSolutionView()
{
    for (IStructredSolution* source : qAsConst(m_Sources))
    {
        // Null entries stay in m_Sources, so every loop over it has to test for them.
        if (source)
            source->Dispose();
    }
}

void CSolutionView::Dispose()
{
    // Requires a view created with new; the destructor then disposes of the sources, so the view
    // must not be used afterwards.
    delete this;
}

void CSolutionView::Initialize()
{
    for (IStructredSolution* source : qAsConst(m_Sources))
    {
        if (source)
            source->Initialize();
    }
}

bool CSolutionView::isInitialized() const
{
    for (const IStructredSolution* source : m_Sources)
    {
        if (source && !source->isInitialized())
            return false;
    }
    return true;
}

QVector<IStructredSolution*> CSolutionView::getParentSolutionList()
{
    QVector<IStructredSolution*> parents;
    for (IStructredSolution* source : qAsConst(m_Sources))
    {
        if (!source)
            continue;
        for (IStructredSolution* parent : source->getParentSolutionList())
        {
            // Sources with parents {P, Q} and {P, R} give {P, Q, R}: the first occurrence fixes
            // the position.
            if (!parents.contains(parent))
                parents.append(parent);
        }
    }
    return parents;
}

DVector3D CSolutionView::getVec(const qint64& index) const
{
    double v[3] = {0.0, 0.0, 0.0};
    getVec(index, v);
    return DVector3D(v);
}

DVector3D CSolutionView::getVec(qint64 i, qint64 j, qint64 k) const
{
    double v[3] = {0.0, 0.0, 0.0};
    getVec(i, j, k, v);
    return DVector3D(v);
}
