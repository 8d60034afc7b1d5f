/*
 * Writes grids as PLOT3D files, either block by block as they are or revolved about an axis. Both
 * public methods first work out and check the dimensions of every block, then pass them to
 * writeFile with a function that writes the coordinates of one block. writeFile owns the layout:
 * header, record markers, the abort test between blocks and the final commit. Since the output
 * goes to a QSaveFile, leaving early at any step drops the new data and keeps an existing file of
 * that name as it was.
 */
#include "data/io/CGridFileWriter.h"
#include "core/SaveFile.h"

#include "data/grid/IGrid.h"
#include "data/io/CGridIO.h"

#include <QSaveFile>

#include <functional>
#include <limits>
#include <type_traits>
#include <new>
#include <vector>

namespace
{
// Record markers are signed 4-byte ints, so a longer record has no marker that could state its
// length.
const qint64 g_nMaxRecord = std::numeric_limits<qint32>::max();

// A save file whose writes are checked one by one.
class CCheckedFile
{
public:
    explicit CCheckedFile(const QString& name) : m_File(name) {}

    bool open() { return m_File.open(QIODevice::WriteOnly); }
    bool writeInt(qint64 value)
    {
        // The value is narrowed without a test here. writeFile checks block counts, dimensions and
        // record lengths against the int range before the first write.
        const qint32 narrow = qint32(value);
        return writeBytes(&narrow, 4);
    }
    bool writeBytes(const void* data, qint64 bytes)
    {
        return m_File.write(static_cast<const char*>(data), bytes) == bytes;
    }
    // Writes n values of the array in the file's precision, converting when the array's differs.
    template <typename T> bool writeArray(const T* values, qint64 n, bool fileDouble)
    {
        // True when both are double or both are single. The array then goes out in one write,
        // without a buffer.
        if (std::is_same<T, double>::value == fileDouble)
            return writeBytes(values, n * qint64(sizeof(T)));
        const qint64 chunk = 65536;
        // Converting in pieces keeps the extra memory at 512 KB for a double file and 256 KB for a
        // single one, however large the block is. With n = 100000 the loop writes 65536 values and
        // then 34464.
        std::vector<char> buffer(size_t(chunk * (fileDouble ? 8 : 4)));
        for (qint64 start = 0; start < n; start += chunk) {
            const qint64 count = qMin(chunk, n - start);
            if (fileDouble) {
                double* out = reinterpret_cast<double*>(buffer.data());
                for (qint64 v = 0; v < count; ++v)
                    out[v] = double(values[start + v]);
            } else {
                float* out = reinterpret_cast<float*>(buffer.data());
                for (qint64 v = 0; v < count; ++v)
                    out[v] = float(values[start + v]);
            }
            if (!writeBytes(buffer.data(), count * (fileDouble ? 8 : 4)))
                return false;
        }
        return true;
    }
    bool commit() { return commitSaveFile(m_File); }
    void cancel() { m_File.cancelWriting(); }

private:
    QSaveFile m_File;
};

// Writes the header: block count and the dimension record of every block.
bool writeHeader(CCheckedFile& file, bool unformatted, const QVector<IVector3D>& dimensions)
{
    const qint64 blocks = dimensions.size();
    if (unformatted) {
        // An unformatted record carries its byte length before and after its data. For 2 blocks
        // the ints are 4, 2, 4 for the count, then 24, six dimensions and 24, which makes 44
        // bytes. The binary header of the same blocks is just 2 and the six dimensions, 28 bytes.
        if (!file.writeInt(4) || !file.writeInt(blocks) || !file.writeInt(4) || !file.writeInt(blocks * 12))
            return false;
    } else if (!file.writeInt(blocks)) {
        return false;
    }
    for (const IVector3D& d : dimensions) {
        if (!file.writeInt(d.i) || !file.writeInt(d.j) || !file.writeInt(d.k))
            return false;
    }
    // Closes the dimension record; a binary file has no marker here and is done.
    return !unformatted || file.writeInt(blocks * 12);
}

bool fitsInt(const IVector3D& d)
{
    const qint64 limit = std::numeric_limits<qint32>::max();
    return d.i <= limit && d.j <= limit && d.k <= limit;
}

// Writes the whole block straight from the grid's arrays; false when the arrays are not at hand.
bool writeWholeArrays(CCheckedFile& file, IGrid* grid, qint64 n, bool fileDouble, bool& ok)
{
    // The return value says whether the arrays were there and ok whether the writing worked. The
    // caller falls back to writeRange only on a false return, so a failed write is not followed by
    // a second copy of the coordinates.
    const bool gridDouble = grid->getPrecision() == Precision_Double;
    // All three arrays are looked for before the first byte goes out, because falling back after a
    // partial write would leave stray values in the record.
    for (int a = 0; a < 3; ++a) {
        if (gridDouble ? !grid->getDoubleVec(Axis_e(a)) : !grid->getFloatVec(Axis_e(a)))
            return false;
    }
    ok = true;
    for (int a = 0; a < 3 && ok; ++a) {
        ok = gridDouble ? file.writeArray(grid->getDoubleVec(Axis_e(a)), n, fileDouble)
                        : file.writeArray(grid->getFloatVec(Axis_e(a)), n, fileDouble);
    }
    return true;
}

// Gathers the points of an IJK range through the point accessor and writes X, Y and Z.
bool writeRange(CCheckedFile& file, IGrid* grid, const IVector3D& low, const IVector3D& high, qint64 n,
                bool fileDouble)
{
    // Each coordinate is written as a whole array, so all points are gathered first, at 24 bytes
    // per point. Running out of memory here counts as a failed write.
    std::vector<double> xyz[3];
    try {
        for (auto& component : xyz)
            component.resize(size_t(n));
    } catch (const std::bad_alloc&) {
        return false;
    }
    size_t position = 0;
    // i runs fastest, then j, then k, as PLOT3D orders its nodes. For i 2 to 3, j 1 to 2 and k 1
    // the order is (2,1,1), (3,1,1), (2,2,1), (3,2,1). n must be the number of points in the
    // range, since position indexes arrays of that size.
    for (qint64 k = low.k; k <= high.k; ++k) {
        for (qint64 j = low.j; j <= high.j; ++j) {
            for (qint64 i = low.i; i <= high.i; ++i, ++position) {
                const DVector3D p = grid->getP(i, j, k);
                xyz[0][position] = p.x;
                xyz[1][position] = p.y;
                xyz[2][position] = p.z;
            }
        }
    }
    for (const auto& component : xyz) {
        if (!file.writeArray(component.data(), n, fileDouble))
            return false;
    }
    return true;
}
}

namespace
{
// Whether a block of the dimension can be written: ints for its dimension and,
// unformatted, a record marker for its coordinate record.
bool blockFits(const IVector3D& d, bool unformatted, qint64 realSize)
{
    // A block of 400 x 400 x 560 nodes needs 2150400000 bytes in double precision, above the limit
    // of 2147483647, and is refused as unformatted. In single precision it takes half of that and
    // fits. A binary file has no markers and so no such limit.
    return fitsInt(d) && (!unformatted || d.i * d.j * d.k * 3 * realSize <= g_nMaxRecord);
}

// Writes the header and, for each block, the coordinate record that writeBlock fills; the
// file appears only when everything was written.
TaskStatus_e writeFile(const QString& fileName, FileType_e type, const QVector<IVector3D>& dimensions,
                       const std::atomic<bool>& aborted,
                       const std::function<TaskStatus_e(CCheckedFile&, int, qint64, bool)>& writeBlock)
{
    const bool fileDouble = CGridIO::Precision(type) == Precision_Double;
    const qint64 realSize = fileDouble ? 8 : 4;
    const bool unformatted = CGridIO::isUnformatted(type);
    // The dimension record holds three ints, 12 bytes, per block and must fit a marker as well.
    if (unformatted && qint64(dimensions.size()) * 12 > g_nMaxRecord)
        return TaskFailed;
    // Every block is checked before the file is opened, so a grid that cannot fit fails before
    // anything is written.
    for (const IVector3D& d : dimensions) {
        if (!blockFits(d, unformatted, realSize))
            return TaskFailed;
    }
    CCheckedFile file(fileName);
    if (!file.open() || !writeHeader(file, unformatted, dimensions))
        return TaskFailed;
    for (int g = 0; g < dimensions.size(); ++g) {
        // Looked at once per block: a block already begun is written to its end.
        if (aborted) {
            file.cancel();
            return TaskAborted;
        }
        const IVector3D d = dimensions.at(g);
        const qint64 n = d.i * d.j * d.k;
        // The marker is written before the data, so writeBlock must write exactly n values for
        // each of three coordinates in the file's precision. Otherwise the closing marker lands in
        // the wrong place.
        if (unformatted && !file.writeInt(n * 3 * realSize))
            return TaskFailed;
        const TaskStatus_e status = writeBlock(file, g, n, fileDouble);
        // Passed on unchanged, so that the caller can tell refused memory from a failed write.
        if (status != TaskDone)
            return status;
        if (unformatted && !file.writeInt(n * 3 * realSize))
            return TaskFailed;
    }
    return file.commit() ? TaskDone : TaskFailed;
}
}

TaskStatus_e CGridFileWriter::write(const QString& fileName, FileType_e type, const QVector<IGrid*>& grids,
                                    const QVector<IVector3D>& minimum, const QVector<IVector3D>& maximum,
                                    const std::atomic<bool>& aborted)
{
    QVector<IVector3D> lows;
    QVector<IVector3D> dimensions;
    for (int g = 0; g < grids.size(); ++g) {
        IGrid* grid = grids.at(g);
        if (!grid)
            return TaskFailed;
        const IVector3D first = grid->getIJKMin();
        const IVector3D last = grid->getIJKMax();
        // The two lists may be shorter than the grid list, even empty; each missing end is taken
        // from the block itself.
        const IVector3D low = g < minimum.size() ? minimum.at(g) : first;
        const IVector3D high = g < maximum.size() ? maximum.at(g) : last;
        // A range must be a non-empty box inside the block.
        if (low.i > high.i || low.j > high.j || low.k > high.k || low.i < first.i || low.j < first.j ||
            low.k < first.k || high.i > last.i || high.j > last.j || high.k > last.k)
            return TaskFailed;
        lows.append(low);
        // Both ends belong to the range: 3 to 7 gives 5 nodes. lows and dimensions stay parallel
        // to grids, and the function below looks all three up by the same g.
        dimensions.append(high - low + IVector3D(1, 1, 1));
    }
    return writeFile(fileName, type, dimensions, aborted,
                     [&](CCheckedFile& file, int g, qint64 n, bool fileDouble) {
                         IGrid* grid = grids.at(g);
                         const IVector3D d = dimensions.at(g);
                         bool ok = false;
                         // The grid's own arrays hold the full block in file order, so they serve
                         // only when the range is the whole block. A cut always goes through the
                         // point accessor.
                         const bool whole = d == grid->getDimension() && lows.at(g) == grid->getIJKMin();
                         if (!whole || !writeWholeArrays(file, grid, n, fileDouble, ok))
                             ok = writeRange(file, grid, lows.at(g), lows.at(g) + d - IVector3D(1, 1, 1), n,
                                             fileDouble);
                         grid->clearExtraVec();
                         return ok ? TaskDone : TaskFailed;
                     });
}

TaskStatus_e CGridFileWriter::writeRevolved(const QString& fileName, FileType_e type, const QVector<IGrid*>& grids,
                                            Axis_e axis, qint64 sections, const std::atomic<bool>& aborted)
{
    // Checked before any grid is touched, so a bad count leaves the grids alone.
    if (sections < 4 || sections % 4 != 0)
        return TaskFailed;
    QVector<IVector3D> dimensions;
    for (IGrid* grid : grids) {
        if (!grid)
            return TaskFailed;
        const IVector3D own = grid->getDimension();
        // Exactly one flat direction becomes the station direction.
        if ((own.i == 1) + (own.j == 1) + (own.k == 1) != 1)
            return TaskFailed;
        // The end station is written as a node plane of its own, hence the extra one. A 1 x 20 x
        // 30 grid with 8 sections becomes 9 x 20 x 30, while 1 x 1 x 30 has two flat directions
        // and was refused above.
        dimensions.append(IVector3D(own.i == 1 ? sections + 1 : own.i, own.j == 1 ? sections + 1 : own.j,
                                    own.k == 1 ? sections + 1 : own.k));
    }
    return writeFile(fileName, type, dimensions, aborted,
                     [&](CCheckedFile& file, int g, qint64 n, bool fileDouble) {
                         IGrid* grid = grids.at(g);
                         // Made in the file's precision, so writeArray below needs no conversion.
                         // One grid is revolved at a time, just before it is written.
                         if (!grid->GenerateRevolveVec(axis, sections,
                                                       fileDouble ? Precision_Double : Precision_Single)) {
                             grid->clearExtraVec();
                             return TaskMemoryRefused;
                         }
                         bool ok = true;
                         for (int a = 0; a < 3 && ok; ++a) {
                             if (fileDouble) {
                                 const double* values = grid->getRevolveDoubleVec(Axis_e(a));
                                 ok = values && file.writeArray(values, n, true);
                             } else {
                                 const float* values = grid->getRevolveFloatVec(Axis_e(a));
                                 ok = values && file.writeArray(values, n, false);
                             }
                         }
                         // Comes after the last use of the pointers fetched in the loop.
                         grid->clearExtraVec();
                         return ok ? TaskDone : TaskFailed;
                     });
}
