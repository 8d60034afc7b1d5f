#pragma once

#include <QFile>
#include <QString>

// The check every reader of a file a user or a run names makes before it opens it: only a
// regular file (or a link to one) is read. Opening a named pipe waits until something writes
// to it, a device gives no end, and a directory or a dangling link gives no bytes at all.
namespace RegularFile
{
// Why the path is no regular file, for the user: "the file does not exist", "it is a directory,
// not a file", "it is a named pipe (FIFO), not a regular file", "it is a link to /x, which does
// not exist", ...; empty when it is one.
QString problem(const QString& path);
// Opens the file (its name set) for reading in the mode when it is a regular file; what is none
// is refused before it is opened. False otherwise, with the reason in why when asked (problem's,
// or the system's reason the open failed).
bool open(QFile& file, QIODevice::OpenMode mode, QString* why = nullptr);
// Why nothing may be written at the path as a file: what is there (a link followed) is no regular
// file, so a save would fail on it or put a file in its place ("it is a directory, not a file",
// "it is a named pipe (FIFO), not a regular file"); empty when the path is a regular file or free.
QString writeProblem(const QString& path);
// A message that a file was not read: the sentence, then a line with the path and why
// ("Failed to open the selected file\n/x/case.tavlo: it is a named pipe (FIFO), not a regular file").
QString withPath(const QString& sentence, const QString& path, const QString& why);
} // namespace RegularFile
