#pragma once

// One search segment of a collar grid: a piece of a secondary grid line with
// its box (widened by the tolerance) and the line's 1-based indexes.
struct Segment
{
    double start[3] = {0.0, 0.0, 0.0};
    double end[3] = {0.0, 0.0, 0.0};
    double boxMin[3] = {0.0, 0.0, 0.0};
    double boxMax[3] = {0.0, 0.0, 0.0};
    double lineB = 0.0;
    double lineC = 0.0;
};
