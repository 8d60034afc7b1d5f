#pragma once

// A registered test simulation with one structured block item read from a
// PLOT3D file, and the block selectable plane cuts and iso-surfaces take as
// their subject.

#include "BenchBlock.h"
#include "../tests/common/CTestSimulation.h"
#include "data/variable/IVariable.h"
#include "selection/CSelectable.h"

#include <QTemporaryDir>

#include <functional>
#include <vector>

// One registered test simulation with structured block items (the first given
// to the constructor, more by addBlock) and, when asked, node variables over all of them.
class CBenchSimulation
{
public:
    CBenchSimulation(const IVector3D& dimension, const std::function<DVector3D(qint64, qint64, qint64)>& point)
    {
        resetBenchRegistries();
        m_nItem = addBlock(dimension, point);
    }
    ~CBenchSimulation()
    {
        resetBenchRegistries();
        SimulationManager()->reset();
    }
    // Adds a block item read from a file of its own; its id.
    qint64 addBlock(const IVector3D& dimension, const std::function<DVector3D(qint64, qint64, qint64)>& point)
    {
        CTestItem* item = m_Simulation->add();
        item->setGridType(1);
        item->setGridDimension(dimension);
        const QString path = m_Dir.filePath(QString("block%1.x").arg(m_Blocks.size()));
        if (writeBenchBlock(path, dimension, 3, false, [&](int c, qint64 i, qint64 j, qint64 k) {
                const DVector3D p = point(i, j, k);
                return c == 0 ? p.x : c == 1 ? p.y : p.z;
            }))
            GridManager()->addGrid(m_Simulation.id, item->getId(), 0, path, 0, -1, dimension, IVector3D(1, 1, 1));
        m_Blocks.push_back({item->getId(), dimension});
        return item->getId();
    }
    qint64 addVariable(const std::function<double(qint64, qint64, qint64)>& value)
    {
        return addVariable([&value](size_t, qint64 i, qint64 j, qint64 k) { return value(i, j, k); });
    }
    // A node variable whose values differ by block (0 the first).
    qint64 addVariable(const std::function<double(size_t, qint64, qint64, qint64)>& value)
    {
        auto* variable = new IVariable(m_Simulation.id, true);
        variable->setIsFileVariable(true);
        variable->setName("f");
        for (size_t b = 0; b < m_Blocks.size(); ++b) {
            const QString path = m_Dir.filePath(QString("values%1.f").arg(b));
            const IVector3D dimension = m_Blocks[b].dimension;
            if (!writeBenchBlock(path, dimension, 1, true,
                                [&](int, qint64 i, qint64 j, qint64 k) { return value(b, i, j, k); }))
                return -1;
            SolutionManager()->addSolution(m_Simulation.id, m_Blocks[b].item, variable->getVariableId(), path, 0, 0,
                                           -1, dimension, IVector3D(1, 1, 1), false);
        }
        return variable->getVariableId();
    }
    qint64 simulation() const { return m_Simulation.id; }
    // The first block's item.
    qint64 item() const { return m_nItem; }

private:
    struct SBlockItem
    {
        qint64 item;
        IVector3D dimension;
    };
    QTemporaryDir m_Dir;
    SRegisteredSimulation m_Simulation;
    qint64 m_nItem = -1;
    std::vector<SBlockItem> m_Blocks;
};

// A block the plane cut and the iso-surface take as their subject, main selectable of its item.
class CBenchBlockSelectable : public CSelectable
{
public:
    CBenchBlockSelectable(qint64 simulationId, qint64 itemId) : CSelectable(1, simulationId, 1, itemId, true)
    {
        setIsMainSelectable(true);
        setCanCalculatePlaneIntersection(true);
    }
    ISelectable* createDuplicate(qint64, qint64) override { return nullptr; }
};

