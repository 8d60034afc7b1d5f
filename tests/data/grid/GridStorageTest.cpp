/*
 * Checks how storage grids get, keep and give up their points. A file-backed test creates a
 * CTestGridReader, adds blocks to it and describes a grid with setData; the first lookup or a call
 * to Load then reads the block, and the reader's count of opens shows how often that happened. The
 * other tests fill a grid in memory through makeMemoryGrid and need no reader. Results are
 * compared with the function that produced the block, and a CDebugCapture made at the start of a
 * test counts the messages.
 */
#include "data/grid/CGridDoublePrecision.h"
#include "data/grid/CGridSinglePrecision.h"

#include "common/CDebugCapture.h"
#include "data/grid/CTestGridReader.h"
#include "data/grid/GridTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Each component depends on one index only, so a mixed-up direction shows. The values are exact in
// float as well as double, and with indices from 1 no component is zero: (1, 1, 1) gives (1.25,
// 1.5, 3.125), which cannot be mistaken for a failed lookup.
DVector3D sample(qint64 i, qint64 j, qint64 k)
{
    return DVector3D(i + 0.25, j * 2.0 - 0.5, k * 3.0 + 0.125);
}

// Only describes the block; nothing is read here, so a test can still take the count of opens
// before the first lookup.
template <typename Grid>
std::unique_ptr<Grid> fileGrid(const QString& name, const IVector3D& dimension, qint64 index = 0,
                               const IVector3D& offset = IVector3D(1, 1, 1))
{
    auto grid = std::make_unique<Grid>();
    grid->setData(name, index, dimension, offset, true);
    return grid;
}
} // namespace

TEST(GridStorage, FirstLookupLoadsOnceAndFreedGridReloads)
{
    CTestGridReader reader;
    reader.addBlockFile("a.x", IVector3D(3, 4, 2), sample);
    auto grid = fileGrid<CGridDoublePrecision>("a.x", IVector3D(3, 4, 2));
    EXPECT_EQ(grid->MemoryUsage(), 0);
    // Asking for an array does not start a load: it gives null until a lookup or Load has brought
    // the points in.
    EXPECT_EQ(grid->getFloatVec(X), nullptr);
    EXPECT_EQ(grid->getDoubleVec(Y), nullptr);
    EXPECT_EQ(reader.opens(), 0);

    EXPECT_EQ(grid->getP(2, 3, 2), sample(2, 3, 2));
    EXPECT_EQ(grid->getP(qint64(23)), sample(3, 4, 2));
    EXPECT_EQ(reader.opens(), 1);
    // 24 points of three 8-byte doubles each, 576 bytes.
    EXPECT_EQ(grid->MemoryUsage(), 24 * 24);
    EXPECT_EQ(grid->Load(), TaskDone);
    EXPECT_EQ(reader.opens(), 1);

    grid->FreeMemory();
    EXPECT_EQ(grid->MemoryUsage(), 0);
    EXPECT_EQ(grid->getDoubleVec(X), nullptr);
    EXPECT_EQ(grid->getP(1, 1, 1), sample(1, 1, 1));
    EXPECT_EQ(reader.opens(), 2);
    // Index 5 is i = 3, j = 2, k = 1, so z is 3.125.
    EXPECT_EQ(grid->getDoubleVec(Z)[5], sample(3, 2, 1).z);
}

TEST(GridStorage, IndexBeyondThePointsGivesZeroAndOneMessage)
{
    CDebugCapture capture;
    auto grid = makeMemoryGrid(IVector3D(2, 2, 2), sample);
    // Eight points have indices 0 to 7, so 8 is the first one outside.
    EXPECT_EQ(grid->getP(qint64(8)), DVector3D(0, 0, 0));
    EXPECT_EQ(capture.count("Invalid Index"), 1);
    // The sevens prove that the buffer is overwritten with zeros, not left alone.
    double out[3] = {7, 7, 7};
    grid->getP(qint64(-1), out);
    EXPECT_EQ(DVector3D(out), DVector3D(0, 0, 0));
    // setP outside the points is ignored silently.
    grid->setP(8, DVector3D(1, 1, 1));
    EXPECT_EQ(capture.count("Invalid Index"), 2);
}

TEST(GridStorage, MemoryFiguresOfBothPrecisions)
{
    CTestGridReader reader;
    reader.addBlockFile("d.x", IVector3D(10, 20, 30), sample);
    reader.addBlockFile("s.x", IVector3D(10, 20, 30), sample, Precision_Single);
    auto d = fileGrid<CGridDoublePrecision>("d.x", IVector3D(10, 20, 30));
    auto s = fileGrid<CGridSinglePrecision>("s.x", IVector3D(10, 20, 30));
    EXPECT_EQ(d->getPrecision(), Precision_Double);
    EXPECT_EQ(s->getPrecision(), Precision_Single);
    // 6000 points of three coordinates: 8 bytes each make 144000, 4 bytes each make 72000.
    EXPECT_EQ(d->MemoryRequired(), 144000);
    EXPECT_EQ(s->MemoryRequired(), 72000);
    EXPECT_EQ(d->Load(), TaskDone);
    EXPECT_EQ(s->Load(), TaskDone);
    EXPECT_EQ(d->MemoryUsage(), 144000);
    EXPECT_EQ(s->MemoryUsage(), 72000);

    // The offset does not enter the figure; a loaded block is not read again.
    auto shifted = fileGrid<CGridDoublePrecision>("d.x", IVector3D(10, 20, 30), 0, IVector3D(5, 1, 1));
    EXPECT_EQ(shifted->MemoryRequired(), 144000);
    EXPECT_EQ(shifted->Load(), TaskDone);
    const int opens = reader.opens();
    EXPECT_EQ(shifted->Load(), TaskDone);
    EXPECT_EQ(shifted->MemoryRequired(), 144000);
    EXPECT_EQ(reader.opens(), opens);
    // The offset only renumbers the points: i = 5 in this grid is the first point in the file.
    EXPECT_EQ(shifted->getP(5, 1, 1), sample(1, 1, 1));

    CGridDoublePrecision empty;
    EXPECT_TRUE(empty.allocateMemory(0));
    EXPECT_EQ(empty.MemoryUsage(), 0);
}

TEST(GridStorage, SinglePrecisionWidensAndCopiesOnDemand)
{
    auto grid = makeMemoryGrid<CGridSinglePrecision>(IVector3D(2, 1, 1), sample);
    grid->setP(0, DVector3D(0.1, 0.2, 0.3));
    // 0.1 has no exact float, so the value read back is the rounded float widened to double, not
    // 0.1 itself.
    EXPECT_EQ(grid->getP(qint64(0)).x, double(0.1f));
    double* copy = grid->getDoubleVec(Y);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy[0], double(0.2f));
    // The widened copy is kept, so a second request returns the same pointer.
    EXPECT_EQ(grid->getDoubleVec(Y), copy);
    EXPECT_EQ(grid->getFloatVec(Z)[1], float(sample(2, 1, 1).z));
    grid->clearExtraVec();
    EXPECT_NE(grid->getFloatVec(X), nullptr);

    auto doubles = makeMemoryGrid(IVector3D(2, 1, 1), sample);
    doubles->setP(1, DVector3D(0.1, 0.2, 0.3));
    EXPECT_EQ(doubles->getFloatVec(X)[1], 0.1f);
}

TEST(GridStorage, FailedReadsServeNothing)
{
    CDebugCapture capture;
    CTestGridReader reader;
    reader.addBlockFile("two.x", IVector3D(2, 2, 2), sample);
    reader.addBlockFile("bad.x", IVector3D(2, 2, 2), sample).failAfterAllocate = 3;
    struct SCase
    {
        QString file;
        qint64 index;
        IVector3D dimension;
        Precision_e precision;
    } cases[] = {
        {"bad.x", 0, {2, 2, 2}, Precision_Double},  // the read fails after allocating
        {"two.x", 1, {2, 2, 2}, Precision_Double},  // no such block
        {"two.x", 0, {2, 2, 3}, Precision_Double},  // other dimension
        {"two.x", 0, {2, 2, 2}, Precision_Single},  // other precision
        {"none.x", 0, {2, 2, 2}, Precision_Double}, // no such file
    };
    for (const SCase& c : cases) {
        std::unique_ptr<IGrid> grid;
        if (c.precision == Precision_Double)
            grid = fileGrid<CGridDoublePrecision>(c.file, c.dimension, c.index);
        else
            grid = fileGrid<CGridSinglePrecision>(c.file, c.dimension, c.index);
        // The reader's count runs on over all cases, so each case compares with its own starting
        // value.
        const int opens = reader.opens();
        EXPECT_EQ(grid->getP(qint64(1)), DVector3D(0, 0, 0)) << c.file.toStdString();
        EXPECT_EQ(grid->MemoryUsage(), 0) << c.file.toStdString();
        EXPECT_EQ(grid->getDoubleVec(X), nullptr);
        // The failure is final: the memory manager does not try again.
        EXPECT_EQ(grid->getLoadStatus(), TaskFailed);
        // A second lookup at another index must not open the file again; one attempt per case is
        // all that is counted, even where the file does not exist.
        grid->getP(qint64(2));
        EXPECT_EQ(reader.opens(), opens + 1);
    }
    // The indices asked for were all in range, so the zeros came from failed loads and must not be
    // reported as bad indices.
    EXPECT_EQ(capture.count("Invalid Index"), 0);
}

// Eight threads make the first reads of one block at once: the file is read
// once, and nobody sees a half-read or zero point.
TEST(GridStorage, ConcurrentFirstReadsSeeOnlyTheCompleteBlock)
{
    CTestGridReader reader;
    const IVector3D dimension(6, 5, 4);
    reader.addBlockFile("slow.x", dimension, sample).pauseMs = 20;
    auto grid = fileGrid<CGridDoublePrecision>("slow.x", dimension);
    // Holds the threads back until all eight exist, so that their first reads fall together.
    std::atomic<bool> go{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load())
                std::this_thread::yield();
            for (qint64 n = 0; n < 120; ++n) {
                // 7 and 120 share no factor, so each thread visits all 120 points once, in an
                // order of its own: thread 1 starts 13, 20, 27 and wraps from 118 to 5.
                const qint64 index = (n * 7 + t * 13) % 120;
                const IVector3D ijk = grid->extractIJK(index);
                if (!(grid->getP(index) == sample(ijk.i, ijk.j, ijk.k)))
                    ++wrong;
            }
        });
    }
    go = true;
    // The threads use the locals by reference, so they must end before the counters are read and
    // the test returns.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(reader.opens(), 1);
}
