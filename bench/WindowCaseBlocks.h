#pragma once

// The window benches' case (WindowCase.h) as registered blocks for the benches
// that cut it or take its iso-surface alone: six block items with their
// selectables and the density as a node variable.

#include "BenchSimulationBlock.h"
#include "WindowCase.h"

#include <algorithm>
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
