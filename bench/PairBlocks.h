#pragma once

// The grid file the many-zone and many-block benches open: blocks of 5 x 5 x 3 nodes in pairs.

#include "tests/modules/dravo/ZoneGridFiles.h"

// Writes the grid file of that many 5 x 5 x 3-node blocks: pairs that overlap by half a cell
// across their Kmin faces (z = 0), the pairs 10 apart on a square lattice.
inline bool writePairs(const QString& path, int zones)
{
    QVector<SGridBlock> blocks;
    for (int b = 0; b < zones; ++b) {
        const int pair = b / 2;
        const double x0 = 10.0 * (pair % 100) + (b % 2) * 0.5;
        const double y0 = 10.0 * (pair / 100);
        blocks.append({IVector3D(5, 5, 3), [x0, y0](qint64 i, qint64 j, qint64 k) {
                           return DVector3D(x0 + double(i - 1), y0 + double(j - 1), double(k - 1));
                       }});
    }
    return writeGridBlocks(path, blocks);
}
