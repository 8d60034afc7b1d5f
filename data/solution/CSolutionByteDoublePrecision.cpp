/*
 * Takes each stored 8-byte word bit for bit as an unsigned integer; converting one above 2^53 may
 * round.
 */
#include "data/solution/CSolutionByteDoublePrecision.h"

#include <cstring>

CSolutionByteDoublePrecision::CSolutionByteDoublePrecision() = default;

double CSolutionByteDoublePrecision::readValue(qint64 n) const
{
    quint64 word = 0;
    std::memcpy(&word, m_Store.data() + n, sizeof word);
    return double(word);
}
