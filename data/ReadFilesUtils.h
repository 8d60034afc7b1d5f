#pragma once

#include <QString>
#include <QStringList>

// Reading of layout root files, which list the CGNS part files of a grid.
class ReadFilesUtils
{
public:
    // The reference path's absolute folder, a separator and the cleaned relative
    // file name; empty for an absolute name or one that leaves that folder.
    static QString getFullPath(const QString& fileName, const QString& referencePath);
    // Full paths of the CGNS files the layout file lists, in file order; empty
    // when there are none or the file cannot be opened (the user is told which and why).
    static QStringList readFvlayout(const QString& path);
    // The lines of the layout file that name CGNS files, as written, in file
    // order; false when it is no regular file or cannot be opened (nobody is
    // told; why, as RegularFile::open gives it, when asked).
    static bool readLayoutEntries(const QString& path, QStringList& entries, QString* why = nullptr);
};
