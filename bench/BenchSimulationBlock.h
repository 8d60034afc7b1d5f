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

// One registered test simulation with one structured block item (and, when asked, a node variable).
class CBlock
{
public:
    CBlock(const IVector3D& dimension, const std::function<DVector3D(qint64, qint64, qint64)>& point)
    {
        resetBenchRegistries();
        CTestItem* item = m_Simulation->add();
        item->setGridType(1);
        item->setGridDimension(dimension);
        m_nItem = item->getId();
        const QString path = m_Dir.filePath("block.x");
        if (writeBenchBlock(path, dimension, 3, false, [&](int c, qint64 i, qint64 j, qint64 k) {
                const DVector3D p = point(i, j, k);
                return c == 0 ? p.x : c == 1 ? p.y : p.z;
            }))
            GridManager()->addGrid(m_Simulation.id, m_nItem, 0, path, 0, -1, dimension, IVector3D(1, 1, 1));
        m_Dimension = dimension;
    }
    ~CBlock()
    {
        resetBenchRegistries();
        SimulationManager()->reset();
    }
    qint64 addVariable(const std::function<double(qint64, qint64, qint64)>& value)
    {
        auto* variable = new IVariable(m_Simulation.id, true);
        variable->setIsFileVariable(true);
        variable->setName("f");
        const QString path = m_Dir.filePath("values.f");
        if (!writeBenchBlock(path, m_Dimension, 1, true,
                            [&](int, qint64 i, qint64 j, qint64 k) { return value(i, j, k); }))
            return -1;
        SolutionManager()->addSolution(m_Simulation.id, m_nItem, variable->getVariableId(), path, 0, 0, -1,
                                       m_Dimension, IVector3D(1, 1, 1), false);
        return variable->getVariableId();
    }
    qint64 simulation() const { return m_Simulation.id; }
    qint64 item() const { return m_nItem; }

private:
    QTemporaryDir m_Dir;
    SRegisteredSimulation m_Simulation;
    qint64 m_nItem = -1;
    IVector3D m_Dimension;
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

