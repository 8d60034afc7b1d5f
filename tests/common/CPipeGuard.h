#pragma once

#include <QString>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// A named pipe made for a test, and watched while the guard lives. Opening a pipe to read
// from it waits until something opens it to write; whenever a reader waits so, the guard
// opens the pipe to write and closes it at once, so the reader finds it empty and goes on.
// A test whose code must never open the pipe asserts that nothing did (readers() is 0), and
// never hangs when the code under test fails that.
class CPipeGuard
{
public:
    // Makes the pipe at the path (which must not exist yet).
    explicit CPipeGuard(const QString& path);
    ~CPipeGuard();
    CPipeGuard(const CPipeGuard&) = delete;
    CPipeGuard& operator=(const CPipeGuard&) = delete;

    // Whether the pipe was made.
    bool made() const { return m_bMade; }
    // How many times something opened the pipe to read from it.
    int readers() const { return m_nReaders; }

private:
    QString m_Path;
    bool m_bMade = false;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_nReaders{0};
    std::thread m_Watch;
};

// One kind of path that is no file to read, made for a test.
struct SNotAFile
{
    const char* name;                              // "a directory", "a named pipe", "a dangling link"
    std::function<bool(const QString&)> make;      // makes it at the path; false when that fails
    std::function<QString(const QString&)> reason; // why a reader refuses it at the path
};
// A directory; a named pipe, made under a guard kept in pipe (one at a time); and a dangling link
// (to the path followed by ".gone").
QVector<SNotAFile> notAFileKinds(std::unique_ptr<CPipeGuard>& pipe);
