/*
 * Makes a named pipe and polls it from a thread that briefly opens its writing end, which frees a
 * waiting reader and counts it. The destructor stops and joins that thread before the members it
 * uses go away.
 */
#include "common/CPipeGuard.h"

#include <QDir>
#include <QFile>

#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CPipeGuard::CPipeGuard(const QString& path) : m_Path(path)
{
    const QByteArray name = QFile::encodeName(path);
    // This also fails when the path exists; no thread starts then.
    m_bMade = ::mkfifo(name.constData(), 0600) == 0;
    if (!m_bMade)
        return;
    m_Watch = std::thread([this, name] {
        while (!m_bStop) {
            // Opening to write without waiting succeeds only while a reader has the pipe open. Once the
            // pipe is gone, a file made at its path later is no reader.
            const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                struct stat status;
                if (::fstat(writer, &status) == 0 && S_ISFIFO(status.st_mode))
                    ++m_nReaders;
                ::close(writer);
            }
            // The longer pause after a hit gives the reader time to see the end of the data and
            // close; one that stays open longer is counted again.
            std::this_thread::sleep_for(std::chrono::milliseconds(writer >= 0 ? 200 : 10));
        }
    });
}

CPipeGuard::~CPipeGuard()
{
    m_bStop = true;
    if (m_Watch.joinable())
        m_Watch.join();
}

QVector<SNotAFile> notAFileKinds(std::unique_ptr<CPipeGuard>& pipe)
{
    return {
        {"a directory", [](const QString& path) { return QDir().mkdir(path); },
         [](const QString&) { return QString("it is a directory, not a file"); }},
        {"a named pipe",
         [&pipe](const QString& path) {
             // The new guard is made before the old one is destroyed.
             pipe = std::make_unique<CPipeGuard>(path);
             return pipe->made();
         },
         [](const QString&) { return QString("it is a named pipe (FIFO), not a regular file"); }},
        {"a dangling link", [](const QString& path) { return QFile::link(path + ".gone", path); },
         [](const QString& path) { return "it is a link to " + path + ".gone, which does not exist"; }},
    };
}
