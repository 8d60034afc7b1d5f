// Whole-block value files of the PLOT3D module: loaded, then cut and mirrored
// into new files, which load again with the dimensions they were written with.

#include "FuzzSupport.h"

#include "modules/plot3d/model/CLoadFile.h"

TAVLO_FUZZ_TARGET(load_file)
{
    Fuzz::setUp();
    const QString name = Fuzz::writeFile("block.dat", Fuzz::bytes(data, size));
    CLoadFile file;
    if (!file.loadData(name)) {
        if (file.getArrayCount() != 0 || !(file.getDimension() == IVector3D(0, 0, 0)))
            Fuzz::fail("a failed load left data behind");
        return 0;
    }
    const IVector3D dimension = file.getDimension();
    if (file.getArrayCount() < 1 || file.getArrayCount() > 999)
        Fuzz::fail("an array count outside 1 to 999 was loaded");
    CLoadFile section;
    if (file.writeCropSection(IVector3D(1, 1, 1), IVector3D(dimension.i - 4, dimension.j - 4, dimension.k - 4),
                              Fuzz::path("section.dat")) &&
        (!section.loadData(Fuzz::path("section.dat")) || !(section.getDimension() == dimension)))
        Fuzz::fail("a whole section does not load back as the block");
    CLoadFile mirror;
    if (file.writeMirror(Face_Imax, Fuzz::path("mirror.dat"), {0}) &&
        (!mirror.loadData(Fuzz::path("mirror.dat")) || mirror.getDimension().i != 2 * dimension.i - 4))
        Fuzz::fail("a mirrored block does not load back");
    return 0;
}
