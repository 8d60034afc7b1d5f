#pragma once

#include <QVector>

#include <cmath>

// The one rule of every plane cut, structured or unstructured, for what lies
// on the plane, and what the cut of one grid shares with the cuts of the other
// grids a plane cuts together (the zones of a case, the blocks of a file, the
// parts of a split grid): a face lying on the plane belongs to the cell below
// it, wherever that cell lies, and is taken from its own cell only where no
// cell lies below it.
struct SPlaneCutSet
{
    // Points within this distance lie on the plane; below 0, the grid's own
    // distance (toleranceFor the box of the grid).
    double tolerance = -1.0;
    // When given, receives the positions in the cut's polygon list of the faces
    // lying on the plane that the cut took from their own cell above the plane,
    // for want of a cell below it in the grid: the cut of a set keeps such a
    // face only where no grid of the set has it from a cell below.
    QVector<qint64>* ownFaces = nullptr;

    // The tolerance for grids whose box has that diagonal: round-off in points
    // and plane values lies far below it, grid spacings far above.
    static double toleranceFor(double diagonal)
    {
        return std::isfinite(diagonal) && diagonal > 0.0 ? 1e-9 * diagonal : 0.0;
    }
    // The tolerance of plane values a x + b y + c z + d for that distance.
    static double valueTolerance(double distance, const double* plane)
    {
        return distance * std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
    }
    // A plane value as the cut takes it: 0 within the tolerance of values.
    static double onPlane(double value, double tolerance) { return std::fabs(value) <= tolerance ? 0.0 : value; }
};
