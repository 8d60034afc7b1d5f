#pragma once

#include "core/Axis.h"
#include "core/DVector3D.h"
#include "core/IVector3D.h"
#include "data/grid/FileType.h"
#include "data/task/CTaskCreator.h"
#include "data/grid/GridEnums.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <type_traits>

class CDataPack;
class CUnstructuredGrid;
class IGrid;

// Reads and writes grid files: tells their kind from their content, reads
// the block dimensions and coordinates of structured (PLOT3D) files and the
// vertices, cells and boundary conditions of unstructured (STAR-CD, CGNS)
// files, and writes PLOT3D grid files. An instance lives for one operation.
class CGridIO : public CTaskCreator
{
public:
    // What the program can tell about a grid file before loading it: "FileType", "IsValid",
    // "GridDimList" (structured files), "IsTransient", "TransientFileList" and
    // "TransientTimeCodeList" (the numbered series the file belongs to).
    static CDataPack getFileInfo(const QString& fileName);

    // The files the grid of a grid file is made of, that file first: with a STAR-CD vertex file its
    // cell and boundary files, those of them that exist; with a layout file the CGNS files it names
    // (resolved against its folder); any other file alone.
    static QStringList getGridFileList(const QString& fileName);
    // Why the files of a grid cannot be copied as they lie beside its file, so that a copy of the
    // grid file finds them under the names it gives (a layout naming a CGNS file that is missing, or
    // one outside the layout's folder); empty when they can.
    static QString gridFileListProblem(const QString& fileName);

    // Kind of a grid file, probing the structured kinds 2-41 (unformatted ones first) and/or the
    // unstructured kinds 44, 45, in order; the answer is kept per file name. 0 when nothing fits.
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

    // Why the file cannot be read at all (missing, not a file, empty); empty when it can be.
    static QString fileAccessProblem(const QString& fileName);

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

    // Reads the whole structured block the grid stands for (its file name and block index) into it.
    TaskStatus_e loadStructuredGrid(IGrid* grid) const;
    // Text grid files are recognised but not read: always TaskFailed.
    TaskStatus_e LoadStructuredASCII(IGrid* grid) const;
    // Reads the unstructured grid file (STAR-CD or CGNS) the grid stands for into it.
    TaskStatus_e loadUnstructuredGrid(IGrid* grid) const;
    // Reads a STAR-CD vertex file and its boundary file into the grid.
    TaskStatus_e LoadUnstructuredStarCDASCII(IGrid* grid) const;
    // Reads a CGNS file, or the CGNS files a layout root file lists, into the grid.
    TaskStatus_e LoadUnstructuredCGNS(CUnstructuredGrid* grid) const;

    // Adds the boundary-condition names of a CGNS grid file (or of the files a layout lists) to the set.
    void GetBCNamesForUnstructured(const QString& fileName, QSet<QString>& names) const;
    // The name reading of GetBCNamesForUnstructured, with its status.
    TaskStatus_e ReadBCNames(const QString& fileName, QSet<QString>& names) const;
    // The vertex-scalar (flow-solution field) names of a CGNS file.
    QStringList GetScalarNamesForUnstructured(const QString& fileName) const;
    // The name reading of GetScalarNamesForUnstructured.
    QStringList ReadScalarNames(const QString& fileName) const;
    // Reads one vertex scalar ("X", "Y", "Z": the coordinates) over all files into a new array of
    // count values that the caller releases with delete[]; false (and no array) when reading fails.
    bool ReadScalarValues(const QStringList& files, const QString& name, double** values, long& count) const;
    // The same, after reading the coordinates of all files into the grid.
    bool ReadScalarValues(const QStringList& files, const QString& name, double** values, long& count,
                          IGrid* grid) const;

    // Writes the grids to a new file of the kind, each cut to an IJK range (first list: minimum
    // indices, second: maximum indices; whole blocks where the lists have no entry); true on success.
    bool Write(const QString& fileName, FileType_e type, const QVector<IGrid*>& grids,
               const QVector<IVector3D>& minimum, const QVector<IVector3D>& maximum);
    // Writes each flat grid revolved about the axis into the given number of sections; true on success.
    // (A template only so that Write(name, type, grids, {}, {}) means whole blocks, not axis 0.)
    template <typename A, typename = std::enable_if_t<std::is_same<A, Axis_e>::value>>
    bool Write(const QString& fileName, FileType_e type, const QVector<IGrid*>& grids, A axis, long long sections)
    {
        return writeRevolved(fileName, type, grids, axis, sections);
    }

    // Stores the status a task of this object reported.
    void TaskFinished(qint64 taskId, TaskStatus_e status) override;
    // The status of the last task this object started (TaskNotFinished while it runs).
    TaskStatus_e getStatus() const { return m_eStatus; }

private:
    bool writeRevolved(const QString& fileName, FileType_e type, const QVector<IGrid*>& grids, Axis_e axis,
                       long long sections);

    TaskStatus_e m_eStatus = TaskNotFinished;
};

// Whether the file is a CGNS container that the CGNS library accepts.
bool IsCGNSFile(const QString& fileName);
// Whether the file's first line is exactly "FIELDVIEW LAYOUT 1".
bool IsFvlayoutFile(const QString& fileName);
