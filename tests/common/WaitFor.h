#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>

#include <functional>

// Runs the event loop (deferred deletes included) until the condition holds or
// the time (twenty seconds unless given: a loaded
// machine can take a while to end a process) passed; whether it holds.
inline bool waitFor(const std::function<bool()>& condition, qint64 milliseconds = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return condition();
}

// How long a test waits on a solver program it started (a loaded machine starts it slowly).
constexpr qint64 kSolverWait = 30000;
