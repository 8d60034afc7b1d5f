#pragma once

#include "data/solution/CSolutionSinglePrecision.h"

// Integer data in 4-byte words (a run's status words): the words are stored
// as read and reported as unsigned 32-bit integers.
class CSolutionByteSinglePrecision : public CSolutionSinglePrecision
{
public:
    CSolutionByteSinglePrecision();

    // The unsigned 32-bit word at the point.
    qint64 getByteScalar(const qint64* ijk) const override;

    // None: the stored words are not the values.
    SValueArray getValueArray() const override { return {}; }

protected:
    // The word at storage position n as an unsigned 32-bit integer.
    double readValue(qint64 n) const override;
};
