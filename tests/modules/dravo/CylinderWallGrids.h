#pragma once

// Generated zones whose Kmin faces lie on the cylinder of radius 1 about the
// x axis: I runs around the axis, J along it and K outward (two points, the
// second at radius 1.5). Written as multi-block, double-precision PLOT3D grid
// files without record markers, as the zones of a test read them.

#include "core/DVector3D.h"
#include "core/IVector3D.h"

#include <QFile>
#include <QString>
#include <QVector>

#include <cmath>
#include <functional>

// One block: its dimension and where its point (i, j, k) (from 1) lies.
struct SGridBlock
{
    IVector3D dimension;
    std::function<DVector3D(qint64, qint64, qint64)> point;
};

// Writes the blocks into one grid file; false when it cannot be written.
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

// A block on the cylinder: angles (degrees) from first to last in points
// around, x from first to last in points along; the radius of the Kmin
// face's point (i, j) is 1 + bump(i, j).
inline SGridBlock cylinderBlock(double firstAngle, double lastAngle, qint64 around, double firstX, double lastX,
                                qint64 along, std::function<double(qint64, qint64)> bump = {})
{
    SGridBlock block;
    block.dimension = IVector3D(around, along, 2);
    block.point = [=](qint64 i, qint64 j, qint64 k) {
        const double degrees = firstAngle + (lastAngle - firstAngle) * double(i - 1) / double(around - 1);
        const double angle = degrees * 3.14159265358979323846 / 180.0;
        const double x = firstX + (lastX - firstX) * double(j - 1) / double(along - 1);
        const double radius = k == 1 ? 1.0 + (bump ? bump(i, j) : 0.0) : 1.5;
        return DVector3D(x, radius * std::cos(angle), radius * std::sin(angle));
    };
    return block;
}
