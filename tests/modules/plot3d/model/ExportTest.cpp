// The blocks of a PLOT3D simulation written back as one grid file: which
// blocks, in which order, at their placed coordinates, under which name.

#include "modules/plot3d/CPlot3DFixture.h"

#include "common/CScriptedPrompt.h"
#include "core/CTransform.h"
#include "data/io/CGridIO.h"

namespace
{
// Exports blocks of a loaded simulation to a grid file and reads that file back with CGridIO,
// comparing dimensions and first points. Tests call addBlocks first, except the one that needs an
// empty simulation. The scripted prompt stands in for the file dialog when no file name is passed.
class CExportTest : public CPlot3DFixture
{
protected:
    void addBlocks()
    {
        // No two blocks share their dimensions, so the dimensions read back tell which block was
        // written where.
        m_Blocks = {IVector3D(2, 2, 2), IVector3D(3, 2, 2), IVector3D(2, 3, 2), IVector3D(2, 2, 3),
                    IVector3D(3, 3, 2)};
        const QString file = grid("g.x", m_Blocks);
        m_pSimulation->updateComputationalData(gridPack(file, {0, 1, 2, 3, 4}), CDataPack(), {}, false);
    }
    ISelectable* block(int n) const
    {
        return m_pSimulation->getItem(m_pSimulation->getItemIdList(0).at(n), -1)->getMainSelectable(1);
    }
    // The x coordinate of the first point of a written block.
    static double firstX(const QString& file, qint64 block)
    {
        bool ok = false;
        // The block number counts from zero, the point indices from one.
        const DVector3D p = CGridIO().loadStructuredGrid(file, block, IVector3D(1, 1, 1), ok);
        EXPECT_TRUE(ok);
        return p.x;
    }

    QVector<IVector3D> m_Blocks;
};
} // namespace

TEST_F(CExportTest, SelectedBlocksAreWrittenInOrderAtTheirPlace)
{
    addBlocks();
    DMatrix4x4 move;
    move(0, 3) = 10.0;
    CTransform transform;
    transform.setMatrix(move);
    m_pSimulation->getItem(m_pSimulation->getItemIdList(0).at(3), -1)->transformItem(transform, true);
    // Block 3 is listed before block 1 on purpose: a file written in the order of this list would
    // fail the comparison below.
    SelectableManager()->selectOnly(1, m_nSimulationId, QVector<ISelectable*>{block(3), block(1)});

    // The answer has no suffix, and the export adds one: out becomes out.x.
    TestPrompt().answer(path("out"));
    ASSERT_TRUE(m_pSimulation->exportPlot3D(1, QString(), true));
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Select grid file"));
    const QString written = path("out.x");
    EXPECT_EQ(CGridIO::getFileType(written, true, false), FileType_Plot3DGrid);
    const QVector<IVector3D> blocks = CGridIO::getGridDimensionList(written);
    ASSERT_EQ(blocks.size(), 2);
    // The selectable manager's order, which is the blocks' registration order.
    EXPECT_EQ(blocks, QVector<IVector3D>({m_Blocks.at(1), m_Blocks.at(3)}));
    EXPECT_DOUBLE_EQ(firstX(written, 0), fixtureCoordinate(1, 0, 0));
    // The shift is part of the written coordinates.
    EXPECT_DOUBLE_EQ(firstX(written, 1), fixtureCoordinate(3, 0, 0) + 10.0);
}

TEST_F(CExportTest, WithoutSelectionEveryBlockAndANamedSuffixStays)
{
    addBlocks();
    ASSERT_TRUE(m_pSimulation->exportPlot3D(1, path("all.xyz"), true));
    EXPECT_EQ(CGridIO::getGridDimensionList(path("all.xyz")), m_Blocks);
    EXPECT_FALSE(QFile::exists(path("all.xyz.x")));
    // An empty name brings up the dialog, and cancelling it makes the export fail.
    TestPrompt().answerCancel();
    EXPECT_FALSE(m_pSimulation->exportPlot3D(1, QString(), false));
}

TEST_F(CExportTest, NoBlocksNoDialog)
{
    EXPECT_FALSE(m_pSimulation->exportPlot3D(1, QString(), true));
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}
