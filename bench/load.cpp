// Loading a grid-and-solution case through the memory manager: the grid
// blocks and every Q variable of a generated two-block, double-precision,
// unformatted PLOT3D case, against the floor of one serial read of the same
// bytes into freshly allocated memory.

#include "SideBySide.h"

#include "data/grid/CGridDoublePrecision.h"
#include "data/io/DataIOServices.h"
#include "data/solution/CSolutionDoublePrecision.h"
#include "data/task/CLoadDataTask.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
// The block dimensions of the case: 6.75 million points.
const IVector3D g_Blocks[] = {{150, 150, 150}, {150, 150, 150}};
constexpr int g_nBlocks = 2;
constexpr int g_nVariables = 5;

qint64 points(const IVector3D& d)
{
    return d.i * d.j * d.k;
}

// One array of the case: where it starts in which file, and how many doubles.
struct SArray
{
    QString file;
    qint64 position;
    qint64 count;
};

// Writes one Fortran record marker.
void marker(QFile& file, qint64 bytes)
{
    const qint32 value = qint32(bytes);
    file.write(reinterpret_cast<const char*>(&value), 4);
}

// The generated case on disk, written once, with the arrays each block's load reads.
class CCase
{
public:
    CCase()
    {
        m_Grid = m_Dir.filePath("case.x");
        m_Solution = m_Dir.filePath("case.q");
        write(m_Grid, false);
        write(m_Solution, true);
    }
    const QString& grid() const { return m_Grid; }
    const QString& solution() const { return m_Solution; }
    // The arrays of the first blocks, in file order.
    std::vector<SArray> arrays(int blocks) const
    {
        std::vector<SArray> result;
        for (const SArray& a : m_Arrays)
            if (a.count > 0 && blockOf(a) < blocks)
                result.push_back(a);
        return result;
    }

private:
    int blockOf(const SArray& a) const { return m_ArrayBlock[size_t(&a - m_Arrays.data())]; }

    void write(const QString& name, bool solution)
    {
        QFile file(name);
        file.open(QIODevice::WriteOnly);
        marker(file, 4);
        const qint32 count = g_nBlocks;
        file.write(reinterpret_cast<const char*>(&count), 4);
        marker(file, 4);
        marker(file, 12 * g_nBlocks);
        for (const IVector3D& d : g_Blocks) {
            const qint32 dims[3] = {qint32(d.i), qint32(d.j), qint32(d.k)};
            file.write(reinterpret_cast<const char*>(dims), 12);
        }
        marker(file, 12 * g_nBlocks);
        for (int b = 0; b < g_nBlocks; ++b) {
            const qint64 n = points(g_Blocks[b]);
            if (solution) {
                const double leading[4] = {0.5, 0.0, 1e6, 0.0};
                marker(file, 32);
                file.write(reinterpret_cast<const char*>(leading), 32);
                marker(file, 32);
            }
            const int arrays = solution ? g_nVariables : 3;
            marker(file, n * 8 * arrays);
            std::vector<double> values(static_cast<size_t>(n));
            for (int a = 0; a < arrays; ++a) {
                for (qint64 p = 0; p < n; ++p)
                    values[size_t(p)] = 1.0 + a + 1e-7 * double(p);
                m_Arrays.push_back({name, file.pos(), n});
                m_ArrayBlock.push_back(b);
                file.write(reinterpret_cast<const char*>(values.data()), n * 8);
            }
            marker(file, n * 8 * arrays);
        }
    }

    QTemporaryDir m_Dir;
    QString m_Grid;
    QString m_Solution;
    std::vector<SArray> m_Arrays;
    std::vector<int> m_ArrayBlock;
};

CCase& theCase()
{
    static CCase instance;
    return instance;
}

class CCreator : public CTaskCreator
{
public:
    void TaskFinished(qint64, TaskStatus_e status) override { last = status; }
    TaskStatus_e last = TaskNotFinished;
};

// Reads the arrays one after the other into fresh memory, as one serial reader would.
void serialRead(const std::vector<SArray>& arrays)
{
    std::vector<std::unique_ptr<double[]>> memory;
    for (const SArray& a : arrays) {
        QFile file(a.file);
        file.open(QIODevice::ReadOnly);
        file.seek(a.position);
        memory.emplace_back(new double[size_t(a.count)]);
        benchmark::DoNotOptimize(file.read(reinterpret_cast<char*>(memory.back().get()), a.count * 8));
    }
    benchmark::ClobberMemory();
}

// Loads the grid and the Q variables of the first blocks through one load task.
void BM_LoadCase(benchmark::State& state)
{
    ensureApplication();
    installDataIOServices();
    const int blocks = int(state.range(0));
    CCase& data = theCase();
    std::vector<std::unique_ptr<CMemoryItem>> items;
    QVector<CMemoryItem*> list;
    for (int b = 0; b < blocks; ++b) {
        auto grid = std::make_unique<CGridDoublePrecision>();
        grid->setData(data.grid(), b, g_Blocks[b], IVector3D(1, 1, 1), true);
        list.append(grid.get());
        items.push_back(std::move(grid));
        for (int v = 0; v < g_nVariables; ++v) {
            auto solution = std::make_unique<CSolutionDoublePrecision>();
            solution->setData(data.solution(), b, v, g_Blocks[b], IVector3D(1, 1, 1));
            list.append(solution.get());
            items.push_back(std::move(solution));
        }
    }
    const std::vector<SArray> arrays = data.arrays(blocks);
    serialRead(arrays); // warm the page cache
    CCreator creator;
    CSideBySide side(state);
    for (auto _ : state) {
        side.floor([&] { serialRead(arrays); });
        side.time([&] {
            auto* task = new CLoadDataTask(&creator, list);
            task->Start();
        });
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (CMemoryItem* item : list) {
            if (item->MemoryUsage() != item->MemoryRequired())
                state.SkipWithError("an item did not load");
            item->FreeMemory();
        }
    }
    state.SetBytesProcessed(state.iterations() * qint64(arrays.size()) * arrays.front().count * 8);
}
BENCHMARK(BM_LoadCase)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
} // namespace
