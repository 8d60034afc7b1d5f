#include "data/io/CPlot3DFile.h"

#include "core/RegularFile.h"
#include "data/grid/GridLimits.h"
#include "data/io/CGridIO.h"
#include "data/io/CSolutionIO.h"
#include "data/io/CTextGridScanner.h"

#include <QFile>
#include <QMutex>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
const qint32 g_nMaxBlocks = 10000;
const qint32 g_nMaxArrays = 100;

bool inRange(qint64 value, qint64 low, qint64 high)
{
    return value >= low && value <= high;
}

// Header entries per block of a solution file: I, J, (K), (V).
int solutionEntries(bool is3D, bool functionFile)
{
    return 2 + (is3D ? 1 : 0) + (functionFile ? 1 : 0);
}

// What the data records of a file hold per block.
enum Content_e
{
    Coordinates,        // grid files and G files: ncoord arrays
    BlankedCoordinates, // grid files with blanking and B files: ncoord arrays and the blanking integers
    FlowVariables,      // Q files: a record of four reals, then a record of 5 (3-D) or 4 (2-D) arrays
    Functions           // F files: V arrays, V in the block's header entry
};

// The byte layout of a binary or unformatted file: the block count (multi-block), the header
// record of every block's entries, then each block's data records; unformatted files wrap every
// record in two 4-byte markers that give its length.
struct SLayout
{
    SLayout(bool unformatted_, bool multiBlock_, bool is3D_, qint64 realSize_, Content_e content_)
        : unformatted(unformatted_), multiBlock(multiBlock_), is3D(is3D_), realSize(realSize_), content(content_)
    {
    }

    bool unformatted;
    bool multiBlock;
    bool is3D;
    qint64 realSize;
    Content_e content;

    int entries() const { return solutionEntries(is3D, content == Functions); }
    qint64 ncoord() const { return is3D ? 3 : 2; }
    // Arrays per point of a block; v is the block's header entry of a function file.
    qint64 arrays(qint64 v) const
    {
        return content == FlowVariables ? (is3D ? 5 : 4) : content == Functions ? v : ncoord();
    }
    // Appends the lengths of the data records of a block of n points.
    void appendRecords(QVector<qint64>& records, qint64 n, qint64 v) const
    {
        if (content == FlowVariables)
            records.append(4 * realSize);
        records.append(arrays(v) * n * realSize + (content == BlankedCoordinates ? n * 4 : 0));
    }
    // Bytes from the start of the file to the first data record.
    qint64 headerBytes(qint64 blocks) const
    {
        return (multiBlock ? (unformatted ? 12 : 4) : 0) + blocks * entries() * 4 + (unformatted ? 8 : 0);
    }
};

SLayout gridLayout(FileType_e type)
{
    return SLayout(CGridIO::isUnformatted(type), CGridIO::isMultiZone(type), CGridIO::is3D(type),
                   CGridIO::Precision(type) == Precision_Double ? 8 : 4,
                   CGridIO::isIBlank(type) ? BlankedCoordinates : Coordinates);
}

// Content of a solution kind: 0 Q file, 1 function file, 2 grid file with blanking values, 3 grid file.
Content_e solutionContent(int kind)
{
    return kind == 0 ? FlowVariables : kind == 1 ? Functions : kind == 2 ? BlankedCoordinates : Coordinates;
}

SLayout solutionLayout(FileType_e type)
{
    const int kind = CSolutionIO::isQFile(type) ? 0 : CSolutionIO::isFFile(type) ? 1 : CSolutionIO::isBFile(type) ? 2 : 3;
    return SLayout(CSolutionIO::isUnformatted(type), CSolutionIO::isMultiZone(type), CSolutionIO::is3DFile(type),
                   CSolutionIO::Precision(type) == Precision_Double ? 8 : 4, solutionContent(kind));
}

// The bytes one read takes at most when it gathers neighbouring integers.
const qint64 g_nGatherBytes = 65536;

// Integers read from a run of bytes in the machine's byte order.
class CIntCursor
{
public:
    explicit CIntCursor(const QByteArray& bytes) : m_Bytes(bytes) {}
    // The next integer; false when the bytes end before it.
    bool next(qint32& value)
    {
        if (m_nAt + 4 > qint64(m_Bytes.size()))
            return false;
        std::memcpy(&value, m_Bytes.constData() + m_nAt, 4);
        m_nAt += 4;
        return true;
    }

private:
    const QByteArray& m_Bytes;
    qint64 m_nAt = 0;
};

// Reads the 4-byte integers at the ascending positions; integers that lie within one span of
// g_nGatherBytes are taken from one read. Gives those read, in order, up to the first that
// cannot be.
QVector<qint32> readIntsAt(QIODevice& file, const QVector<qint64>& positions)
{
    QVector<qint32> values;
    values.reserve(positions.size());
    for (int first = 0; first < positions.size();) {
        const qint64 start = positions.at(first);
        int last = first;
        while (last + 1 < positions.size() && positions.at(last + 1) + 4 - start <= g_nGatherBytes)
            ++last;
        if (!file.seek(start))
            return values;
        const QByteArray bytes = file.read(positions.at(last) + 4 - start);
        for (int p = first; p <= last; ++p) {
            const qint64 at = positions.at(p) - start;
            if (at + 4 > qint64(bytes.size()))
                return values;
            qint32 value = 0;
            std::memcpy(&value, bytes.constData() + at, 4);
            values.append(value);
        }
        first = last + 1;
    }
    return values;
}

// The positions of the two markers of every record from position on, and the length each frames.
void markerPositions(qint64 position, const QVector<qint64>& records, QVector<qint64>& positions,
                     QVector<qint64>& lengths)
{
    positions.reserve(2 * records.size());
    lengths.reserve(2 * records.size());
    for (qint64 length : records) {
        positions << position << position + 4 + length;
        lengths << length << length;
        position += length + 8;
    }
}

// Whether the markers at the ascending positions can be read and each holds the length given
// at its index.
bool markersHold(QIODevice& file, const QVector<qint64>& positions, const QVector<qint64>& lengths)
{
    const QVector<qint32> markers = readIntsAt(file, positions);
    if (markers.size() != positions.size())
        return false;
    for (int m = 0; m < markers.size(); ++m)
        if (qint64(markers.at(m)) != lengths.at(m))
            return false;
    return true;
}

// Whether every record starting at position has the length the list gives it in both markers.
bool markersFit(QIODevice& file, qint64 position, const QVector<qint64>& records)
{
    QVector<qint64> positions;
    QVector<qint64> lengths;
    markerPositions(position, records, positions, lengths);
    return markersHold(file, positions, lengths);
}

// Whether the markers of the data records that lie within a file (cut or not) give each record
// the length the list gives it: true when at least one marker was read and all agree.
bool presentMarkersFit(QIODevice& file, qint64 position, const QVector<qint64>& records)
{
    const qint64 size = file.size();
    QVector<qint64> positions;
    QVector<qint64> lengths;
    markerPositions(position, records, positions, lengths);
    int present = 0;
    while (present < positions.size() && positions.at(present) + 4 <= size)
        ++present;
    positions.resize(present);
    return !positions.isEmpty() && markersHold(file, positions, lengths);
}

// How far a file fits a layout, for telling the user why it fits none.
struct SFit
{
    // 0: not even the start fits; 1: the header's frame fits (unformatted: the markers of its block
    // count and header records) but an entry does not; 2: the header fits but the file's size does
    // not; 3: the size fits but a data record's markers do not.
    int stage = 0;
    bool framed = false; // an unformatted header whose markers fit: strong evidence of the layout
    // At stage 2, unformatted: the markers of the data records the file holds (all of them, or those
    // before a cut) give the lengths the header announces, which tells the precision and content.
    bool dataFramed = false;
    qint64 expected = 0; // the size the header announces (stage 2)
    // At stage 2, a function file whose size is what its header announces with another function count
    // (1 to 100) for each block (countBlock -1) or for one block alone (its index; -2: no count fits):
    // that count, the header's, and the nodes of the block (or of the file).
    qint64 countBlock = -2;
    qint64 heldCount = 0;
    qint64 headerCount = 0;
    QString countNodes;
    qint64 realSize = 0;
    QString reason;

    bool countFits() const { return countBlock != -2; }
    int score() const { return stage * 4 + (framed ? 2 : 0) + (dataFramed ? 1 : 0); }
};

// Which function count other than the header's the size of a function file fits: the same count
// for every block where the header gives them all one, else one block's alone when only one fits.
void fitFunctionCount(const SLayout& layout, const QVector<IVector3D>& blocks, const QVector<qint64>& counts,
                      qint64 difference, SFit& fit)
{
    const auto countOf = [&](qint64 nodes, qint64 header) {
        const qint64 bytes = nodes * layout.realSize;
        if (bytes <= 0 || difference % bytes != 0)
            return qint64(-1);
        const qint64 held = header + difference / bytes;
        return held >= 1 && held <= g_nMaxArrays && held != header ? held : qint64(-1);
    };
    qint64 allNodes = 0;
    for (const IVector3D& d : blocks)
        allNodes += CPlot3DFile::pointCount(d);
    const bool oneCount = !counts.isEmpty() && std::all_of(counts.cbegin(), counts.cend(),
                                                           [&](qint64 count) { return count == counts.first(); });
    if (oneCount) {
        const qint64 held = countOf(allNodes, counts.first());
        if (held > 0) {
            fit.countBlock = blocks.size() == 1 ? 0 : -1;
            fit.heldCount = held;
            fit.headerCount = counts.first();
            fit.countNodes = blocks.size() == 1 ? CPlot3DFile::nodesText(blocks.first()) : QString::number(allNodes);
            fit.realSize = layout.realSize;
            return;
        }
    }
    int found = -1;
    for (int b = 0; b < blocks.size(); ++b) {
        if (countOf(CPlot3DFile::pointCount(blocks.at(b)), counts.value(b)) < 0)
            continue;
        if (found >= 0)
            return;
        found = b;
    }
    if (found < 0)
        return;
    fit.countBlock = found;
    fit.heldCount = countOf(CPlot3DFile::pointCount(blocks.at(found)), counts.value(found));
    fit.headerCount = counts.value(found);
    fit.countNodes = CPlot3DFile::nodesText(blocks.at(found));
    fit.realSize = layout.realSize;
}

// What a function file whose size fits another function count holds, told with the fits of both
// precisions (the file's size cannot tell them apart): "its header gives block 1 3 functions of its
// 5 x 4 x 3 nodes, but the file holds the values of 2 functions in double precision (or of 4 in
// single precision)".
QString functionCountReason(const SFit& fit, const SFit* otherPrecision)
{
    const auto precision = [](qint64 realSize) { return QLatin1String(realSize == 8 ? "double" : "single"); };
    const QString which =
        fit.countBlock < 0
            ? QStringLiteral("each block %1 functions of the file's %2 nodes").arg(fit.headerCount).arg(fit.countNodes)
            : QStringLiteral("block %1 %2 functions of its %3 nodes")
                  .arg(fit.countBlock + 1)
                  .arg(fit.headerCount)
                  .arg(fit.countNodes);
    QString held =
        QStringLiteral("the values of %1 functions in %2 precision").arg(fit.heldCount).arg(precision(fit.realSize));
    if (otherPrecision)
        held = fit.realSize == 8 ? QStringLiteral("%1 (or of %2 in %3 precision)")
                                       .arg(held)
                                       .arg(otherPrecision->heldCount)
                                       .arg(precision(otherPrecision->realSize))
                                 : QStringLiteral("the values of %1 functions in %2 precision (or of %3 in %4 "
                                                  "precision)")
                                       .arg(otherPrecision->heldCount)
                                       .arg(precision(otherPrecision->realSize))
                                       .arg(fit.heldCount)
                                       .arg(precision(fit.realSize));
    return QStringLiteral("its header gives %1, but the file holds %2%3")
        .arg(which, held, fit.countBlock < 0 ? QStringLiteral(" for each block") : QString());
}

// Reads and checks a whole file against the layout: the block count (at least minimumBlocks, at
// most 10000) and, unformatted, its markers; every block's dimensions (1-32000) and array count
// (1-100) and, unformatted, the header record's markers; then the file's size must be exactly what
// the header announces and, unformatted, every data record must be framed by markers of its
// length. Only the header (in one read) and the markers (neighbours gathered into one read) are
// read. Gives the dimensions and the header's function counts (function files) when wanted, and
// how far the file fits when it does not.
bool readLayout(QIODevice& file, const SLayout& layout, qint32 minimumBlocks, QVector<IVector3D>* dimensions,
                QVector<qint64>* functionCounts, SFit* fit = nullptr)
{
    SFit local;
    SFit& how = fit ? *fit : local;
    how = SFit();
    const auto fail = [&how](int stage, const QString& reason) {
        how.stage = stage;
        how.reason = reason;
        return false;
    };
    const qint64 size = file.size();
    if (!file.seek(0))
        return false;
    qint32 blocks = 1;
    if (layout.multiBlock) {
        qint32 lead = 4;
        qint32 trail = 4;
        const QByteArray count = file.read(layout.unformatted ? 12 : 4);
        CIntCursor counted(count);
        if ((layout.unformatted && !counted.next(lead)) || !counted.next(blocks) ||
            (layout.unformatted && !counted.next(trail)))
            return false;
        if (lead != 4 || trail != 4)
            return false;
        how.framed = layout.unformatted;
        if (!inRange(blocks, minimumBlocks, g_nMaxBlocks))
            return fail(how.framed ? 1 : 0, QStringLiteral("its header gives %1 blocks; a file holds %2 to %3")
                                                .arg(blocks)
                                                .arg(minimumBlocks)
                                                .arg(g_nMaxBlocks));
    }
    // Header and record markers must fit before any entry is read.
    qint64 expected = layout.headerBytes(blocks) + (layout.unformatted ? 8 : 0) * blocks *
                                                       (layout.content == FlowVariables ? 2 : 1);
    if (size < expected && !fit)
        return false;
    // The header record (with its markers) in one read; a file cut inside it gives fewer bytes.
    const qint64 headerRecord = qint64(blocks) * layout.entries() * 4;
    const QByteArray header = file.read(headerRecord + (layout.unformatted ? 8 : 0));
    CIntCursor entry(header);
    qint32 marker = 0;
    if (layout.unformatted && (!entry.next(marker) || marker != headerRecord))
        return fail(0, QString());
    how.framed = layout.unformatted;
    const QString cutInHeader = QStringLiteral("it ends inside its header");
    QVector<IVector3D> list;
    QVector<qint64> counts;
    QVector<qint64> records;
    list.reserve(blocks);
    for (qint32 b = 0; b < blocks; ++b) {
        qint32 d[3] = {1, 1, 1};
        for (int c = 0; c < layout.ncoord(); ++c) {
            if (!entry.next(d[c]))
                return fail(1, cutInHeader);
        }
        for (int c = 0; c < layout.ncoord(); ++c) {
            if (!inRange(d[c], 1, g_nMaxBlockIndex)) {
                const QString shown = layout.is3D ? QStringLiteral("%1 x %2 x %3").arg(d[0]).arg(d[1]).arg(d[2])
                                                  : QStringLiteral("%1 x %2").arg(d[0]).arg(d[1]);
                return fail(1, QStringLiteral("its header gives block %1 the dimensions %2; each must be from 1 "
                                              "to %3")
                                   .arg(b + 1)
                                   .arg(shown)
                                   .arg(g_nMaxBlockIndex));
            }
        }
        qint32 v = 0;
        if (layout.content == Functions) {
            if (!entry.next(v))
                return fail(1, cutInHeader);
            counts.append(v);
        }
        if (!inRange(layout.arrays(v), 1, g_nMaxArrays))
            return fail(1, QStringLiteral("its header gives block %1 %2 functions; a block holds 1 to %3")
                               .arg(b + 1)
                               .arg(v)
                               .arg(g_nMaxArrays));
        const qint64 n = qint64(d[0]) * d[1] * d[2];
        const int first = records.size();
        layout.appendRecords(records, n, v);
        for (int r = first; r < records.size(); ++r)
            expected += records.at(r);
        if (size < expected && !fit)
            return false;
        list.append(IVector3D(d[0], d[1], d[2]));
    }
    if (layout.unformatted) {
        qint32 trail = 0;
        if (!entry.next(trail))
            return fail(1, cutInHeader);
        if (trail != marker)
            return fail(1, QStringLiteral("the markers around its header disagree"));
    }
    how.expected = expected;
    // Scored only for a caller that asks how well a refused layout fits.
    how.dataFramed =
        fit && layout.unformatted && size != expected && presentMarkersFit(file, layout.headerBytes(blocks), records);
    if (fit && layout.content == Functions && size != expected)
        fitFunctionCount(layout, list, counts, size - expected, how);
    if (size < expected)
        return fail(2, QStringLiteral("it is cut short: its header announces %1 bytes, the file holds %2")
                           .arg(expected)
                           .arg(size));
    if (size > expected)
        return fail(2, QStringLiteral("it holds %1 bytes, more than the %2 its header announces").arg(size).arg(expected));
    if (layout.unformatted && !markersFit(file, layout.headerBytes(blocks), records))
        return fail(3, QStringLiteral("the markers of its data records do not fit its header"));
    if (dimensions)
        *dimensions = list;
    if (functionCounts)
        *functionCounts = counts;
    return true;
}

bool readLayout(const QString& fileName, const SLayout& layout)
{
    // A probe reads its header and markers in blocks of its own: no read-ahead buffer.
    QFile file(fileName);
    return RegularFile::open(file, QIODevice::ReadOnly | QIODevice::Unbuffered) &&
           readLayout(file, layout, 1, nullptr, nullptr);
}
// Whether the first bytes of a file are text: no byte below the tab.
bool looksLikeText(QIODevice& file)
{
    if (!file.seek(0))
        return false;
    const QByteArray start = file.read(4096);
    for (char c : start) {
        if (uchar(c) < 9)
            return false;
    }
    return !start.isEmpty();
}

// Why a text file is no text grid of any layout.
QString textGridProblem(const QString& fileName)
{
    for (bool multiBlock : {true, false}) {
        for (bool is3D : {true, false}) {
            if (CTextGridScanner::readHeader(fileName, multiBlock, is3D, nullptr))
                return QStringLiteral("it is text whose numbers are not the coordinates of the points its header "
                                      "announces");
        }
    }
    return QStringLiteral("it is text that does not begin with the block dimensions of a PLOT3D grid (each from 1 "
                          "to %1)")
        .arg(g_nMaxBlockIndex);
}
}

bool CPlot3DFile::readInt(QIODevice& file, qint32& value)
{
    return file.read(reinterpret_cast<char*>(&value), 4) == 4;
}

bool CPlot3DFile::isGridLayout(const QString& fileName, bool unformatted, int realSize, bool multiBlock, bool is3D,
                               bool blanking)
{
    return readLayout(fileName,
                      SLayout(unformatted, multiBlock, is3D, realSize, blanking ? BlankedCoordinates : Coordinates));
}

bool CPlot3DFile::isSolutionLayout(const QString& fileName, bool unformatted, int realSize, bool multiBlock,
                                   int kind, bool is3D)
{
    return readLayout(fileName, SLayout(unformatted, multiBlock, is3D, realSize, solutionContent(kind)));
}

bool CPlot3DFile::isBlanked2DBinaryGrid(const QString& fileName)
{
    QFile file(fileName);
    const SLayout layout(false, true, false, 4, BlankedCoordinates);
    QVector<IVector3D> dimensions;
    if (!RegularFile::open(file, QIODevice::ReadOnly) || !readLayout(file, layout, 1, &dimensions, nullptr))
        return false;
    // A normal single-precision real has exponent bits other than all 0 (zero and the tiny
    // subnormals) and all 1 (the integers below 0 read as such).
    const qint32 exponent = 0x7f800000;
    bool nonZero = false;
    qint64 position = layout.headerBytes(dimensions.size());
    for (const IVector3D& d : dimensions) {
        const qint64 n = pointCount(d);
        position += 2 * n * 4;
        if (!file.seek(position))
            return false;
        for (qint64 left = n; left > 0;) {
            const qint64 count = qMin<qint64>(left, 65536);
            QVector<qint32> values(int(count), 0);
            if (file.read(reinterpret_cast<char*>(values.data()), count * 4) != count * 4)
                return false;
            for (qint32 value : values) {
                const qint32 bits = value & exponent;
                if (bits != 0 && bits != exponent)
                    return false;
                nonZero = nonZero || value != 0;
            }
            left -= count;
        }
        position += n * 4;
    }
    return nonZero;
}

bool CPlot3DFile::readGridHeader(QIODevice& file, FileType_e type, QVector<IVector3D>& dimensions)
{
    return readLayout(file, gridLayout(type), 1, &dimensions, nullptr);
}

namespace
{
// What the blocks before each block of the last dimension list asked about take in the file.
// The list is held here: a list of the same data is that list (its data cannot be another's).
struct SBlockSpans
{
    QVector<IVector3D> dimensions;
    qint64 perNode = 0;
    std::vector<qint64> before;
};
QMutex g_BlockSpansMutex;
SBlockSpans g_BlockSpans;
} // namespace

qint64 CPlot3DFile::gridBlockPosition(FileType_e type, const QVector<IVector3D>& dimensions, qint64 block)
{
    const qint64 ncoord = CGridIO::is3D(type) ? 3 : 2;
    const qint64 realSize = CGridIO::Precision(type) == Precision_Double ? 8 : 4;
    const bool multiBlock = CGridIO::isMultiZone(type);
    const qint64 perNode = ncoord * realSize + (CGridIO::isIBlank(type) ? 4 : 0);
    qint64 position = dimensions.size() * ncoord * 4 + (multiBlock ? 4 : 0);
    const qint64 blocksBefore = std::max<qint64>(0, std::min<qint64>(block, dimensions.size()));
    if (blocksBefore > 0) {
        // Each block of a file is read on its own: the sums are made once per list.
        QMutexLocker lock(&g_BlockSpansMutex);
        if (g_BlockSpans.dimensions.constData() != dimensions.constData() ||
            g_BlockSpans.dimensions.size() != dimensions.size() || g_BlockSpans.perNode != perNode) {
            g_BlockSpans.dimensions = dimensions;
            g_BlockSpans.perNode = perNode;
            g_BlockSpans.before.assign(size_t(dimensions.size()) + 1, 0);
            for (int b = 0; b < dimensions.size(); ++b)
                g_BlockSpans.before[size_t(b) + 1] = g_BlockSpans.before[size_t(b)] + pointCount(dimensions.at(b)) * perNode;
        }
        position += g_BlockSpans.before[size_t(blocksBefore)];
    }
    if (CGridIO::isUnformatted(type))
        position += 8 * block + 12 + (multiBlock ? 8 : 0);
    return position;
}

bool CPlot3DFile::readSolutionHeader(QIODevice& file, FileType_e type, QVector<IVector3D>& dimensions,
                                     QVector<qint64>* variableCounts)
{
    // A function file may announce no block at all (its variable count is then 0).
    if (!readLayout(file, solutionLayout(type), 0, &dimensions, variableCounts))
        return false;
    // Files of other kinds give no counts.
    if (variableCounts && !CSolutionIO::isFFile(type))
        variableCounts->clear();
    return true;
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

bool CPlot3DFile::hasUnformattedHeader(QIODevice& file)
{
    const qint64 size = file.size();
    // The record at position: its leading marker, and whether the trailing one agrees.
    const auto framed = [&file, size](qint64 position, qint32& length) {
        qint32 trail = 0;
        return file.seek(position) && readInt(file, length) && length > 0 && length % 4 == 0 &&
               position + 8 + length <= size && file.seek(position + 4 + length) && readInt(file, trail) &&
               trail == length;
    };
    qint32 first = 0;
    if (!framed(0, first))
        return false;
    if (first != 4)
        return first == 8 || first == 12 || first == 16;
    // A block count record; the header record after it holds 2 to 4 entries per block.
    qint32 blocks = 0;
    qint32 header = 0;
    if (!file.seek(4) || !readInt(file, blocks) || blocks < 1 || !framed(12, header))
        return false;
    for (qint64 entries = 2; entries <= 4; ++entries) {
        if (qint64(header) == qint64(blocks) * entries * 4)
            return true;
    }
    return false;
}

bool CPlot3DFile::hasUnformattedHeader(const QString& fileName)
{
    QFile file(fileName);
    return RegularFile::open(file, QIODevice::ReadOnly | QIODevice::Unbuffered) && hasUnformattedHeader(file);
}

QString CPlot3DFile::layoutProblem(QIODevice& file, Kind_e kind, bool* fits)
{
    if (fits)
        *fits = false;
    // Every layout of the kind, unformatted ones first as the kind probe takes them; a file that
    // begins as an unformatted one is of no binary layout.
    const bool unformattedOnly = hasUnformattedHeader(file);
    QVector<SLayout> layouts;
    for (bool unformatted : {true, false}) {
        if (unformattedOnly && !unformatted)
            continue;
        for (qint64 realSize : {8, 4}) {
            for (bool multiBlock : {true, false}) {
                for (bool is3D : {true, false}) {
                    if (kind == GridKind) {
                        layouts.append(SLayout(unformatted, multiBlock, is3D, realSize, Coordinates));
                        layouts.append(SLayout(unformatted, multiBlock, is3D, realSize, BlankedCoordinates));
                    } else {
                        layouts.append(
                            SLayout(unformatted, multiBlock, is3D, realSize, kind == QKind ? FlowVariables : Functions));
                    }
                }
            }
        }
    }
    // The layout the file fits furthest tells what is wrong; of two that fit as far, one whose size fits
    // another function count, else the one whose announced size is nearer to the file's.
    SFit best;
    int bestIndex = -1;
    QVector<SFit> fitted(layouts.size());
    for (int l = 0; l < layouts.size(); ++l) {
        SFit& fit = fitted[l];
        if (readLayout(file, layouts.at(l), kind == FunctionKind ? 0 : 1, nullptr, nullptr, &fit)) {
            if (fits)
                *fits = true;
            return QString();
        }
        if (fit.reason.isEmpty())
            continue;
        const bool counted = fit.countFits() && !best.countFits();
        const bool nearer = fit.stage == 2 && best.stage == 2 && fit.countFits() == best.countFits() &&
                            qAbs(fit.expected - file.size()) < qAbs(best.expected - file.size());
        if (best.reason.isEmpty() || fit.score() > best.score() ||
            (fit.score() == best.score() && (counted || nearer))) {
            best = fit;
            bestIndex = l;
        }
    }
    if (!best.countFits())
        return best.reason;
    // The same layout in the other precision, when its size fits a function count too.
    const SLayout& chosen = layouts.at(bestIndex);
    for (int l = 0; l < layouts.size(); ++l) {
        const SLayout& other = layouts.at(l);
        if (l != bestIndex && other.unformatted == chosen.unformatted && other.multiBlock == chosen.multiBlock &&
            other.is3D == chosen.is3D && fitted.at(l).countFits() && fitted.at(l).score() == best.score())
            return functionCountReason(best, &fitted.at(l));
    }
    return functionCountReason(best, nullptr);
}

QString CPlot3DFile::fileProblem(const QString& fileName, Kind_e kind)
{
    const QString access = CGridIO::fileAccessProblem(fileName);
    if (!access.isEmpty())
        return access;
    QFile file(fileName);
    QString why;
    if (!RegularFile::open(file, QIODevice::ReadOnly, &why))
        return QStringLiteral("the file cannot be opened: %1").arg(why);
    if (kind == GridKind && looksLikeText(file))
        return textGridProblem(fileName);
    bool fits = false;
    const QString problem = layoutProblem(file, kind, &fits);
    if (!problem.isEmpty())
        return problem;
    const QString what = QLatin1String(kind == GridKind ? "grid" : kind == QKind ? "Q" : "function");
    // A layout fits now: the file changed since it was first looked at.
    return fits ? QStringLiteral("it changed since it was first read as a PLOT3D %1 file").arg(what)
                : QStringLiteral("its bytes fit no layout of a PLOT3D %1 file").arg(what);
}
