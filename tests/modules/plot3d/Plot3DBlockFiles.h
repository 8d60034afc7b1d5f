#pragma once

// A multi-block PLOT3D grid file and its Q file generated from functions of the
// node indices and of the points.

#include "common/Plot3DFixtures.h"
#include "core/DVector3D.h"
#include "core/IVector3D.h"

#include <QString>
#include <QVector>

#include <array>
#include <functional>

// The point of node (i, j, k) of a block.
using Plot3DNode = std::function<DVector3D(qint64 i, qint64 j, qint64 k)>;
// The Q values R, RU, RV, RW and RE at a point.
using Plot3DFlow = std::function<std::array<double, 5>(const DVector3D& point)>;
// The blanking value of a node (1 in use, 0 a hole).
using Plot3DBlank = std::function<qint32(qint64 i, qint64 j, qint64 k)>;
// A block of a grid file: its node counts, its nodes and, when given, its blanking.
struct SPlot3DBlock
{
    IVector3D size;
    Plot3DNode node;
    Plot3DBlank blank = nullptr;
};

// Writes the multi-block unformatted grid file base.x of the blocks (blanked when one block is)
// and its Q file base.q with the flow's values at every node; without a flow R = 1, RU = 2,
// RV = 1, RW = 3 and RE = 0. False when a file cannot be written.
inline bool writePlot3DFiles(const QString& base, const QVector<SPlot3DBlock>& blocks, const Plot3DFlow& flow = {})
{
    const Plot3DFlow values = flow ? flow : [](const DVector3D&) { return std::array<double, 5>{1, 2, 1, 3, 0}; };
    CFileBytes sizes;
    bool blanked = false;
    for (const auto& block : blocks) {
        sizes.i32(qint32(block.size.i)).i32(qint32(block.size.j)).i32(qint32(block.size.k));
        blanked = blanked || block.blank;
    }
    CFileBytes grid;
    CFileBytes q;
    for (CFileBytes* file : {&grid, &q})
        file->record(CFileBytes().i32(blocks.size())).record(sizes);
    for (const auto& block : blocks) {
        const IVector3D& n = block.size;
        QVector<DVector3D> points;
        for (qint64 k = 1; k <= n.k; ++k)
            for (qint64 j = 1; j <= n.j; ++j)
                for (qint64 i = 1; i <= n.i; ++i)
                    points.append(block.node(i, j, k));
        CFileBytes coordinates;
        for (int c = 0; c < 3; ++c)
            for (const DVector3D& p : points)
                coordinates.f64(c == 0 ? p.x : c == 1 ? p.y : p.z);
        for (qint64 k = 1; blanked && k <= n.k; ++k)
            for (qint64 j = 1; j <= n.j; ++j)
                for (qint64 i = 1; i <= n.i; ++i)
                    coordinates.i32(block.blank ? block.blank(i, j, k) : 1);
        grid.record(coordinates);
        q.record(CFileBytes().f64(0.5).f64(0.0).f64(1000.0).f64(0.0));
        CFileBytes data;
        for (int v = 0; v < 5; ++v)
            for (const DVector3D& p : points)
                data.f64(values(p)[size_t(v)]);
        q.record(data);
    }
    return grid.write(base + ".x") && q.write(base + ".q");
}
