#pragma once

#include "core/IVector3D.h"

#include <QFile>
#include <QString>
#include <QVector>

// Writes a multi-block 3-D double-precision PLOT3D grid file without record
// markers. Block b has the points x = s (i - 1) + 100 b, y = j - 1, z = k - 1,
// s being the block's entry of xSigns (1 when absent; -1 makes the block
// left-handed). False when the file cannot be written.
inline bool writeZoneGridFile(const QString& path, const QVector<IVector3D>& blocks, const QVector<double>& xSigns = {})
{
    QByteArray bytes;
    const auto int32 = [&bytes](qint32 value) { bytes.append(reinterpret_cast<const char*>(&value), 4); };
    const auto real = [&bytes](double value) { bytes.append(reinterpret_cast<const char*>(&value), 8); };
    int32(blocks.size());
    for (const IVector3D& d : blocks) {
        int32(qint32(d.i));
        int32(qint32(d.j));
        int32(qint32(d.k));
    }
    for (int b = 0; b < blocks.size(); ++b) {
        const IVector3D& d = blocks.at(b);
        for (int c = 0; c < 3; ++c)
            for (qint64 k = 0; k < d.k; ++k)
                for (qint64 j = 0; j < d.j; ++j)
                    for (qint64 i = 0; i < d.i; ++i)
                        real(c == 0 ? xSigns.value(b, 1.0) * double(i) + 100.0 * b : double(c == 1 ? j : k));
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
