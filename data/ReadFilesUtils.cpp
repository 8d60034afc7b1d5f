/*
 * Turns a layout text file into the full paths of the CGNS files it lists. readFvlayout takes the
 * raw lines from readLayoutEntries, resolves each against the layout file's folder with
 * getFullPath and drops those that come back empty. An open failure is logged and shown to the
 * user, while a dropped entry is only logged.
 */
#include "data/ReadFilesUtils.h"

#include "core/RegularFile.h"
#include "framework/CDebugger.h"
#include "framework/IPrompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

namespace
{
// Tells the user on the GUI thread, whichever thread the reader runs on.
void notifyOpenFailure(const QString& path, const QString& why)
{
    // Captures by value, because a queued call runs after this function has returned.
    auto show = [path, why] {
        Prompt().message(nullptr, PromptCritical, QCoreApplication::translate("ReadFilesUtils", "Read File"),
                         RegularFile::withPath(QStringLiteral("Failed to open Fvlayout file for reading"), path, why));
    };
    QCoreApplication* app = QCoreApplication::instance();
    // From another thread the message is queued, so the reader goes on without waiting for the
    // user.
    if (!app || QThread::currentThread() == app->thread())
        show();
    else
        QMetaObject::invokeMethod(app, show, Qt::QueuedConnection);
}
} // namespace

QString ReadFilesUtils::getFullPath(const QString& fileName, const QString& referencePath)
{
    if (fileName.isEmpty() || QDir::isAbsolutePath(fileName))
        return QString();
    const QString cleaned = QDir::cleanPath(fileName);
    // Cleaning first folds inner steps: "a/../b.cgns" becomes "b.cgns" and passes, while
    // "a/../../b.cgns" becomes "../b.cgns" and is refused.
    if (cleaned == QLatin1String("..") || cleaned.startsWith(QLatin1String("../")) || cleaned == QLatin1String("."))
        return QString();
    return QFileInfo(referencePath).absolutePath() + QDir::separator() + cleaned;
}

QStringList ReadFilesUtils::readFvlayout(const QString& path)
{
    QStringList result;
    QStringList entries;
    QString why;
    if (!readLayoutEntries(path, entries, &why)) {
        Debugger()->Debug(QStringLiteral("Failed to open Fvlayout file for reading: %1").arg(path), DebugLevelError);
        notifyOpenFailure(path, why);
        return result;
    }
    for (const QString& line : entries) {
        const QString fullPath = getFullPath(line, path);
        if (fullPath.isEmpty()) {
            Debugger()->Debug(QStringLiteral("Skipped layout entry outside the layout folder: %1").arg(line),
                              DebugLevelError);
            continue;
        }
        result.append(fullPath);
    }
    return result;
}

bool ReadFilesUtils::readLayoutEntries(const QString& path, QStringList& entries, QString* why)
{
    entries.clear();
    QFile file(path);
    if (!RegularFile::open(file, QIODevice::ReadOnly | QIODevice::Text, why))
        return false;
    QTextStream stream(&file);
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        // The match is case-sensitive and takes the line as it stands, so a trailing blank or an
        // upper-case suffix leaves the line out.
        if (line.endsWith(QLatin1String(".cgns")))
            entries.append(line);
    }
    return true;
}
