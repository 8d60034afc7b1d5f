/*
 * Writes small structured grids and node values to disk and registers them with the global
 * managers, so that a line filter under test has real files to read. addBlock comes first and
 * makes the item; addField then takes its size from that item. Both write into one temporary
 * directory and share a counter that keeps the file names apart. The managers outlive a test, so
 * their contents are cleared before and after it.
 */
#pragma once

// A fixture of the computational line tests: a registered test simulation in
// view 1 whose structured blocks are written as small PLOT3D files, with node
// variables whose values the test gives as functions of (i, j, k).

#include "analysis/CAnalysisTest.h"
#include "common/CTestSimulation.h"
#include "common/Plot3DFixtures.h"

#include "data/io/CFileCaches.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CSelectableManager.h"
#include "selection/CSelectable.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

class CLineFilterFixture : public CAnalysisTest
{
protected:
    using Values = std::function<double(qint64 i, qint64 j, qint64 k)>;

    void SetUp() override
    {
        CAnalysisTest::SetUp();
        qRegisterMetaType<ISelectable*>();
        clearData();
        m_pSimulation = std::make_unique<SRegisteredSimulation>(1);
    }
    void TearDown() override
    {
        // Users go before what they use: the analysis objects first, then the simulation, then
        // whatever waits for a deferred delete, and only after that the selectables and the file
        // data.
        clearAnalysis();
        m_pSimulation.reset();
        SimulationManager()->reset();
        runDeferredDeletes();
        SelectableManager()->reset();
        clearData();
        CAnalysisTest::TearDown();
    }
    static void clearData()
    {
        SolutionManager()->reset();
        GridManager()->reset();
        VariableManager()->reset();
        FileCaches().clear();
    }
    qint64 simulation() const { return m_pSimulation->id; }
    CTestSimulation* sim() const { return m_pSimulation->simulation; }

    // The point of node (i, j, k) in the written grids.
    static DVector3D at(qint64 i, qint64 j, qint64 k) { return DVector3D(10.0 * i, 100.0 * j, 1000.0 * k); }

    // A structured item "Block" whose grid file has the dimension.
    CTestItem* addBlock(const IVector3D& dimension)
    {
        CTestItem* item = sim()->add();
        item->setName("Block", 0);
        item->setGridDimension(dimension);
        item->setGridType(1);
        CFileBytes header;
        header.i32(qint32(dimension.i)).i32(qint32(dimension.j)).i32(qint32(dimension.k));
        CFileBytes data;
        // Each component is a whole array of its own, all x before all y before all z. A 2 x 1 x 1
        // block gives 10, 20, 100, 100, 1000, 1000.
        for (int c = 0; c < 3; ++c)
            forEachIndex(dimension, [&](qint64 i, qint64 j, qint64 k) {
                const DVector3D p = at(i, j, k);
                data.f64(c == 0 ? p.x : c == 1 ? p.y : p.z);
            });
        const QString path = m_Dir.filePath(QString("block%1.x").arg(m_nFiles++));
        CFileBytes file;
        file.record(CFileBytes().i32(1), false).record(header, false).record(data, false);
        // ASSERT_TRUE cannot stand here, because it returns without a value and this function
        // returns the item.
        EXPECT_TRUE(file.write(path));
        GridManager()->addGrid(simulation(), item->getId(), 0, path, 0, -1, dimension, IVector3D(1, 1, 1));
        return item;
    }
    // A node variable of the simulation with the values on the item (a hole variable when asked).
    qint64 addField(CTestItem* item, const QString& name, const Values& value, bool hole = false)
    {
        auto* variable = new IVariable(simulation(), true);
        variable->setName(name);
        variable->setIsFileVariable(true);
        variable->setPosition(VariablePosition_Nodes);
        variable->setIsHole(hole);
        const IVector3D dimension = item->getGridDimension();
        CFileBytes header;
        // The fourth number is the count of variables per node, which the grid header does not
        // have.
        header.i32(qint32(dimension.i)).i32(qint32(dimension.j)).i32(qint32(dimension.k)).i32(1);
        CFileBytes data;
        forEachIndex(dimension, [&](qint64 i, qint64 j, qint64 k) { data.f64(value(i, j, k)); });
        const QString path = m_Dir.filePath(QString("values%1.f").arg(m_nFiles++));
        CFileBytes file;
        file.record(CFileBytes().i32(1), false).record(header, false).record(data, false);
        EXPECT_TRUE(file.write(path));
        SolutionManager()->addSolution(simulation(), item->getId(), variable->getVariableId(), path, 0, 0, -1,
                                       dimension, IVector3D(1, 1, 1), false);
        return variable->getVariableId();
    }
    // Indices start at 1 and i runs fastest, the order in which the files store their nodes. A 2 x
    // 2 x 1 block visits (1,1,1), (2,1,1), (1,2,1), (2,2,1); a zero dimension visits nothing.
    template <class F> static void forEachIndex(const IVector3D& dimension, F f)
    {
        for (qint64 k = 1; k <= dimension.k; ++k)
            for (qint64 j = 1; j <= dimension.j; ++j)
                for (qint64 i = 1; i <= dimension.i; ++i)
                    f(i, j, k);
    }

    QTemporaryDir m_Dir;
    std::unique_ptr<SRegisteredSimulation> m_pSimulation;
    int m_nFiles = 0;
};
