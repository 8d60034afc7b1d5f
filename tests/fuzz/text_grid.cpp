// Text PLOT3D grid files through the scanner: the whole-file check with the
// block offsets and dimensions, and the header alone, for the four layouts
// (the first byte's low bits: multi-block, 3-D).

#include "FuzzSupport.h"

#include "data/io/CTextGridScanner.h"

TAVLO_FUZZ_TARGET(text_grid)
{
    Fuzz::setUp();
    if (size < 1)
        return 0;
    const bool multiBlock = data[0] & 1;
    const bool is3D = data[0] & 2;
    const QString name = Fuzz::writeFile("grid.txt", Fuzz::bytes(data + 1, size - 1));
    QVector<long long> offsets;
    QVector<IVector3D> dimensions;
    const bool whole = CTextGridScanner::scan(name, multiBlock, is3D, &offsets, &dimensions);
    QVector<IVector3D> header;
    const bool head = CTextGridScanner::readHeader(name, multiBlock, is3D, &header);
    if (whole && (!head || header != dimensions || offsets.size() != dimensions.size()))
        Fuzz::fail("a file the scanner accepts whose header reads otherwise");
    for (int b = 1; whole && b < offsets.size(); ++b) {
        if (offsets.at(b) <= offsets.at(b - 1) || offsets.at(b) > qint64(size))
            Fuzz::fail("block offsets out of order or past the file");
    }
    return 0;
}
