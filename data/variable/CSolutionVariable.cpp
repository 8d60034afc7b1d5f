/*
 * Computes a variable's value at a point by reading the inputs into scratch buffers and passing
 * those to the variable's own formula. Each getter first checks for a variable, then gathers, then
 * computes, so the buffers hold just the last point read. Points come either as IJK, which the
 * inputs share, or as the view's linear index, which may differ from an input's. Ranges are taken
 * from the inputs or from a single value where possible, and scanned otherwise.
 */
#include "data/variable/CSolutionVariable.h"

#include "data/variable/CVariableManager.h"
#include "data/variable/CVectorVariable.h"
#include "data/variable/IVariable.h"

// The variable receives the address of the first x and reads on from there, so input 2 must start
// at double 6. Padding in DVector3D would shift each later vector.
static_assert(sizeof(DVector3D) == 3 * sizeof(double), "vector inputs are read as three consecutive doubles");

CSolutionVariable::CSolutionVariable(const QVector<IStructredSolution*>& inputs, qint64 variableId)
    : CSolutionView(inputs), m_nInputCount(inputs.size())
{
    m_VecBuffer.resize(inputs.size());
    m_ScalarBuffer.resize(inputs.size());
    m_pVariable = VariableManager()->getVariable(variableId);
    m_nOrderIndex = m_pVariable ? m_pVariable->getOrderIndex() : 0;

    // Starts the end at the largest 32-bit value so that the first input's last point replaces it
    // in qMin.
    const qint64 largest = 2147483647;
    IVector3D offset(1, 1, 1);
    IVector3D end(largest, largest, largest);
    m_ePrecision = Precision_Single;
    for (const IStructredSolution* input : qAsConst(m_Sources))
    {
        // Narrows the view to the overlap: the largest offset and the smallest last point. Along
        // i, inputs covering 1 to 10 and 4 to 13 give offset 4, end 10 and dimension 10 - 4 + 1 =
        // 7.
        const IVector3D o = input->getIJKOffset();
        const IVector3D last = o + input->getDimension() - IVector3D(1, 1, 1);
        offset = IVector3D(qMax(offset.i, o.i), qMax(offset.j, o.j), qMax(offset.k, o.k));
        end = IVector3D(qMin(end.i, last.i), qMin(end.j, last.j), qMin(end.k, last.k));
        // One double input is enough to make the whole view double.
        if (input->getPrecision() == Precision_Double)
            m_ePrecision = Precision_Double;
    }
    setExtent(m_Sources.isEmpty() ? IVector3D(2, 2, 2) : end - offset + IVector3D(1, 1, 1), offset);

    // Has to follow setExtent, because the comparison is with the view's final dimension and
    // offset.
    for (const IStructredSolution* input : qAsConst(m_Sources))
        m_SameLayout.append(input->getDimension() == m_Dimension && input->getIJKOffset() == m_IJKOffset);
    // These point into the vectors' own storage, so the buffers and m_Sources must not be resized
    // or reassigned while the view lives.
    m_pScalarBuffer = m_ScalarBuffer.data();
    m_pSolutions = m_Sources.constData();
    m_pVecBuffer = m_VecBuffer.data();
}

void CSolutionVariable::gatherPoint(qint64 i, qint64 j, qint64 k) const
{
    const qint64 count = m_nInputCount;
    if (m_nOrderIndex == 1)
    {
        for (qint64 n = 0; n < count; ++n)
            m_pSolutions[n]->getVec(i, j, k, &m_pVecBuffer[n].x);
        return;
    }
    for (qint64 n = 0; n < count; ++n)
        m_pScalarBuffer[n] = m_pSolutions[n]->getScalar(i, j, k);
}

void CSolutionVariable::gatherLinear(qint64 index) const
{
    // An input larger than the view names the point by another linear index.
    IVector3D ijk;
    // The split into IJK is done at most once per call, and not at all when each input is laid out
    // like the view.
    bool split = false;
    const bool vectorInputs = m_nOrderIndex == 1;
    const bool* sameLayout = m_SameLayout.constData();
    for (qint64 n = 0; n < m_nInputCount; ++n)
    {
        qint64 own = index;
        if (!sameLayout[n])
        {
            if (!split)
            {
                ijk = splitIndex(index);
                split = true;
            }
            // With a view starting at i = 4 and an input starting at i = 1, the view's first point
            // along i is the input's fourth, so the input must work out its own index.
            own = m_pSolutions[n]->getIndex(ijk.i, ijk.j, ijk.k);
        }
        if (vectorInputs)
            m_pSolutions[n]->getVec(own, &m_pVecBuffer[n].x);
        else
            m_pScalarBuffer[n] = m_pSolutions[n]->getScalar(own);
    }
}

double CSolutionVariable::computeScalar() const
{
    if (m_nOrderIndex == 1)
        return m_pVariable->getScalar(&m_pVecBuffer[0].x, m_nInputCount, true);
    return m_pVariable->getScalar(m_pScalarBuffer, m_nInputCount, false);
}

void CSolutionVariable::computeVec(double* out) const
{
    // Without inputs the buffer has no first element to address, so null is passed with a count of
    // 0.
    if (m_nOrderIndex == 1)
        m_pVariable->getVec(m_nInputCount ? &m_pVecBuffer[0].x : nullptr, m_nInputCount, true, out);
    else
        m_pVariable->getVec(m_pScalarBuffer, m_nInputCount, false, out);
}

double CSolutionVariable::getScalar(const qint64& index) const
{
    if (!m_pVariable)
        return 0.0;
    gatherLinear(index);
    return computeScalar();
}

void CSolutionVariable::getVec(const qint64& index, double* out) const
{
    if (!m_pVariable)
    {
        out[0] = out[1] = out[2] = 0.0;
        return;
    }
    gatherLinear(index);
    computeVec(out);
}

double CSolutionVariable::getScalar(qint64 i, qint64 j, qint64 k) const
{
    if (!m_pVariable)
        return 0.0;
    // No linear index is needed here: the same IJK is valid for inputs of different size.
    gatherPoint(i, j, k);
    return computeScalar();
}

void CSolutionVariable::getVec(qint64 i, qint64 j, qint64 k, double* out) const
{
    if (!m_pVariable)
    {
        out[0] = out[1] = out[2] = 0.0;
        return;
    }
    gatherPoint(i, j, k);
    computeVec(out);
}

bool CSolutionVariable::getIsValid(qint64 i, qint64 j, qint64 k) const
{
    for (qint64 n = 0; n < m_nInputCount; ++n)
    {
        if (!m_pSolutions[n]->getIsValid(i, j, k))
            return false;
    }
    return true;
}

void CSolutionVariable::calculateMinMax()
{
    if (!m_pVariable)
    {
        CSolution::calculateMinMax();
        return;
    }
    if (m_pVariable->getPosition() == VariablePosition_Constant)
    {
        // One value stands for the whole variable, so a single read at index 0 fills the ranges of
        // all three components.
        const double v = getScalar(qint64(0));
        for (int c = 0; c < 3; ++c)
        {
            m_Range[c][0] = m_Range[c][1] = v;
            m_MinIJK[c] = m_MaxIJK[c] = IVector3D(1, 1, 1);
        }
        return;
    }
    // A vector of components takes each component's range from the input at
    // that component's position; an absent component reads 0 everywhere. Other
    // vector kinds (formulas over vectors) compute their values: they are scanned.
    const auto* vector = dynamic_cast<const CVectorVariable*>(m_pVariable);
    if (vector && m_pVariable->getVariableType() == 1)
    {
        for (int c = 0; c < 3; ++c)
        {
            // The position counts in the order of the inputs; one outside the list means the
            // component is absent.
            const qint64 position = vector->getComponentPosition(c);
            if (position < 0 || position >= m_nInputCount)
            {
                m_Range[c][0] = m_Range[c][1] = 0.0;
                m_MinIJK[c] = m_MaxIJK[c] = getIJKOffset();
                continue;
            }
            IStructredSolution* input = m_pSolutions[position];
            // Each input supplies one component, so its X range becomes the range of component c
            // without computing the vectors.
            const QPair<double, double> range = input->getRange(X, true);
            m_Range[c][0] = range.first;
            m_Range[c][1] = range.second;
            m_MinIJK[c] = input->getMinIJK(X);
            m_MaxIJK[c] = input->getMaxIJK(X);
        }
        return;
    }
    CSolution::calculateMinMax();
}
