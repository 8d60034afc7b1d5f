#include "data/io/CFileCaches.h"

#include <QMutexLocker>

FileType_e CFileCaches::gridType(const QString& name) const
{
    QMutexLocker lock(&m_Mutex);
    return m_GridTypes.value(name, FileType_Unknown);
}

void CFileCaches::setGridType(const QString& name, FileType_e type)
{
    QMutexLocker lock(&m_Mutex);
    m_GridTypes.insert(name, type);
}

QVector<IVector3D> CFileCaches::gridDimensions(const QString& name) const
{
    QMutexLocker lock(&m_Mutex);
    return m_GridDimensions.value(name);
}

void CFileCaches::setGridDimensions(const QString& name, const QVector<IVector3D>& dimensions)
{
    QMutexLocker lock(&m_Mutex);
    m_GridDimensions.insert(name, dimensions);
}

FileType_e CFileCaches::solutionType(const QString& name) const
{
    QMutexLocker lock(&m_Mutex);
    return m_SolutionTypes.value(name, FileType_Unknown);
}

void CFileCaches::setSolutionType(const QString& name, FileType_e type)
{
    QMutexLocker lock(&m_Mutex);
    m_SolutionTypes.insert(name, type);
}

QVector<IVector3D> CFileCaches::solutionDimensions(const QString& name) const
{
    QMutexLocker lock(&m_Mutex);
    return m_SolutionDimensions.value(name);
}

void CFileCaches::setSolutionDimensions(const QString& name, const QVector<IVector3D>& dimensions)
{
    QMutexLocker lock(&m_Mutex);
    m_SolutionDimensions.insert(name, dimensions);
}

qint64 CFileCaches::solutionCount(const QString& name) const
{
    QMutexLocker lock(&m_Mutex);
    return m_SolutionCounts.value(name, 0);
}

void CFileCaches::setSolutionCount(const QString& name, qint64 count)
{
    QMutexLocker lock(&m_Mutex);
    m_SolutionCounts.insert(name, count);
}

void CFileCaches::forget(const QString& name)
{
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
    QMutexLocker lock(&m_Mutex);
    m_GridTypes.clear();
    m_GridDimensions.clear();
    m_SolutionTypes.clear();
    m_SolutionDimensions.clear();
    m_SolutionCounts.clear();
}

CFileCaches& FileCaches()
{
    static CFileCaches caches;
    return caches;
}
