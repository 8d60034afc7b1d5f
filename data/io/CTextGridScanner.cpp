/*
 * Walks a memory-mapped text grid file once, front to back, with one cursor that each successful
 * read moves forward. Both entry points share run: they parse the block count and all dimensions,
 * and only scan goes on through the coordinates, so readHeader accepts a file whose coordinates
 * are damaged or absent. The caller's lists are assigned only after the checks have passed, so a
 * false result leaves them as they were.
 */
#include "data/io/CTextGridScanner.h"

#include "core/RegularFile.h"
#include "data/grid/GridLimits.h"
#include "data/io/CDecimalText.h"

#include <QFile>


namespace
{
// A read position over the bytes of a text file.
class CTextCursor
{
public:
    CTextCursor(const char* begin, qint64 size) : m_pBegin(begin), m_pPos(begin), m_pEnd(begin + size) {}

    qint64 position() const { return m_pPos - m_pBegin; }
    void skipSpace() { CDecimalText::skipSpace(m_pPos, m_pEnd); }
    bool readInteger(qint64& value) { return CDecimalText::readInteger(m_pPos, m_pEnd, value); }
    bool readReal(double& value) { return CDecimalText::readReal(m_pPos, m_pEnd, value); }

private:
    const char* m_pBegin;
    const char* m_pPos;
    const char* m_pEnd;
};
}

bool CTextGridScanner::scan(const QString& fileName, bool multiBlock, bool is3D, QVector<long long>* offsets,
                            QVector<IVector3D>* dimensions)
{
    return run(fileName, multiBlock, is3D, true, offsets, dimensions);
}

bool CTextGridScanner::readHeader(const QString& fileName, bool multiBlock, bool is3D,
                                  QVector<IVector3D>* dimensions)
{
    return run(fileName, multiBlock, is3D, false, nullptr, dimensions);
}

bool CTextGridScanner::run(const QString& fileName, bool multiBlock, bool is3D, bool wholeFile,
                           QVector<long long>* offsets, QVector<IVector3D>* dimensions)
{
    QFile file(fileName);
    if (!RegularFile::open(file, QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size <= 0)
        return false;
    // The cursor points straight into this mapping, which goes away with the local file object, so
    // no pointer into it may outlive this call.
    const uchar* bytes = file.map(0, size);
    if (!bytes)
        return false;
    CTextCursor cursor(reinterpret_cast<const char*>(bytes), size);

    qint64 blocks = 1;
    // A single-block file has no count: its first number is already a dimension. The upper bound
    // also keeps the narrowing to int below lossless.
    if (multiBlock && (!cursor.readInteger(blocks) || blocks < 1 || blocks > 10000))
        return false;
    QVector<IVector3D> dims;
    dims.reserve(int(blocks));
    for (qint64 b = 0; b < blocks; ++b) {
        qint64 v[3] = {1, 1, 1};
        for (int c = 0; c < (is3D ? 3 : 2); ++c) {
            if (!cursor.readInteger(v[c]) || v[c] < 1 || v[c] > g_nMaxBlockIndex)
                return false;
        }
        dims.append(IVector3D(v[0], v[1], v[2]));
    }
    if (wholeFile) {
        QVector<long long> starts;
        starts.reserve(dims.size());
        double value = 0.0;
        for (const IVector3D& d : dims) {
            // Passing the whitespace first makes the offset point at the block's first value, not
            // at the end of the number before it.
            cursor.skipSpace();
            starts.append(cursor.position());
            // A 2D block keeps k = 1 but still holds three coordinates per point: 3 by 2 points
            // need 3 * 2 * 1 * 3 = 18 reals.
            const qint64 count = d.i * d.j * d.k * 3;
            for (qint64 n = 0; n < count; ++n) {
                if (!cursor.readReal(value))
                    return false;
            }
        }
        if (cursor.readReal(value))
            return false;
        if (offsets)
            *offsets = starts;
    }
    if (dimensions)
        *dimensions = dims;
    return true;
}
