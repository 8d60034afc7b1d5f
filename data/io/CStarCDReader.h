#pragma once

#include "data/task/TaskStatus.h"

#include <QStringList>
#include <QVector>

class IGrid;
class QIODevice;

// Where the vertex records of a vertex file lie.
struct SStarCDRecords
{
    qint64 length = 0; // bytes of a record, its line end included: 64 or 65
    qint64 count = 0;  // the vertices
    // Where each record starts when blank lines lie among the records; empty when record n
    // (from 0) starts at n * length.
    QVector<qint64> starts;

    qint64 start(qint64 n) const { return starts.isEmpty() ? n * length : starts.at(int(n)); }
};

// What a load of a STAR-CD grid would tell the user.
struct SStarCDReport
{
    QString refused; // why the load refuses the files; empty when they read or no reason is known
    QString empty;   // why the grid read has no boundary face to show: no boundary file, or one without faces
    QString leftOut; // the faces that name vertices the vertex file does not hold
};

// Reads a STAR-CD grid: the vertex file (fixed-length text records, one
// vertex per record) and the boundary file beside it (the same base name with
// ".bnd", one boundary face per line). Only the vertices that some boundary
// face names get their coordinates; cells are not read. Blank lines in
// either file are passed over; a named vertex whose coordinates are not
// numbers refuses the load.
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
    // Why the load refuses the boundary file beside the vertex file, for the user: "the boundary
    // file <path> is damaged or cut short" when it ends inside a line, or the line whose vertex
    // numbers are not whole numbers; empty when it reads or is not there.
    static QString boundaryFileProblem(const QString& vertexFileName);
    // Reads the files as the load does and tells what it refuses, finds empty or leaves out.
    static SStarCDReport report(const QString& vertexFileName);
    // Whether an open file begins as a vertex file: its first line that is not blank is vertex 1.
    static bool beginsAsVertexFile(QIODevice& file);
    // The vertex records of an open vertex file: a line feed ends every 64 bytes, else every 65
    // bytes; else, where blank lines lie among them, every line that is not blank is a record of
    // one such length. False when none of these holds (an empty or cut file).
    static bool vertexRecords(QIODevice& file, SStarCDRecords& records);
};
