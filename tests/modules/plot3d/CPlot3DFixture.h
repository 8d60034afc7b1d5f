#pragma once

// A PLOT3D simulation registered in view 1 for the duration of a test, a
// scratch folder for generated PLOT3D files, and the file packs the import
// dialog would hand over for them.

#include "common/Plot3DFixtures.h"

#include "data/io/CFileCaches.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/variable/CVariableManager.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "modules/plot3d/model/CMisc.h"
#include "modules/plot3d/model/CPlot3DSimulation.h"
#include "selection/CSelectable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Empties the grid, solution and variable registries and the file caches.
inline void clearPlot3DData()
{
    SolutionManager()->reset();
    GridManager()->reset();
    VariableManager()->reset();
    FileCaches().clear();
}

class CPlot3DFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clearData();
        ASSERT_TRUE(m_Dir.isValid());
        m_pSimulation = new CPlot3DSimulation;
        m_nSimulationId = SimulationManager()->addSimulation(m_pSimulation, 1);
    }
    void TearDown() override
    {
        SimulationManager()->removeSimulation(m_nSimulationId, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clearData();
    }
    static void clearData() { clearPlot3DData(); }

    QString path(const QString& name) const { return m_Dir.filePath(name); }
    // Writes the bytes under the name in the scratch folder; gives the path.
    QString write(const QString& name, const CFileBytes& bytes) const
    {
        const QString file = path(name);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        EXPECT_TRUE(bytes.write(file));
        return file;
    }
    // A 3-D multi-block unformatted double-precision grid file (with blanking values when asked).
    QString grid(const QString& name, const QVector<IVector3D>& blocks, bool blanking = false) const
    {
        SPlot3DLayout layout;
        layout.unformatted = true;
        return write(name, plot3dGrid(layout, blocks, blanking));
    }
    // A Q file of the same layout (2-D when asked).
    QString qFile(const QString& name, const QVector<IVector3D>& blocks, bool is3D = true) const
    {
        SPlot3DLayout layout;
        layout.unformatted = true;
        layout.is3D = is3D;
        return write(name, plot3dSolution(layout, 0, blocks));
    }
    // A function file of the same layout with the variable count in every block.
    QString functionFile(const QString& name, const QVector<IVector3D>& blocks, int count) const
    {
        SPlot3DLayout layout;
        layout.unformatted = true;
        return write(name, plot3dSolution(layout, 1, blocks, QVector<int>(blocks.size(), count)));
    }

    // The packs as the import dialog hands them over.
    static CDataPack gridPack(const QString& file, const QVector<long long>& indices)
    {
        CDataPack pack = CMisc::getFileInfo(file);
        pack.setParameter("FileIndexList", indices, QVector<long long>());
        return pack;
    }
    static CDataPack functionPack(const QString& file, const QStringList& names)
    {
        CDataPack pack = CMisc::getFileInfo(file);
        pack.setParameter("VariableNameList", names, QStringList());
        return pack;
    }

    // The blocks' names in item order.
    QStringList blockNames() const
    {
        QStringList names;
        for (CItem* item : m_pSimulation->getItemList(0))
            names.append(item->getName(0));
        return names;
    }
    QVector<double> timeCodes() const
    {
        QVector<double> codes;
        for (qint64 n = 1; n <= m_pSimulation->getTimeCodeCount(); ++n)
            codes.append(m_pSimulation->TimeIndexToTimeCode(double(n)));
        return codes;
    }

    QTemporaryDir m_Dir;
    CPlot3DSimulation* m_pSimulation = nullptr;
    qint64 m_nSimulationId = -1;
};
