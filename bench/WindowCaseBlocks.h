#pragma once

// The window benches' case (WindowCase.h) as registered blocks for the benches
// that cut it or take its iso-surface alone: six block items with their
// selectables and the density as a node variable.

#include "BenchSimulationBlock.h"
#include "ProcessMemory.h"
#include "WindowCase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

class CWindowCaseBlocks
{
public:
    explicit CWindowCaseBlocks(int layers)
        : m_Block(dimension(layers), [](qint64 i, qint64 j, qint64 k) { return WindowCase::node(0, i, j, k); })
    {
        m_Items.push_back(m_Block.item());
        for (int b = 1; b < WindowCase::Blocks; ++b)
            m_Items.push_back(m_Block.addBlock(
                dimension(layers), [b](qint64 i, qint64 j, qint64 k) { return WindowCase::node(b, i, j, k); }));
        m_nDensity = m_Block.addVariable([](size_t b, qint64 i, qint64 j, qint64 k) {
            return WindowCase::density(WindowCase::node(int(b), i, j, k));
        });
        for (qint64 item : m_Items)
            m_Subjects.push_back(std::make_unique<CBenchBlockSelectable>(m_Block.simulation(), item));
    }
    qint64 simulation() const { return m_Block.simulation(); }
    qint64 density() const { return m_nDensity; }
    const std::vector<qint64>& items() const { return m_Items; }
    // The blocks' selectables, the subjects of a cut.
    QVector<qint64> subjects() const
    {
        QVector<qint64> ids;
        for (const auto& subject : m_Subjects)
            ids.append(subject->getSelectableId());
        return ids;
    }
    // The middle of the density's range over every node, as the iso-surface dock offers it.
    static double middleDensity(int layers)
    {
        double low = HUGE_VAL, high = -HUGE_VAL;
        for (int b = 0; b < WindowCase::Blocks; ++b)
            for (qint64 k = 1; k <= layers; ++k)
                for (qint64 j = 1; j <= WindowCase::NodesJ; ++j)
                    for (qint64 i = 1; i <= WindowCase::NodesI; ++i) {
                        const double value = WindowCase::density(WindowCase::node(b, i, j, k));
                        low = std::min(low, value);
                        high = std::max(high, value);
                    }
        return 0.5 * (low + high);
    }

private:
    static IVector3D dimension(int layers) { return IVector3D(WindowCase::NodesI, WindowCase::NodesJ, layers); }

    CBenchSimulation m_Block;
    std::vector<qint64> m_Items;
    qint64 m_nDensity = -1;
    std::vector<std::unique_ptr<CBenchBlockSelectable>> m_Subjects;
};

// Times make() (a cut or an iso-surface of the case made alone) in each iteration: its best time
// (as timeName, in milliseconds), its triangles (triangles(made)) and the memory it adds,
// resident and the allocator's, in all and per triangle; an error without triangles.
template <typename Make, typename Triangles>
void timeAloneOnTheWindowCase(benchmark::State& state, const char* timeName, Make make, Triangles triangles)
{
    make();
    double best = HUGE_VAL;
    double resident = 0.0;
    double held = 0.0;
    qint64 count = 0;
    for (auto _ : state) {
        const qint64 residentBefore = processMemory("VmRSS");
        const qint64 heldBefore = allocatedMemory();
        const auto start = std::chrono::steady_clock::now();
        const auto made = make();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
        resident = double(processMemory("VmRSS") - residentBefore);
        held = double(allocatedMemory() - heldBefore);
        count = triangles(*made);
    }
    state.counters[timeName] = best * 1e3;
    state.counters["triangles"] = double(count);
    state.counters["added_mb"] = resident / (1024.0 * 1024.0);
    state.counters["held_mb"] = held / (1024.0 * 1024.0);
    state.counters["held_per_triangle"] = count > 0 ? held / double(count) : 0.0;
    if (count == 0)
        state.SkipWithError("no triangles: the figures would not mean anything");
}
