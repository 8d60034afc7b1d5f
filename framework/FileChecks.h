#pragma once

#include <QIODevice>
#include <QString>

class QFile;
struct stat;

// Whether a file name names a file on disk, looked up once per name while a scope lives (a load
// of many items naming the same files) and at every call outside of one.
namespace FileChecks
{
// Scopes nest; the outermost keeps the answers until it ends.
class CScope
{
public:
    CScope();
    ~CScope();
    CScope(const CScope&) = delete;
    CScope& operator=(const CScope&) = delete;
};

// Whether the path names a regular file (an empty path names none).
bool isFile(const QString& path);
// The status of what the path names, as stat gives it; false, with nothing written, when it has
// none (an empty path names nothing). Looked at once per path while a scope lives.
bool status(const QString& path, struct stat& out);
// The file at the path opened for reading in the mode as RegularFile::open opens it: own, when no
// scope of this thread lives; else the file the scope keeps open for the path and mode (the last
// one it opened), so loads of many blocks of one file open it once. Null when it does not open,
// with the reason in why when asked. Its position is where the last reader left it.
QFile* openForReading(const QString& path, QIODevice::OpenMode mode, QFile& own, QString* why = nullptr);
} // namespace FileChecks
