#pragma once

#include "data/task/TaskStatus.h"

class IGrid;

// Reads a STAR-CD grid: the vertex file (fixed-length text records, one
// vertex per record) and the boundary file beside it (the same base name with
// ".bnd", one boundary face per line). Only the vertices that some boundary
// face names get their coordinates; cells are not read.
class CStarCDReader
{
public:
    // Fills the grid named by the grid's file name: dimension (N, 1, 1), coordinates, and the
    // boundary-condition names with their faces.
    static TaskStatus_e load(IGrid* grid);
};
