#pragma once

#include "core/IVector3D.h"

#include <QVector>

#include <cmath>

struct SCutFaults;

// What every plane cut, structured or unstructured, shares with the cuts of
// the other grids a plane cuts together (the zones of a case, the blocks of a
// file, the parts of a split grid): one rule for what lies on the plane, and
// the faces on the plane it took from a cell above, which count only where no
// cell of the set lies below them (CPlaneCutCover).
struct SPlaneCutSet
{
    // Points within this distance lie on the plane; below 0, the grid's own
    // distance (toleranceFor the box of the grid).
    double tolerance = -1.0;
    // When given, receives the positions in the cut's polygon list of the faces
    // on the plane that cells reaching nowhere below it gave (faces from above),
    // for the set to decide on; else the cut decides on them over itself.
    QVector<qint64>* facesFromAbove = nullptr;
    // When given (both), a cut handed back through lists (IGrid's
    // calculatePlaneIntersection) hands back here the third node and weight of
    // its points, parallel to the points up to the count, or leaves them empty
    // while no point has one (see SPlaneCut): a cut that decides on its faces
    // from above over itself may clip them. Without them a point inside a
    // clipped face keeps its first two nodes only.
    QVector<IVector3D>* thirdNodes = nullptr;
    QVector<double>* thirdWeights = nullptr;
    // When given, receives (appended) the cells the cut met that are not
    // sound, as SPlaneCut keeps them.
    SCutFaults* faults = nullptr;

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
