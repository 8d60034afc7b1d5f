#pragma once

// Precision of stored coordinates and values.
enum Precision_e : int
{
    Precision_Single = 0,
    Precision_Double = 1
};

// Index direction of a structured block.
enum Direction_e : int
{
    Direction_I = 0,
    Direction_J = 1,
    Direction_K = 2
};

// Face of a structured block or cell; face f lies across direction f / 2,
// at the lowest index for even f and at the highest for odd f.
enum Face_e : int
{
    Face_Imin = 0,
    Face_Imax = 1,
    Face_Jmin = 2,
    Face_Jmax = 3,
    Face_Kmin = 4,
    Face_Kmax = 5
};
