#pragma once

#include "data/solution/CSolutionStorage.h"

// Values of one variable of one structured block, held in single precision
// and loaded on demand from the solution file.
class CSolutionSinglePrecision : public CSolutionStorage<float>
{
public:
    CSolutionSinglePrecision();
};
