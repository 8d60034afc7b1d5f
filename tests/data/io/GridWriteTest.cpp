// Writing PLOT3D grid files: whole blocks, IJK ranges and revolved blocks.

#include "common/QtPrinters.h"
#include "data/io/CFileTest.h"

#include "data/grid/CGridDoublePrecision.h"
#include "data/grid/CGridSinglePrecision.h"
#include "data/io/CGridIO.h"

#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace
{
// A block in memory whose point (i, j, k) is (i, 10 j, 100 k).
template <typename G> std::unique_ptr<G> memoryBlock(const IVector3D& d)
{
    std::unique_ptr<G> grid(new G);
    grid->setData("memory", 0, d, IVector3D(1, 1, 1), true);
    // With its storage allocated and filled here, the block needs no file behind the name
    // "memory". EXPECT is used because the ASSERT macros return without a value, which a function
    // returning a pointer cannot do.
    EXPECT_TRUE(grid->allocateMemory(d.i * d.j * d.k));
    qint64 n = 0;
    for (qint64 k = 1; k <= d.k; ++k)
        for (qint64 j = 1; j <= d.j; ++j)
            for (qint64 i = 1; i <= d.i; ++i)
                grid->setP(n++, DVector3D(double(i), 10.0 * j, 100.0 * k));
    return grid;
}

QByteArray bytesOf(const QString& name)
{
    QFile file(name);
    // A file that cannot be opened gives empty bytes, so check the size before looking at
    // positions.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint32 intAt(const QByteArray& bytes, int position)
{
    qint32 value = 0;
    // Copying the bytes works at any alignment and reads them in the byte order of the machine.
    // The position is not checked against the size.
    memcpy(&value, bytes.constData() + position, 4);
    return value;
}

double doubleAt(const QByteArray& bytes, int position)
{
    double value = 0;
    memcpy(&value, bytes.constData() + position, 8);
    return value;
}

// Caps the size of files this process may write while it lives.
class CFileSizeLimit
{
public:
    explicit CFileSizeLimit(rlim_t bytes)
    {
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with an error the writer can report, so this has to come before the limit is
        // lowered.
        m_Handler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_Old);
        rlimit limit = m_Old;
        // Only the soft limit is lowered. The hard limit stays, because an ordinary process could
        // not raise it again afterwards.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~CFileSizeLimit()
    {
        // The old limit comes back before the old handler, so the signal's default action cannot
        // strike while the cap still holds.
        setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_Handler);
    }

private:
    rlimit m_Old;
    void (*m_Handler)(int);
};

class GridWriteTest : public CFileTest
{
};
}

TEST_F(GridWriteTest, TwoDoubleBlocksAsUnformattedMultiBlock)
{
    auto a = memoryBlock<CGridDoublePrecision>(IVector3D(2, 2, 2));
    auto b = memoryBlock<CGridSinglePrecision>(IVector3D(2, 2, 2));
    CGridIO io;
    // The file is double precision throughout although the second block is stored in single. Empty
    // range lists mean whole blocks.
    ASSERT_TRUE(io.Write(path("two.x"), FileType_e(2), {a.get(), b.get()}, {}, {}));
    EXPECT_EQ(io.getStatus(), TaskDone);
    const QByteArray bytes = bytesOf(path("two.x"));
    EXPECT_EQ(bytes.size(), 444);
    EXPECT_EQ(CGridIO::getFileType(path("two.x"), true, true), 2);
    EXPECT_EQ(CGridIO::getGridDimensionList(path("two.x")), (QVector<IVector3D>{IVector3D(2, 2, 2), IVector3D(2, 2, 2)}));
    // Block 1's X array follows at 48 + 192 + 8; its last point is (2, 20, 200), converted from single precision.
    EXPECT_EQ(doubleAt(bytes, 248 + 7 * 8), 2.0);
    // The block's 24 values are X, Y and Z of eight points in turn, so value 23 is the last Z.
    EXPECT_EQ(doubleAt(bytes, 248 + 23 * 8), 200.0);
}

TEST_F(GridWriteTest, RangesCutBlocksAndBadRangesFail)
{
    auto grid = memoryBlock<CGridDoublePrecision>(IVector3D(4, 3, 2));
    CGridIO io;
    // Both ends of a range are included: I 2 to 3, J 2 to 3 and K 1 to 2 leave 2 x 2 x 2 points.
    ASSERT_TRUE(io.Write(path("cut.x"), FileType_e(5), {grid.get()}, {IVector3D(2, 2, 1)}, {IVector3D(3, 3, 2)}));
    const QByteArray bytes = bytesOf(path("cut.x"));
    // Binary single-block codes still get a block count: the writer always writes multi-block files.
    ASSERT_EQ(bytes.size(), 4 + 12 + 8 * 3 * 8);
    EXPECT_EQ(intAt(bytes, 0), 1);
    EXPECT_EQ(intAt(bytes, 4), 2);
    EXPECT_EQ(intAt(bytes, 8), 2);
    EXPECT_EQ(intAt(bytes, 12), 2);
    // X of (2, 2, 1), (3, 2, 1), then Y of the first point, Z of the last.
    EXPECT_EQ(doubleAt(bytes, 16), 2.0);
    EXPECT_EQ(doubleAt(bytes, 24), 3.0);
    // The eight X values come first, so Y starts at value 8: J = 2 gives 20. Value 23 is Z at K =
    // 2, which is 200.
    EXPECT_EQ(doubleAt(bytes, 16 + 8 * 8), 20.0);
    EXPECT_EQ(doubleAt(bytes, 16 + 23 * 8), 200.0);

    struct SRange
    {
        IVector3D low;
        IVector3D high;
    } bad[] = {{IVector3D(3, 1, 1), IVector3D(2, 3, 2)},
               {IVector3D(0, 1, 1), IVector3D(2, 3, 2)},
               {IVector3D(1, 1, 1), IVector3D(4, 4, 2)}};
    // In turn: a low end above the high end in I, an index below 1, and J = 4 in a block that has
    // only 3. None of them may leave a file behind.
    for (const SRange& r : bad) {
        EXPECT_FALSE(io.Write(path("bad.x"), FileType_e(5), {grid.get()}, {r.low}, {r.high}));
        EXPECT_EQ(io.getStatus(), TaskFailed);
        EXPECT_FALSE(QFile::exists(path("bad.x")));
    }
}

TEST_F(GridWriteTest, FailedWritesFailAndLeaveNoFile)
{
    auto grid = memoryBlock<CGridDoublePrecision>(IVector3D(20, 20, 20));
    CGridIO io;
    {
        // The three files would need about 192, 182 and 86 kilobytes, so each write gets past the
        // header and fails partway. The limit holds for the whole process, hence the narrow scope.
        CFileSizeLimit limit(4096);
        EXPECT_FALSE(io.Write(path("whole.x"), FileType_e(4), {grid.get()}, {}, {}));
        EXPECT_FALSE(io.Write(path("part.x"), FileType_e(4), {grid.get()}, {IVector3D(1, 1, 1)}, {IVector3D(20, 20, 19)}));
        auto flat = memoryBlock<CGridDoublePrecision>(IVector3D(20, 20, 1));
        EXPECT_FALSE(io.Write(path("revolved.x"), FileType_e(4), {flat.get()}, X, 8));
        EXPECT_EQ(io.getStatus(), TaskFailed);
    }
    for (const char* name : {"whole.x", "part.x", "revolved.x"})
        EXPECT_FALSE(QFile::exists(path(name))) << name;
    // Here the failure comes at opening, since the directory does not exist.
    EXPECT_FALSE(io.Write(path("missing/dir.x"), FileType_e(4), {grid.get()}, {}, {}));
}

TEST_F(GridWriteTest, RevolvedFlatBlockGetsItsStationsAsThirdDimension)
{
    auto flat = memoryBlock<CGridDoublePrecision>(IVector3D(10, 5, 1));
    CGridIO io;
    ASSERT_TRUE(io.Write(path("rev.x"), FileType_e(2), {flat.get()}, X, 8));
    EXPECT_EQ(io.getStatus(), TaskDone);
    const QByteArray bytes = bytesOf(path("rev.x"));
    // Turning by 8 gives 9 stations, so 10 * 5 * 9 = 450 points. The terms are the count record,
    // the dimensions between their markers, and the coordinates between theirs: 10840 bytes.
    ASSERT_EQ(bytes.size(), 12 + 4 + 12 + 4 + 4 + 3 * 450 * 8 + 4);
    EXPECT_EQ(intAt(bytes, 16), 10);
    EXPECT_EQ(intAt(bytes, 20), 5);
    EXPECT_EQ(intAt(bytes, 24), 9);
    // The marker in front of the coordinates states their length, 10800 bytes.
    EXPECT_EQ(intAt(bytes, 32), 450 * 3 * 8);
    EXPECT_EQ(CGridIO::getGridDimensionList(path("rev.x")), QVector<IVector3D>{IVector3D(10, 5, 9)});

    auto solid = memoryBlock<CGridDoublePrecision>(IVector3D(3, 3, 3));
    auto line = memoryBlock<CGridDoublePrecision>(IVector3D(3, 1, 1));
    // A block with three real dimensions, one with only a single dimension above 1, and a count of
    // 6 for a block that was accepted with 8 are refused.
    EXPECT_FALSE(io.Write(path("solid.x"), FileType_e(2), {solid.get()}, X, 8));
    EXPECT_FALSE(io.Write(path("line.x"), FileType_e(2), {line.get()}, X, 8));
    EXPECT_FALSE(io.Write(path("odd.x"), FileType_e(2), {flat.get()}, X, 6));
}

TEST_F(GridWriteTest, RecordsLongerThanAMarkerCanStateAreRefused)
{
    // Neither block holds data: the size check comes before anything is read or written.
    // 1000 x 1000 x 100 points of three doubles: 2.4e9 bytes in one record.
    CGridDoublePrecision solid;
    solid.setData("memory", 0, IVector3D(1000, 1000, 100), IVector3D(1, 1, 1), true);
    // 10000 x 1000 revolved into 9 stations: 2.16e9 bytes.
    CGridDoublePrecision flat;
    flat.setData("memory", 0, IVector3D(10000, 1000, 1), IVector3D(1, 1, 1), true);
    CGridIO io;
    // A marker is a signed 32-bit integer and can state at most 2147483647 bytes. The length must
    // be computed in 64 bits, or 2.4e9 would wrap to a negative number and pass such a check.
    EXPECT_FALSE(io.Write(path("solid.x"), FileType_e(2), {&solid}, {}, {}));
    EXPECT_EQ(io.getStatus(), TaskFailed);
    // The flat block alone would take only 240 million bytes; it is the nine stations that exceed
    // the limit, so the check has to count them.
    EXPECT_FALSE(io.Write(path("flat.x"), FileType_e(2), {&flat}, X, 8));
    EXPECT_EQ(io.getStatus(), TaskFailed);
    for (const char* name : {"solid.x", "flat.x"})
        EXPECT_FALSE(QFile::exists(path(name))) << name;
}
