/*
 * Remembers file statuses and one open file per thread while a CScope lives, so that repeated
 * questions about a path do not reach the disk again. The outermost scope creates the status table
 * and its end frees everything; without a scope each call looks afresh.
 */
#include "framework/FileChecks.h"

#include "core/RegularFile.h"

#include <QFile>
#include <QHash>

#include <memory>

#include <sys/stat.h>

namespace
{
// Number of living scopes on this thread; a scope must end on the thread that began it.
thread_local int t_nDepth = 0;
// The file the outermost scope of this thread keeps open, and the mode it was opened in.
struct SKeptFile
{
    QFile file;
    QIODevice::OpenMode mode;
};
thread_local SKeptFile* t_pKept = nullptr;
// The statuses the outermost scope of this thread looked at, with whether there was one.
struct SStatus
{
    bool found = false;
    struct stat status;
};
thread_local QHash<QString, SStatus>* t_pStatuses = nullptr;
} // namespace

FileChecks::CScope::CScope()
{
    if (t_nDepth++ == 0)
        t_pStatuses = new QHash<QString, SStatus>;
}

FileChecks::CScope::~CScope()
{
    if (--t_nDepth == 0) {
        delete t_pStatuses;
        t_pStatuses = nullptr;
        delete t_pKept;
        t_pKept = nullptr;
    }
}

bool FileChecks::isFile(const QString& path)
{
    struct stat found;
    return status(path, found) && S_ISREG(found.st_mode);
}

bool FileChecks::status(const QString& path, struct stat& out)
{
    const auto look = [&path](struct stat& status) {
        return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &status) == 0;
    };
    if (!t_pStatuses)
        return look(out);
    auto found = t_pStatuses->constFind(path);
    if (found == t_pStatuses->constEnd()) {
        SStatus looked;
        // A miss is remembered too: a file created later in the scope still counts as absent.
        looked.found = look(looked.status);
        found = t_pStatuses->insert(path, looked);
    }
    if (found->found)
        out = found->status;
    return found->found;
}

QFile* FileChecks::openForReading(const QString& path, QIODevice::OpenMode mode, QFile& own, QString* why)
{
    if (t_nDepth == 0) {
        own.setFileName(path);
        return RegularFile::open(own, mode, why) ? &own : nullptr;
    }
    // The returned pointer stays valid until a call with another path or mode, or the end of the
    // outermost scope.
    if (t_pKept && t_pKept->file.fileName() == path && t_pKept->mode == mode && t_pKept->file.isOpen())
        return &t_pKept->file;
    delete t_pKept;
    t_pKept = nullptr;
    auto kept = std::make_unique<SKeptFile>();
    kept->file.setFileName(path);
    kept->mode = mode;
    if (!RegularFile::open(kept->file, mode, why))
        return nullptr;
    // Kept only after a successful open, so a failed one is tried again next time.
    t_pKept = kept.release();
    return &t_pKept->file;
}
