/*
 * Adds nothing to the float storage base, whose constructor registers the object with the memory
 * manager.
 */
#include "data/solution/CSolutionSinglePrecision.h"

CSolutionSinglePrecision::CSolutionSinglePrecision() = default;
