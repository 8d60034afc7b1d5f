// PLOT3D grid files: the kind probe over every structured kind, the reason a
// file is no grid file, the block dimensions and the reading of the first
// blocks, whole and point by point, and again in reverse order in a scope of
// file checks, where the blocks share one open file: each reads as it did alone.
// The first byte chooses between a fresh probe (0) and a kind already kept
// for the file (2-41), as when a file is rewritten after it was classified.

#include "FuzzSupport.h"

#include "data/grid/CGridDoublePrecision.h"
#include "data/grid/CGridSinglePrecision.h"
#include "data/io/CASCIIFiles.h"
#include "data/io/CFileCaches.h"
#include "data/io/CGridIO.h"
#include "data/io/CPlot3DFile.h"
#include "framework/FileChecks.h"

#include <cstring>
#include <memory>
#include <vector>

TAVLO_FUZZ_TARGET(plot3d_grid)
{
    Fuzz::setUp();
    if (size < 1)
        return 0;
    FileCaches().clear();
    ASCIIFiles().clear();
    const QString name = Fuzz::writeFile("grid.x", Fuzz::bytes(data + 1, size - 1));
    const int cached = data[0] % 41;
    if (cached != 0)
        FileCaches().setGridType(name, FileType_e(cached + 1));
    const FileType_e type = CGridIO::getFileType(name, true, false);
    if (cached == 0 && type != FileType_Unknown && !CGridIO::IsType(name, type))
        Fuzz::fail("a probed kind that its own test refuses");
    CPlot3DFile::fileProblem(name, CPlot3DFile::GridKind);
    const QVector<IVector3D> dimensions = CGridIO::getGridDimensionList(name);
    const int blocks = qMin(dimensions.size(), 3);
    const auto block = [&](int b) {
        std::unique_ptr<IGrid> grid;
        if (CGridIO::Precision(type) == Precision_Double)
            grid.reset(new CGridDoublePrecision);
        else
            grid.reset(new CGridSinglePrecision);
        grid->setData(name, b, dimensions[b], IVector3D(1, 1, 1), false);
        return grid;
    };
    std::vector<std::unique_ptr<IGrid>> alone;
    std::vector<TaskStatus_e> status;
    for (int b = 0; b < blocks; ++b) {
        bool ok = false;
        CGridIO().loadStructuredGrid(name, b, QVector<IVector3D>{IVector3D(1, 1, 1), dimensions[b]}, ok);
        alone.push_back(block(b));
        status.push_back(CGridIO().loadStructuredGrid(alone.back().get()));
    }
    const FileChecks::CScope scope;
    for (int b = blocks - 1; b >= 0; --b) {
        const std::unique_ptr<IGrid> grid = block(b);
        bool same = CGridIO().loadStructuredGrid(grid.get()) == status[b];
        if (same && status[b] == TaskDone) {
            // As the loader reads it: its own kind of the file, the grid's precision.
            const FileType_e read = CGridIO::getFileType(name, true, true);
            const bool isDouble = grid->getPrecision() == Precision_Double;
            const size_t bytes = size_t(grid->getPointCount()) * (isDouble ? 8 : 4);
            for (int a = 0; a < (CGridIO::is3D(read) ? 3 : 2); ++a) {
                const void* again = isDouble ? static_cast<const void*>(grid->getDoubleVec(Axis_e(a)))
                                            : static_cast<const void*>(grid->getFloatVec(Axis_e(a)));
                const void* first = isDouble ? static_cast<const void*>(alone[b]->getDoubleVec(Axis_e(a)))
                                             : static_cast<const void*>(alone[b]->getFloatVec(Axis_e(a)));
                same = same && again && first && std::memcmp(again, first, bytes) == 0;
            }
        }
        if (!same)
            Fuzz::fail("a block read in a scope of file checks differs from the block read alone");
    }
    return 0;
}
