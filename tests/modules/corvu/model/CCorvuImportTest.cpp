// The grid imports of a Corvu simulation: a STAR-CD case's "RDEF" regions and
// a results folder of layout files with their CGNS grids and solutions.

#include "common/CGNSFixtures.h"
#include "common/CScriptedPrompt.h"
#include "common/StarCDFixtures.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/variable/CVariableManager.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "modules/corvu/model/CCorvuSimulation.h"
#include "modules/corvu/model/CCorvuUnsBlock.h"
#include "selection/CSelectable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cgnslib.h>
#include <gtest/gtest.h>

namespace
{
// Opening with WriteOnly cuts an existing file to nothing first. The file is closed when the QFile
// goes out of scope at the end, so an import that runs afterwards reads the complete text. A
// failed ASSERT leaves only this helper: the calling test is marked as failed but runs on.
void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Gives each test a new Corvu simulation registered in view 1 and a temporary folder of its own.
// The simulation is made with new and never deleted here; it is handed to the simulation manager,
// so m_pSimulation must not be used after that manager has been reset.
class CCorvuImportTest : public ::testing::Test
{
protected:
    // The managers and the scripted prompt are shared by the tests of the program, so they are
    // emptied before the simulation is made. A prompt answer or a recent directory left by an
    // earlier test would change what an import does here.
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        Preferences()->reset();
        SimulationManager()->reset();
        SelectableManager()->reset();
        TestPrompt().clear();
        m_pSimulation = new CCorvuSimulation;
        m_nId = SimulationManager()->addSimulation(m_pSimulation, 1);
    }
    // The simulations go first. Objects waiting for deleteLater are then destroyed by hand, as no
    // event loop runs in a test, and only after that are the selectable, solution and grid
    // managers reset.
    void TearDown() override
    {
        SimulationManager()->reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SelectableManager()->reset();
        SolutionManager()->reset();
        GridManager()->reset();
        Preferences()->reset();
        TestPrompt().clear();
    }
    QString path(const QString& name) const { return m_Dir.filePath(name); }
    // Gives null when the list of type 0 items is shorter than the position or when the item is of
    // another class. Tests therefore assert the item count before they use the result.
    CCorvuUnsBlock* block(int position = 0) const
    {
        return dynamic_cast<CCorvuUnsBlock*>(m_pSimulation->getItemList(0).value(position));
    }
    // A one-tetrahedron grid with the face groups inlet, Wall_top and OUTLET and the vertex field P.
    void writeGrid(const QString& file)
    {
        SCGNSZone zone;
        zone.x = {0, 1, 0, 0};
        zone.y = {0, 0, 1, 0};
        zone.z = {0, 0, 0, 1};
        zone.cells = 1;
        // Elements are numbered through all sections: the tetrahedron is 1 and the three triangles
        // are 2, 3 and 4. A section added in front would shift the ranges that the boundaries
        // below refer to.
        zone.sections = {{"cells", CGNS_ENUMV(TETRA_4), 1, 1, {1, 2, 3, 4}},
                         {"a", CGNS_ENUMV(TRI_3), 2, 2, {1, 2, 3}},
                         {"b", CGNS_ENUMV(TRI_3), 3, 3, {1, 2, 4}},
                         {"c", CGNS_ENUMV(TRI_3), 4, 4, {1, 3, 4}}};
        // Each boundary covers one triangle by its element number, so "inlet" with 2 to 2 is
        // section "a". The names mix upper and lower case on purpose for the order and wall checks
        // of the results folder test.
        zone.boundaries = {{"inlet", 2, 2}, {"Wall_top", 3, 3}, {"OUTLET", 4, 4}};
        zone.fields = {{"P", {1, 2, 3, 4}}};
        ASSERT_TRUE(writeCGNS(file, zone));
    }

    QTemporaryDir m_Dir;
    CCorvuSimulation* m_pSimulation = nullptr;
    qint64 m_nId = -1;
};
} // namespace

TEST_F(CCorvuImportTest, StarCDCaseGivesOneBlockWithItsRegions)
{
    // The base name has a dot of its own: the block is expected to be called "wing", cut at the
    // first dot, while its grid file keeps the whole "wing.fine".
    const QString inp = path("wing.fine.inp");
    // Three regions come out of the six lines after the title. The second WALL adds nothing,
    // "xRDEF" and the lower case "rdef" do not count, and the blank after the last comma stays in
    // " OUTLET". The number in the line does not become the id: OUTLET is written with 1 and gets
    // 3.
    writeText(inp, "TITLE\nRDEF,1,WALL\nRDEF,2,INLET\nRDEF,3,WALL\nxRDEF,1,A\nrdef,4,B\nRDEF, 1, OUTLET\n");
    ASSERT_TRUE(writeStarCDSquare(path("wing.fine"), "WALL"));
    // The answer has to be queued before the import, which asks for the file while it runs.
    TestPrompt().answer(inp);
    EXPECT_TRUE(m_pSimulation->importStarCDFile());
    EXPECT_EQ(TestPrompt().lastCall().title, "Select Star CD file");
    ASSERT_EQ(m_pSimulation->getItemCount(), 1);
    CCorvuUnsBlock* made = block();
    EXPECT_EQ(made->getName(0), "wing");
    EXPECT_EQ(made->getGridAbsoluteFileName(), QDir(m_Dir.path()).absolutePath() + "/wing.fine.vrt");
    ASSERT_EQ(made->getBCCount(), 3);
    const QStringList names = {"WALL", "INLET", " OUTLET"};
    for (int i = 0; i < 3; ++i) {
        const qint64 id = made->getBCIdAt(i);
        // Ids follow the order in which the names first appear, starting at 1.
        EXPECT_EQ(id, i + 1);
        EXPECT_EQ(made->getBCName(id), names[i]);
        EXPECT_EQ(made->getBCType(id), 4);
        EXPECT_EQ(made->getBCSubType(id), 1);
        // Each condition has exactly one selectable in view 1, and the import leaves it visible,
        // whatever its name. The results folder import differs: there only the wall is shown.
        const QVector<ISelectable*> shown = made->getBCSelectable(1, id);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(dynamic_cast<CSelectable*>(shown.first())->getVisible(false));
    }

    // Cancelled, or a file that cannot be read: nothing is made.
    TestPrompt().clear();
    // With no answer queued the file question counts as cancelled, and the import returns false.
    EXPECT_FALSE(m_pSimulation->importStarCDFile());
    TestPrompt().answer(path("none.inp"));
    EXPECT_FALSE(m_pSimulation->importStarCDFile());
    EXPECT_EQ(TestPrompt().lastCall().title, "Import QDLT");
    EXPECT_EQ(TestPrompt().lastCall().text,
              "Failed to open the selected file\n" + path("none.inp") + ": the file does not exist");
    // Still the one block from the successful import above.
    EXPECT_EQ(m_pSimulation->getItemCount(), 1);
}

TEST_F(CCorvuImportTest, ResultsFolderGivesTheBlockStepsAndSolutions)
{
    const QString folder = path("run7");
    ASSERT_TRUE(QDir().mkdir(folder));
    writeGrid(folder + "/grid.cgns");
    // Listed in any order; taken by step.
    ASSERT_TRUE(writeLayout(folder + "/run7-t200.fvlayout", {"grid.cgns"}));
    ASSERT_TRUE(writeLayout(folder + "/run7-t100.fvlayout", {"grid.cgns"}));
    // The current directory belongs to the whole process, so the import must leave it as it found
    // it; the check after the import compares against this value.
    const QString cwd = QDir::currentPath();
    TestPrompt().answer(folder);
    EXPECT_TRUE(m_pSimulation->importFvlayoutRootFile());
    EXPECT_EQ(TestPrompt().lastCall().title, "Select Fvlayout root files folder");
    EXPECT_EQ(QDir::currentPath(), cwd);
    EXPECT_EQ(m_pSimulation->getName(), "run7-Corvu");
    EXPECT_EQ(m_pSimulation->getDirectory(), QDir(folder).absolutePath());
    EXPECT_EQ(Preferences()->getRecentDirectory(), folder);
    ASSERT_EQ(m_pSimulation->getTimeCodeCount(), 2);
    // Time indices count from 1.
    EXPECT_EQ(m_pSimulation->TimeIndexToTimeCode(1), 100);
    EXPECT_EQ(m_pSimulation->TimeIndexToTimeCode(2), 200);
    // The import also moves view 1 to the first step, 100, the lower number although its file was
    // written second.
    EXPECT_EQ(SimulationManager()->getSimulationTimeCode(1, m_nId, true), 100);

    ASSERT_EQ(m_pSimulation->getItemCount(), 1);
    CCorvuUnsBlock* made = block();
    // Name and grid path both come from the layout file of the first step, not from the grid.cgns
    // it lists.
    EXPECT_EQ(made->getName(0), "run7-t100");
    EXPECT_EQ(made->getGridAbsoluteFileName(), QDir(folder).absoluteFilePath("run7-t100.fvlayout"));
    struct SExpected
    {
        const char* name;
        qint64 type;
        bool visible;
    };
    // The expected order is by name with capitals before small letters, so OUTLET comes first
    // although the grid file lists inlet first. Wall_top alone becomes type 0 and is shown; the
    // other two get type 4 and stay hidden.
    const SExpected expected[] = {{"OUTLET", 4, false}, {"Wall_top", 0, true}, {"inlet", 4, false}};
    ASSERT_EQ(made->getBCCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const qint64 id = made->getBCIdAt(i);
        EXPECT_EQ(made->getBCName(id), expected[i].name);
        EXPECT_EQ(made->getBCType(id), expected[i].type) << expected[i].name;
        const QVector<ISelectable*> shown = made->getBCSelectable(1, id);
        ASSERT_EQ(shown.size(), 1);
        auto* selectable = dynamic_cast<CSelectable*>(shown.first());
        EXPECT_EQ(selectable->getVisible(false), expected[i].visible) << expected[i].name;
        // The display type is checked for the wall only, the one condition that is visible after
        // the import.
        if (expected[i].type == 0) {
            EXPECT_EQ(selectable->getDisplayType(), DisplayType_Shaded);
        }
    }

    // X, Y, Z and P at nodes, solutions of the block at both steps.
    for (const char* name : {"X", "Y", "Z", "P"})
        EXPECT_NE(VariableManager()->searchVariable(m_nId, name, VariablePosition_Nodes), -1) << name;
    const QPair<double, double> range = SolutionManager()->getTimeRange(m_nId, made->getId(), -1);
    EXPECT_EQ(range.first, 100);
    EXPECT_EQ(range.second, 200);
}

TEST_F(CCorvuImportTest, ResultsFolderFailures)
{
    // Cancelled: nothing happens and the answer is true.
    EXPECT_TRUE(m_pSimulation->importFvlayoutRootFile());
    // The name is still the one a new simulation has, so a cancelled question does not rename it,
    // unlike the import in the test above.
    EXPECT_EQ(m_pSimulation->getName(), "Corvu");

    TestPrompt().answer(path("missing"));
    EXPECT_FALSE(m_pSimulation->importFvlayoutRootFile());
    EXPECT_EQ(TestPrompt().lastCall().title, "Analyze Error");
    EXPECT_EQ(TestPrompt().lastCall().text, "Failed to open folder");

    // The folder exists but holds no layout file yet, so it fails at a later point than the
    // missing folder above and with another message.
    TestPrompt().answer(m_Dir.path());
    EXPECT_FALSE(m_pSimulation->importFvlayoutRootFile());
    EXPECT_EQ(TestPrompt().lastCall().text, "Failed to analyze simulation. File of fvlayout not found");

    // A first layout listing no grid is said and changes nothing: no step, no name, no view time.
    writeText(path("final.fvlayout"), "FIELDVIEW LAYOUT 1\nnothing here\n");
    TestPrompt().clear();
    TestPrompt().answer(m_Dir.path());
    EXPECT_FALSE(m_pSimulation->importFvlayoutRootFile());
    EXPECT_EQ(TestPrompt().lastCall().text, "Failed to analyze simulation. The layout file " +
                                                QDir::toNativeSeparators(path("final.fvlayout")) +
                                                " lists no CGNS file");
    EXPECT_EQ(m_pSimulation->getTimeCodeCount(), 0);
    EXPECT_EQ(m_pSimulation->getName(), "Corvu");
    EXPECT_TRUE(m_pSimulation->getDirectory().isEmpty());
    EXPECT_EQ(m_pSimulation->getItemCount(), 0);
    // The time code -1 means that the view still has no step.
    EXPECT_EQ(SimulationManager()->getSimulationTimeCode(1, m_nId, true), -1);
}

TEST_F(CCorvuImportTest, SolutionsBelongToTheBlockTheImportMade)
{
    // A block already there takes id 1: the solutions go to the new block, not to item 1.
    m_pSimulation->createItem(0, 0, false, -1, -1, 0);
    const QString folder = path("run7");
    ASSERT_TRUE(QDir().mkdir(folder));
    writeGrid(folder + "/grid.cgns");
    ASSERT_TRUE(writeLayout(folder + "/run7-t5.fvlayout", {"grid.cgns"}));
    TestPrompt().answer(folder);
    EXPECT_TRUE(m_pSimulation->importFvlayoutRootFile());
    ASSERT_EQ(m_pSimulation->getItemCount(), 2);
    // The new block is second in the list, at position 1. Its id is read from the block, because
    // position and id are different numbers.
    const qint64 made = block(1)->getId();
    EXPECT_NE(made, 1);
    // A single step gives a range with both ends at 5.
    EXPECT_EQ(SolutionManager()->getTimeRange(m_nId, made, -1), qMakePair(5.0, 5.0));
    // The pair of -1 is what a block without solutions reports, so nothing was attached to the
    // block with id 1.
    EXPECT_EQ(SolutionManager()->getTimeRange(m_nId, 1, -1), qMakePair(-1.0, -1.0));
}
