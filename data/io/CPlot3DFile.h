#pragma once

#include "core/IVector3D.h"
#include "data/grid/FileType.h"

#include <QString>
#include <QVector>

class QIODevice;

// Byte layouts of structured (PLOT3D) grid and solution files: header
// reading, the size tests that classify a file, and the byte position of a
// block or of one variable of a block. Integers are 4-byte in the machine's
// byte order; unformatted files wrap each record in two 4-byte length markers.
class CPlot3DFile
{
public:
    // The kinds of file the layouts are told for.
    enum Kind_e
    {
        GridKind,
        QKind,
        FunctionKind
    };

    // Reads one 4-byte integer; false on a short read.
    static bool readInt(QIODevice& file, qint32& value);

    // Whether a grid file of that layout has exactly the size its header announces and, unformatted,
    // markers of the right length around every record.
    static bool isGridLayout(const QString& fileName, bool unformatted, int realSize, bool multiBlock, bool is3D,
                             bool blanking);
    // Whether a solution file of that layout has exactly the size its header announces and,
    // unformatted, markers of the right length around every record.
    // kind: 0 Q file, 1 function file, 2 grid file with blanking values, 3 grid file.
    static bool isSolutionLayout(const QString& fileName, bool unformatted, int realSize, bool multiBlock, int kind,
                                 bool is3D);

    // Whether a binary single-precision file is a 2-D multi-block grid with blanking values even though
    // it also has the size of a 3-D single-block grid (one block of (I, J) reads as (1, I, J) with the
    // blanking as Z): it fits the 2-D layout and its blanking arrays hold integers, which real
    // coordinates do not (no word is a normal real, and not every one is 0).
    static bool isBlanked2DBinaryGrid(const QString& fileName);

    // Whether a file begins as an unformatted file does: its first record (a single-block header of
    // 2 to 4 entries, or a block count followed by a header record of 2 to 4 entries per block) is
    // framed by two markers of its length. A binary layout that fits such a file fits by chance.
    static bool hasUnformattedHeader(QIODevice& file);
    static bool hasUnformattedHeader(const QString& fileName);

    // Reads the block dimensions of a binary or unformatted grid file of the kind; false when the
    // file no longer fits the kind's layout (counts out of bounds, another size, wrong markers).
    static bool readGridHeader(QIODevice& file, FileType_e type, QVector<IVector3D>& dimensions);
    // Byte position of the X array of the block.
    static qint64 gridBlockPosition(FileType_e type, const QVector<IVector3D>& dimensions, qint64 block);

    // Reads the block dimensions and, for function files, each block's variable count of a
    // solution file of the kind (other kinds give no counts); false when the file no longer fits
    // the kind's layout, whatever kind a cache holds for it.
    static bool readSolutionHeader(QIODevice& file, FileType_e type, QVector<IVector3D>& dimensions,
                                   QVector<qint64>* variableCounts);
    // Byte position of variable v of the block; counts holds the variables of each block.
    static qint64 solutionVariablePosition(FileType_e type, const QVector<IVector3D>& dimensions,
                                           const QVector<qint64>& counts, qint64 block, qint64 v);

    // Why an open file is no binary or unformatted file of the kind, for the user: what does not fit
    // in the layout it fits furthest ("its header gives block 1 the dimensions 0 x 5 x 5; each must be
    // from 1 to 32000", "it is cut short: ..."); empty when a layout fits (fits is then set) or
    // none comes near.
    static QString layoutProblem(QIODevice& file, Kind_e kind, bool* fits = nullptr);
    // Why the file is no PLOT3D file of the kind, for the user: it does not exist, is empty, is text
    // that is no grid, what does not fit in the layout it fits furthest, or that no layout fits;
    // a reason even when a layout fits (as for a file its kind was kept for, since rewritten).
    static QString fileProblem(const QString& fileName, Kind_e kind);

    // Points of a block.
    static qint64 pointCount(const IVector3D& d) { return d.i * d.j * d.k; }
    // The node counts of a block for the user: "5 x 4 x 3".
    static QString nodesText(const IVector3D& d) { return QStringLiteral("%1 x %2 x %3").arg(d.i).arg(d.j).arg(d.k); }
    // Entry block of a dimension list; (0, 0, 0) for a block outside it.
    static IVector3D blockOf(const QVector<IVector3D>& dimensions, qint64 block)
    {
        return block < 0 || block >= dimensions.size() ? IVector3D(0, 0, 0) : dimensions.at(int(block));
    }
};
