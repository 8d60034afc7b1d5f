#pragma once

// A registered simulation of Corvu blocks (item type 0) in view 1, and a
// small CGNS grid: six vertices, one tetrahedron and the face groups "Wall"
// (a quadrilateral 0 1 2 3 in z = 0) and "inlet" (triangles 0 1 4, 1 2 4).

#include "common/CGNSFixtures.h"
#include "common/CScriptedPrompt.h"
#include "common/CTestSimulation.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "modules/corvu/model/CCorvuUnsBlock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Makes Corvu blocks for item type 0.
class CCorvuBlockSimulation : public CTestSimulation
{
public:
    CCorvuBlockSimulation() : CTestSimulation(3) {}
    qint64 createItem(qint64 type, qint64 kind, bool withSelectables, qint64 position, qint64 id,
                      qint64 innerId) override
    {
        if (type != 0)
            return CTestSimulation::createItem(type, kind, withSelectables, position, id, innerId);
        return registerCreatedItem(new CCorvuUnsBlock, withSelectables, position, id, innerId);
    }
};

class CCorvuBlockFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SimulationManager()->reset();
        TestPrompt().clear();
        m_pSimulation = new CCorvuBlockSimulation;
        m_nSimulationId = SimulationManager()->addSimulation(m_pSimulation, 1);
    }
    void TearDown() override
    {
        SimulationManager()->reset();
        SelectableManager()->reset();
        SolutionManager()->reset();
        GridManager()->reset();
        TestPrompt().clear();
    }
    // A new block without selectables.
    CCorvuUnsBlock* addBlock()
    {
        const qint64 id = m_pSimulation->createItem(0, 0, false, -1, -1, 0);
        return dynamic_cast<CCorvuUnsBlock*>(m_pSimulation->getItem(id, 0));
    }
    // Writes the CGNS grid; gives its path.
    QString writeGrid()
    {
        const QString file = m_Dir.filePath("grid.cgns");
        EXPECT_TRUE(writeCGNS(file, cgnsTetrahedron("Wall", "inlet")));
        return file;
    }

    QTemporaryDir m_Dir;
    CCorvuBlockSimulation* m_pSimulation = nullptr;
    qint64 m_nSimulationId = -1;
};
