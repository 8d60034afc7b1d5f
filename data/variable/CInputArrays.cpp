/*
 * Takes a snapshot of each input's value array and works out how a point maps to an index in it,
 * so that gather reads values without calling the solutions. A null input or one without an array
 * sets m_bNone, after which take refuses at once.
 */
#include "data/variable/CInputArrays.h"

CInputArrays::CInputArrays(const QVector<IStructredSolution*>& inputs) : m_Inputs(inputs)
{
    m_bNone = inputs.contains(nullptr);
}

bool CInputArrays::take()
{
    if (m_bNone)
        return false;
    m_bTaken = false;
    m_bUniform = false;
    m_Arrays.assign(size_t(m_Inputs.size()), SInput());
    for (int n = 0; n < m_Inputs.size(); ++n) {
        const IStructredSolution* solution = m_Inputs[n];
        SInput& input = m_Arrays[size_t(n)];
        input.array = solution->getValueArray();
        if (!input.array.generation || (!input.array.doubles && !input.array.floats)) {
            m_bNone = true;
            m_Arrays.clear();
            return false;
        }
        // The linear index is affine in (i, j, k).
        input.base = solution->getIndex(0, 0, 0);
        // Stepping one index at a time from (0, 0, 0) gives the strides. With base -25, di 1, dj 4
        // and dk 20, point (2, 3, 1) lands at -25 + 2 + 12 + 20 = 9.
        input.di = solution->getIndex(1, 0, 0) - input.base;
        input.dj = solution->getIndex(0, 1, 0) - input.base;
        input.dk = solution->getIndex(0, 0, 1) - input.base;
    }
    const size_t uniformLimit = sizeof(m_pUniform) / sizeof(m_pUniform[0]);
    m_bUniform = !m_Arrays.empty() && m_Arrays.size() <= uniformLimit;
    m_nUniform = m_bUniform ? int(m_Arrays.size()) : 0;
    m_nUniformCount = m_bUniform ? m_Arrays.front().array.count : 0;
    for (size_t n = 0; m_bUniform && n < m_Arrays.size(); ++n) {
        const SInput& input = m_Arrays[n];
        const SInput& first = m_Arrays.front();
        m_bUniform = input.array.doubles && input.base == first.base && input.di == first.di &&
                     input.dj == first.dj && input.dk == first.dk;
        // The smallest count bounds the shared index for all arrays.
        m_nUniformCount = qMin(m_nUniformCount, input.array.count);
        m_pUniform[n] = input.array.doubles;
        m_pGeneration[n] = input.array.generation;
        m_nSeen[n] = input.array.seen;
    }
    m_bTaken = true;
    return true;
}
