#pragma once

// The big multi-block case the window benches open (bench/openclose) and the
// cut and iso-surface benches take alone on the same grid (bench/planecut,
// bench/marchingcubes): six blocks of 200 x 200 x layers nodes (9.6 million
// nodes with 40 layers, 28 million with 117) in two columns of three, their
// layers 16 apart in z, so that the window's first coordinate surface (across
// the longest extent, z, in the middle of its range) cuts every block between
// node layers; and a density R whose middle iso-surface is wavy sheets through
// every block, as a flow's shock and wake layers are.

#include "core/DVector3D.h"

#include <QFile>
#include <QString>

#include <cmath>
#include <vector>

namespace WindowCase
{
constexpr int Blocks = 6;
constexpr int NodesI = 200;
constexpr int NodesJ = 200;
// The layers of the 9.6 million nodes' case and of the 28 million nodes' one.
constexpr int SmallLayers = 40;
constexpr int LargeLayers = 117;

// Node (i, j, k) (from 1) of block b.
inline DVector3D node(int b, qint64 i, qint64 j, qint64 k)
{
    return DVector3D(double(i - 1) + 210.0 * (b % 2), double(j - 1) + 210.0 * (b / 2), 16.0 * double(k - 1));
}

// The density at a point.
inline double density(const DVector3D& p)
{
    return 1.0 + 0.5 * std::sin(0.035 * p.x) * std::cos(0.05 * p.y) + 0.0005 * p.z;
}

// The plane of the window's first coordinate surface: z in the middle of the blocks' range.
inline double cutPlane(int layers)
{
    return 8.0 * double(layers - 1);
}

// Writes one Fortran record marker.
inline bool marker(QFile& file, qint64 bytes)
{
    const qint32 value = qint32(bytes);
    return file.write(reinterpret_cast<const char*>(&value), 4) == 4;
}

// Writes the case as a multi-block unformatted double-precision grid (withQ false) or Q file
// (R, RU, RV, RW, E: the density and four arrays that follow it).
inline bool write(const QString& path, int layers, bool withQ)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const qint32 blocks = Blocks;
    const qint32 dimension[3] = {NodesI, NodesJ, qint32(layers)};
    bool ok = marker(file, 4) && file.write(reinterpret_cast<const char*>(&blocks), 4) == 4 && marker(file, 4);
    ok = ok && marker(file, 12 * blocks);
    for (qint32 b = 0; b < blocks; ++b)
        ok = ok && file.write(reinterpret_cast<const char*>(dimension), 12) == 12;
    ok = ok && marker(file, 12 * blocks);
    const qint64 nodes = qint64(NodesI) * NodesJ * layers;
    const int arrays = withQ ? 5 : 3;
    std::vector<double> plane(size_t(NodesI) * size_t(NodesJ));
    for (qint32 b = 0; b < blocks && ok; ++b) {
        if (withQ) {
            const double leading[4] = {0.5, 0.0, 1000.0, 0.0};
            ok = marker(file, 32) && file.write(reinterpret_cast<const char*>(leading), 32) == 32 && marker(file, 32);
        }
        ok = ok && marker(file, nodes * arrays * 8);
        for (int a = 0; a < arrays && ok; ++a) {
            for (qint32 k = 1; k <= layers && ok; ++k) {
                for (qint32 j = 1; j <= NodesJ; ++j)
                    for (qint32 i = 1; i <= NodesI; ++i) {
                        const DVector3D p = node(b, i, j, k);
                        const double value = !withQ  ? (a == 0 ? p.x : a == 1 ? p.y : p.z)
                                             : a == 0 ? density(p)
                                                      : density(p) * (1.0 + 0.1 * a);
                        plane[size_t(j - 1) * size_t(NodesI) + size_t(i - 1)] = value;
                    }
                const qint64 bytes = qint64(plane.size() * sizeof(double));
                ok = file.write(reinterpret_cast<const char*>(plane.data()), bytes) == bytes;
            }
        }
        ok = ok && marker(file, nodes * arrays * 8);
    }
    return ok && file.flush();
}
} // namespace WindowCase
