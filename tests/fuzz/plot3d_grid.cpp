// PLOT3D grid files: the kind probe over every structured kind, the reason a
// file is no grid file, the block dimensions and the reading of the first
// blocks, whole and point by point.
// The first byte chooses between a fresh probe (0) and a kind already kept
// for the file (2-41), as when a file is rewritten after it was classified.

#include "FuzzSupport.h"

#include "data/grid/CGridDoublePrecision.h"
#include "data/grid/CGridSinglePrecision.h"
#include "data/io/CASCIIFiles.h"
#include "data/io/CFileCaches.h"
#include "data/io/CGridIO.h"
#include "data/io/CPlot3DFile.h"

#include <memory>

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
    for (int b = 0; b < qMin(dimensions.size(), 3); ++b) {
        bool ok = false;
        CGridIO().loadStructuredGrid(name, b, QVector<IVector3D>{IVector3D(1, 1, 1), dimensions[b]}, ok);
        std::unique_ptr<IGrid> grid;
        if (CGridIO::Precision(type) == Precision_Double)
            grid.reset(new CGridDoublePrecision);
        else
            grid.reset(new CGridSinglePrecision);
        grid->setData(name, b, dimensions[b], IVector3D(1, 1, 1), false);
        CGridIO().loadStructuredGrid(grid.get());
    }
    return 0;
}
