/*
 * Builds PLOT3D grid and solution files in memory as raw bytes whose numbers follow a formula, so
 * that a test can work out what a reader must return. A CFileBytes collects the values; its
 * appending calls return the object and can be chained. plot3dGrid and plot3dSolution both start
 * with appendHeader, then add their data block by block through record, which puts the Fortran
 * length markers around it. Nothing reaches the disk until write is called.
 */
#include "common/Plot3DFixtures.h"

#include <QFile>

CFileBytes& CFileBytes::i32(qint32 value)
{
    bytes.append(reinterpret_cast<const char*>(&value), 4);
    return *this;
}

CFileBytes& CFileBytes::f64(double value)
{
    bytes.append(reinterpret_cast<const char*>(&value), 8);
    return *this;
}

CFileBytes& CFileBytes::f32(float value)
{
    bytes.append(reinterpret_cast<const char*>(&value), 4);
    return *this;
}

CFileBytes& CFileBytes::raw(const QByteArray& more)
{
    bytes.append(more);
    return *this;
}

CFileBytes& CFileBytes::record(const CFileBytes& inner, bool unformatted)
{
    // The payload's byte count stands before and after it: three 32-bit integers become 12, the 12
    // bytes, 12.
    if (unformatted)
        i32(inner.bytes.size());
    raw(inner.bytes);
    if (unformatted)
        i32(inner.bytes.size());
    return *this;
}

bool CFileBytes::write(const QString& path) const
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

double fixtureCoordinate(int block, qint64 n, int c)
{
    // Block 2, point 5, Y gives 2005.25; the quarters are exact in binary.
    return 1000.0 * block + double(n) + c / 4.0;
}

double fixtureValue(int block, int v, qint64 n)
{
    return 100000.0 * block + 1000.0 * v + double(n);
}

namespace
{
qint64 points(const IVector3D& d)
{
    // The header of a 2D layout leaves k out but this product does not, so 2D blocks need k = 1.
    return d.i * d.j * d.k;
}

void appendHeader(CFileBytes& file, const SPlot3DLayout& layout, const QVector<IVector3D>& blocks,
                  const QVector<int>& functionCounts)
{
    if (layout.multiBlock)
        file.record(CFileBytes().i32(blocks.size()), layout.unformatted);
    CFileBytes header;
    for (int b = 0; b < blocks.size(); ++b) {
        header.i32(qint32(blocks[b].i)).i32(qint32(blocks[b].j));
        if (layout.is3D)
            header.i32(qint32(blocks[b].k));
        if (!functionCounts.isEmpty())
            header.i32(functionCounts.value(b));
    }
    file.record(header, layout.unformatted);
}

CFileBytes coordinates(const SPlot3DLayout& layout, int b, const IVector3D& d, bool blanking)
{
    CFileBytes data;
    for (int c = 0; c < (layout.is3D ? 3 : 2); ++c) {
        for (qint64 n = 0; n < points(d); ++n)
            data.real(fixtureCoordinate(b, n, c), layout.isDouble);
    }
    // Blanking follows the coordinates inside the same record, as 32-bit integers even when the
    // reals are double.
    if (blanking) {
        for (qint64 n = 0; n < points(d); ++n)
            data.i32(qint32(n + 7));
    }
    return data;
}
}

CFileBytes plot3dGrid(const SPlot3DLayout& layout, const QVector<IVector3D>& blocks, bool blanking)
{
    CFileBytes file;
    appendHeader(file, layout, blocks, {});
    for (int b = 0; b < blocks.size(); ++b)
        file.record(coordinates(layout, b, blocks[b], blanking), layout.unformatted);
    return file;
}

CFileBytes plot3dSolution(const SPlot3DLayout& layout, int kind, const QVector<IVector3D>& blocks,
                          const QVector<int>& functionCounts)
{
    CFileBytes file;
    appendHeader(file, layout, blocks, kind == 1 ? functionCounts : QVector<int>());
    for (int b = 0; b < blocks.size(); ++b) {
        if (kind >= 2) {
            file.record(coordinates(layout, b, blocks[b], kind == 2), layout.unformatted);
            continue;
        }
        // Only Q files have this extra record: block 1 gets 1.1, 1.2, 1.3, 1.4.
        if (kind == 0) {
            CFileBytes leading;
            for (int r = 0; r < 4; ++r)
                leading.real(0.1 * (r + 1) + b, layout.isDouble);
            file.record(leading, layout.unformatted);
        }
        // A count missing from the list is 0, and the block then gets an empty record.
        const int variables = kind == 0 ? (layout.is3D ? 5 : 4) : functionCounts.value(b);
        CFileBytes data;
        for (int v = 0; v < variables; ++v) {
            for (qint64 n = 0; n < points(blocks[b]); ++n)
                data.real(fixtureValue(b, v, n), layout.isDouble);
        }
        file.record(data, layout.unformatted);
    }
    return file;
}
