#pragma once

#include "core/DVector3D.h"

// A layer of 9 x 9 nodes over [-1, 1]^2 whose inner nodes (i, j both even,
// counted from 1) are moved 0.6 of a cell in x and 0.55 in y into one of
// their cells, but for four of them, so that 12 of its 64 quadrilaterals are
// darts (each quadrilateral simple and counter-clockwise, none touched by two
// moved nodes): they tile the square, area 4. Node (i, j) in the plane.
inline DVector3D dartNode(qint64 i, qint64 j)
{
    const double h = 0.25;
    double x = -1.0 + h * double(i - 1), y = -1.0 + h * double(j - 1);
    const bool kept = (i == 4 && j == 4) || (i == 6 && j == 6) || (i == 2 && j == 8) || (i == 8 && j == 2);
    if (i % 2 == 0 && j % 2 == 0 && i >= 2 && i <= 8 && j >= 2 && j <= 8 && !kept) {
        static const int signs[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
        const int* sign = signs[((i - 2) / 2 + 2 * ((j - 2) / 2)) % 4];
        x += 0.6 * h * sign[0];
        y += 0.55 * h * sign[1];
    }
    return DVector3D(x, y, 0.0);
}
