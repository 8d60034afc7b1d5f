#pragma once

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QString>

// True when the settings store's file holds the text: in plain form (UTF-8)
// anywhere in the file, or as UTF-16 inside the stored preferences bytes.
inline bool settingsFileHolds(const QString& organization, const QString& application, const QString& text)
{
    QSettings settings(QSettings::UserScope, organization, application);
    settings.sync();
    QFile file(settings.fileName());
    const QByteArray raw = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QByteArray utf16;
    for (QChar c : text)
        utf16 += QByteArray(1, char(c.unicode() >> 8)) + QByteArray(1, char(c.unicode() & 0xff));
    return raw.contains(text.toUtf8()) || settings.value("data").toByteArray().contains(utf16);
}
