#pragma once

#include <QString>

#include <memory>

class QSettings;

// The user settings store of the program, opened so that nothing waits on what its file is. Where
// the store is a file the program reads itself (the toolkit's INI file in the configuration folder,
// "~/.config/MORVEK/TAVLO.conf"), only that file is read, and only while it is a regular file (or a
// link to one) or not there yet: a named pipe would hold the read until something writes to it, a
// device never end, and a directory or a device could not take the settings written back.
namespace SettingsStore
{
// The store's file; empty where the platform keeps the store elsewhere (macOS defaults, the registry).
QString fileName(const QString& organization, const QString& application);
// Why the store's file cannot be used ("it is a named pipe (FIFO), not a regular file"); empty when
// it is a regular file, when nothing is there yet (a link to nothing included) or where the store is
// no file.
QString problem(const QString& organization, const QString& application);
// The store; null, with the reason in why when asked, while problem() names one.
std::unique_ptr<QSettings> open(const QString& organization, const QString& application, QString* why = nullptr);
} // namespace SettingsStore
