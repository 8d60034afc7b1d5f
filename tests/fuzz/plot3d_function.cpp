// PLOT3D function files read with what the caches kept of an earlier file:
// a small function file of the kind the first byte chooses (one of the
// sixteen function-file kinds) is written, its kind, dimensions and variable
// count kept, then the rest of the input replaces it and every variable of
// the kept blocks is loaded; then the new file is probed afresh and loaded.

#include "FuzzSupport.h"

#include "data/io/CFileCaches.h"
#include "data/io/CSolutionIO.h"
#include "common/Plot3DFixtures.h"


TAVLO_FUZZ_TARGET(plot3d_function)
{
    Fuzz::setUp();
    if (size < 1)
        return 0;
    // Function-file kinds: 4-7 within each group of sixteen solution kinds.
    const int choice = data[0] % 16;
    const FileType_e type = FileType_e(FileType_SolutionFirst + (choice / 4) * 16 + 4 + choice % 4);
    SPlot3DLayout layout;
    layout.unformatted = CSolutionIO::isUnformatted(type);
    layout.multiBlock = CSolutionIO::isMultiZone(type);
    layout.is3D = CSolutionIO::is3DFile(type);
    layout.isDouble = CSolutionIO::Precision(type) == Precision_Double;
    QVector<IVector3D> blocks{IVector3D(2, 3, layout.is3D ? 2 : 1)};
    if (layout.multiBlock)
        blocks.append(IVector3D(3, 1, 1));

    FileCaches().clear();
    const QString name = Fuzz::path("flow.f");
    if (!plot3dSolution(layout, 1, blocks, {3, 3}).write(name))
        Fuzz::fail("cannot write the function file");
    // The kind is kept as given: a valid file can also fit an earlier kind's layout.
    FileCaches().setSolutionType(name, type);
    if (CSolutionIO::getSolutionCount(name) != 3 || CSolutionIO::getGridDimensionList(name) != blocks)
        Fuzz::fail("a written function file read back wrong");

    Fuzz::writeFile("flow.f", Fuzz::bytes(data + 1, size - 1));
    Fuzz::loadSolutionVariables(name, type);

    FileCaches().clear();
    const FileType_e fresh = CSolutionIO::getFileType(name);
    if (fresh != FileType_Unknown)
        Fuzz::loadSolutionVariables(name, fresh);
    return 0;
}
