#pragma once

#include <QLatin1String>
#include <QString>

// The key of an entry of a numbered nested pack, "group.id.name" (as "BC.3.BCType"), made in
// one allocation: packs of many items read such keys at every look-up.
namespace DataPackKey
{
QString nested(QLatin1String group, qint64 id, QLatin1String name);
QString nested(const QString& group, qint64 id, QLatin1String name);
}
