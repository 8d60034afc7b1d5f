/*
 * Keeps two parallel lists, where a file name's index also finds its block offsets, and takes the
 * file caches' shared mutex in each member so that both lists are seen in step.
 */
#include "data/io/CASCIIFiles.h"

#include "data/io/CFileCaches.h"

#include <QMutexLocker>

void CASCIIFiles::Offset(const QString& fileName, const QVector<long long>& offsets)
{
    QMutexLocker lock(&FileCaches().mutex());
    const int index = m_FileNames.indexOf(fileName);
    if (index >= 0) {
        // Replacing in place keeps one entry per name, which the lookup by first index relies on.
        m_Offsets[index] = offsets;
        return;
    }
    m_FileNames.append(fileName);
    m_Offsets.append(offsets);
}

long long CASCIIFiles::Offset(const QString& fileName, long long block) const
{
    QMutexLocker lock(&FileCaches().mutex());
    const int index = m_FileNames.indexOf(fileName);
    if (index < 0 || block < 0 || block >= m_Offsets.at(index).size())
        return -1;
    return m_Offsets.at(index).at(int(block));
}

bool CASCIIFiles::contains(const QString& fileName) const
{
    QMutexLocker lock(&FileCaches().mutex());
    return m_FileNames.contains(fileName);
}

void CASCIIFiles::clear()
{
    QMutexLocker lock(&FileCaches().mutex());
    m_FileNames.clear();
    m_Offsets.clear();
}

CASCIIFiles& ASCIIFiles()
{
    // Built on the first call, which the language makes thread-safe.
    static CASCIIFiles files;
    return files;
}
