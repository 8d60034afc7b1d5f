#pragma once

#include "core/RegularFile.h"

#include <QSaveFile>

// Commits a save file only when every byte reached it. Qt 5's commit() flushes
// its buffer on close without checking the result, so a write that fails there
// (a full disk) would still replace the old file with a cut one. What stands at
// the target and is no regular file (a directory, a named pipe, a link to a
// device) is never replaced. False, with the reason in why when asked, otherwise.
inline bool commitSaveFile(QSaveFile& file, QString* why = nullptr)
{
    const QString notRegular = RegularFile::writeProblem(file.fileName());
    if (!notRegular.isEmpty() || !file.flush())
    {
        if (why)
            *why = notRegular.isEmpty() ? file.errorString() : notRegular;
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (file.commit())
        return true;
    if (why)
        *why = file.errorString();
    return false;
}
