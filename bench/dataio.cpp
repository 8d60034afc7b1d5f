// Data files: telling a grid file's kind, reading a large PLOT3D block, scanning
// a text grid and writing a block cut to a range.

#include "data/grid/CGridDoublePrecision.h"
#include "data/io/CFileCaches.h"
#include "data/io/CGridFileWriter.h"
#include "data/io/CGridIO.h"
#include "data/io/CTextGridScanner.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
// A binary multi-block double grid file of blocks of n^3 points.
QString binaryGrid(const QTemporaryDir& dir, qint64 n, int blocks)
{
    const QString name = dir.filePath(QString("grid%1x%2.x").arg(n).arg(blocks));
    QFile file(name);
    file.open(QIODevice::WriteOnly);
    // Layout: a 4-byte block count, then three 4-byte sizes for every block, and only after all of
    // those the coordinates. With 64 blocks the header takes 4 + 64 * 12 = 772 bytes.
    const qint32 count = blocks;
    file.write(reinterpret_cast<const char*>(&count), 4);
    for (int b = 0; b < blocks; ++b) {
        const qint32 d[3] = {qint32(n), qint32(n), qint32(n)};
        file.write(reinterpret_cast<const char*>(d), 12);
    }
    std::vector<double> values(size_t(n * n * n), 0.5);
    // Three arrays per block, one for each coordinate, all written from the same buffer of n^3
    // doubles.
    for (int b = 0; b < blocks * 3; ++b)
        file.write(reinterpret_cast<const char*>(values.data()), qint64(values.size() * 8));
    // The file goes out of scope here, which flushes and closes it, so callers can open it by
    // name.
    return name;
}

void BM_ClassifyBinaryGrid(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString name = binaryGrid(dir, 32, int(state.range(0)));
    for (auto _ : state) {
        // Emptied on each pass, inside the timed loop, so that no pass can profit from what an
        // earlier one left in these caches.
        FileCaches().clear();
        benchmark::DoNotOptimize(CGridIO::getFileType(name, true, true));
    }
}
BENCHMARK(BM_ClassifyBinaryGrid)->Arg(1)->Arg(64);

void BM_LoadStructuredBlock(benchmark::State& state)
{
    QTemporaryDir dir;
    const qint64 n = state.range(0);
    const QString name = binaryGrid(dir, n, 2);
    auto grid = std::make_unique<CGridDoublePrecision>();
    grid->setData(name, 1, IVector3D(n, n, n), IVector3D(1, 1, 1), true);
    for (auto _ : state) {
        // Dropping the points first makes each pass load them again.
        grid->FreeMemory();
        benchmark::DoNotOptimize(CGridIO().loadStructuredGrid(grid.get()));
    }
    // A point is three doubles, 24 bytes. For n = 64 that is 262144 * 24 = 6291456 bytes a pass;
    // the file's other block is not counted.
    state.SetBytesProcessed(state.iterations() * n * n * n * 24);
}
BENCHMARK(BM_LoadStructuredBlock)->Arg(64)->Arg(128);

void BM_ScanTextGrid(benchmark::State& state)
{
    QTemporaryDir dir;
    const qint64 n = state.range(0);
    QFile file(dir.filePath("text.x"));
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray::number(n) + " " + QByteArray::number(n) + " " + QByteArray::number(n) + "\n");
    // Six numbers to a line. For n = 32 the 98304 values fill exactly 16384 lines.
    for (qint64 v = 0; v < n * n * n * 3; ++v)
        file.write(QByteArray::number(0.001 * double(v), 'e', 8) + (v % 6 == 5 ? "\n" : " "));
    // Buffered text must reach the disk before the scan opens the file by name.
    file.close();
    for (auto _ : state) {
        QVector<long long> offsets;
        benchmark::DoNotOptimize(CTextGridScanner::scan(file.fileName(), false, true, &offsets, nullptr));
    }
    // Items are single numbers, three per point, without the header's sizes.
    state.SetItemsProcessed(state.iterations() * n * n * n * 3);
}
BENCHMARK(BM_ScanTextGrid)->Arg(32);

void BM_WriteBlockRange(benchmark::State& state)
{
    QTemporaryDir dir;
    const qint64 n = state.range(0);
    auto grid = std::make_unique<CGridDoublePrecision>();
    grid->setData(QString(), 0, IVector3D(n, n, n), IVector3D(1, 1, 1), true);
    grid->allocateMemory(n * n * n);
    const std::atomic<bool> running(false);
    for (auto _ : state) {
        // Every pass writes to the same path. The range stops at n / 2 in k, so n = 64 gives 64 *
        // 64 * 32 = 131072 points.
        benchmark::DoNotOptimize(CGridFileWriter::write(dir.filePath("cut.x"), FileType_e(2), {grid.get()},
                                                        {IVector3D(1, 1, 1)}, {IVector3D(n, n, n / 2)}, running));
    }
    state.SetBytesProcessed(state.iterations() * n * n * (n / 2) * 24);
}
BENCHMARK(BM_WriteBlockRange)->Arg(64);
}
