// PLOT3D solution files (Q, function, blanking and grid files): the kind
// probe over every solution kind, the block dimensions, the variable count
// and the loading of every variable of the first blocks. The first byte
// chooses between a fresh probe (0) and a kind already kept for the file
// (48-111).

#include "FuzzSupport.h"

#include "data/io/CFileCaches.h"
#include "data/io/CSolutionIO.h"

TAVLO_FUZZ_TARGET(plot3d_solution)
{
    Fuzz::setUp();
    if (size < 1)
        return 0;
    FileCaches().clear();
    const QString name = Fuzz::writeFile("flow.q", Fuzz::bytes(data + 1, size - 1));
    const int cached = data[0] % 65;
    if (cached != 0)
        FileCaches().setSolutionType(name, FileType_e(FileType_SolutionFirst + cached - 1));
    const FileType_e type = CSolutionIO::getFileType(name);
    if (cached == 0 && type != FileType_Unknown && !CSolutionIO::IsType(name, type))
        Fuzz::fail("a probed kind that its own test refuses");
    Fuzz::loadSolutionVariables(name, type);
    return 0;
}
