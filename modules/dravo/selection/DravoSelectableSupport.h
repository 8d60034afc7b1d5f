#pragma once

#include "core/IVector3D.h"

#include <QString>

// The grid dimension of an item of an open simulation; (0, 0, 0) when the simulation or the item is missing.
IVector3D dravoZoneDimension(long long simulationId, long long itemId);
// "%1 , %2 , %3" (spaced) or "%1,%2,%3" of an index triple.
QString dravoTripleText(const IVector3D& value, bool spaced);
