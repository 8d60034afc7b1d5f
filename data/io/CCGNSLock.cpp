/*
 * Keeps one recursive mutex in a function-local static, built thread-safely on first use.
 */
#include "data/io/CCGNSLock.h"

QRecursiveMutex& CCGNSLock::mutex()
{
    static QRecursiveMutex lock;
    return lock;
}
