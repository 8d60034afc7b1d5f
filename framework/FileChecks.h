#pragma once

#include <QString>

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
} // namespace FileChecks
