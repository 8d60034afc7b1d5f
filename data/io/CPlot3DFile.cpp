#include "data/io/CPlot3DFile.h"

#include "data/grid/GridLimits.h"
#include "data/io/CGridIO.h"
#include "data/io/CSolutionIO.h"

#include <QFile>

namespace
{
const qint32 g_nMaxBlocks = 10000;

bool inRange(qint64 value, qint64 low, qint64 high)
{
    return value >= low && value <= high;
}

// Header entries per block of a solution file: I, J, (K), (V).
int solutionEntries(bool is3D, bool functionFile)
{
    return 2 + (is3D ? 1 : 0) + (functionFile ? 1 : 0);
}
}

bool CPlot3DFile::readInt(QIODevice& file, qint32& value)
{
    return file.read(reinterpret_cast<char*>(&value), 4) == 4;
}

bool CPlot3DFile::isGridLayout(const QString& fileName, bool unformatted, int realSize, bool multiBlock, bool is3D,
                               bool blanking)
{
    QFile file(fileName);
    const qint64 size = file.size();
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 ncoord = is3D ? 3 : 2;
    qint32 blocks = 1;
    qint64 overhead = 0;
    if (unformatted) {
        overhead = 8;
        if (multiBlock) {
            qint32 lead = 0;
            qint32 trail = 0;
            if (!readInt(file, lead) || !readInt(file, blocks) || !readInt(file, trail))
                return false;
            if (lead != 4 || trail != 4 || !inRange(blocks, 1, g_nMaxBlocks))
                return false;
            overhead = 20;
        }
    } else if (multiBlock && (!readInt(file, blocks) || !inRange(blocks, 1, g_nMaxBlocks))) {
        return false;
    }
    qint64 expected = unformatted ? (ncoord + 2) * blocks * 4 + overhead : blocks * ncoord * 4 + (multiBlock ? 4 : 0);
    if (size < expected)
        return false;
    qint32 marker = 0;
    if (unformatted && (!readInt(file, marker) || qint64(marker) != blocks * ncoord * 4))
        return false;
    for (qint32 b = 0; b < blocks; ++b) {
        qint32 d[3] = {1, 1, 1};
        for (int c = 0; c < ncoord; ++c) {
            if (!readInt(file, d[c]) || !inRange(d[c], 1, g_nMaxBlockIndex))
                return false;
        }
        const qint64 n = qint64(d[0]) * d[1] * d[2];
        expected += n * ncoord * realSize + (blanking ? n * 4 : 0);
        if (size < expected)
            return false;
    }
    if (unformatted) {
        qint32 trail = 0;
        if (!readInt(file, trail) || trail != marker)
            return false;
    }
    return size == expected;
}

bool CPlot3DFile::isSolutionLayout(const QString& fileName, bool unformatted, int realSize, bool multiBlock,
                                   int kind, bool is3D)
{
    QFile file(fileName);
    const qint64 size = file.size();
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const bool qFile = kind == 0;
    const bool functionFile = kind == 1;
    const bool blanking = kind == 2;
    const qint64 ncoord = is3D ? 3 : 2;
    const int entries = solutionEntries(is3D, functionFile);
    // The markers of the header record and of the first data record are
    // checked as well: without them files of other layouts can have exactly
    // the size a header announces.
    qint32 blocks = 1;
    if (multiBlock) {
        qint32 lead = 4;
        qint32 trail = 4;
        if (unformatted && !readInt(file, lead))
            return false;
        if (!readInt(file, blocks))
            return false;
        if (unformatted && !readInt(file, trail))
            return false;
        if (lead != 4 || trail != 4 || !inRange(blocks, 1, g_nMaxBlocks))
            return false;
    }
    qint64 expected = 0;
    if (unformatted) {
        expected = qint64(entries + 2) * blocks * 4 + (multiBlock ? 20 : 8) +
                   (qFile ? qint64(blocks) * (4 * realSize + 8) : 0);
    } else {
        expected = qint64(blocks) * entries * 4 + (qFile ? qint64(blocks) * 4 * realSize : 0) + (multiBlock ? 4 : 0);
    }
    if (size < expected)
        return false;
    qint32 marker = 0;
    if (unformatted && (!readInt(file, marker) || qint64(marker) != qint64(blocks) * entries * 4))
        return false;
    qint64 firstRecord = 0;
    for (qint32 b = 0; b < blocks; ++b) {
        qint32 d[3] = {1, 1, 1};
        for (int c = 0; c < ncoord; ++c) {
            if (!readInt(file, d[c]) || !inRange(d[c], 1, g_nMaxBlockIndex))
                return false;
        }
        qint32 arrays = qFile ? (is3D ? 5 : 4) : qint32(ncoord);
        if (functionFile && !readInt(file, arrays))
            return false;
        if (!inRange(arrays, 1, 100))
            return false;
        const qint64 n = qint64(d[0]) * d[1] * d[2];
        if (b == 0)
            firstRecord = qFile ? 4 * realSize : arrays * n * realSize + (blanking ? n * 4 : 0);
        expected += arrays * n * realSize + (blanking ? n * 4 : 0);
        if (size < expected)
            return false;
    }
    if (unformatted) {
        qint32 trail = 0;
        qint32 lead = 0;
        if (!readInt(file, trail) || trail != marker || !readInt(file, lead) || qint64(lead) != firstRecord)
            return false;
    }
    return size == expected;
}

bool CPlot3DFile::readGridHeader(QIODevice& file, FileType_e type, QVector<IVector3D>& dimensions)
{
    return readHeader(file, CGridIO::isUnformatted(type), CGridIO::isMultiZone(type), CGridIO::is3D(type), false, 1,
                      dimensions, nullptr);
}

bool CPlot3DFile::readHeader(QIODevice& file, bool unformatted, bool multiBlock, bool is3D, bool functionFile,
                             qint32 minimumBlocks, QVector<IVector3D>& dimensions, QVector<qint64>* variableCounts)
{
    qint32 blocks = 1;
    qint32 skip = 0;
    if (multiBlock) {
        if (unformatted && !readInt(file, skip))
            return false;
        if (!readInt(file, blocks) || !inRange(blocks, minimumBlocks, g_nMaxBlocks))
            return false;
        if (unformatted && !readInt(file, skip))
            return false;
    }
    if (unformatted && !readInt(file, skip))
        return false;
    QVector<IVector3D> list;
    QVector<qint64> counts;
    list.reserve(blocks);
    for (qint32 b = 0; b < blocks; ++b) {
        qint32 d[3] = {1, 1, 1};
        for (int c = 0; c < (is3D ? 3 : 2); ++c) {
            if (!readInt(file, d[c]) || !inRange(d[c], 1, g_nMaxBlockIndex))
                return false;
        }
        if (functionFile) {
            qint32 v = 0;
            if (!readInt(file, v))
                return false;
            counts.append(v);
        }
        list.append(IVector3D(d[0], d[1], d[2]));
    }
    dimensions = list;
    if (variableCounts)
        *variableCounts = counts;
    return true;
}

qint64 CPlot3DFile::gridBlockPosition(FileType_e type, const QVector<IVector3D>& dimensions, qint64 block)
{
    const qint64 ncoord = CGridIO::is3D(type) ? 3 : 2;
    const qint64 realSize = CGridIO::Precision(type) == Precision_Double ? 8 : 4;
    const bool multiBlock = CGridIO::isMultiZone(type);
    qint64 position = dimensions.size() * ncoord * 4 + (multiBlock ? 4 : 0);
    for (qint64 b = 0; b < block && b < dimensions.size(); ++b) {
        const qint64 n = pointCount(dimensions.at(int(b)));
        position += n * ncoord * realSize + (CGridIO::isIBlank(type) ? n * 4 : 0);
    }
    if (CGridIO::isUnformatted(type))
        position += 8 * block + 12 + (multiBlock ? 8 : 0);
    return position;
}

bool CPlot3DFile::readSolutionHeader(QIODevice& file, FileType_e type, QVector<IVector3D>& dimensions,
                                     QVector<qint64>* variableCounts)
{
    // A function file may announce no block at all (its variable count is then 0).
    return readHeader(file, CSolutionIO::isUnformatted(type), CSolutionIO::isMultiZone(type),
                      CSolutionIO::is3DFile(type), CSolutionIO::isFFile(type), 0, dimensions, variableCounts);
}

qint64 CPlot3DFile::solutionVariablePosition(FileType_e type, const QVector<IVector3D>& dimensions,
                                             const QVector<qint64>& counts, qint64 block, qint64 v)
{
    const bool is3D = CSolutionIO::is3DFile(type);
    const bool qFile = CSolutionIO::isQFile(type);
    const bool blanking = CSolutionIO::isBFile(type);
    const bool unformatted = CSolutionIO::isUnformatted(type);
    const bool multiBlock = CSolutionIO::isMultiZone(type);
    const qint64 realSize = CSolutionIO::Precision(type) == Precision_Double ? 8 : 4;
    const qint64 entries = solutionEntries(is3D, CSolutionIO::isFFile(type));
    qint64 position = dimensions.size() * entries * 4 + (multiBlock ? 4 : 0);
    for (qint64 b = 0; b < block && b < dimensions.size(); ++b) {
        const qint64 n = pointCount(dimensions.at(int(b)));
        const qint64 count = b < counts.size() ? counts.at(int(b)) : 0;
        position += (qFile ? 4 * realSize : 0) + n * count * realSize + (blanking ? n * (4 - realSize) : 0);
    }
    if (unformatted)
        position += 12 + (multiBlock ? 8 : 0) + 8 * block * (qFile ? 2 : 1);
    if (qFile)
        position += 4 * realSize + (unformatted ? 8 : 0);
    const qint64 n = block < dimensions.size() ? pointCount(dimensions.at(int(block))) : 0;
    return position + v * n * realSize;
}
