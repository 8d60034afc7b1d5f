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
