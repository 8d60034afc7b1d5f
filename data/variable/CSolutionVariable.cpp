#include "data/variable/CSolutionVariable.h"

#include "data/solution/RangeScan.h"
#include "data/variable/CExpressionVariable.h"
#include "data/variable/CFormulaProgram.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/CVectorVariable.h"
#include "data/variable/IVariable.h"

static_assert(sizeof(DVector3D) == 3 * sizeof(double), "vector inputs are read as three consecutive doubles");

CSolutionVariable::CSolutionVariable(const QVector<IStructredSolution*>& inputs, qint64 variableId)
    : CSolutionView(inputs), m_nInputCount(inputs.size()), m_Arrays(inputs)
{
    m_VecBuffer.resize(inputs.size());
    m_ScalarBuffer.resize(inputs.size());
    m_pVariable = VariableManager()->getVariable(variableId);
    m_nOrderIndex = m_pVariable ? m_pVariable->getOrderIndex() : 0;
    if (m_nOrderIndex != 1)
        m_pFormula = dynamic_cast<const CExpressionVariable*>(m_pVariable);

    const qint64 largest = 2147483647;
    IVector3D offset(1, 1, 1);
    IVector3D end(largest, largest, largest);
    m_ePrecision = Precision_Single;
    for (const IStructredSolution* input : qAsConst(m_Sources))
    {
        const IVector3D o = input->getIJKOffset();
        const IVector3D last = o + input->getDimension() - IVector3D(1, 1, 1);
        offset = IVector3D(qMax(offset.i, o.i), qMax(offset.j, o.j), qMax(offset.k, o.k));
        end = IVector3D(qMin(end.i, last.i), qMin(end.j, last.j), qMin(end.k, last.k));
        if (input->getPrecision() == Precision_Double)
            m_ePrecision = Precision_Double;
    }
    setExtent(m_Sources.isEmpty() ? IVector3D(2, 2, 2) : end - offset + IVector3D(1, 1, 1), offset);

    for (const IStructredSolution* input : qAsConst(m_Sources))
        m_SameLayout.append(input->getDimension() == m_Dimension && input->getIJKOffset() == m_IJKOffset);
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
    if (m_nOrderIndex == 1)
        m_pVariable->getVec(m_nInputCount ? &m_pVecBuffer[0].x : nullptr, m_nInputCount, true, out);
    else
        m_pVariable->getVec(m_pScalarBuffer, m_nInputCount, false, out);
}

namespace
{
// Inputs whose values formulaAt gathers on the machine stack.
constexpr qint64 g_nGatheredInputs = 16;
}

inline bool CSolutionVariable::formulaAt(qint64 i, qint64 j, qint64 k, double& value) const
{
    // An input answers a point whose linear index lies in its array with that
    // element, whatever the point: the same values as asking the input.
    if (!m_pFormula || m_nInputCount > g_nGatheredInputs || !m_Arrays.current())
        return false;
    const CFormulaProgram* program = m_pFormula->getProgram();
    m_Direct.program = nullptr;
    CFormulaProgram::SSingle single;
    if (program && m_Arrays.isUniform() && m_nInputCount >= program->inputCount() && program->single(single))
    {
        m_Direct.code = single.code;
        m_Direct.a = single.a >= 0 ? m_Arrays.uniformArray(single.a) : nullptr;
        m_Direct.b = single.b >= 0 ? m_Arrays.uniformArray(single.b) : nullptr;
        m_Direct.aValue = single.aValue;
        m_Direct.bValue = single.bValue;
        m_Direct.program = program;
    }
    double values[g_nGatheredInputs];
    if (!m_Arrays.gather(i, j, k, values))
        return false;
    value = CExpressionVariable::evaluate(program, values, m_nInputCount, 1);
    return true;
}

double CSolutionVariable::getScalar(const qint64& index) const
{
    if (!m_pVariable)
        return 0.0;
    if (m_pFormula && index >= 0)
    {
        const IVector3D ijk = splitIndex(index);
        double value = 0.0;
        if (formulaAt(ijk.i, ijk.j, ijk.k, value))
            return value;
    }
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
    // The commonest derived values, one operation on stored variables, in a few instructions.
    if (m_Direct.program && m_Direct.program == m_pFormula->getProgram() && m_Arrays.uniformCurrent())
    {
        const qint64 index = m_Arrays.uniformIndex(i, j, k);
        if (index >= 0)
        {
            const double a = m_Direct.a ? m_Direct.a[index] : m_Direct.aValue;
            const double b = m_Direct.b ? m_Direct.b[index] : m_Direct.bValue;
            switch (m_Direct.code)
            {
            case '+': return a + b;
            case '-': return a - b;
            case '*': return a * b;
            case '/': return a / b;
            case 'n': return -a;
            default: return b;
            }
        }
    }
    return scalarAt(i, j, k);
}

double CSolutionVariable::scalarAt(qint64 i, qint64 j, qint64 k) const
{
    if (!m_pVariable)
        return 0.0;
    double value = 0.0;
    if (m_pFormula && formulaAt(i, j, k, value))
        return value;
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
    double value = 0.0;
    if (formulaAt(i, j, k, value))
    {
        out[0] = out[1] = out[2] = value;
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
            const qint64 position = vector->getComponentPosition(c);
            if (position < 0 || position >= m_nInputCount)
            {
                m_Range[c][0] = m_Range[c][1] = 0.0;
                m_MinIJK[c] = m_MaxIJK[c] = getIJKOffset();
                continue;
            }
            IStructredSolution* input = m_pSolutions[position];
            const QPair<double, double> range = input->getRange(X, true);
            m_Range[c][0] = range.first;
            m_Range[c][1] = range.second;
            m_MinIJK[c] = input->getMinIJK(X);
            m_MaxIJK[c] = input->getMaxIJK(X);
        }
        return;
    }
    if (!formulaMinMax())
        CSolution::calculateMinMax();
}

bool CSolutionVariable::formulaMinMax()
{
    const CFormulaProgram* program = m_pFormula ? m_pFormula->getProgram() : nullptr;
    if (!program || !m_Arrays.current())
        return false;
    const IVector3D o = getIJKOffset();
    const IVector3D d = getDimension();
    if (d.i <= 0 || d.j <= 0 || d.k <= 0)
        return false;
    // Points of the view whose values lie one after the other in every input:
    // a row, or a plane or the whole block where the inputs are laid out like the view.
    qint64 run = d.i;
    int runDirections = 1;
    bool planes = true;
    bool blocks = true;
    for (int n = 0; n < m_nInputCount; ++n)
    {
        const CInputArrays::SInput& input = m_Arrays.input(n);
        if (input.di != 1)
            return false;
        planes = planes && input.dj == d.i;
        blocks = blocks && input.dk == d.i * d.j;
    }
    if (planes)
    {
        run *= d.j;
        runDirections = 2;
        if (blocks)
        {
            run *= d.k;
            runDirections = 3;
        }
    }
    const qint64 chunk = qMin<qint64>(run, 4096);
    std::vector<double> converted(size_t(m_nInputCount) * size_t(chunk));
    std::vector<const double*> columns(static_cast<size_t>(m_nInputCount));
    std::vector<double> values(static_cast<size_t>(chunk));
    SRangeScan scan(o);
    const qint64 runsJ = runDirections >= 2 ? 1 : d.j;
    const qint64 runsK = runDirections >= 3 ? 1 : d.k;
    for (qint64 rk = 0; rk < runsK; ++rk)
    {
        for (qint64 rj = 0; rj < runsJ; ++rj)
        {
            const qint64 j0 = o.j + rj;
            const qint64 k0 = o.k + rk;
            for (qint64 first = 0; first < run; first += chunk)
            {
                const qint64 m = qMin(chunk, run - first);
                for (int n = 0; n < m_nInputCount; ++n)
                {
                    const CInputArrays::SInput& input = m_Arrays.input(n);
                    const qint64 start = input.index(o.i, j0, k0) + first;
                    if (start < 0 || start + m > input.array.count)
                        return false;
                    if (input.array.doubles)
                    {
                        columns[size_t(n)] = input.array.doubles + start;
                        continue;
                    }
                    double* column = converted.data() + size_t(n) * size_t(chunk);
                    for (qint64 p = 0; p < m; ++p)
                        column[p] = double(input.array.floats[start + p]);
                    columns[size_t(n)] = column;
                }
                program->evaluateBlock(columns.data(), m, values.data());
                // Walk the run's points along with their values.
                qint64 i = o.i + (first % d.i);
                qint64 j = j0 + (runDirections >= 2 ? (first / d.i) % d.j : 0);
                qint64 k = k0 + (runDirections >= 3 ? first / (d.i * d.j) : 0);
                for (qint64 p = 0; p < m; ++p)
                {
                    scan.add(values[size_t(p)], i, j, k);
                    if (++i == o.i + d.i)
                    {
                        i = o.i;
                        if (++j == o.j + d.j)
                        {
                            j = o.j;
                            ++k;
                        }
                    }
                }
            }
        }
    }
    for (int c = 0; c < 3; ++c)
    {
        m_Range[c][0] = scan.minimum;
        m_Range[c][1] = scan.maximum;
        m_MinIJK[c] = scan.minPoint;
        m_MaxIJK[c] = scan.maxPoint;
    }
    return true;
}
