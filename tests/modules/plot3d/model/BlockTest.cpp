// The PLOT3D block: its defaults, model and display bytes, selectables,
// identification and placement, and the simulation's surface command.

#include "modules/plot3d/CPlot3DFixture.h"

#include "core/CByteWriter.h"
#include "core/CTransform.h"
#include "framework/CPreferences.h"
#include "modules/plot3d/model/CBlock.h"
#include "modules/plot3d/model/Plot3DItemTypes.h"
#include "selection/CFaceSelectable.h"

namespace
{
// Each test puts blocks into the fixture's simulation, acts on them, and reads the outcome back
// from the selectable manager instead of from kept pointers. The mask chooses the kind that is
// read: 1 for surfaces, 8 for the block's faces, 16 for the block itself. Tests that index into
// those lists rely on their order, faces by face number and surfaces by creation. Display bytes
// are saved from and loaded into view 1, while model bytes are loaded into a separate block that
// belongs to no simulation.
class CBlockTest : public CPlot3DFixture
{
protected:
    // A block of the simulation with the dimension and no grid, with its selectables in view 1.
    CBlock* addBlock(const IVector3D& dimension, const QString& gridFile = QString(), qint64 index = 0)
    {
        const qint64 id = m_pSimulation->createBlock(gridFile, index, dimension);
        auto* block = dynamic_cast<CBlock*>(m_pSimulation->getItem(id, -1));
        EXPECT_TRUE(block);
        // The lookups below ask for view 1 and find what this call makes, so -1 has to cover that
        // view.
        block->createSelectable(-1);
        return block;
    }
    QVector<ISelectable*> selectables(const CBlock* block, qint64 mask) const
    {
        return SelectableManager()->getItemSelectableList(1, m_nSimulationId, block->getId(), mask);
    }
    QVector<CSurfaceSelectable*> surfaces(const CBlock* block) const
    {
        QVector<CSurfaceSelectable*> list;
        // A mask that delivered another kind would put null pointers into the list, so the 1 must
        // stay in step with the cast.
        for (ISelectable* selectable : selectables(block, 1))
            list.append(dynamic_cast<CSurfaceSelectable*>(selectable));
        return list;
    }
    CSurfaceSelectable* addSurface(const CBlock* block, qint64 index, const IVector3D& start, const IVector3D& end)
    {
        // Callers may drop the result, because the new surface is found through the manager's list
        // from then on. Indices start at 1 and both corners belong to the surface, so a K surface
        // has its index as the K of start and of end.
        return new CSurfaceSelectable(1, m_nSimulationId, 1, block->getId(), Direction_K, index, start, end, true);
    }
};
} // namespace

TEST_F(CBlockTest, ANewBlockAndTheItemTypeNames)
{
    CBlock block;
    EXPECT_EQ(block.getName(0), QString("NONAME"));
    EXPECT_EQ(block.getMask(), 16);
    EXPECT_EQ(block.getItemType(), 0);
    // The fallback passed here is 0, so reading 1 proves that the parameter is really set on a new
    // block.
    EXPECT_EQ(block.getParameterInt("#GridType", 0), 1);
    EXPECT_EQ(block.getGridFileIndex(), -1);
    EXPECT_EQ(getPlot3DItemTypeName(PLOT3DItemTypeAll), QString("All"));
    EXPECT_EQ(getPlot3DItemTypeSingleName(PLOT3DItemTypeBlock), QString("Block"));
    // Numbers without a type, above or below the named ones, give an empty name.
    EXPECT_EQ(getPlot3DItemTypeName(PLOT3DItemType_e(2)), QString());
    EXPECT_EQ(getPlot3DItemTypeSingleName(PLOT3DItemType_e(-1)), QString());
    EXPECT_FALSE(getPlot3DItemTypeIcon(PLOT3DItemTypeBlock).isNull());
    EXPECT_TRUE(getPlot3DItemTypeIcon(PLOT3DItemTypeAll).isNull());
}

TEST_F(CBlockTest, SelectablesAreMadeOnceAndRefittedToTheDimension)
{
    CBlock* block = addBlock(IVector3D(4, 5, 6));
    auto* main = dynamic_cast<CSelectable*>(block->getMainSelectable(1));
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->getCanCalculatePlaneIntersection());
    EXPECT_TRUE(main->getCanCalculateScalarExtreme());
    EXPECT_TRUE(main->getCanCalculateISOSurface());
    // The loop below checks that position and face number agree; other tests depend on it when
    // they index this list with a Face_ constant.
    QVector<ISelectable*> faces = selectables(block, 8);
    ASSERT_EQ(faces.size(), 6);
    for (int f = 0; f < 6; ++f) {
        auto* face = dynamic_cast<CFaceSelectable*>(faces.at(f));
        ASSERT_TRUE(face);
        EXPECT_EQ(face->getFace(), f);
        EXPECT_EQ(face->getParentSelectable(), main);
    }
    block->setGridDimension(IVector3D(7, 5, 3));
    // The dimension is set first, since this second call fits the existing selectables to it. The
    // list must still hold six faces afterwards, not twelve.
    block->createSelectable(1);
    faces = selectables(block, 8);
    ASSERT_EQ(faces.size(), 6);
    auto* imax = dynamic_cast<CFaceSelectable*>(faces.at(Face_Imax));
    EXPECT_EQ(imax->getIJKMax(), IVector3D(7, 5, 3));
    EXPECT_EQ(imax->getConstantValue()[Direction_I], 7);
}

TEST_F(CBlockTest, DisplayBytesFollowTheBlockToItsNewDimension)
{
    CBlock* block = addBlock(IVector3D(10, 20, 30));
    addSurface(block, 30, IVector3D(1, 1, 30), IVector3D(10, 20, 30));
    addSurface(block, 5, IVector3D(1, 1, 5), IVector3D(10, 20, 5));
    // Hiding one face gives the bytes a visibility that differs from the state the view is put
    // into before the load.
    dynamic_cast<CSelectable*>(selectables(block, 8).at(Face_Jmin))->setVisible(false, false);
    const QByteArray bytes = block->saveDispToByteArray(1);

    // The block is read again with fewer K layers and a third surface.
    block->setGridDimension(IVector3D(10, 20, 25));
    block->createSelectable(1);
    // Shown again, so that a hidden face after the load can only come from the bytes.
    dynamic_cast<CSelectable*>(selectables(block, 8).at(Face_Jmin))->setVisible(true, false);
    // The bytes hold two surfaces and the view now has three, so the load also has to remove one.
    addSurface(block, 2, IVector3D(1, 1, 2), IVector3D(10, 20, 2));
    ASSERT_EQ(surfaces(block).size(), 3);
    ASSERT_TRUE(block->loadDispFromByteArray(bytes, 1, 1.0));
    // Qt destroys objects given to deleteLater when their deferred event is delivered. No event
    // loop runs in the test, so the events are sent by hand before the surfaces are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QVector<CSurfaceSelectable*> loaded = surfaces(block);
    ASSERT_EQ(loaded.size(), 2);
    // K 30 was the last layer and lies outside the new dimension, so the surface ends on layer 25.
    // K 5 still fits and stays 5; scaling by 25/30 would have moved it to about 4.
    EXPECT_EQ(loaded.at(0)->getIJKMin(), IVector3D(1, 1, 25));
    EXPECT_EQ(loaded.at(0)->getIJKMax(), IVector3D(10, 20, 25));
    EXPECT_EQ(loaded.at(0)->getConstantValue()[Direction_K], 25);
    EXPECT_EQ(loaded.at(1)->getIJKMin(), IVector3D(1, 1, 5));
    EXPECT_EQ(loaded.at(1)->getIJKMax(), IVector3D(10, 20, 5));
    EXPECT_FALSE(dynamic_cast<CSelectable*>(selectables(block, 8).at(Face_Jmin))->getVisible(false));

    // Into a view without surfaces they are made under the block.
    for (CSurfaceSelectable* surface : loaded)
        SelectableManager()->removeSelectable(surface, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(block->loadDispFromByteArray(bytes, 1, 1.0));
    ASSERT_EQ(surfaces(block).size(), 2);
    EXPECT_EQ(surfaces(block).at(1)->getParentSelectable(), block->getMainSelectable(1));
}

TEST_F(CBlockTest, DamagedDisplayBytesChangeNothing)
{
    CBlock* block = addBlock(IVector3D(3, 3, 3));
    addSurface(block, 2, IVector3D(1, 1, 2), IVector3D(3, 3, 2));
    const QByteArray bytes = block->saveDispToByteArray(1);
    // Added after saving: the bytes know one surface and the view has two, so a load that got as
    // far as applying them would show in the count.
    addSurface(block, 3, IVector3D(1, 1, 3), IVector3D(3, 3, 3));
    CByteWriter huge;
    huge << IVector3D(3, 3, 3) << qint64(1) << qint64(0) << QByteArray() << qint64(1) << qint64(7);
    CByteWriter badFace;
    // Faces are numbered 0 to 5, so an entry for face 9 matches none of them.
    badFace << IVector3D(3, 3, 3) << qint64(1) << qint64(9) << QByteArray() << qint64(0);
    // The first input loses its last three bytes and so ends inside a value; the last is a single
    // byte, too short for even one number.
    for (const QByteArray& damaged : {bytes.left(bytes.size() - 3), huge.bytes(), QByteArray("\x01", 1)}) {
        EXPECT_FALSE(block->loadDispFromByteArray(damaged, 1, 1.0));
        EXPECT_EQ(surfaces(block).size(), 2);
    }
    EXPECT_FALSE(block->loadDispFromByteArray(badFace.bytes(), 1, 1.0));
    // Display state belongs to a view, so -1 is refused for loading and gives no bytes when
    // saving.
    EXPECT_FALSE(block->loadDispFromByteArray(bytes, -1, 1.0));
    EXPECT_TRUE(block->saveDispToByteArray(-1).isEmpty());
}

TEST_F(CBlockTest, ModelBytesStoreTheGridPathRelativeToTheSimulationFile)
{
    CBlock* block = addBlock(IVector3D(2, 2, 2));
    block->setGridAbsoluteFileName(path("grids/g.x"));
    block->setName("Block 3", 0);
    // The simulation gets its file name after the block got its grid, so the relative path cannot
    // be settled when the grid is set. From case/ to grids/ it is ../grids/g.x.
    m_pSimulation->setFileName(path("case/c.tavlo"));
    CBlock copy;
    ASSERT_TRUE(copy.loadFromByteArray(block->saveToByteArray(), 1.0));
    EXPECT_EQ(copy.getGridRelativeFileName(), QString("../grids/g.x"));
    EXPECT_EQ(copy.getName(0), QString("Block 3"));
    // A new block has index -1, so 0 must have come from the bytes.
    EXPECT_EQ(copy.getGridFileIndex(), 0);
    EXPECT_FALSE(copy.loadFromByteArray(block->saveToByteArray().left(10), 1.0));
}

TEST_F(CBlockTest, IdentificationIsCachedAndTellsBlocksApart)
{
    // Both blocks come from the same file, so the path alone cannot tell them apart.
    const QString file = grid("g.x", {IVector3D(3, 3, 3), IVector3D(4, 3, 3)});
    CBlock* first = addBlock(IVector3D(3, 3, 3), file, 0);
    CBlock* second = addBlock(IVector3D(4, 3, 3), file, 1);
    const QByteArray identification = first->getCompleteIdentification();
    ASSERT_FALSE(identification.isEmpty());
    EXPECT_EQ(first->getCompleteIdentification(), identification);
    EXPECT_NE(second->getCompleteIdentification(), identification);
    EXPECT_EQ(first->getNodeCount(), 27);
    // Cells are counted between nodes, one fewer in each direction: 4x3x3 nodes give 3 * 2 * 2 =
    // 12 cells.
    EXPECT_EQ(second->getCellCount(), 12);
    // Without a grid the counts are those of the dimension and no identification is made.
    CBlock* loose = addBlock(IVector3D(2, 3, 4));
    EXPECT_EQ(loose->getNodeCount(), 24);
    // The same rule without a grid: 2x3x4 gives 1 * 2 * 3 = 6 cells.
    EXPECT_EQ(loose->getCellCount(), 6);
    EXPECT_TRUE(loose->getEntityIdentification().isEmpty());
}

TEST_F(CBlockTest, PlacementComposesWithTheCurrentOneWhenAsked)
{
    CBlock* block = addBlock(IVector3D(2, 2, 2));
    DMatrix4x4 move;
    // Row 0, column 3 is the translation along x, so the matrix moves by 2.
    move(0, 3) = 2.0;
    CTransform transform;
    transform.setMatrix(move);
    block->transformItem(transform, true);
    block->transformItem(transform, true);
    EXPECT_DOUBLE_EQ(block->getGridTransform()(0, 3), 4.0);
    // With false the transform replaces the placement: 4 goes back to 2, where composing would
    // give 6.
    block->transformItem(transform, false);
    EXPECT_DOUBLE_EQ(block->getGridTransform()(0, 3), 2.0);
}

TEST_F(CBlockTest, TheSurfaceCommandTakesSelectedBlocksAndFaces)
{
    CBlock* a = addBlock(IVector3D(3, 3, 3), QString(), 0);
    CBlock* b = addBlock(IVector3D(3, 3, 3), QString(), 1);
    // A selected block and a face of another block: two surfaces, neither opened nor selected.
    SelectableManager()->selectOnly(1, m_nSimulationId,
                                    QVector<ISelectable*>{a->getMainSelectable(1), selectables(b, 8).at(Face_Imin)});
    m_pSimulation->createSurface(1);
    ASSERT_EQ(surfaces(a).size(), 1);
    ASSERT_EQ(surfaces(b).size(), 1);
    // A selected block stands for its default face, here 4, while a selected face gives its own
    // number.
    EXPECT_EQ(surfaces(a).at(0)->getFace(), 4);
    EXPECT_EQ(surfaces(b).at(0)->getFace(), Face_Imin);
    EXPECT_EQ(surfaces(a).at(0)->getDisplayType(), DisplayType_Wireframe);
    EXPECT_FALSE(surfaces(a).at(0)->getIsSelected());

    // A block with its own default face selected: one surface, selected.
    Preferences()->setParameter("Data.DefaultFace", qint64(1), qint64(4));
    SelectableManager()->selectOnly(1, m_nSimulationId,
                                    QVector<ISelectable*>{b->getMainSelectable(1), selectables(b, 8).at(Face_Imax)});
    m_pSimulation->createSurface(1);
    // One surface is left from the first command, and the second adds one for its two picks.
    ASSERT_EQ(surfaces(b).size(), 2);
    EXPECT_EQ(surfaces(b).at(1)->getFace(), Face_Imax);
    EXPECT_EQ(SelectableManager()->getSelectedSelectableList(1, m_nSimulationId, -1),
              QVector<ISelectable*>({surfaces(b).at(1)}));
    // The preferences are not part of the simulation, so the changed default face is put back for
    // later tests.
    Preferences()->reset();
}
