#pragma once

#include "data/task/TaskStatus.h"

#include <QStringList>

class IGrid;
class QIODevice;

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
    // The files a STAR-CD grid is made of: the vertex file, then the cell and boundary files beside
    // it, "<absolute folder>/<complete base name>" with ".cel" and ".bnd". The solver opens all three
    // by their common prefix; this reader takes no cells.
    static QStringList gridFileNames(const QString& vertexFileName);
    // "<absolute folder>/<complete base name>.bnd": the boundary file beside a vertex file.
    static QString boundaryFileName(const QString& vertexFileName);
    // Whether the boundary file beside the vertex file ends inside a line, as a cut one does; the
    // load refuses such a file.
    static bool isBoundaryFileCut(const QString& vertexFileName);
    // Length of the vertex records of an open vertex file: 64 when a line feed ends every 64 bytes,
    // else 65 when one ends every 65 bytes; 0 when neither holds (an empty or cut file).
    static qint64 recordLength(QIODevice& file);
};
