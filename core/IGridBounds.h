#pragma once

#include <QtGlobal>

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
    // Whether calculateFaceBoxes answers.
    virtual bool hasFaceBoxes() { return false; }
    // Writes the boxes of the valid points of the six faces of the range
    // [first, last] (faces of the lowest and highest I, then J, then K), each
    // minimum x, y, z then maximum x, y, z, from the largest real with
    // opposite signs; false when the grid cannot.
    virtual bool calculateFaceBoxes(const qint64* first, const qint64* last, double (*faces)[6])
    {
        (void)first;
        (void)last;
        (void)faces;
        return false;
    }
};
