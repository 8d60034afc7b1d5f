#pragma once

#include "core/CDataPack.h"

#include <QString>
#include <QStringList>

// What the PLOT3D import needs to know of a grid, Q or function file: its
// file facts as a data pack, and a name for each variable of a function file.
class CMisc
{
public:
    // The file-facts pack of the file: "FileName" (as given), "FileType" (the grid kind when
    // the grid detection knows the file, else the solution kind, else 0), "IsValid", and for a
    // known file "GridDimList", "IsTransient", "TransientFileList" and "TransientTimeCodeList"
    // (the numbered series, numbers read as 32-bit integers). Never fails.
    static CDataPack getFileInfo(const QString& fileName);
    // Why the file cannot be the grid (kind 0), Q (1) or function (2) file of an import, for the
    // user: it is a file of another kind ("it is a PLOT3D Q file, not a PLOT3D grid file"), or why it
    // is no file of its kind (CPlot3DFile::fileProblem).
    static QString fileProblem(const QString& fileName, int kind);

    // One name per variable of the function file: the given names when their number fits,
    // else defaults "<base>-F<n>" replaced line by line from "<base>.nam" beside the file and
    // confirmed in the renaming dialog. Empty for a file without variables or a cancelled dialog.
    static QStringList getFunctionVariableNameList(const QString& fileName, const QStringList& names);
};
