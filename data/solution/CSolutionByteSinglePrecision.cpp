/*
 * Reads the bits of the stored 4-byte floats as unsigned integers, which a double holds exactly.
 */
#include "data/solution/CSolutionByteSinglePrecision.h"

#include <cstring>

namespace
{
quint32 wordAt(const float* data, qint64 n)
{
    quint32 word = 0;
    std::memcpy(&word, data + n, sizeof word);
    return word;
}
}

CSolutionByteSinglePrecision::CSolutionByteSinglePrecision() = default;

double CSolutionByteSinglePrecision::readValue(qint64 n) const
{
    return double(wordAt(m_Store.data(), n));
}

// Takes the word directly, without a detour through double; a negative position gives 0.
qint64 CSolutionByteSinglePrecision::getByteScalar(const qint64* ijk) const
{
    const qint64 n = pointIndex(ijk[0], ijk[1], ijk[2]);
    return n < 0 ? 0 : qint64(wordAt(m_Store.data(), n));
}
