#pragma once

#include <QMutex>

// The CGNS library keeps process-wide state (open files, the last error), so
// every call into it from any loading thread runs under this one lock.
class CCGNSLock
{
public:
    // The lock around CGNS library calls; recursive, so a reader may nest its steps.
    static QRecursiveMutex& mutex();
};
