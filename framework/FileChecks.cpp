#include "framework/FileChecks.h"

#include "core/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <memory>

namespace
{
// The answers of the outermost scope of this thread, null outside any.
thread_local QHash<QString, bool>* t_pAnswers = nullptr;
thread_local int t_nDepth = 0;
// The file the outermost scope of this thread keeps open, and the mode it was opened in.
struct SKeptFile
{
    QFile file;
    QIODevice::OpenMode mode;
};
thread_local SKeptFile* t_pKept = nullptr;

bool isFileOnDisk(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}
} // namespace

FileChecks::CScope::CScope()
{
    if (t_nDepth++ == 0)
        t_pAnswers = new QHash<QString, bool>;
}

FileChecks::CScope::~CScope()
{
    if (--t_nDepth == 0) {
        delete t_pAnswers;
        t_pAnswers = nullptr;
        delete t_pKept;
        t_pKept = nullptr;
    }
}

bool FileChecks::isFile(const QString& path)
{
    if (!t_pAnswers)
        return isFileOnDisk(path);
    auto found = t_pAnswers->constFind(path);
    if (found == t_pAnswers->constEnd())
        found = t_pAnswers->insert(path, isFileOnDisk(path));
    return *found;
}

QFile* FileChecks::openForReading(const QString& path, QIODevice::OpenMode mode, QFile& own, QString* why)
{
    if (t_nDepth == 0) {
        own.setFileName(path);
        return RegularFile::open(own, mode, why) ? &own : nullptr;
    }
    if (t_pKept && t_pKept->file.fileName() == path && t_pKept->mode == mode && t_pKept->file.isOpen())
        return &t_pKept->file;
    delete t_pKept;
    t_pKept = nullptr;
    auto kept = std::make_unique<SKeptFile>();
    kept->file.setFileName(path);
    kept->mode = mode;
    if (!RegularFile::open(kept->file, mode, why))
        return nullptr;
    t_pKept = kept.release();
    return &t_pKept->file;
}
