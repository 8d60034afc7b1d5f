#include "data/ReadFilesUtils.h"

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
void notifyOpenFailure()
{
    auto show = [] {
        Prompt().message(nullptr, PromptCritical, QCoreApplication::translate("ReadFilesUtils", "Read File"),
                         QStringLiteral("Failed to open Fvlayout file for reading"));
    };
    QCoreApplication* app = QCoreApplication::instance();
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
    if (cleaned == QLatin1String("..") || cleaned.startsWith(QLatin1String("../")) || cleaned == QLatin1String("."))
        return QString();
    return QFileInfo(referencePath).absolutePath() + QDir::separator() + cleaned;
}

QStringList ReadFilesUtils::readFvlayout(const QString& path)
{
    QStringList result;
    QStringList entries;
    if (!readLayoutEntries(path, entries)) {
        Debugger()->Debug(QStringLiteral("Failed to open Fvlayout file for reading: %1").arg(path), DebugLevelError);
        notifyOpenFailure();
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

bool ReadFilesUtils::readLayoutEntries(const QString& path, QStringList& entries)
{
    entries.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        if (line.endsWith(QLatin1String(".cgns")))
            entries.append(line);
    }
    return true;
}
