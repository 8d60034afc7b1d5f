#pragma once

#include "data/solution/IStructredSolution.h"

#include <vector>

// The value arrays of the solutions a view reads, taken once and again only
// when one of them was freed or replaced, with each input's linear index of
// a point, so that reading a point of every input costs no call.
class CInputArrays
{
public:
    // One input's array and its linear index: base + i di + j dj + k dk.
    struct SInput
    {
        SValueArray array;
        qint64 base = 0;
        qint64 di = 0;
        qint64 dj = 0;
        qint64 dk = 0;
        qint64 index(qint64 i, qint64 j, qint64 k) const { return base + i * di + j * dj + k * dk; }
    };

    explicit CInputArrays(const QVector<IStructredSolution*>& inputs);

    // Whether every input holds its values as a plain array that is taken
    // (loading the inputs when taken again); false for good once an input
    // has none.
    bool current()
    {
        if (m_bUniform)
            return uniformCurrent() || take();
        if (!m_bTaken)
            return take();
        for (const SInput& input : m_Arrays) {
            if (!input.array.isCurrent())
                return take();
        }
        return true;
    }
    // The inputs' values at (i, j, k); false when the point lies outside an array.
    bool gather(qint64 i, qint64 j, qint64 k, double* values) const
    {
        if (m_bUniform) {
            // Double arrays laid out alike: one index for all.
            const qint64 index = m_Arrays.front().index(i, j, k);
            if (quint64(index) >= quint64(m_nUniformCount))
                return false;
            for (int n = 0; n < m_nUniform; ++n)
                values[n] = m_pUniform[n][index];
            return true;
        }
        const SInput* input = m_Arrays.data();
        for (size_t n = 0; n < m_Arrays.size(); ++n) {
            const qint64 index = input[n].index(i, j, k);
            if (index < 0 || index >= input[n].array.count)
                return false;
            values[n] = input[n].array.value(index);
        }
        return true;
    }
    // Whether the arrays are taken, at most four, in double precision and all
    // indexed alike; then uniformIndex and uniformArray read them.
    bool isUniform() const { return m_bUniform; }
    // Whether the arrays are uniform and still the ones taken.
    bool uniformCurrent() const
    {
        bool same = m_bUniform;
        for (int n = 0; n < m_nUniform; ++n)
            same &= m_pGeneration[n]->load(std::memory_order_acquire) == m_nSeen[n];
        return same;
    }
    // The index of (i, j, k) in every array when uniform; -1 outside the smallest.
    qint64 uniformIndex(qint64 i, qint64 j, qint64 k) const
    {
        const qint64 index = m_Arrays.front().index(i, j, k);
        return quint64(index) < quint64(m_nUniformCount) ? index : -1;
    }
    // Array n when uniform.
    const double* uniformArray(int n) const { return m_pUniform[n]; }
    // Input n as taken.
    const SInput& input(int n) const { return m_Arrays[size_t(n)]; }
    int size() const { return int(m_Arrays.size()); }

private:
    // Takes every input's array again; false when one has none.
    bool take();

    QVector<IStructredSolution*> m_Inputs;
    std::vector<SInput> m_Arrays;
    bool m_bUniform = false;    // at most four arrays, in double precision, all indexed alike
    int m_nUniform = 0;         // their number
    qint64 m_nUniformCount = 0; // the smallest count of those arrays
    const double* m_pUniform[4] = {nullptr, nullptr, nullptr, nullptr};
    const std::atomic<quint64>* m_pGeneration[4] = {nullptr, nullptr, nullptr, nullptr};
    quint64 m_nSeen[4] = {0, 0, 0, 0};
    bool m_bTaken = false;
    bool m_bNone = false;
};
