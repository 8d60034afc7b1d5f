#pragma once

#include "core/DVector3D.h"
#include "core/IVector3D.h"

#include <QFile>
#include <QString>
#include <QVector>

#include <functional>

// One block: its dimension and where its point (i, j, k) (from 1) lies.
struct SGridBlock
{
    IVector3D dimension;
    std::function<DVector3D(qint64, qint64, qint64)> point;
};

// Writes the blocks as one multi-block 3-D double-precision PLOT3D grid file
// without record markers; false when it cannot be written.
inline bool writeGridBlocks(const QString& path, const QVector<SGridBlock>& blocks)
{
    QByteArray bytes;
    const auto int32 = [&bytes](qint32 value) { bytes.append(reinterpret_cast<const char*>(&value), 4); };
    const auto real = [&bytes](double value) { bytes.append(reinterpret_cast<const char*>(&value), 8); };
    int32(blocks.size());
    for (const SGridBlock& block : blocks) {
        int32(qint32(block.dimension.i));
        int32(qint32(block.dimension.j));
        int32(qint32(block.dimension.k));
    }
    for (const SGridBlock& block : blocks) {
        const IVector3D& d = block.dimension;
        for (int c = 0; c < 3; ++c)
            for (qint64 k = 1; k <= d.k; ++k)
                for (qint64 j = 1; j <= d.j; ++j)
                    for (qint64 i = 1; i <= d.i; ++i) {
                        const DVector3D p = block.point(i, j, k);
                        real(c == 0 ? p.x : (c == 1 ? p.y : p.z));
                    }
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Writes a grid file of box blocks: block b has the points x = s (i - 1) +
// 100 b, y = j - 1, z = k - 1, s being the block's entry of xSigns (1 when
// absent; -1 makes the block left-handed). False when the file cannot be written.
inline bool writeZoneGridFile(const QString& path, const QVector<IVector3D>& blocks, const QVector<double>& xSigns = {})
{
    QVector<SGridBlock> boxes;
    for (int b = 0; b < blocks.size(); ++b) {
        const double sign = xSigns.value(b, 1.0);
        boxes.append({blocks.at(b), [sign, b](qint64 i, qint64 j, qint64 k) {
                          return DVector3D(sign * double(i - 1) + 100.0 * b, double(j - 1), double(k - 1));
                      }});
    }
    return writeGridBlocks(path, boxes);
}
