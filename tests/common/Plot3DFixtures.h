#pragma once

// Small PLOT3D grid and solution files written byte by byte for the tests.

#include "core/IVector3D.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// Bytes in the machine's byte order, with Fortran record wrapping.
class CFileBytes
{
public:
    CFileBytes& i32(qint32 value);
    CFileBytes& f64(double value);
    CFileBytes& f32(float value);
    CFileBytes& real(double value, bool isDouble) { return isDouble ? f64(value) : f32(float(value)); }
    CFileBytes& raw(const QByteArray& bytes);
    // The bytes of inner wrapped in two length markers, or plain when not unformatted.
    CFileBytes& record(const CFileBytes& inner, bool unformatted = true);
    // Writes the bytes to the file; false when that fails.
    bool write(const QString& path) const;

    QByteArray bytes;
};

// Layout of a PLOT3D file to write.
struct SPlot3DLayout
{
    bool unformatted = false;
    bool multiBlock = true;
    bool is3D = true;
    bool isDouble = true;
};

// Coordinate c (0 X, 1 Y, 2 Z) of point n of block b in the generated grids: 1000 b + n + c / 4.
double fixtureCoordinate(int block, qint64 n, int c);
// Value of variable v at point n of block b in the generated solutions: 100000 b + 1000 v + n.
double fixtureValue(int block, int v, qint64 n);

// A grid file of the blocks; blanking values n + 7 when blanking is set.
CFileBytes plot3dGrid(const SPlot3DLayout& layout, const QVector<IVector3D>& blocks, bool blanking = false);
// A solution file: kind 0 Q (leading reals 0.1 .. 0.4 + block), 1 function file with the given
// variable counts per block, 2 grid with blanking values, 3 grid.
CFileBytes plot3dSolution(const SPlot3DLayout& layout, int kind, const QVector<IVector3D>& blocks,
                          const QVector<int>& functionCounts = {});
