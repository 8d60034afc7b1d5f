#pragma once

#include "core/DVector3D.h"

// One point where a plane cuts an edge of an unstructured grid.
struct IntersectedPoint
{
    DVector3D point;
    // Grid point numbers of the edge's two ends.
    qint64 first = 0;
    qint64 second = 0;
    // Weight of the first end: point = factor P(first) + (1 - factor) P(second).
    double factor = 0.0;
};
