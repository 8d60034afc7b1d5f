// Commands on the selection of a PLOT3D view: the edit, delete, duplicate
// and transform tests, deleting with its question, duplicating, growing faces
// and placing blocks.

#include "modules/plot3d/CPlot3DFixture.h"

#include "common/CScriptedPrompt.h"
#include "core/CTransform.h"
#include "modules/plot3d/model/CBlock.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CSurfaceSelectable.h"

#include <QSet>

namespace
{
// Runs the selection commands of a PLOT3D simulation on small generated grids and checks the
// permission answers, the prompts, and the items and selection they leave behind. SetUp loads
// three blocks and keeps their main selectables in m_Blocks, so the helpers can address a block by
// its index rather than its item id. A test sets the selection with select, runs a command on
// m_pSimulation and reads the outcome through selection or the item list. Answers to a prompt must
// be queued before the command that asks.
class CEditingTest : public CPlot3DFixture
{
protected:
    void SetUp() override
    {
        // The inherited set-up goes first, because the lines below already use the inherited
        // simulation and file helpers.
        CPlot3DFixture::SetUp();
        const QString file = grid("g.x", {IVector3D(3, 3, 3), IVector3D(4, 3, 3), IVector3D(3, 4, 3)});
        m_pSimulation->updateComputationalData(gridPack(file, {0, 1, 2}), CDataPack(), {}, false);
        for (qint64 id : m_pSimulation->getItemIdList(0))
            m_Blocks.append(m_pSimulation->getItem(id, -1)->getMainSelectable(1));
    }
    // The face number is used as a position in the block's selectable list, so this relies on that
    // list having the order of the Face_e values.
    ISelectable* face(int block, int face) const
    {
        return SelectableManager()->getItemSelectableList(1, m_nSimulationId, m_Blocks.at(block)->getItemId(), 8)
            .at(face);
    }
    // Each call makes another surface on the Kmin side of the block, so a test must keep the
    // pointer if it needs the same one again.
    ISelectable* surface(int block) const
    {
        return new CSurfaceSelectable(1, m_nSimulationId, 1, m_Blocks.at(block)->getItemId(), Face_Kmin, true);
    }
    ISelectable* object(qint64 id) const { return SelectableManager()->getSelectable(1, m_nSimulationId, id); }
    void select(const QVector<ISelectable*>& list) const { SelectableManager()->selectOnly(1, m_nSimulationId, list); }
    QVector<ISelectable*> selection() const
    {
        return SelectableManager()->getSelectedSelectableList(1, m_nSimulationId, -1);
    }

    // Selectables of the blocks in item list order. The pointers belong to the loaded blocks, so a
    // test that loads another grid must clear and refill the list.
    QVector<ISelectable*> m_Blocks;
};
} // namespace

TEST_F(CEditingTest, TheTestsFollowTheMaskLists)
{
    ISelectable* ijk = surface(0);
    ISelectable* other = surface(1);
    ISelectable* cut = object(m_pSimulation->createCoordinateSurface(1, false));
    ISelectable* cut2 = object(m_pSimulation->createCoordinateSurface(1, false));
    ISelectable* iso = object(m_pSimulation->createISOSurface(1, false));
    struct SCase
    {
        QVector<ISelectable*> selected;
        bool edit;
        bool remove;
        bool duplicate;
        bool transform;
    };
    // Only a lone surface can be edited. Deleting needs a selection of one kind: two cuts pass, a
    // cut with an iso surface does not. Duplicating needs at least one surface object, and
    // transforming at least one block. A face alone allows nothing.
    const SCase cases[] = {
        {{face(0, 0)}, false, false, false, false},
        {{m_Blocks.at(0)}, false, true, false, true},
        {{ijk}, true, true, true, false},
        {{m_Blocks.at(0), m_Blocks.at(1)}, false, true, false, true},
        {{m_Blocks.at(0), ijk}, false, false, true, true},
        {{ijk, other}, false, true, true, false},
        {{cut, cut2}, false, true, true, false},
        {{cut, iso}, false, false, true, false},
        {{}, false, false, false, false},
    };
    int row = 0;
    for (const SCase& c : cases) {
        select(c.selected);
        // Expectations rather than assertions let the remaining rows run after a failure, and the
        // streamed row number tells which case it was.
        EXPECT_EQ(m_pSimulation->canEditSelected(1), c.edit) << row;
        EXPECT_EQ(m_pSimulation->canDeleteSelected(1), c.remove) << row;
        EXPECT_EQ(m_pSimulation->canDuplicateSelected(1), c.duplicate) << row;
        EXPECT_EQ(m_pSimulation->canTransformSelected(1), c.transform) << row;
        ++row;
    }
}

TEST_F(CEditingTest, DeletingBlocksAsksFirst)
{
    // The surface sits on the third block, which stays, so its survival below cannot be confused
    // with the fate of a surface whose own block is deleted.
    ISelectable* stray = surface(2);
    select({m_Blocks.at(0), m_Blocks.at(1), stray});
    TestPrompt().answer(PromptButton::No);
    m_pSimulation->deleteSelected(1);
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Delete Items"));
    // Three objects are selected but the question counts two: with blocks in the selection, the
    // surface is not part of what gets deleted.
    EXPECT_EQ(TestPrompt().lastCall().text,
              QString("Would you like to delete the selected items from the simulation? [2 items selected]"));
    EXPECT_EQ(m_pSimulation->getItemIdList(0).size(), 3);

    // The refusal leaves the selection as it was, so the second call works on the same blocks
    // without selecting them again.
    TestPrompt().answer(PromptButton::Yes);
    m_pSimulation->deleteSelected(1);
    // Objects released with deleteLater go only when their deferred delete events are handled. No
    // event loop runs here, so they are flushed by hand before the results are read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(blockNames(), QStringList({"Block 3"}));
    EXPECT_TRUE(SelectableManager()->isFound(stray));

    // Without blocks the selected objects go without a question.
    const int calls = TestPrompt().calls().size();
    select({stray, object(m_pSimulation->createISOSurface(1, false))});
    m_pSimulation->deleteSelected(-1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // An unchanged number of recorded calls proves that no question was asked.
    EXPECT_EQ(TestPrompt().calls().size(), calls);
    EXPECT_TRUE(SelectableManager()->getSelectableList(1, m_nSimulationId, 1 | 4, false).isEmpty());
}

TEST_F(CEditingTest, DuplicatingCopiesBlocksOrElseSurfaces)
{
    ISelectable* ijk = surface(0);
    select({ijk});
    m_pSimulation->duplicateSelected(1);
    const QVector<ISelectable*> surfaces = SelectableManager()->getSelectableList(1, m_nSimulationId, 1, false);
    ASSERT_EQ(surfaces.size(), 2);
    // The copy is listed after its original, and it replaces the original as the selection.
    EXPECT_EQ(selection(), QVector<ISelectable*>({surfaces.at(1)}));

    select({m_Blocks.at(1), ijk});
    m_pSimulation->duplicateSelected(1);
    // With a block and a surface selected only the block is copied: three blocks become four,
    // while the surfaces stay at the two left by the first half.
    EXPECT_EQ(m_pSimulation->getItemIdList(0).size(), 4);
    EXPECT_EQ(SelectableManager()->getSelectableList(1, m_nSimulationId, 1, false).size(), 2);
}

TEST_F(CEditingTest, FacesGrowOverVisibleNeighbours)
{
    // Three unit-spaced blocks in a row along X: their Kmin faces continue one another.
    const IVector3D dimension(3, 3, 2);
    CFileBytes header;
    CFileBytes file;
    // The file holds one record with the block count, one with the dimensions of all blocks, then
    // one per block with its x, y and z arrays in turn, i running fastest.
    file.record(CFileBytes().i32(3));
    for (int b = 0; b < 3; ++b)
        header.i32(3).i32(3).i32(2);
    file.record(header);
    for (int b = 0; b < 3; ++b) {
        CFileBytes data;
        // Only x depends on the block: 2b + i gives 0 to 2, 2 to 4 and 4 to 6, so neighbours share
        // their points at x = 2 and x = 4.
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 2; ++k)
                for (int j = 0; j < 3; ++j)
                    for (int i = 0; i < 3; ++i)
                        data.f64(c == 0 ? 2.0 * b + i : c == 1 ? j : k);
        file.record(data);
    }
    const QString row = write("row.x", file);
    m_pSimulation->updateComputationalData(gridPack(row, {0, 1, 2}), CDataPack(), {}, false);
    m_Blocks.clear();
    for (qint64 id : m_pSimulation->getItemIdList(0))
        m_Blocks.append(m_pSimulation->getItem(id, -1)->getMainSelectable(1));
    // Three and not six: loading the new grid replaces the blocks that SetUp made.
    ASSERT_EQ(m_Blocks.size(), 3);
    ASSERT_EQ(m_pSimulation->getItem(m_Blocks.at(0)->getItemId(), -1)->getGridDimension(), dimension);

    select({face(0, Face_Kmin)});
    m_pSimulation->selectAdjacent(1);
    QVector<ISelectable*> grown = selection();
    // The third face does not touch the first, so reaching it shows that growth carries on from
    // newly added faces. Sets are compared because the order of the result does not matter here.
    EXPECT_EQ(QSet<ISelectable*>(grown.begin(), grown.end()),
              QSet<ISelectable*>({face(0, Face_Kmin), face(1, Face_Kmin), face(2, Face_Kmin)}));

    // A hidden face is not grown over, nor the faces beyond it.
    dynamic_cast<CSelectable*>(face(1, Face_Kmin))->setVisible(false, false);
    select({face(0, Face_Kmin)});
    m_pSimulation->selectAdjacent(1);
    EXPECT_EQ(selection(), QVector<ISelectable*>({face(0, Face_Kmin)}));

    // Without faces in the selection nothing changes.
    select({m_Blocks.at(0)});
    m_pSimulation->selectAdjacent(1);
    EXPECT_EQ(selection(), QVector<ISelectable*>({m_Blocks.at(0)}));
}

TEST_F(CEditingTest, ABlockIsPlacedOnceWhateverOfItIsListed)
{
    DMatrix4x4 move;
    // Row 1, column 3 is the shift along y, counted from zero.
    move(1, 3) = 3.0;
    CTransform transform;
    transform.setMatrix(move);
    // All three entries belong to the first block. Moving it once per entry would add the shifts
    // up to 9 instead of 3.
    m_pSimulation->transformSelected({face(0, 0), m_Blocks.at(0), surface(0)}, transform, true);
    EXPECT_DOUBLE_EQ(m_pSimulation->getItem(m_Blocks.at(0)->getItemId(), -1)->getGridTransform()(1, 3), 3.0);
    // The second block was not listed and must keep its place.
    EXPECT_TRUE(m_pSimulation->getItem(m_Blocks.at(1)->getItemId(), -1)->getGridTransform().isIdentity());
}
