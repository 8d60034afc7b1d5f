#include "data/io/CSolutionIO.h"

#include "data/io/CFileCaches.h"
#include "data/io/CGridIO.h"
#include "data/io/CPlot3DFile.h"
#include "framework/CDebugger.h"

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <new>

namespace
{
// Position of a code inside 48-111, or -1.
int relative(FileType_e type)
{
    const int r = int(type) - FileType_SolutionFirst;
    return r >= 0 && int(type) <= FileType_SolutionLast ? r : -1;
}

// 0 Q, 1 F, 2 B, 3 G; -1 outside the solution codes.
int kindOf(FileType_e type)
{
    const int r = relative(type);
    return r < 0 ? -1 : (r % 16) / 4;
}

int realSizeOf(Precision_e precision)
{
    return precision == Precision_Double ? 8 : 4;
}

int kindOf(bool qFile, bool fFile, bool bFile)
{
    return qFile ? 0 : fFile ? 1 : bFile ? 2 : 3;
}
}

FileType_e CSolutionIO::getFileType(const QString& fileName)
{
    const FileType_e known = FileCaches().solutionType(fileName);
    if (known != FileType_Unknown)
        return known;
    if (!QFileInfo::exists(fileName))
        return FileType_Unknown;
    for (int code = FileType_SolutionFirst; code <= FileType_SolutionLast; ++code) {
        if (IsType(fileName, FileType_e(code))) {
            FileCaches().setSolutionType(fileName, FileType_e(code));
            return FileType_e(code);
        }
    }
    return FileType_Unknown;
}

bool CSolutionIO::IsType(const QString& fileName, FileType_e type)
{
    if (relative(type) < 0)
        return false;
    if (isUnformatted(type)) {
        return IsFileUnformatted(fileName, Precision(type), isMultiZone(type), isQFile(type), isFFile(type),
                                 isBFile(type), isGFile(type), is3DFile(type));
    }
    return IsFileBinary(fileName, Precision(type), isMultiZone(type), isQFile(type), isFFile(type), isBFile(type),
                        isGFile(type), is3DFile(type));
}

bool CSolutionIO::IsFileUnformatted(const QString& fileName, Precision_e precision, bool multiBlock, bool qFile,
                                    bool fFile, bool bFile, bool, bool is3D)
{
    return CPlot3DFile::isSolutionLayout(fileName, true, realSizeOf(precision), multiBlock,
                                         kindOf(qFile, fFile, bFile), is3D);
}

bool CSolutionIO::IsFileBinary(const QString& fileName, Precision_e precision, bool multiBlock, bool qFile,
                               bool fFile, bool bFile, bool, bool is3D)
{
    return CPlot3DFile::isSolutionLayout(fileName, false, realSizeOf(precision), multiBlock,
                                         kindOf(qFile, fFile, bFile), is3D);
}

bool CSolutionIO::isUnformatted(FileType_e type)
{
    const int r = relative(type);
    return r >= 0 && r % 4 <= 1;
}

bool CSolutionIO::isMultiZone(FileType_e type)
{
    const int r = relative(type);
    return r >= 0 && r % 2 == 0;
}

bool CSolutionIO::is3DFile(FileType_e type)
{
    return int(type) >= 48 && int(type) <= 79;
}

bool CSolutionIO::isQFile(FileType_e type)
{
    return kindOf(type) == 0;
}

bool CSolutionIO::isFFile(FileType_e type)
{
    return kindOf(type) == 1;
}

bool CSolutionIO::isBFile(FileType_e type)
{
    return kindOf(type) == 2;
}

bool CSolutionIO::isGFile(FileType_e type)
{
    return kindOf(type) == 3;
}

Precision_e CSolutionIO::Precision(FileType_e type)
{
    const int code = int(type);
    const bool isDouble = (code >= 48 && code <= 63) || (code >= 80 && code <= 95);
    return isDouble ? Precision_Double : Precision_Single;
}

QVector<IVector3D> CSolutionIO::getGridDimensionList(const QString& fileName)
{
    const QVector<IVector3D> known = FileCaches().solutionDimensions(fileName);
    if (!known.isEmpty())
        return known;
    const FileType_e type = getFileType(fileName);
    if (type == FileType_Unknown)
        return {};
    QFile file(fileName);
    QVector<IVector3D> dimensions;
    if (!file.open(QIODevice::ReadOnly) || !CPlot3DFile::readSolutionHeader(file, type, dimensions, nullptr))
        return {};
    FileCaches().setSolutionDimensions(fileName, dimensions);
    return dimensions;
}

IVector3D CSolutionIO::getGridDimension(const QString& fileName, long long block)
{
    const QVector<IVector3D> dimensions = getGridDimensionList(fileName);
    if (block < 0 || block >= dimensions.size())
        return IVector3D(0, 0, 0);
    return dimensions.at(int(block));
}

long long CSolutionIO::getSolutionCount(const QString& fileName)
{
    const FileType_e type = getFileType(fileName);
    if (type == FileType_Unknown)
        return 0;
    const int ncoord = is3DFile(type) ? 3 : 2;
    if (isQFile(type))
        return is3DFile(type) ? 5 : 4;
    if (isBFile(type))
        return ncoord + 1;
    if (isGFile(type))
        return ncoord;
    const qint64 known = FileCaches().solutionCount(fileName);
    if (known != 0)
        return known;
    QFile file(fileName);
    QVector<IVector3D> dimensions;
    QVector<qint64> counts;
    if (!file.open(QIODevice::ReadOnly) || !CPlot3DFile::readSolutionHeader(file, type, dimensions, &counts) ||
        counts.isEmpty())
        return 0;
    FileCaches().setSolutionCount(fileName, counts.first());
    return counts.first();
}

void CSolutionIO::TaskFinished(qint64, TaskStatus_e status)
{
    m_eStatus = status;
}

TaskStatus_e CSolutionIO::LoadStructred(IStructredSolution*)
{
    return TaskFailed;
}

TaskStatus_e CSolutionIO::LoadUnstructred(CSolutionCGNS*)
{
    return TaskFailed;
}

TaskStatus_e CSolutionIO::LoadUnstructred(CSolutionCGNS*, IGrid*)
{
    return TaskFailed;
}
