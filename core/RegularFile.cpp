/*
 * Tells from the file's mode, without opening it, whether a path leads to a regular file, and
 * words the reason when it does not. An empty string means no objection throughout. open runs
 * problem first and touches the file only when that is empty; writeProblem shares the mode test
 * but accepts a path where nothing is found.
 */
#include "core/RegularFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace
{
QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why a file of the mode is no regular file; empty when it is one.
QString kindProblem(mode_t mode)
{
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return QStringLiteral("it is a directory, not a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a named pipe (FIFO), not a regular file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a regular file");
    if (S_ISCHR(mode))
        return QStringLiteral("it is a character device, not a regular file");
    if (S_ISBLK(mode))
        return QStringLiteral("it is a block device, not a regular file");
    return QStringLiteral("it is not a regular file");
}
} // namespace

namespace RegularFile
{
QString problem(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("no file is named");
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (::stat(name.constData(), &status) == 0)
        return kindProblem(status.st_mode);
    // Saved at once, since the lstat below may overwrite errno.
    const int error = errno;
    struct stat link;
    // stat follows links and lstat does not, so a missing target with a present link means a
    // dangling link.
    if (error == ENOENT && ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode))
        return QStringLiteral("it is a link to %1, which does not exist").arg(QFileInfo(path).symLinkTarget());
    // ENOTDIR arises when a leading part of the path is not a directory.
    if (error == ENOENT || error == ENOTDIR)
        return QStringLiteral("the file does not exist");
    return QStringLiteral("it cannot be looked at: %1").arg(systemReason(error));
}

bool open(QFile& file, QIODevice::OpenMode mode, QString* why)
{
    const QString reason = problem(file.fileName());
    if (!reason.isEmpty()) {
        if (why)
            *why = reason;
        return false;
    }
    if (!file.open(mode)) {
        if (why)
            *why = file.errorString();
        return false;
    }
    return true;
}

QString writeProblem(const QString& path)
{
    struct stat status;
    // Every failed stat gives an empty answer, not just a missing file, so empty does not promise
    // that a write will succeed.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QString();
    return kindProblem(status.st_mode);
}

QString withPath(const QString& sentence, const QString& path, const QString& why)
{
    // One arg call fills all three places in a single pass, so a path containing %3 stays as it
    // is.
    return QStringLiteral("%1\n%2: %3").arg(sentence, QDir::toNativeSeparators(path), why);
}
} // namespace RegularFile
