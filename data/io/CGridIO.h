#pragma once

#include "core/DVector3D.h"
#include "core/IVector3D.h"
#include "data/FileType.h"
#include "data/GridEnums.h"

#include <QString>
#include <QVector>

// Reads and writes grid files: tells their kind from their content, reads
// the block dimensions and coordinates of structured (PLOT3D) files and the
// vertices, cells and boundary conditions of unstructured (STAR-CD, CGNS)
// files, and writes PLOT3D grid files. An instance lives for one operation.
class CGridIO
{
public:
    // Kind of a grid file, probing the structured kinds 2-41 and/or the unstructured kinds 44, 45
    // in that order; the answer is kept per file name. 0 when nothing fits.
    static FileType_e getFileType(const QString& fileName, bool structured, bool unstructured);
    // Whether the file fits the layout of one kind.
    static bool IsType(const QString& fileName, FileType_e type);
    // Whether the file is a binary structured grid file of that layout.
    static bool IsFileStructuredBinary(const QString& fileName, Precision_e precision, bool multiBlock, bool is3D,
                                       bool blanking);
    // Whether the file is an unformatted (Fortran record) structured grid file of that layout.
    static bool IsFileStructuredUnformatted(const QString& fileName, Precision_e precision, bool multiBlock,
                                            bool is3D, bool blanking);
    // Whether the file is a text structured grid file of that layout (remembered in ASCIIFiles()).
    static bool IsFileStructuredASCII(const QString& fileName, bool multiBlock, bool is3D);
    // Whether the file is a STAR-CD vertex file.
    static bool IsFileUnstructuredASCII(const QString& fileName);
    // Whether the file is a CGNS file or a layout root file listing CGNS files.
    static bool IsFileUnstructuredBinary(const QString& fileName, Precision_e precision);
    // Always false: there is no unformatted unstructured kind.
    static bool IsFileUnstructuredUnformatted(const QString& fileName, Precision_e precision);

    // Predicates over grid kinds; a kind outside every listed set answers false.
    static bool isStructured(FileType_e type);
    static bool isUnformatted(FileType_e type);
    static bool isBinary(FileType_e type);
    static bool isASCII(FileType_e type);
    static bool is3D(FileType_e type);
    static bool isMultiZone(FileType_e type);
    static bool isIBlank(FileType_e type);
    // Precision of the reals of a kind: double for the double structured kinds, single for every other.
    static Precision_e Precision(FileType_e type);

    // Dimensions of every block of the file in file order; empty for no known grid file.
    static QVector<IVector3D> getGridDimensionList(const QString& fileName);
    // Dimensions of one block; (0, 0, 0) for a block outside the file.
    static IVector3D getGridDimension(const QString& fileName, long long block);
    // Byte position of the X array of a block of a binary or unformatted structured file.
    static qint64 getBlockPosition(FileType_e type, const QVector<IVector3D>& dimensions, qint64 block);

    // Coordinates of the listed points (1-based IJK) of one block, read straight from the file;
    // ok is set true only when every point was read.
    QVector<DVector3D> loadStructuredGrid(const QString& fileName, long long block, const QVector<IVector3D>& points,
                                          bool& ok) const;
    // Coordinates of one point of a block; (0, 0, 0) when nothing was read.
    DVector3D loadStructuredGrid(const QString& fileName, long long block, const IVector3D& point, bool& ok) const;
};

// Whether the CGNS library accepts the file.
bool IsCGNSFile(const QString& fileName);
// Whether the file's first line is exactly "FIELDVIEW LAYOUT 1".
bool IsFvlayoutFile(const QString& fileName);
