/*
 * Reads a single-block file into memory, and writes cropped or mirrored copies of it or fills its
 * points from another block. Points are counted from 1, and getOffset turns them into array
 * positions using the current dimension, so the dimension must be set before any value is
 * addressed. The outer two point layers at each face are treated as a border around the inner
 * points: loading zeroes them, and the shifts by 2 and 4 in the other methods step over them. Both
 * write methods check their arguments before opening the target, then send header and values
 * through the same helpers.
 */
#include "modules/plot3d/model/CLoadFile.h"

#include "core/RegularFile.h"
#include "data/collar/SInterpolationData.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <limits>
#include <memory>
#include <new>

namespace
{
// Eight words of 8 bytes, the same eight that writeHeader writes and loadData reads.
constexpr qint64 HeaderBytes = 64;
constexpr qint64 MaximumArrays = 999;

struct SFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, SFileCloser>;

FilePointer openFile(const QString& fileName, const char* mode)
{
    // A failed open gives an empty pointer, for which unique_ptr does not call the closer.
    return FilePointer(std::fopen(QFile::encodeName(fileName).constData(), mode));
}

bool writeWords(std::FILE* file, const qint64* words, size_t count)
{
    return std::fwrite(words, sizeof(qint64), count, file) == count;
}

// Writes the header of a block of the dimension.
bool writeHeader(std::FILE* file, const IVector3D& dimension)
{
    const qint64 words[8] = {1, dimension.i, dimension.j, dimension.k, 0, 0, 0, 0};
    return writeWords(file, words, 8);
}

// Collects values and writes them in large pieces.
class CValueWriter
{
public:
    // Reserving the full capacity keeps push_back from reallocating, as the buffer is emptied
    // whenever it reaches that size.
    explicit CValueWriter(std::FILE* file) : m_pFile(file) { m_Buffer.reserve(Capacity); }
    void add(double value)
    {
        m_Buffer.push_back(value);
        if (m_Buffer.size() == Capacity)
            flush();
    }
    bool flush()
    {
        // A short write sets a flag that is never reset, so add needs no result and a later flush
        // still returns false. Values below a full buffer are written only by an explicit flush,
        // so a caller must end with one.
        if (!m_Buffer.empty() && std::fwrite(m_Buffer.data(), sizeof(double), m_Buffer.size(), m_pFile) != m_Buffer.size())
            m_bFailed = true;
        // Emptied after a failure too, so the buffer does not grow past its capacity.
        m_Buffer.clear();
        return !m_bFailed;
    }

private:
    static constexpr size_t Capacity = 8192;
    std::FILE* m_pFile;
    std::vector<double> m_Buffer;
    bool m_bFailed = false;
};
} // namespace

CLoadFile::~CLoadFile()
{
    freeMemory();
}

void CLoadFile::freeMemory()
{
    m_Arrays.clear();
    m_Arrays.shrink_to_fit();
    m_Dimension = IVector3D(0, 0, 0);
}

qint64 CLoadFile::pointCount(const IVector3D& dimension)
{
    if (dimension.i <= 0 || dimension.j <= 0 || dimension.k <= 0)
        return -1;
    // The largest point count whose size in bytes still fits a qint64.
    const qint64 limit = std::numeric_limits<qint64>::max() / qint64(sizeof(double));
    // Dividing the limit avoids forming a product that could overflow; i * j is multiplied only
    // once the first test has shown that it fits. For example, 2^30 x 2^30 x 1 points would need
    // 2^63 bytes and is refused by the first test.
    if (dimension.i > limit / dimension.j || dimension.i * dimension.j > limit / dimension.k)
        return -1;
    return dimension.i * dimension.j * dimension.k;
}

bool CLoadFile::contains(const IVector3D& dimension, const IVector3D& point)
{
    return point.i >= 1 && point.j >= 1 && point.k >= 1 && point.i <= dimension.i && point.j <= dimension.j &&
           point.k <= dimension.k;
}

qint64 CLoadFile::getOffset(qint64 i, qint64 j, qint64 k) const
{
    // In a 5 x 4 x 3 block, point (2, 3, 2) is at 1 + 2 * 5 + 1 * 20 = 31. The point is not
    // checked here; callers keep it inside the dimension.
    return (i - 1) + (j - 1) * m_Dimension.i + (k - 1) * m_Dimension.i * m_Dimension.j;
}

const std::vector<double>& CLoadFile::getArray(qint64 index) const
{
    // Static, so the reference returned for an index outside the list stays valid after the call.
    static const std::vector<double> none;
    return index >= 0 && index < getArrayCount() ? m_Arrays[size_t(index)] : none;
}

bool CLoadFile::loadData(const QString& fileName)
{
    // Emptied before the first check, so each refusal below leaves no data from an earlier file.
    freeMemory();
    const QFileInfo info(fileName);
    if (!RegularFile::problem(fileName).isEmpty())
        return false;
    const qint64 size = info.size();
    FilePointer file = openFile(fileName, "rb");
    if (!file)
        return false;
    qint64 header[8] = {};
    if (std::fread(header, sizeof(qint64), 8, file.get()) != 8 || header[0] != 1)
        return false;
    const IVector3D dimension(header[1], header[2], header[3]);
    const qint64 points = pointCount(dimension);
    if (points < 0)
        return false;
    // The array count follows from the size: a whole number of arrays, 1 to 999 of them.
    const qint64 arrayBytes = points * qint64(sizeof(double));
    const qint64 dataBytes = size - HeaderBytes;
    // A 5 x 5 x 5 block takes 1000 bytes per array, so a file of 3064 bytes holds three. The first
    // test also refuses a file with only a header, whose remainder would be 0.
    if (dataBytes < arrayBytes || dataBytes % arrayBytes != 0 || dataBytes / arrayBytes > MaximumArrays)
        return false;
    const qint64 count = dataBytes / arrayBytes;
    try {
        for (qint64 n = 0; n < count; ++n) {
            std::vector<double> values(size_t(points), 0.0);
            // The file can still deliver less than its size promised; arrays already read are then
            // dropped as well.
            if (std::fread(values.data(), sizeof(double), size_t(points), file.get()) != size_t(points)) {
                freeMemory();
                return false;
            }
            m_Arrays.push_back(std::move(values));
        }
    } catch (const std::bad_alloc&) {
        freeMemory();
        return false;
    }
    // Set before the zeroing loop, because getOffset depends on it. With 5 points along each axis
    // only (3, 3, 3) keeps its value; an axis of 4 points or fewer leaves nothing but zeros.
    m_Dimension = dimension;
    // The two outermost point layers at each face are zero.
    for (std::vector<double>& values : m_Arrays)
        for (qint64 k = 1; k <= dimension.k; ++k)
            for (qint64 j = 1; j <= dimension.j; ++j)
                for (qint64 i = 1; i <= dimension.i; ++i)
                    if (i <= 2 || i >= dimension.i - 1 || j <= 2 || j >= dimension.j - 1 || k <= 2 ||
                        k >= dimension.k - 1)
                        values[size_t(getOffset(i, j, k))] = 0.0;
    return true;
}

bool CLoadFile::writeCropSection(const IVector3D& low, const IVector3D& high, const QString& fileName) const
{
    // With low and high counted over the inner points, inner point p is file point p + 2, so the
    // section with two border layers runs from low to high + 4. For low 3 and high 5 that is
    // points 3 to 9, with the inner ones at 5 to 7.
    const IVector3D upper(high.i + 4, high.j + 4, high.k + 4);
    // Tested before the open, since mode "wb" empties an existing file. An object without data has
    // dimension 0 and fails here.
    if (!contains(m_Dimension, upper) || !contains(upper, low))
        return false;
    FilePointer file = openFile(fileName, "wb");
    if (!file || !writeHeader(file.get(), IVector3D(upper.i - low.i + 1, upper.j - low.j + 1, upper.k - low.k + 1)))
        return false;
    CValueWriter writer(file.get());
    for (const std::vector<double>& values : m_Arrays)
        for (qint64 k = low.k; k <= upper.k; ++k)
            for (qint64 j = low.j; j <= upper.j; ++j)
                for (qint64 i = low.i; i <= upper.i; ++i)
                    writer.add(values[size_t(getOffset(i, j, k))]);
    return writer.flush();
}

bool CLoadFile::writeMirror(Face_e face, const QString& fileName, const QVector<qint64>& negated)
{
    // Relies on Face_e numbering the faces from 0 in min, max pairs for I, J and K: value 3 gives
    // axis 1 and the maximum side.
    const int axis = int(face) / 2;
    const bool maximum = int(face) % 2 == 1;
    const qint64 n = m_Dimension[axis];
    // Fewer than three points would give no written point along the axis.
    if (face < Face_Imin || face > Face_Kmax || n < 3)
        return false;
    IVector3D written = m_Dimension;
    // Two sets of n - 4 inner points plus two border layers at each end; the border layers at the
    // mirror face itself are left out.
    written[axis] = 2 * n - 4;
    FilePointer file = openFile(fileName, "wb");
    if (!file || !writeHeader(file.get(), written))
        return false;
    CValueWriter writer(file.get());
    for (qint64 e = 0; e < getArrayCount(); ++e) {
        // Applied through factor on the mirrored half only; the copied half keeps its values.
        const double sign = negated.contains(e) ? -1.0 : 1.0;
        const std::vector<double>& values = m_Arrays[size_t(e)];
        for (qint64 k = 1; k <= written.k; ++k)
            for (qint64 j = 1; j <= written.j; ++j)
                for (qint64 i = 1; i <= written.i; ++i) {
                    IVector3D source(i, j, k);
                    const qint64 h = source[axis];
                    double factor = 1.0;
                    // For n = 7, ten points are written. At a maximum face, h 1 to 5 are copied
                    // and h 6 to 10 read sources 5, 4, 3, 2, 1. At a minimum face, h 1 to 5 read
                    // 7, 6, 5, 4, 3 and h 6 to 10 read 3 to 7. The inner point next to the face
                    // thus appears twice in the middle.
                    if (maximum) {
                        if (h > n - 2) {
                            source[axis] = 2 * n - h - 3;
                            factor = sign;
                        }
                    } else if (h <= n - 2) {
                        source[axis] = n - h + 1;
                        factor = sign;
                    } else {
                        source[axis] = h - n + 4;
                    }
                    writer.add(factor * values[size_t(getOffset(source.i, source.j, source.k))]);
                }
    }
    return writer.flush();
}

void CLoadFile::interpolateData(const CLoadFile& other, const SInterpolationData* table, qint64 count, qint64 key)
{
    const IVector3D inner(m_Dimension.i - 4, m_Dimension.j - 4, m_Dimension.k - 4);
    // The table must hold one entry per inner point, since the loops below index it without a
    // further check.
    if (!table || inner.i <= 0 || inner.j <= 0 || inner.k <= 0 || count != inner.i * inner.j * inner.k)
        return;
    const qint64 points = pointCount(m_Dimension);
    try {
        while (getArrayCount() < other.getArrayCount())
            m_Arrays.emplace_back(size_t(points), 0.0);
    } catch (const std::bad_alloc&) {
        // Running out of memory while adding arrays empties the whole object, including the values
        // it had.
        freeMemory();
        return;
    }
    qint64 index = 0;
    // The table follows the inner points with i fastest. The index advances in the loop header, so
    // it stays aligned when an entry is skipped by continue.
    for (qint64 k = 1; k <= inner.k; ++k)
        for (qint64 j = 1; j <= inner.j; ++j)
            for (qint64 i = 1; i <= inner.i; ++i, ++index) {
                const SInterpolationData& entry = table[index];
                // Points with another key keep their values, so calls with different donor blocks
                // can fill one target step by step.
                if (entry.nDonorId != key)
                    continue;
                // Donor indices count inner points, so (1, 1, 1) means file point (3, 3, 3) of the
                // other block; the target gets the same shift below.
                const IVector3D donor(entry.DonorIJK.i + 2, entry.DonorIJK.j + 2, entry.DonorIJK.k + 2);
                if (!contains(other.m_Dimension, donor))
                    continue;
                const size_t target = size_t(getOffset(i + 2, j + 2, k + 2));
                const size_t source = size_t(other.getOffset(donor.i, donor.j, donor.k));
                // Runs over the donor's arrays only; further arrays of this object are left as
                // they are.
                for (qint64 m = 0; m < other.getArrayCount(); ++m)
                    m_Arrays[size_t(m)][target] = other.m_Arrays[size_t(m)][source];
            }
}
