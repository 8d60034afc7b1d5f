/*
 * Remembers facts about files and hands one back only while the file still looks as it did when
 * the fact was stored. The getters and setters go through find and store, which stamp the file,
 * take the lock and touch one map, while forget and the clear methods change several maps under a
 * single lock.
 */
#include "data/io/CFileCaches.h"

#include "framework/FileChecks.h"

#include <QMutexLocker>

#include <sys/stat.h>

CFileCaches::SStamp CFileCaches::stamp(const QString& name)
{
    SStamp result;
    struct stat status;
    // A file that cannot be looked at keeps the stamp of -1s, so a fact stored while it was there
    // no longer matches.
    if (!FileChecks::status(name, status))
        return result;
    result.device = qint64(status.st_dev);
    result.inode = qint64(status.st_ino);
    result.size = qint64(status.st_size);
    result.seconds = qint64(status.st_mtim.tv_sec);
    result.nanoseconds = qint64(status.st_mtim.tv_nsec);
    return result;
}

template <class T> T CFileCaches::find(Map<T>& map, const QString& name, const T& none) const
{
    // The file is looked at before the lock: other readers need not wait for it.
    const SStamp now = stamp(name);
    QMutexLocker lock(&m_Mutex);
    const auto it = map.find(name);
    if (it == map.end())
        return none;
    if (it->stamp != now) {
        // The const getters end up here too, which is why the maps are mutable.
        map.erase(it);
        return none;
    }
    // The copy is made while the lock is still held, so another thread may erase the entry right
    // afterwards.
    return it->value;
}

template <class T> void CFileCaches::store(Map<T>& map, const QString& name, const T& value)
{
    const SStamp now = stamp(name);
    QMutexLocker lock(&m_Mutex);
    // Replaces an earlier fact of the name together with its stamp.
    map.insert(name, SFact<T>{value, now});
}

FileType_e CFileCaches::gridType(const QString& name) const
{
    return find(m_GridTypes, name, FileType_Unknown);
}

void CFileCaches::setGridType(const QString& name, FileType_e type)
{
    store(m_GridTypes, name, type);
}

QVector<IVector3D> CFileCaches::gridDimensions(const QString& name) const
{
    return find(m_GridDimensions, name, QVector<IVector3D>());
}

void CFileCaches::setGridDimensions(const QString& name, const QVector<IVector3D>& dimensions)
{
    store(m_GridDimensions, name, dimensions);
}

FileType_e CFileCaches::solutionType(const QString& name) const
{
    return find(m_SolutionTypes, name, FileType_Unknown);
}

void CFileCaches::setSolutionType(const QString& name, FileType_e type)
{
    store(m_SolutionTypes, name, type);
}

QVector<IVector3D> CFileCaches::solutionDimensions(const QString& name) const
{
    return find(m_SolutionDimensions, name, QVector<IVector3D>());
}

void CFileCaches::setSolutionDimensions(const QString& name, const QVector<IVector3D>& dimensions)
{
    store(m_SolutionDimensions, name, dimensions);
}

qint64 CFileCaches::solutionCount(const QString& name) const
{
    // 0 stands for no fact, so a stored count of 0 cannot be told from none.
    return find(m_SolutionCounts, name, qint64(0));
}

void CFileCaches::setSolutionCount(const QString& name, qint64 count)
{
    store(m_SolutionCounts, name, count);
}

void CFileCaches::forget(const QString& name)
{
    // One lock spans all five removals, so no reader finds the name half forgotten.
    QMutexLocker lock(&m_Mutex);
    m_GridTypes.remove(name);
    m_GridDimensions.remove(name);
    m_SolutionTypes.remove(name);
    m_SolutionDimensions.remove(name);
    m_SolutionCounts.remove(name);
}

void CFileCaches::clearGrids()
{
    QMutexLocker lock(&m_Mutex);
    m_GridTypes.clear();
    m_GridDimensions.clear();
}

void CFileCaches::clearSolutions()
{
    QMutexLocker lock(&m_Mutex);
    m_SolutionTypes.clear();
    m_SolutionDimensions.clear();
    m_SolutionCounts.clear();
}

void CFileCaches::clear()
{
    // Calling clearGrids and clearSolutions from here would lock m_Mutex a second time on the same
    // thread, and a plain QMutex deadlocks on that.
    QMutexLocker lock(&m_Mutex);
    m_GridTypes.clear();
    m_GridDimensions.clear();
    m_SolutionTypes.clear();
    m_SolutionDimensions.clear();
    m_SolutionCounts.clear();
}

CFileCaches& FileCaches()
{
    // Built at the first call, and only once even when several threads arrive together.
    static CFileCaches caches;
    return caches;
}
