/*
 * Both overloads forward to one template, which formats the id on the stack and appends the parts
 * to a string reserved at full size.
 */
#include "core/DataPackKey.h"

#include <cstdio>

namespace
{
template <class Group> QString nestedKey(const Group& group, qint64 id, QLatin1String name)
{
    char digits[24];
    const int length = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(id));
    QString key;
    // The 2 counts the dots: "BC.3.BCType" needs 2 + 1 + 6 + 2 = 11.
    key.reserve(group.size() + length + name.size() + 2);
    key.append(group).append(QLatin1Char('.')).append(QLatin1String(digits, length)).append(QLatin1Char('.')).append(name);
    return key;
}
} // namespace

QString DataPackKey::nested(QLatin1String group, qint64 id, QLatin1String name)
{
    return nestedKey(group, id, name);
}

QString DataPackKey::nested(const QString& group, qint64 id, QLatin1String name)
{
    return nestedKey(group, id, name);
}
