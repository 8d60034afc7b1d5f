#pragma once

#include "core/IVector3D.h"

// The largest node index of a structured block along one direction: grid
// readers refuse bigger dimensions, and a request for a whole block asks for
// the range up to it.
constexpr qint64 g_nMaxBlockIndex = 32000;

// The last corner of a request that covers a whole block.
inline IVector3D wholeBlockMaximum()
{
    return IVector3D(g_nMaxBlockIndex, g_nMaxBlockIndex, g_nMaxBlockIndex);
}
