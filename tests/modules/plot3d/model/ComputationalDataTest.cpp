// The rebuild of a PLOT3D simulation from a file choice: blocks kept,
// removed and made, grids, solutions and file variables registered, series
// turned into time codes, analysis kept across it, and the refresh from the
// stored choice as the files are now.

#include "modules/plot3d/CPlot3DFixture.h"

#include "common/CScriptedPrompt.h"
#include "data/variable/IVariable.h"
#include "framework/IAnalyzeItemService.h"

#include <QFile>
#include <QSet>

namespace
{
// Data filters and analysis items as bytes of their own; records what it is handed back.
class CRecordingItemService : public IAnalyzeItemService
{
public:
    void clearItems() override {}
    QByteArray saveDataFilters() const override { return "filters"; }
    void loadDataFilters(const QByteArray& bytes, const QVector<qint64>& saved, const QVector<qint64>& current,
                         double version) override
    {
        m_Loaded.append(QString("%1 %2 %3").arg(QString::fromLatin1(bytes)).arg(saved == current).arg(version));
    }
    QByteArray saveAnalyzeItems() const override { return "items"; }
    void loadAnalyzeItems(const QByteArray& bytes, double version) override
    {
        m_Loaded.append(QString("%1 %2").arg(QString::fromLatin1(bytes)).arg(version));
    }
    QStringList m_Loaded;
};

class CComputationalDataTest : public CPlot3DFixture
{
protected:
    void TearDown() override
    {
        setAnalyzeItemService(nullptr);
        CPlot3DFixture::TearDown();
    }
    qint64 variable(const QString& name) const
    {
        return VariableManager()->searchVariable(m_nSimulationId, name, VariablePosition_Nodes);
    }
    QStringList gridNames(qint64 blockId) const { return GridManager()->getItemGridNameList(m_nSimulationId, blockId); }
    QStringList solutionNames(qint64 blockId) const
    {
        return SolutionManager()->getItemSolutionNameList(m_nSimulationId, blockId);
    }
    QVector<qint64> blockIds() const { return m_pSimulation->getItemIdList(0); }

    const QVector<IVector3D> m_Blocks{IVector3D(2, 2, 2), IVector3D(3, 2, 2), IVector3D(2, 3, 2)};
};
} // namespace

TEST_F(CComputationalDataTest, ASeriesReadTransientGivesTimeCodesAndMovesTheViews)
{
    for (int code : {10, 20, 30})
        grid(QString("g-%1.x").arg(code), m_Blocks);
    const CDataPack pack = gridPack(path("g-20.x"), {0, 2});
    ASSERT_EQ(SimulationManager()->getSimulationTimeCode(1, m_nSimulationId, true), -1.0);
    m_pSimulation->updateComputationalData(pack, CDataPack(), {}, true);
    EXPECT_EQ(timeCodes(), QVector<double>({10, 20, 30}));
    ASSERT_EQ(blockIds().size(), 2);
    for (qint64 id : blockIds())
        EXPECT_EQ(gridNames(id).size(), 3);
    EXPECT_EQ(SimulationManager()->getSimulationTimeCode(1, m_nSimulationId, true), 10.0);
    EXPECT_TRUE(m_pSimulation->getIsReadTransient());
    EXPECT_EQ(blockNames(), QStringList({"Block 1", "Block 3"}));

    // Not read transient: only the chosen file, at no time.
    m_pSimulation->updateComputationalData(pack, CDataPack(), {}, false);
    EXPECT_EQ(m_pSimulation->getTimeCodeCount(), 0);
    for (qint64 id : blockIds())
        EXPECT_EQ(gridNames(id), QStringList({path("g-20.x")}));
    EXPECT_FALSE(m_pSimulation->getIsReadTransient());
}

TEST_F(CComputationalDataTest, FileVariablesAreNamedByKindAndShared)
{
    // Flat blocks, so that a 2-D Q file fits them.
    const QVector<IVector3D> blocks{IVector3D(2, 2, 1), IVector3D(3, 2, 1)};
    const QString gridFile = grid("g.x", blocks, true);
    const QString q = qFile("flow.q", blocks, false);
    const QString f = functionFile("extra.f", blocks, 3);
    CDataPack qPack = CMisc::getFileInfo(q);
    m_pSimulation->updateComputationalData(gridPack(gridFile, {0, 1}), qPack, {functionPack(f, {"a", "b"})}, false);

    for (const char* name : {"X", "Y", "Z", "Hole", "R", "RU", "RV", "RE", "a", "b", "F1.3"})
        EXPECT_NE(variable(name), -1) << name;
    EXPECT_EQ(variable("RW"), -1);
    const IVariable* hole = VariableManager()->getVariable(variable("Hole"));
    ASSERT_TRUE(hole);
    EXPECT_TRUE(hole->getIsHole());
    EXPECT_TRUE(hole->getIsFileVariable());
    EXPECT_FALSE(VariableManager()->getVariable(variable("X"))->getIsHole());
    // Each block reads the Q file, the grid file and the function file.
    for (qint64 id : blockIds()) {
        const QStringList names = solutionNames(id);
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()), QSet<QString>({gridFile, q, f}));
    }
    EXPECT_EQ(m_pSimulation->getFunctionVariableNameList(), QVector<QStringList>({{"a", "b"}}));
    EXPECT_EQ(m_pSimulation->getQFile(), q);
}

TEST_F(CComputationalDataTest, ReimportingKeepsTheBlocksThatStayAndRemakesThemForNewDimensions)
{
    const QString gridFile = grid("g.x", m_Blocks);
    m_pSimulation->updateComputationalData(gridPack(gridFile, {0, 1, 2}), CDataPack(), {}, false);
    const QVector<qint64> before = blockIds();
    m_pSimulation->getItem(before.at(2), -1)->setName("Wing", 0);
    dynamic_cast<CSelectable*>(m_pSimulation->getItem(before.at(2), -1)->getMainSelectable(1))
        ->setVisible(false, false);

    m_pSimulation->updateComputationalData(gridPack(gridFile, {0, 2}), CDataPack(), {}, false);
    EXPECT_EQ(blockIds(), QVector<qint64>({before.at(0), before.at(2)}));
    EXPECT_EQ(blockNames(), QStringList({"Block 1", "Wing"}));
    EXPECT_FALSE(dynamic_cast<CSelectable*>(m_pSimulation->getItem(before.at(2), -1)->getMainSelectable(1))
                     ->getVisible(false));
    EXPECT_EQ(gridNames(before.at(0)), QStringList({gridFile}));
    EXPECT_EQ(m_pSimulation->getGridFileIndexList(), QVector<qint64>({0, 2}));

    // The same file written again with other dimensions: every block is made anew.
    grid("g.x", {IVector3D(2, 2, 2), IVector3D(3, 2, 2), IVector3D(4, 3, 2)});
    FileCaches().forget(gridFile);
    m_pSimulation->updateComputationalData(gridPack(gridFile, {0, 2}), CDataPack(), {}, false);
    EXPECT_EQ(blockNames(), QStringList({"Block 1", "Block 3"}));
    EXPECT_EQ(m_pSimulation->getItem(blockIds().at(1), -1)->getGridDimension(), IVector3D(4, 3, 2));
}

TEST_F(CComputationalDataTest, DataFiltersAndAnalysisItemsAreHandedBackAfterTheRebuild)
{
    CRecordingItemService service;
    setAnalyzeItemService(&service);
    m_pSimulation->updateComputationalData(gridPack(grid("g.x", m_Blocks), {0}), CDataPack(), {}, false);
    EXPECT_EQ(service.m_Loaded, QStringList({"filters 1 1.7", "items 1.7"}));
}

TEST_F(CComputationalDataTest, RefreshReadsTheFilesAsTheyAreNowAndDropsBlocksThatAreGone)
{
    const QString gridFile = grid("g.x", m_Blocks);
    m_pSimulation->updateComputationalData(gridPack(gridFile, {0, 2}), CDataPack(), {}, false);

    // The file loses its last block: the refresh makes block 1 anew, drops block 3 and says so once.
    grid("g.x", {IVector3D(2, 2, 2), IVector3D(3, 2, 2)});
    ASSERT_TRUE(m_pSimulation->refreshComputationalDomain());
    EXPECT_EQ(blockNames(), QStringList({"Block 1"}));
    EXPECT_EQ(m_pSimulation->getGridFileIndexList(), QVector<qint64>({0}));
    const QVector<qint64> kept = blockIds();
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().text,
              QString("The grid file %1 has no block 3 any more; the block was removed").arg(gridFile));

    // A grid file that is gone leaves the simulation as it was.
    QFile::remove(gridFile);
    ASSERT_TRUE(m_pSimulation->refreshComputationalDomain());
    EXPECT_EQ(blockIds(), kept);
    EXPECT_EQ(m_pSimulation->getGridFile(), gridFile);
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Grid File"));
}
