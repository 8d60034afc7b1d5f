#include "framework/FileChecks.h"

#include <QFileInfo>
#include <QHash>

namespace
{
// The answers of the outermost scope of this thread, null outside any.
thread_local QHash<QString, bool>* t_pAnswers = nullptr;
thread_local int t_nDepth = 0;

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
