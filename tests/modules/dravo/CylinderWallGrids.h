#pragma once

// Generated zones whose Kmin faces lie on the cylinder of radius 1 about the
// x axis: I runs around the axis, J along it and K outward (two points, the
// second at radius 1.5), written with writeGridBlocks.

#include "ZoneGridFiles.h"

#include <cmath>
#include <functional>

// A block on the cylinder: angles (degrees) from first to last in points
// around, x from first to last in points along; the radius of the Kmin
// face's point (i, j) is 1 + bump(i, j).
inline SGridBlock cylinderBlock(double firstAngle, double lastAngle, qint64 around, double firstX, double lastX,
                                qint64 along, std::function<double(qint64, qint64)> bump = {})
{
    SGridBlock block;
    block.dimension = IVector3D(around, along, 2);
    block.point = [=](qint64 i, qint64 j, qint64 k) {
        const double degrees = firstAngle + (lastAngle - firstAngle) * double(i - 1) / double(around - 1);
        const double angle = degrees * 3.14159265358979323846 / 180.0;
        const double x = firstX + (lastX - firstX) * double(j - 1) / double(along - 1);
        const double radius = k == 1 ? 1.0 + (bump ? bump(i, j) : 0.0) : 1.5;
        return DVector3D(x, radius * std::cos(angle), radius * std::sin(angle));
    };
    return block;
}
