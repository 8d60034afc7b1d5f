#pragma once

#include "core/IVector3D.h"

#include <QString>
#include <QVector>

// Reads text grid files: whitespace-separated decimal numbers, the block
// count (multi-block files), the dimensions of every block, then the three
// coordinates of every point block after block.
class CTextGridScanner
{
public:
    // Checks the whole file against the layout and gives the byte offset of
    // each block's first value and the block dimensions; false when the file
    // does not fit (a further number after the last block included).
    static bool scan(const QString& fileName, bool multiBlock, bool is3D, QVector<long long>* offsets,
                     QVector<IVector3D>* dimensions);
    // Reads only the block count and the block dimensions; false when they do not fit the layout.
    static bool readHeader(const QString& fileName, bool multiBlock, bool is3D, QVector<IVector3D>* dimensions);

private:
    static bool run(const QString& fileName, bool multiBlock, bool is3D, bool wholeFile, QVector<long long>* offsets,
                    QVector<IVector3D>* dimensions);
};
