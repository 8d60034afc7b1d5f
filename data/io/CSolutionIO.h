#pragma once

#include "core/IVector3D.h"
#include "data/grid/FileType.h"
#include "data/task/CTaskCreator.h"
#include "data/grid/GridEnums.h"

#include <QString>
#include <QVector>

class CSolutionCGNS;
class IGrid;
class IStructredSolution;

// Reads structured (PLOT3D) solution files: Q files, function files, and
// grid files read as solutions (with or without blanking values). It tells
// their kind from their content, gives the block dimensions and the number
// of variables, and loads one variable of one block into a solution. An
// instance lives for one operation.
class CSolutionIO : public CTaskCreator
{
public:
    // Kind of a solution file (48-111, unformatted codes first); kept per file name. 0 when nothing fits.
    static FileType_e getFileType(const QString& fileName);
    // Whether the file fits the layout of one kind.
    static bool IsType(const QString& fileName, FileType_e type);
    // Whether the file is an unformatted solution file of that layout.
    static bool IsFileUnformatted(const QString& fileName, Precision_e precision, bool multiBlock, bool qFile,
                                  bool fFile, bool bFile, bool gFile, bool is3D);
    // Whether the file is a binary solution file of that layout.
    static bool IsFileBinary(const QString& fileName, Precision_e precision, bool multiBlock, bool qFile, bool fFile,
                             bool bFile, bool gFile, bool is3D);

    // Predicates over solution kinds; kinds outside 48-111 answer false.
    static bool isUnformatted(FileType_e type);
    static bool isMultiZone(FileType_e type);
    static bool is3DFile(FileType_e type);
    static bool isQFile(FileType_e type);
    static bool isFFile(FileType_e type);
    static bool isBFile(FileType_e type);
    static bool isGFile(FileType_e type);
    // Precision of the reals of a kind; single for kinds outside 48-111.
    static Precision_e Precision(FileType_e type);

    // Dimensions of every block in file order; empty for no solution file.
    static QVector<IVector3D> getGridDimensionList(const QString& fileName);
    // Dimensions of one block; (0, 0, 0) for a block outside the file.
    static IVector3D getGridDimension(const QString& fileName, long long block);
    // Number of variables of the file (a function file: its first block's count); 0 for no solution file.
    static long long getSolutionCount(const QString& fileName);

    // Loads the values of the solution's variable of its block. Each block of a function file is
    // read with its own variable count.
    TaskStatus_e LoadStructred(IStructredSolution* solution);
    // Fills an unstructured solution with its field's values over its file list.
    TaskStatus_e LoadUnstructred(CSolutionCGNS* solution);
    // The same, reading the coordinates of the given grid from those files first.
    TaskStatus_e LoadUnstructred(CSolutionCGNS* solution, IGrid* grid);

    // Stores the status a task of this object reported.
    void TaskFinished(qint64 taskId, TaskStatus_e status) override;

private:
    TaskStatus_e m_eStatus = TaskNotFinished;
};
