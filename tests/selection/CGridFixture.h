#pragma once

// A fixture of the geometric selection tests: a registered test simulation in
// view 1 of the naming module, structured items whose blocks are written as
// small PLOT3D files from a coordinate function, and node or cell variables
// whose values come from function files.

#include "common/CTestSimulation.h"
#include "common/Plot3DFixtures.h"
#include "selection/CSelectionTest.h"

#include "data/io/CFileCaches.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

class CGridFixture : public CSelectionTest
{
protected:
    using Coordinates = std::function<DVector3D(qint64 i, qint64 j, qint64 k)>;
    using Values = std::function<double(qint64 i, qint64 j, qint64 k)>;

    void SetUp() override
    {
        CSelectionTest::SetUp();
        clearData();
        installNamingModule();
        m_pSimulation = std::make_unique<SRegisteredSimulation>(1);
    }
    void TearDown() override
    {
        m_pSimulation.reset();
        CSelectionTest::TearDown();
        clearData();
    }
    static void clearData()
    {
        SolutionManager()->reset();
        GridManager()->reset();
        VariableManager()->reset();
        FileCaches().clear();
    }
    qint64 simulation() const { return m_pSimulation->id; }

    // An item of type 0 named "Block" with the dimension and no grid.
    CTestItem* addItem(const IVector3D& dimension)
    {
        CTestItem* item = (*m_pSimulation)->add();
        item->setName("Block", 0);
        item->setGridDimension(dimension);
        return item;
    }
    // A structured item whose block has the dimension and the coordinates
    // (by default node (i, j, k) at (i - 1, j - 1, k - 1)).
    CTestItem* addBlock(const IVector3D& dimension, const Coordinates& at = {})
    {
        CTestItem* item = addItem(dimension);
        item->setGridType(1);
        CFileBytes header;
        header.i32(qint32(dimension.i)).i32(qint32(dimension.j)).i32(qint32(dimension.k));
        CFileBytes data;
        for (int c = 0; c < 3; ++c)
            forEachIndex(dimension, [&](qint64 i, qint64 j, qint64 k) {
                const DVector3D p = at ? at(i, j, k) : DVector3D(double(i - 1), double(j - 1), double(k - 1));
                data.f64(c == 0 ? p.x : c == 1 ? p.y : p.z);
            });
        const QString path = m_Dir.filePath(QString("block%1.x").arg(m_nFiles++));
        CFileBytes file;
        file.record(CFileBytes().i32(1), false).record(header, false).record(data, false);
        EXPECT_TRUE(file.write(path));
        GridManager()->addGrid(simulation(), item->getId(), 0, path, 0, -1, dimension, IVector3D(1, 1, 1));
        return item;
    }
    // A variable of the simulation at the position (a hole variable when asked).
    qint64 addVariable(VariablePosition_e position = VariablePosition_Nodes, bool hole = false)
    {
        return addFileVariable(simulation(), position, hole);
    }
    // Gives the item the values of the variable over an index box of that dimension.
    void setValues(CTestItem* item, qint64 variable, const IVector3D& dimension, const Values& value)
    {
        CFileBytes header;
        header.i32(qint32(dimension.i)).i32(qint32(dimension.j)).i32(qint32(dimension.k)).i32(1);
        CFileBytes data;
        forEachIndex(dimension, [&](qint64 i, qint64 j, qint64 k) { data.f64(value(i, j, k)); });
        const QString path = m_Dir.filePath(QString("values%1.f").arg(m_nFiles++));
        CFileBytes file;
        file.record(CFileBytes().i32(1), false).record(header, false).record(data, false);
        ASSERT_TRUE(file.write(path));
        SolutionManager()->addSolution(simulation(), item->getId(), variable, path, 0, 0, -1, dimension,
                                       IVector3D(1, 1, 1), false);
    }
    // A variable at the position with the values over the box.
    qint64 addField(CTestItem* item, const IVector3D& dimension, const Values& value,
                    VariablePosition_e position = VariablePosition_Nodes, bool hole = false)
    {
        const qint64 variable = addVariable(position, hole);
        setValues(item, variable, dimension, value);
        return variable;
    }
    // Calls f(i, j, k) over the box, i fastest.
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
