/*
 * Mixes two solutions node by node at the moment of reading and stores no blended values.
 * Dispose() deletes the object, and the destructor then disposes of both sources, so a caller
 * releases only the blend. Initializing and reading need both sources; only the destructor accepts
 * null ones.
 */
#include "data/solution/CInterpUnstructredSolution.h"

CInterpUnstructredSolution::CInterpUnstructredSolution(CUnstructredSolution* first, CUnstructredSolution* second,
                                                       double weight)
    : m_pFirstSolution(first), m_pSecondSolution(second), m_dFirstWeight(weight), m_dSecondWeight(1.0 - weight)
{
}

CInterpUnstructredSolution::~CInterpUnstructredSolution()
{
    if (m_pFirstSolution)
        m_pFirstSolution->Dispose();
    if (m_pSecondSolution)
        m_pSecondSolution->Dispose();
}

void CInterpUnstructredSolution::Dispose()
{
    // The object must come from new, and nothing may touch it after this call.
    delete this;
}

void CInterpUnstructredSolution::Initialize()
{
    m_pFirstSolution->Initialize();
    m_pSecondSolution->Initialize();
}

bool CInterpUnstructredSolution::isInitialized() const
{
    return m_pFirstSolution->isInitialized() && m_pSecondSolution->isInitialized();
}

// With a first weight of 0.75, values 8 and 4 give 8 × 0.75 + 4 × 0.25 = 7.
double CInterpUnstructredSolution::getScalar(const qint64& index) const
{
    return m_pFirstSolution->getScalar(index) * m_dFirstWeight + m_pSecondSolution->getScalar(index) * m_dSecondWeight;
}

void CInterpUnstructredSolution::getVec(const qint64& index, double* out) const
{
    double a[3], b[3];
    m_pFirstSolution->getVec(index, a);
    m_pSecondSolution->getVec(index, b);
    for (int c = 0; c < 3; ++c)
        out[c] = a[c] * m_dFirstWeight + b[c] * m_dSecondWeight;
}

DVector3D CInterpUnstructredSolution::getVec(const qint64& index) const
{
    return m_pFirstSolution->getVec(index) * m_dFirstWeight + m_pSecondSolution->getVec(index) * m_dSecondWeight;
}

double CInterpUnstructredSolution::getScalarFromGrid(const qint64& index, IGrid* grid) const
{
    return m_pFirstSolution->getScalarFromGrid(index, grid) * m_dFirstWeight +
           m_pSecondSolution->getScalarFromGrid(index, grid) * m_dSecondWeight;
}

// An index must exist in both sources to be blended: counts of 100 and 80 give 80, so the last
// usable index is 79.
qint64 CInterpUnstructredSolution::getValueCount() const
{
    return qMin(m_pFirstSolution->getValueCount(), m_pSecondSolution->getValueCount());
}

// The source with fewer readable values sets the limit; if one can give none, the result is 0.
qint64 CInterpUnstructredSolution::getReadableValueCount() const
{
    return qMin(m_pFirstSolution->getReadableValueCount(), m_pSecondSolution->getReadableValueCount());
}
