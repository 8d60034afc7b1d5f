#pragma once

// What the benchmarks over a registered block share: a PLOT3D file of one
// block, and the registries emptied before and after one.

#include "data/io/CFileCaches.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/variable/CVariableManager.h"

#include <QFile>
#include <QString>

#include <cstring>
#include <functional>
#include <vector>

// Writes one Fortran record marker of an unformatted file.
inline bool writeRecordMarker(QFile& file, qint64 bytes)
{
    const qint32 value = qint32(bytes);
    return file.write(reinterpret_cast<const char*>(&value), 4) == 4;
}

// A multi-block unformatted double-precision PLOT3D file with record markers, every block of
// the size: the grid (three arrays a block) or, with q, the Q file (its four leading values and
// five arrays); value(b, a, i, j, k) is array a at node (i, j, k) of block b, all from 0.
inline bool writeMultiBlockFile(const QString& path, qint32 blocks, const qint32 (&size)[3], bool q,
                                const std::function<double(qint32, int, qint32, qint32, qint32)>& value)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    bool ok = writeRecordMarker(file, 4) && file.write(reinterpret_cast<const char*>(&blocks), 4) == 4 &&
              writeRecordMarker(file, 4) && writeRecordMarker(file, 12 * blocks);
    for (qint32 b = 0; b < blocks; ++b)
        ok = ok && file.write(reinterpret_cast<const char*>(size), 12) == 12;
    ok = ok && writeRecordMarker(file, 12 * blocks);
    const qint64 nodes = qint64(size[0]) * size[1] * size[2];
    const int arrays = q ? 5 : 3;
    std::vector<double> plane(size_t(size[0]) * size_t(size[1]));
    for (qint32 b = 0; b < blocks && ok; ++b) {
        if (q) {
            const double leading[4] = {0.5, 0.0, 1000.0, 0.0};
            ok = writeRecordMarker(file, 32) && file.write(reinterpret_cast<const char*>(leading), 32) == 32 &&
                 writeRecordMarker(file, 32);
        }
        ok = ok && writeRecordMarker(file, nodes * arrays * 8);
        for (int a = 0; a < arrays && ok; ++a) {
            for (qint32 k = 0; k < size[2] && ok; ++k) {
                for (qint32 j = 0; j < size[1]; ++j)
                    for (qint32 i = 0; i < size[0]; ++i)
                        plane[size_t(j) * size_t(size[0]) + size_t(i)] = value(b, a, i, j, k);
                const qint64 bytes = qint64(plane.size() * sizeof(double));
                ok = file.write(reinterpret_cast<const char*>(plane.data()), bytes) == bytes;
            }
        }
        ok = ok && writeRecordMarker(file, nodes * arrays * 8);
    }
    return ok && file.flush();
}

// A one-block PLOT3D file (little-endian doubles without record markers, i fastest): its
// dimension, then the values of each of the columns over the nodes; with a variable count
// it is a function file.
inline bool writeBenchBlock(const QString& path, const IVector3D& d, int columns, bool function,
                            const std::function<double(int column, qint64 i, qint64 j, qint64 k)>& value)
{
    std::vector<qint32> header = {1, qint32(d.i), qint32(d.j), qint32(d.k)};
    if (function)
        header.push_back(columns);
    QByteArray bytes(int(header.size() * sizeof(qint32)), Qt::Uninitialized);
    std::memcpy(bytes.data(), header.data(), size_t(bytes.size()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    std::vector<double> column(size_t(d.i * d.j * d.k));
    for (int c = 0; c < columns; ++c) {
        size_t at = 0;
        for (qint64 k = 1; k <= d.k; ++k)
            for (qint64 j = 1; j <= d.j; ++j)
                for (qint64 i = 1; i <= d.i; ++i)
                    column[at++] = value(c, i, j, k);
        const qint64 size = qint64(column.size() * sizeof(double));
        if (file.write(reinterpret_cast<const char*>(column.data()), size) != size)
            return false;
    }
    return true;
}

// Empties the registries a benchmark's block is entered in, and the file caches.
inline void resetBenchRegistries()
{
    SolutionManager()->reset();
    GridManager()->reset();
    VariableManager()->reset();
    FileCaches().clear();
}
