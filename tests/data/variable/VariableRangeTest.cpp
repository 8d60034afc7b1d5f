/*
 * Checks how a variable's value range is gathered over the items of a simulation, and when it is
 * served again without new requests. The fixture opens one simulation with a variable and a hole
 * variable. A range query makes the registry's provider build a solution for an item, the reader
 * fills in values from the lambdas, and points that the hole values blank are left out. The
 * registry records requests and disposals, so the tests can tell a cached answer from a fresh one.
 */
#include "data/solution/CTestSolutionIO.h"
#include "data/memory/CMemoryManager.h"
#include "data/solution/CSolutionDoublePrecision.h"
#include "data/variable/CVariableManager.h"
#include "data/DataServices.h"
#include "data/variable/IVariable.h"
#include "framework/CSimulationManager.h"
#include "common/CTestSimulation.h"
#include "framework/IVariableService.h"

#include <limits>

#include <gtest/gtest.h>

namespace
{
// The empty range is (g_dLargest, -g_dLargest): its minimum lies above its maximum, which no real
// range has.
constexpr double g_dLargest = std::numeric_limits<double>::max();

class VariableRangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MemoryManager()->reset();
        VariableManager()->reset();
        SimulationManager()->reset();
        simulation = new CTestSimulation;
        simulationId = SimulationManager()->addSimulation(simulation, 1);
        variable = new IVariable(simulationId, true);
        hole = new IVariable(simulationId, true);
        hole->setIsHole(true);
        // Structured values: variable index 0 the point number, 1 the blanking pattern.
        reader.structuredHook = [this](IStructredSolution* solution) {
            const IVector3D d = solution->getDimension();
            const qint64 n = d.i * d.j * d.k;
            solution->allocateMemory(n);
            // A 2x2x1 grid gives the values 0 to 3; the default blanking of 0, 1, 1, 1 drops point
            // 0, so the range is 1 to 3.
            for (qint64 p = 0; p < n; ++p)
                solution->getDoubleData()[p] = solution->getVariableIndex() == 0 ? double(p) : blanking(p);
            return int(TaskDone);
        };
        reader.value = [](qint64 n) { return 10.0 + double(n); };
        reader.nodeCount = 5;
        registry.provider = [this](qint64 variableId, qint64 itemId, double) -> ISolution* {
            // The item is looked up at request time, so a grid that a test changes after addItem
            // counts.
            const CItem* item = simulation->getItem(itemId, -1);
            if (!item)
                return nullptr;
            if (item->getGridType() == 2)
            {
                auto* solution = new CSolutionCGNS;
                solution->setData({"u.cgns"}, "u.cgns", 0, 0);
                return solution;
            }
            auto* solution = new CSolutionDoublePrecision;
            // Index 1 for the hole variable makes the structured hook write the blanking pattern
            // instead of the point number.
            solution->setData("s.q", 0, variableId == hole->getVariableId() ? 1 : 0, item->getGridDimension(),
                              IVector3D(1, 1, 1));
            return solution;
        };
    }
    void TearDown() override
    {
        // The hooks capture this; the reader and registry members still exist here, as they are
        // destroyed after TearDown returns.
        VariableManager()->reset();
        SimulationManager()->reset();
        MemoryManager()->reset();
    }

    // Adds an item with a grid type and dimension; gives its id.
    qint64 addItem(qint64 gridType, const IVector3D& dimension)
    {
        CItem* item = simulation->add();
        item->setGridType(gridType);
        item->setGridDimension(dimension);
        return item->getId();
    }

    CTestSolutionReader reader;
    CTestSolutionRegistry registry;
    CTestSimulation* simulation = nullptr;
    qint64 simulationId = -1;
    IVariable* variable = nullptr;
    IVariable* hole = nullptr;
    // Called through this at each read, so a test can replace it between two queries; 0 blanks a
    // point, 1 keeps it.
    std::function<double(qint64)> blanking = [](qint64 p) { return p == 0 ? 0.0 : 1.0; };
};
}

TEST_F(VariableRangeTest, RangeOverItemsWithBlankingAndCache)
{
    const qint64 structured = addItem(1, IVector3D(2, 2, 1));
    addItem(0, IVector3D(0, 0, 0));
    addItem(2, IVector3D(5, 1, 1));
    // Point 0 (value 0) is blanked; the unstructured nodes read 10 to 14.
    EXPECT_EQ(variable->getRange(1, simulationId, -1), QPointF(1, 14));
    // The item without a grid asked for nothing; the hole solution was fetched at time -1.
    ASSERT_EQ(registry.requests.size(), 3);
    // The three requests are the variable and the hole for the structured item, and the variable
    // alone for the unstructured one.
    EXPECT_EQ(registry.requests[1].variableId, hole->getVariableId());
    EXPECT_EQ(registry.requests[1].time, -1.0);
    EXPECT_EQ(registry.disposed, 3);
    // Cached: no further request.
    EXPECT_EQ(variable->getRange(1, simulationId, -1), QPointF(1, 14));
    EXPECT_EQ(registry.requests.size(), 3);
    // One item alone.
    EXPECT_EQ(variable->getRange(1, simulationId, structured), QPointF(1, 3));
    variable->clearRange();
    EXPECT_EQ(variable->getRange(1, simulationId, structured), QPointF(1, 3));
    // 3 for the whole range, 2 for the single item, which the cached whole range cannot answer,
    // and 2 again after clearRange make 7.
    EXPECT_EQ(registry.requests.size(), 7);
}

TEST_F(VariableRangeTest, AllBlankedOrGridlessItemsGiveTheEmptyRangeAgain)
{
    blanking = [](qint64) { return 0.0; };
    const qint64 item = addItem(1, IVector3D(2, 2, 1));
    EXPECT_EQ(variable->getRange(1, simulationId, item), QPointF(g_dLargest, -g_dLargest));

    const qint64 gridless = addItem(0, IVector3D(0, 0, 0));
    EXPECT_EQ(variable->getRange(1, simulationId, gridless), QPointF(g_dLargest, -g_dLargest));
    // The empty range is not served from the cache: a grid given meanwhile counts.
    simulation->getItem(gridless, -1)->setGridType(1);
    // 3x1x1 gives the points 0, 1 and 2. The blanking has to change too, as it still drops each
    // point.
    simulation->getItem(gridless, -1)->setGridDimension(IVector3D(3, 1, 1));
    blanking = [](qint64) { return 1.0; };
    EXPECT_EQ(variable->getRange(1, simulationId, gridless), QPointF(0, 2));
}

TEST_F(VariableRangeTest, SolutionsHoldingTheirRangeAreNotScanned)
{
    const qint64 item = addItem(1, IVector3D(2, 2, 1));
    registry.provider = [](qint64, qint64, double) -> ISolution* {
        auto* solution = new CSolutionDoublePrecision;
        solution->setData("s.q", 0, 0, IVector3D(2, 2, 1), IVector3D(1, 1, 1));
        // Scanning would have given values from 0 to 3, so -5 to 5 has to come from the range
        // stored here.
        solution->setRange(X, -5, 5);
        return solution;
    };
    EXPECT_EQ(variable->getRange(1, simulationId, item), QPointF(-5, 5));
    EXPECT_EQ(reader.structuredReads, 0);
}

TEST_F(VariableRangeTest, SimulationListsNeedOpenSimulations)
{
    EXPECT_EQ(variable->getSimulationIdList(), (QVector<qint64>{simulationId}));
    IVariable orphan(simulationId + 100, false);
    EXPECT_TRUE(orphan.getSimulationIdList().isEmpty());
    // A variable of an open simulation identifies with that simulation.
    EXPECT_TRUE(variable->isMatchIdentification(variable->saveIdentification()));
}

TEST_F(VariableRangeTest, VariableServiceAnswersWithTheVariablesRange)
{
    installDataServices();
    const qint64 item = addItem(1, IVector3D(2, 2, 1));
    EXPECT_EQ(VariableService().getVariableRange(variable->getVariableId(), 1, simulationId, item), QPointF(1, 3));
    EXPECT_EQ(VariableService().getVariableRange(variable->getVariableId(), 1, simulationId, -1), QPointF(1, 3));
    // 2 requests for the item and 2 for -1: the range of one item is not reused for the whole
    // simulation, even when it is the sole item.
    EXPECT_EQ(registry.requests.size(), 4);
    // No such variable: the empty range.
    EXPECT_EQ(VariableService().getVariableRange(999, 1, simulationId, -1), QPointF(g_dLargest, -g_dLargest));
    // The service is set globally and TearDown leaves it alone, so the test takes it out itself.
    setVariableService(nullptr);
}
