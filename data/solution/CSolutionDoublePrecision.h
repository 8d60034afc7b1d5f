#pragma once

#include "data/solution/CSolutionStorage.h"

// Values of one variable of one structured block, held in double precision
// and loaded on demand from the solution file.
class CSolutionDoublePrecision : public CSolutionStorage<double>
{
public:
    CSolutionDoublePrecision();
};
