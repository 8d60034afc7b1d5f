#pragma once

// Coordinate axis; also the index of the X, Y and Z arrays of a grid.
enum Axis_e
{
    X = 0,
    Y = 1,
    Z = 2
};
