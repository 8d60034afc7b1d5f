/*
 * Answers each read by asking both solutions for the same point and mixing the results with fixed
 * weights. The extent getters ask only the first solution, so both need the same dimension and
 * offset for an index to mean the same point in each. The reads use both pointers unchecked.
 */
#include "data/solution/CInterpSolution.h"

CInterpSolution::CInterpSolution(IStructredSolution* first, IStructredSolution* second, double weight)
    : CSolutionView({first, second}), m_pFirstSolution(first), m_pSecondSolution(second), m_dFirstWeight(weight),
      m_dSecondWeight(1.0 - weight)
{
    if (first)
        setExtent(first->getDimension(), first->getIJKOffset());
}

// With a first weight of 0.25, components 10 and 20 give 10 × 0.25 + 20 × 0.75 = 17.5.
void CInterpSolution::blend(const double* a, const double* b, double* out) const
{
    for (int c = 0; c < 3; ++c)
        out[c] = blend(a[c], b[c]);
}

double CInterpSolution::getScalar(const qint64& index) const
{
    return blend(m_pFirstSolution->getScalar(index), m_pSecondSolution->getScalar(index));
}

void CInterpSolution::getVec(const qint64& index, double* out) const
{
    double a[3], b[3];
    m_pFirstSolution->getVec(index, a);
    m_pSecondSolution->getVec(index, b);
    blend(a, b, out);
}

double CInterpSolution::getScalar(qint64 i, qint64 j, qint64 k) const
{
    return blend(m_pFirstSolution->getScalar(i, j, k), m_pSecondSolution->getScalar(i, j, k));
}

void CInterpSolution::getVec(qint64 i, qint64 j, qint64 k, double* out) const
{
    double a[3], b[3];
    m_pFirstSolution->getVec(i, j, k, a);
    m_pSecondSolution->getVec(i, j, k, b);
    blend(a, b, out);
}

IVector3D CInterpSolution::getDimension() const
{
    return m_pFirstSolution->getDimension();
}

// Both must change together, since reads go to both while the getters report only the first.
void CInterpSolution::setDimension(const IVector3D& dimension)
{
    m_pFirstSolution->setDimension(dimension);
    m_pSecondSolution->setDimension(dimension);
}

IVector3D CInterpSolution::getIJKOffset() const
{
    return m_pFirstSolution->getIJKOffset();
}

IVector3D CInterpSolution::getIJKMin() const
{
    return m_pFirstSolution->getIJKMin();
}

IVector3D CInterpSolution::getIJKMax() const
{
    return m_pFirstSolution->getIJKMax();
}

// A blend needs two real values, so a point missing from either solution counts as missing here.
bool CInterpSolution::getIsValid(qint64 i, qint64 j, qint64 k) const
{
    return m_pFirstSolution->getIsValid(i, j, k) && m_pSecondSolution->getIsValid(i, j, k);
}
