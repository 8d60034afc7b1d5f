#include "framework/SettingsStore.h"

#include "core/RegularFile.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>

#include <sys/stat.h>

namespace
{
// The toolkit keeps the user scope's store in the configuration folder on these systems.
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
constexpr bool StoreIsAFile = true;
#else
constexpr bool StoreIsAFile = false;
#endif
} // namespace

namespace SettingsStore
{
QString fileName(const QString& organization, const QString& application)
{
    if (!StoreIsAFile)
        return QString();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString owner = organization.isEmpty() ? QStringLiteral("Unknown Organization") : organization;
    if (application.isEmpty())
        return QStringLiteral("%1/%2.conf").arg(folder, owner);
    return QStringLiteral("%1/%2/%3.conf").arg(folder, owner, application);
}

QString problem(const QString& organization, const QString& application)
{
    const QString path = fileName(organization, application);
    if (path.isEmpty())
        return QString();
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (::lstat(name.constData(), &status) != 0)
        return QString();
    // A link to nothing is written through, as the toolkit does: the settings go where it points.
    if (S_ISLNK(status.st_mode) && ::stat(name.constData(), &status) != 0 && errno == ENOENT)
        return QString();
    return RegularFile::problem(path);
}

std::unique_ptr<QSettings> open(const QString& organization, const QString& application, QString* why)
{
    const QString refused = problem(organization, application);
    if (!refused.isEmpty()) {
        if (why)
            *why = refused;
        return nullptr;
    }
    // The one file named, so that no other file of the organisation or the system is read.
    if (StoreIsAFile)
        return std::make_unique<QSettings>(fileName(organization, application), QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::UserScope, organization, application);
}
} // namespace SettingsStore
