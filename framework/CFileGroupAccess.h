#pragma once

#include <QString>

// Hands a saved file or directory to an operating-system group: the group
// (owner unchanged) is set on the whole tree without following symbolic
// links, and the path itself gets mode 770. No shell is involved.
class CFileGroupAccess
{
public:
    // True when the group is empty, when the path belongs to another user
    // (nothing is changed), or when the path already has the group or was
    // handed to it; false when the path does not exist, the group is unknown
    // or a change failed.
    static bool setFileOSGroup(const QString& path, const QString& group);
};
