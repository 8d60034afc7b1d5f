#pragma once

#include "data/solution/CSolutionDoublePrecision.h"

// Integer data in 8-byte words: the words are stored as read and reported as
// unsigned 64-bit integers converted to double.
class CSolutionByteDoublePrecision : public CSolutionDoublePrecision
{
public:
    CSolutionByteDoublePrecision();

    // None: the stored words are not the values.
    SValueArray getValueArray() const override { return {}; }

protected:
    // The word at storage position n as an unsigned 64-bit integer.
    double readValue(qint64 n) const override;
};
