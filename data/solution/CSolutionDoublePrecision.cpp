/*
 * Adds nothing to the storage template beyond fixing double values.
 */
#include "data/solution/CSolutionDoublePrecision.h"

CSolutionDoublePrecision::CSolutionDoublePrecision() = default;
