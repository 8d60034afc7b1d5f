#pragma once

#include <QtGlobal>

// Coordinate arrays of a structured grid held in memory, in doubles or in
// floats: point (i, j, k) at index (i - offset[0]) + dimension[0] * ((j -
// offset[1]) + dimension[1] * (k - offset[2])).
struct SHeldCoordinates
{
    const double* doubles[3] = {nullptr, nullptr, nullptr};
    const float* floats[3] = {nullptr, nullptr, nullptr};
    qint64 dimension[3] = {0, 0, 0};
    qint64 offset[3] = {0, 0, 0};
};

// What a search tree over the index space of a structured grid needs of the
// grid: the model-space box of the points of an index range. IGrid
// implements it.
class IGridBounds
{
public:
    virtual ~IGridBounds() = default;

    // Writes the box of the valid points of the range [first, last] (i, j, k)
    // into boxMin and boxMax, each side moved out by margin; both start from
    // the largest real with opposite signs, so a range without a valid point
    // leaves an inverted box.
    virtual void CalculateMinMax(const qint64* first, const qint64* last, double* boxMin, double* boxMax,
                                 double margin) = 0;
    // Whether the points are held in arrays, and where; points may then be
    // read from them while the arrays stay held.
    virtual bool heldCoordinates(SHeldCoordinates& points)
    {
        (void)points;
        return false;
    }
};
