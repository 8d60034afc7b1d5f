#pragma once

#include "core/DVector3D.h"
#include "data/task/TaskStatus.h"

class IGrid;
struct Segment;

// Computes the points of a collar grid: cuts the secondary grid lines into
// segments, searches the primary box by recursive bisection with box
// culling, and counts the points still unset.
class CCollarSolver
{
public:
    // Fills a collar grid (a grid that is also a CCollarGrid): TaskInvalid when
    // it is none or a grid is missing, TaskMemoryRefused when memory runs out,
    // TaskFailed when the segments built differ from the segment amount or
    // points stayed unset after the search, TaskDone otherwise.
    static TaskStatus_e Load(IGrid* collarGrid);
    // Searches the primary box [i, j, k min .. max] for the given segments,
    // bisecting across the primary direction.
    static void CalculateCollarPoints(IGrid* collarGrid, IGrid* primary, int direction, qint64 startIndex, qint64 iMin,
                                      qint64 iMax, qint64 jMin, qint64 jMax, qint64 kMin, qint64 kMax,
                                      qint64 segmentCount, Segment* segments, double tolerance);
    // The work at a box one cell wide across the direction: nothing.
    static void CalculateCollarPointsFinal(IGrid* collarGrid, IGrid* primary, int direction, qint64 startIndex,
                                           qint64 iMin, qint64 iMax, qint64 jMin, qint64 jMax, qint64 kMin, qint64 kMax,
                                           qint64 segmentCount, Segment* segments, double tolerance);
    // Bounding box of the points of the six faces of an IJK box (box: i, j, k minimum, then maximum).
    static void GetEdgesRange(IGrid* grid, const qint64* box, double* boxMin, double* boxMax);
    // Whether the segment p0-p1 meets the triangle a, b, c within the tolerance; the meeting point into point.
    static bool IntersectSegmentTriangle(const DVector3D& p0, const DVector3D& p1, const DVector3D& a,
                                         const DVector3D& b, const DVector3D& c, double tolerance, DVector3D& point);
    // 2b - a.
    static DVector3D Extrap2(const DVector3D& a, const DVector3D& b) { return b * 2.0 - a; }
    // a - 3b + 3c.
    static DVector3D Extrap3(const DVector3D& a, const DVector3D& b, const DVector3D& c)
    {
        return a - b * 3.0 + c * 3.0;
    }
    // (a + b) / 2.
    static DVector3D Interp2(const DVector3D& a, const DVector3D& b) { return (a + b) * 0.5; }
};
