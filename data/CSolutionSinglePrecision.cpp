/*
 * Defines the defaulted constructor out of line, with no work of its own.
 */
#include "data/CSolutionSinglePrecision.h"

CSolutionSinglePrecision::CSolutionSinglePrecision() = default;
