#pragma once

// The process's memory as the benches read it: the resident memory and its
// peak from /proc/self/status, the peak started afresh, and the bytes the
// allocator has handed to the program; and the profiler told to record.

#include <QByteArray>
#include <QFile>

#include <malloc.h>

// A figure of /proc/self/status in bytes (VmRSS: resident now, VmHWM: its peak); 0 when unread.
inline qint64 processMemory(const QByteArray& key)
{
    QFile file("/proc/self/status");
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).simplified().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// Starts the peak afresh at the resident memory of now.
inline void resetPeakMemory()
{
    QFile file("/proc/self/clear_refs");
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

// The bytes the allocator has handed to the program and not got back; -1 when unknown.
inline qint64 allocatedMemory()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks) + qint64(info.hblkhd);
#else
    return -1;
#endif
}

// BENCH_PERF_ACTION names an action that a profiler started with its events off records
// alone: perf record -D -1 --control fifo:<BENCH_PERF_CONTROL>,<BENCH_PERF_ACK>. Tells it
// "enable" or "disable" and waits for its answer; nothing without the control.
inline void tellProfiler(const char* command)
{
    QFile control(qEnvironmentVariable("BENCH_PERF_CONTROL"));
    if (!control.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    control.write(QByteArray(command) + '\n');
    control.close();
    QFile ack(qEnvironmentVariable("BENCH_PERF_ACK"));
    if (ack.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        ack.read(5);
}
