#include "framework/CFileGroupAccess.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace
{
// Group id of a group name; false when the system knows no such group.
bool lookUpGroup(const QByteArray& name, gid_t* gid)
{
    long size = sysconf(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    group entry;
    group* found = nullptr;
    for (;;) {
        const int error = getgrnam_r(name.constData(), &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < (1u << 24)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || !found)
            return false;
        *gid = found->gr_gid;
        return true;
    }
}

// State of one tree walk; nftw offers no user pointer.
thread_local gid_t t_WalkGroup = 0;
thread_local bool t_WalkFailed = false;

int changeGroup(const char* path, const struct stat* info, int type, FTW*)
{
    // An entry that cannot be examined, or a directory that cannot be read, is not handed on.
    if (type == FTW_NS || type == FTW_DNR)
        t_WalkFailed = true;
    if (type != FTW_NS && info->st_gid != t_WalkGroup &&
        fchownat(AT_FDCWD, path, uid_t(-1), t_WalkGroup, AT_SYMLINK_NOFOLLOW) != 0)
        t_WalkFailed = true;
    return 0;
}
}

bool CFileGroupAccess::setFileOSGroup(const QString& path, const QString& group)
{
    if (group.isEmpty())
        return true;
    const QByteArray nativePath = QFile::encodeName(path);
    struct stat info;
    if (nativePath.isEmpty() || lstat(nativePath.constData(), &info) != 0)
        return false;
    // Only the owner hands a file on; another user's file is left as it is.
    if (info.st_uid != geteuid())
        return true;
    gid_t gid = 0;
    if (!lookUpGroup(group.toLocal8Bit(), &gid))
        return false;
    if (info.st_gid == gid)
        return true;

    t_WalkGroup = gid;
    t_WalkFailed = false;
    if (nftw(nativePath.constData(), changeGroup, 32, FTW_PHYS) != 0)
        return false;
    if (t_WalkFailed)
        return false;
    // The mode goes on the path itself only; a symbolic link has no mode of its own.
    if (!S_ISLNK(info.st_mode) && chmod(nativePath.constData(), 0770) != 0)
        return false;
    return true;
}
