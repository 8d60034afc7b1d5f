#pragma once

#include <QRunnable>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

// Runs work(part) once for every part in [0, count): this thread and idle
// threads of the global pool take the parts in turn. Returns when all have
// run. Helpers the pool has not started by the time this thread runs out of
// parts are taken back, so a busy pool (or a call from a pool thread) only
// makes it slower.
template <typename Work> void runParts(qint64 count, Work&& work)
{
    std::atomic<qint64> next{0};
    auto takeParts = [&] {
        for (qint64 part = next++; part < count; part = next++)
            work(part);
    };
    QThreadPool* pool = QThreadPool::globalInstance();
    const qint64 helpers = std::min<qint64>(count - 1, std::max(0, pool->maxThreadCount() - 1));
    QSemaphore finished;
    std::vector<std::unique_ptr<QRunnable>> tasks;
    for (qint64 h = 0; h < helpers; ++h) {
        tasks.emplace_back(QRunnable::create([&] {
            takeParts();
            finished.release();
        }));
        tasks.back()->setAutoDelete(false);
        pool->start(tasks.back().get());
    }
    takeParts();
    int running = 0;
    for (const auto& task : tasks)
        running += pool->tryTake(task.get()) ? 0 : 1;
    finished.acquire(running);
}
