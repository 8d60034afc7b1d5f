#pragma once

#include <QSaveFile>

// Commits a save file only when every byte reached it. Qt 5's commit() flushes
// its buffer on close without checking the result, so a write that fails there
// (a full disk) would still replace the old file with a cut one.
inline bool commitSaveFile(QSaveFile& file)
{
    if (!file.flush())
    {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}
