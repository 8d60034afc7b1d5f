// STAR-CD grids: a vertex file and, after a line "%%bnd%%", its boundary
// file (no such line: no boundary file). The pair is probed and loaded
// afresh, the boundary file's refusal and what a load refuses, finds empty or
// leaves out are explained, then the pair is loaded
// again with the vertex-file kind kept, as for a file rewritten after it was
// classified.

#include "FuzzSupport.h"

#include "data/grid/CGridDoublePrecision.h"
#include "data/io/CFileCaches.h"
#include "data/io/CGridIO.h"
#include "data/io/CStarCDReader.h"

#include <QFile>

namespace
{
void load(const QString& name)
{
    CGridDoublePrecision grid;
    grid.setData(name, 0, IVector3D(0, 1, 1), IVector3D(1, 1, 1), false);
    if (CGridIO().LoadUnstructuredStarCDASCII(&grid) != TaskDone)
        return;
    const qint64 vertices = grid.getDimension().i;
    const QStringList& names = grid.getBCNameList(false);
    const BCPolygonList& polygons = grid.getBCPolygonList(false);
    if (names.size() != polygons.size())
        Fuzz::fail("boundary names and polygon lists of different lengths");
    for (const QVector<QVector<qint64>>& faces : polygons) {
        for (const QVector<qint64>& face : faces) {
            if (face.size() < 3 || face.size() > 4)
                Fuzz::fail("a boundary face of other than three or four vertices");
            for (qint64 v : face) {
                if (v < 0 || v >= vertices)
                    Fuzz::fail("a boundary face naming a vertex outside the grid");
            }
        }
    }
}
}

TAVLO_FUZZ_TARGET(starcd)
{
    Fuzz::setUp();
    const QByteArray input = Fuzz::bytes(data, size);
    const QByteArray separator("%%bnd%%\n");
    const int split = input.indexOf(separator);
    FileCaches().clear();
    const QString name = Fuzz::writeFile("mesh.vrt", split < 0 ? input : input.left(split));
    if (split < 0)
        QFile::remove(Fuzz::path("mesh.bnd"));
    else
        Fuzz::writeFile("mesh.bnd", input.mid(split + separator.size()));
    if (CGridIO::getFileType(name, false, true) == FileType_UnstructuredASCII) {
        CGridIO::getGridDimensionList(name);
        load(name);
    }
    CStarCDReader::boundaryFileProblem(name);
    CStarCDReader::report(name);
    FileCaches().clear();
    FileCaches().setGridType(name, FileType_UnstructuredASCII);
    load(name);
    return 0;
}
