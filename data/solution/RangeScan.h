#pragma once

#include "core/IVector3D.h"

#include <cmath>

// The smallest and largest value of a scan over the points of a block and
// the points that hold them. A value replaces an extreme only when strictly
// beyond it, or equal to it at a point that comes first with i outermost,
// then j, k innermost; so whatever order the points are visited in, the
// result is that of a visit in that order keeping the first extreme found.
// A value that is not finite (NaN, an infinity) never becomes an extreme.
struct SRangeScan
{
    // Starts from (largest finite double, its negative) with both points at start.
    explicit SRangeScan(const IVector3D& start) : minPoint(start), maxPoint(start) {}

    // Takes the value of point (i, j, k) into account.
    void add(double v, qint64 i, qint64 j, qint64 k)
    {
        if (!std::isfinite(v))
            return;
        if (v <= minimum && (v < minimum || before(i, j, k, minPoint)))
        {
            minimum = v;
            minPoint = IVector3D(i, j, k);
        }
        if (v >= maximum && (v > maximum || before(i, j, k, maxPoint)))
        {
            maximum = v;
            maxPoint = IVector3D(i, j, k);
        }
    }

    double minimum = 1.7976931348623157e308;
    double maximum = -1.7976931348623157e308;
    IVector3D minPoint;
    IVector3D maxPoint;

private:
    static bool before(qint64 i, qint64 j, qint64 k, const IVector3D& p)
    {
        return i != p.i ? i < p.i : (j != p.j ? j < p.j : k < p.k);
    }
};
