#pragma once

#include "data/grid/CGridDoublePrecision.h"
#include "data/grid/CGridSinglePrecision.h"

#include <functional>
#include <memory>

// Coordinates of a test block as a function of (i, j, k), counted from the offset.
using PointFunction = std::function<DVector3D(qint64, qint64, qint64)>;

// x = i, y = j, z = k.
inline DVector3D cartesian(qint64 i, qint64 j, qint64 k)
{
    return DVector3D(double(i), double(j), double(k));
}

// A storage grid held in memory (no file), filled from f.
template <typename Grid = CGridDoublePrecision>
std::unique_ptr<Grid> makeMemoryGrid(const IVector3D& dimension, const PointFunction& f = cartesian,
                                     const IVector3D& offset = IVector3D(1, 1, 1))
{
    auto grid = std::make_unique<Grid>();
    grid->setData(QString(), 0, dimension, offset, true);
    grid->allocateMemory(dimension.i * dimension.j * dimension.k);
    for (qint64 k = 0; k < dimension.k; ++k) {
        for (qint64 j = 0; j < dimension.j; ++j) {
            for (qint64 i = 0; i < dimension.i; ++i)
                grid->setP(i + dimension.i * (j + dimension.j * k), f(offset.i + i, offset.j + j, offset.k + k));
        }
    }
    return grid;
}
