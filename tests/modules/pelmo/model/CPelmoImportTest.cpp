// Grid imports of a Pelmo simulation and what the condition selectables they
// make show and allow: CGNS choice and failures, STAR-CD blocks, condition
// texts, editing and deleting of conditions.

#include "modules/pelmo/CPelmoSimulationFixture.h"

#include "common/CGNSFixtures.h"
#include "common/StarCDFixtures.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "modules/pelmo/model/CUnsBlock.h"
#include "modules/pelmo/selection/CPelmoBCSelectable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{
// The tests write a grid into their own temporary folder, queue its path as the answer to the file
// prompt, import it and read the block and its conditions back. Preferences and the managers are
// shared by the whole program, so they are emptied around each test.
class CPelmoImportTest : public CPelmoSimulationFixture
{
protected:
    void SetUp() override
    {
        CPelmoSimulationFixture::SetUp();
        Preferences()->reset();
    }
    // The fixture goes first, while the managers still hold what its simulation registered. The
    // resets then keep selectables, solutions, grids and the remembered folder out of the next
    // test.
    void TearDown() override
    {
        CPelmoSimulationFixture::TearDown();
        SelectableManager()->reset();
        SolutionManager()->reset();
        GridManager()->reset();
        Preferences()->reset();
    }
    QString writeGrid(const QString& name)
    {
        const QString path = m_Dir.filePath(name);
        // EXPECT rather than ASSERT, since a gtest ASSERT can only return from a void function.
        EXPECT_TRUE(writeCGNS(path, cgnsTetrahedron("Wall", "inlet")));
        return path;
    }
    // Null while the simulation has no block, because value(0) on an empty list gives a null
    // pointer; tests assert it before going on.
    CUnsBlock* block() const { return dynamic_cast<CUnsBlock*>(m_pSimulation->getItemList(0).value(0)); }
    // Looks in view 1 only and needs an imported block, as block() is used without a check. An
    // unknown condition gives null.
    CPelmoBCSelectable* bcSelectable(qint64 bcId) const
    {
        return dynamic_cast<CPelmoBCSelectable*>(block()->getBCSelectable(1, bcId).value(0));
    }

    QTemporaryDir m_Dir;
};
} // namespace

TEST_F(CPelmoImportTest, CgnsChoiceAndFailures)
{
    // A remembered folder that is gone gives an empty start folder; cancelling changes nothing.
    Preferences()->setRecentDirectory(m_Dir.filePath("gone"));
    // No answer is queued, which the prompt takes as a cancelled dialog.
    EXPECT_FALSE(m_pSimulation->importCgnsFiles());
    EXPECT_EQ(TestPrompt().lastCall().kind, "openFileName");
    EXPECT_NE(TestPrompt().lastCall().text, m_Dir.filePath("gone"));
    EXPECT_EQ(m_pSimulation->getName(), "Pelmo");

    TestPrompt().clear();
    TestPrompt().answer(m_Dir.filePath("missing.cgns"));
    EXPECT_FALSE(m_pSimulation->importCgnsFiles());
    EXPECT_EQ(TestPrompt().lastCall().title, "Import CGNS Files Error");
    EXPECT_EQ(TestPrompt().lastCall().text, "The selected file does not exist or is invalid.\n" +
                                                m_Dir.filePath("missing.cgns") + ": the file does not exist");
    EXPECT_EQ(m_pSimulation->getItemCount(), 0);
    // A failed import does not move the remembered folder; only the successful one below changes
    // it.
    EXPECT_EQ(Preferences()->getRecentDirectory(), m_Dir.filePath("gone"));

    // A directory is refused with why, before anything is opened.
    ASSERT_TRUE(QDir().mkdir(m_Dir.filePath("folder.cgns")));
    // Clearing makes sure that lastCall() below comes from this import and not from the one
    // before.
    TestPrompt().clear();
    TestPrompt().answer(m_Dir.filePath("folder.cgns"));
    EXPECT_FALSE(m_pSimulation->importCgnsFiles());
    EXPECT_EQ(TestPrompt().lastCall().text, "The selected file does not exist or is invalid.\n" +
                                                m_Dir.filePath("folder.cgns") + ": it is a directory, not a file");
    EXPECT_EQ(m_pSimulation->getItemCount(), 0);

    const QString grid = writeGrid("wing.cgns");
    TestPrompt().clear();
    TestPrompt().answer(grid);
    ASSERT_TRUE(m_pSimulation->importCgnsFiles());
    // The simulation is named after the file without its suffix: wing.cgns gives wing-Pelmo, while
    // the block is plain wing.
    EXPECT_EQ(m_pSimulation->getName(), "wing-Pelmo");
    EXPECT_EQ(m_pSimulation->getToolTip(), grid);
    EXPECT_EQ(Preferences()->getRecentDirectory(), m_Dir.path());
    ASSERT_TRUE(block());
    EXPECT_EQ(block()->getName(0), "wing");
    EXPECT_EQ(block()->getGridAbsoluteFileName(), grid);
    // Sorted by code unit: capitals first.
    EXPECT_EQ(block()->getBCName(1), "Wall");
    // W has code 87 and i has 105, so Wall gets id 1 and inlet id 2; a sort ignoring case would
    // swap them and the ids used in the other tests.
    EXPECT_EQ(block()->getBCName(2), "inlet");
}

TEST_F(CPelmoImportTest, ConditionTextsByType)
{
    TestPrompt().answer(writeGrid("wing.cgns"));
    ASSERT_TRUE(m_pSimulation->importCgnsFiles());
    CPelmoBCSelectable* wall = bcSelectable(1);
    ASSERT_TRUE(wall);
    // Types 0 to 3 have a text. Type 4 and values outside the list, here -1 and 7, give an empty
    // one, so the status bar reads "Face Wall []".
    const struct
    {
        qint64 type;
        QString name;
    } types[] = {{0, "Wall"}, {1, "Farfield"}, {2, "Symmetry"}, {3, "2D"}, {4, ""}, {-1, ""}, {7, ""}};
    for (const auto& t : types)
    {
        // The type changes on the block while the same selectable is kept, so its texts must be
        // read from the block at each call and not stored when it is made.
        block()->setBCType(1, t.type);
        EXPECT_EQ(wall->getStatusbarString(), "Face Wall [" + t.name + "]") << t.type;
        EXPECT_EQ(wall->getColumnText(0), "Wall");
        EXPECT_EQ(wall->getColumnText(1), t.name) << t.type;
    }
    // Only columns 0 and 1 carry text; an index past them or below zero gives an empty string.
    EXPECT_EQ(wall->getColumnText(2), QString());
    EXPECT_EQ(wall->getColumnText(-1), QString());
    EXPECT_EQ(wall->getBCId(), 1);
    EXPECT_EQ(wall->getMask(), 2);

    // A duplicate made for view 2 stands for the same condition: the id and the mask carry over
    // and only the view differs.
    auto* copy = dynamic_cast<CPelmoBCSelectable*>(wall->createDuplicate(2, block()->getId()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getBCId(), 1);
    EXPECT_EQ(copy->getViewId(), 2);
    EXPECT_EQ(copy->getMask(), 2);
    SelectableManager()->removeSelectable(copy, true);
}

TEST_F(CPelmoImportTest, EditingAndDeletingConditions)
{
    TestPrompt().answer(writeGrid("wing.cgns"));
    ASSERT_TRUE(m_pSimulation->importCgnsFiles());
    // Drops the import's file prompt, so that the check for no calls below sees the deletion
    // alone.
    TestPrompt().clear();
    ISelectable* first = bcSelectable(1);
    ISelectable* second = bcSelectable(2);
    ASSERT_TRUE(first && second);

    SelectableManager()->selectOnly(1, m_nSimulationId, QVector<ISelectable*>{first});
    EXPECT_TRUE(m_pSimulation->canEditSelected(1));
    // Several conditions are edited together in their dock.
    SelectableManager()->selectOnly(1, m_nSimulationId, QVector<ISelectable*>{first, second});
    EXPECT_TRUE(m_pSimulation->canEditSelected(1));
    EXPECT_TRUE(m_pSimulation->canDeleteSelected(1));
    EXPECT_FALSE(m_pSimulation->canDuplicateSelected(1));

    // The selectables go without a question; the conditions stay in the block and come back.
    m_pSimulation->deleteSelected(1);
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    // Looked up through the block again, since first and second are no longer registered after the
    // deletion.
    EXPECT_TRUE(block()->getBCSelectable(1, 1).isEmpty());
    EXPECT_TRUE(block()->getBCSelectable(1, 2).isEmpty());
    EXPECT_EQ(block()->getBCCount(), 2);
    // Builds the selectables of view 1 anew from the conditions the block still holds, one for
    // each.
    block()->createSelectable(1);
    EXPECT_EQ(block()->getBCSelectable(1, 1).size(), 1);
}

TEST_F(CPelmoImportTest, StarCDBlocksKeepTheirGridBeside)
{
    // Two dots in the name tell the two cuts apart: the block's name stops at the first dot
    // (case), while the grid path swaps only the last suffix (case.final.vrt).
    const QString inp = m_Dir.filePath("case.final.inp");
    QFile file(inp);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RDEF,1,INLET\nRDEF,2,WALL\n");
    file.close();
    ASSERT_TRUE(writeStarCDSquare(m_Dir.filePath("case.final"), "WALL"));
    TestPrompt().answer(inp);
    ASSERT_TRUE(m_pSimulation->importStarCDFile());
    ASSERT_TRUE(block());
    EXPECT_EQ(block()->getName(0), "case");
    EXPECT_EQ(block()->getGridAbsoluteFileName(), m_Dir.filePath("case.final.vrt"));
    // Type 4 is the one without a text in ConditionTextsByType.
    EXPECT_EQ(block()->getBCType(2), 4);
    // The STAR-CD import keeps the simulation's name and shows every condition.
    EXPECT_EQ(m_pSimulation->getName(), "Pelmo");
    // other.inp is not on disk: a block is made all the same and takes the next id after the
    // imported block's 1.
    EXPECT_EQ(m_pSimulation->createBlock(m_Dir.filePath("other.inp")), 2);
}
