/*
 * Defines the defaulted constructor out of line, with no work of its own.
 */
#include "data/CSolutionDoublePrecision.h"

CSolutionDoublePrecision::CSolutionDoublePrecision() = default;
