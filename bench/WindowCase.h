#pragma once

// The big multi-block case the window benches open (bench/openclose) and the
// cut and iso-surface benches take alone on the same grid (bench/planecut,
// bench/marchingcubes): six blocks of 200 x 200 x layers nodes (9.6 million
// nodes with 40 layers, 28 million with 117) in two columns of three, their
// layers 16 apart in z, so that the window's first coordinate surface (across
// the longest extent, z, in the middle of its range) cuts every block between
// node layers; and a density R whose middle iso-surface is wavy sheets through
// every block, as a flow's shock and wake layers are.

#include "BenchBlock.h"

#include "core/DVector3D.h"

#include <QString>

#include <cmath>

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

// Writes the case as a multi-block unformatted double-precision grid (withQ false) or Q file
// (R, RU, RV, RW, E: the density and four arrays that follow it).
inline bool write(const QString& path, int layers, bool withQ)
{
    const qint32 size[3] = {NodesI, NodesJ, qint32(layers)};
    return writeMultiBlockFile(path, Blocks, size, withQ, [withQ](qint32 b, int a, qint32 i, qint32 j, qint32 k) {
        const DVector3D p = node(b, i + 1, j + 1, k + 1);
        return !withQ ? (a == 0 ? p.x : a == 1 ? p.y : p.z) : a == 0 ? density(p) : density(p) * (1.0 + 0.1 * a);
    });
}
} // namespace WindowCase
