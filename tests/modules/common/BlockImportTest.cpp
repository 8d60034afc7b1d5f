// STAR-CD and results-folder imports of the block solvers: region names,
// layout file names and order, the blocks, conditions and solutions made.

#include "modules/common/BlockImport.h"

#include "common/CGNSFixtures.h"
#include "common/CScriptedPrompt.h"
#include "common/StarCDFixtures.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/variable/CVariableManager.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "modules/common/CBlockRunFixtures.h"
#include "selection/CSelectable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{
// The ASSERT leaves this helper alone, not the test that called it. The file is closed when the
// helper returns, so the importers find its text on disk.
void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The managers, preferences and prompt are shared by the whole process, so they are reset before
// and after each test; the temporary folder is new for each one.
class BlockImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SimulationManager()->reset();
        Preferences()->reset();
        TestPrompt().clear();
        m_pSimulation = new CTestBlockSimulation;
        // The manager is given the simulation, and the fixture keeps a plain pointer that it never
        // deletes. The pointer must not be used once TearDown has reset the manager.
        m_nId = SimulationManager()->addSimulation(m_pSimulation, 1);
    }
    void TearDown() override
    {
        SimulationManager()->reset();
        SelectableManager()->reset();
        SolutionManager()->reset();
        GridManager()->reset();
        Preferences()->reset();
        TestPrompt().clear();
    }
    CUnstructuredBlock* block(int position = 0) const
    {
        // A position past the end yields null, as does an item of another type, so tests check the
        // result before using it.
        return dynamic_cast<CUnstructuredBlock*>(m_pSimulation->getItemList(0).value(position));
    }
    // A grid of one tetrahedron with the named face groups (first a quadrilateral, then
    // one triangle each) and the vertex fields P and T.
    QString writeGrid(const QString& name, const QStringList& groups)
    {
        SCGNSZone zone = cgnsTetrahedron(QString(), QString());
        zone.boundaries.clear();
        // Group i covers the single element 2 + i: three names give the ranges 2-2, 3-3 and 4-4.
        // Names after the third are ignored.
        for (int i = 0; i < groups.size() && i < 3; ++i)
            zone.boundaries.append({groups.at(i), 2 + i, 2 + i});
        zone.fields = {{"P", {1, 2, 3, 4, 5, 6}}, {"T", {6, 5, 4, 3, 2, 1}}};
        const QString path = m_Dir.filePath(name);
        // EXPECT is used since ASSERT cannot stand in a function that returns a value; on failure
        // the path is still returned.
        EXPECT_TRUE(writeCGNS(path, zone));
        return path;
    }

    QTemporaryDir m_Dir;
    CTestBlockSimulation* m_pSimulation = nullptr;
    qint64 m_nId = -1;
};
} // namespace

TEST_F(BlockImportTest, StarCDRegionNames)
{
    const QString path = m_Dir.filePath("case.final.inp");
    // Just the lines that begin with RDEF in capitals count, so LOWER and INDENTED are skipped.
    // The second INLET is dropped, the empty name is kept, and the spaces around "spaced" stay.
    writeText(path, "TITLE\nRDEF,1,INLET\nRDEF,2,WALL\nrdef,4,LOWER\nRDEF,3,INLET\n RDEF,5,INDENTED\nRDEF,6,\n"
                    "RDEF,7, spaced \n");
    QStringList names;
    ASSERT_TRUE(BlockImport::readStarCDRegionNames(path, &names));
    EXPECT_EQ(names, QStringList({"INLET", "WALL", "", " spaced "}));
    EXPECT_FALSE(BlockImport::readStarCDRegionNames(m_Dir.filePath("missing.inp"), &names));
    // A failed read also empties the list, so the names of the earlier read do not linger.
    EXPECT_TRUE(names.isEmpty());

    // The vertex file replaces the last suffix alone, while the block name ends at the first dot.
    EXPECT_EQ(BlockImport::starCDVertexFile("/data/case.final.inp"), "/data/case.final.vrt");
    EXPECT_EQ(BlockImport::blockName("/data/case.final.inp"), "case");
}

TEST_F(BlockImportTest, LayoutNamesStepsAndConditionTypes)
{
    // A step is the number between a lower-case "-t" and the closing ".fvlayout". Otherwise it is
    // 0, as it is for 99999999999, which exceeds a 32-bit integer.
    const struct
    {
        QString name;
        qint64 step;
    } steps[] = {{"run-t100.fvlayout", 100}, {"/x/y/run-t3.fvlayout", 3},  {"final.fvlayout", 0},
                 {"case-T50.fvlayout", 0},   {"run-t99999999999.fvlayout", 0}, {"run-t7.fvlayout.bak", 0}};
    for (const auto& s : steps)
        EXPECT_EQ(BlockImport::layoutTimeStep(s.name), s.step) << s.name.toStdString();

    // This sort is case-sensitive, so capitals come before "farfield".
    EXPECT_EQ(BlockImport::sortedNames({"farfield", "Wall_upper", "SYM"}), QStringList({"SYM", "Wall_upper", "farfield"}));
    // "wall" anywhere in the name, in either case, gives type 0; other names get 4, "wal" among
    // them.
    for (const char* wall : {"Wall_1", "upperwall", "WALL"})
        EXPECT_EQ(BlockImport::importedBCType(wall), 0) << wall;
    for (const char* other : {"farfield", "SYM", "wal"})
        EXPECT_EQ(BlockImport::importedBCType(other), 4) << other;

    for (const char* name : {"run-t100.fvlayout", "run-t20.fvlayout", "Run-t3.fvlayout", "notes.txt"})
        writeText(m_Dir.filePath(name), "");
    // A directory of the pattern is listed too: it is a step of the folder (without values).
    QDir().mkdir(m_Dir.filePath("dir.fvlayout"));
    // Unlike the sort of condition names, this one ignores case, so Run-t3 comes last. It compares
    // characters rather than numbers, which puts t100 before t20.
    const QStringList byName = BlockImport::layoutFiles(m_Dir.path(), BlockImport::LayoutOrderByName);
    EXPECT_EQ(byName, QStringList({m_Dir.filePath("dir.fvlayout"), m_Dir.filePath("run-t100.fvlayout"),
                                   m_Dir.filePath("run-t20.fvlayout"), m_Dir.filePath("Run-t3.fvlayout")}));
    // The listing order is not fixed, so both lists are sorted alike and just their contents are
    // compared.
    QStringList listed = BlockImport::layoutFiles(m_Dir.path(), BlockImport::LayoutOrderAsListed);
    listed.sort();
    QStringList expected = byName;
    expected.sort();
    EXPECT_EQ(listed, expected);
}

TEST_F(BlockImportTest, StarCDImportMakesUntypedConditions)
{
    const QString path = m_Dir.filePath("case.final.inp");
    writeText(path, "RDEF,1,INLET\nRDEF,2,WALL\nRDEF,3,INLET\n");
    // Without its vertex file the case is refused: no block, and the file is named.
    TestPrompt().answer(path);
    // The .inp file itself is readable here; what stops the import is the .vrt file expected
    // beside it.
    EXPECT_FALSE(BlockImport::importStarCDFile(*m_pSimulation));
    EXPECT_EQ(TestPrompt().lastCall().title, "Import QDLT");
    EXPECT_EQ(TestPrompt().lastCall().text,
              "Failed to read the grid file " + QDir::toNativeSeparators(m_Dir.filePath("case.final.vrt")) +
                  ": the file does not exist.");
    EXPECT_TRUE(m_pSimulation->getItemList(0).isEmpty());

    ASSERT_TRUE(writeStarCDSquare(m_Dir.filePath("case.final"), "WALL"));
    // Clearing drops the record of the refused import, so that call 0 below is the file question
    // of this one.
    TestPrompt().clear();
    TestPrompt().answer(path);
    ASSERT_TRUE(BlockImport::importStarCDFile(*m_pSimulation));
    EXPECT_EQ(TestPrompt().calls().value(0).title, "Select Star CD file");
    ASSERT_NE(block(), nullptr);
    EXPECT_EQ(block()->getName(0), "case");
    EXPECT_EQ(block()->getGridAbsoluteFileName(), m_Dir.filePath("case.final.vrt"));
    // Three RDEF lines give two conditions because INLET is repeated; their ids count from 1.
    ASSERT_EQ(block()->getBCCount(), 2);
    EXPECT_EQ(block()->getBCName(1), "INLET");
    EXPECT_EQ(block()->getBCName(2), "WALL");
    EXPECT_EQ(block()->getBCType(1), 4);
    // WALL gets type 4 here too: this import does not derive the type from the name, though
    // importedBCType would return 0 for it.
    EXPECT_EQ(block()->getBCType(2), 4);
    EXPECT_EQ(block()->getBCSelectable(1, 2).size(), 1);
    // The grid is registered under the ids of both the simulation and the block, by its vertex
    // file rather than the .inp file chosen.
    EXPECT_EQ(GridManager()->getItemGridNameList(m_nId, block()->getId()),
              QStringList{m_Dir.filePath("case.final.vrt")});

    // Cancelled, or a file that cannot be read: nothing more.
    TestPrompt().clear();
    // With no answer queued the prompt counts as cancelled, and this import then returns false.
    EXPECT_FALSE(BlockImport::importStarCDFile(*m_pSimulation));
    TestPrompt().answer(m_Dir.filePath("missing.inp"));
    EXPECT_FALSE(BlockImport::importStarCDFile(*m_pSimulation));
    EXPECT_EQ(TestPrompt().lastCall().title, "Import QDLT");
    EXPECT_EQ(TestPrompt().lastCall().text,
              "Failed to open the selected file\n" + m_Dir.filePath("missing.inp") + ": the file does not exist");
    // The block of the successful import is still the only one after both failures.
    EXPECT_EQ(m_pSimulation->getItemList(0).size(), 1);
}

TEST_F(BlockImportTest, LayoutFolderMakesOneBlockAndEveryStep)
{
    QDir().mkdir(m_Dir.filePath("results"));
    const QString folder = m_Dir.filePath("results");
    // The groups are written in neither sorted order nor wall first, so the ids checked below show
    // the importer's own ordering.
    writeGrid("results/g100.cgns", {"farfield", "Wall_upper", "SYM"});
    writeGrid("results/g20.cgns", {"farfield", "Wall_upper", "SYM"});
    writeGrid("results/g3.cgns", {"farfield", "Wall_upper", "SYM"});
    ASSERT_TRUE(writeLayout(folder + "/run-t100.fvlayout", {"g100.cgns"}));
    ASSERT_TRUE(writeLayout(folder + "/run-t20.fvlayout", {"g20.cgns"}));
    ASSERT_TRUE(writeLayout(folder + "/run-t3.fvlayout", {"g3.cgns"}));
    // The layouts name their grids without a folder, yet reading them must leave the process's
    // current directory as it was.
    const QString cwd = QDir::currentPath();

    TestPrompt().answer(folder);
    ASSERT_TRUE(BlockImport::importLayoutFolder(*m_pSimulation, "-Solver", BlockImport::LayoutOrderByName));
    EXPECT_EQ(QDir::currentPath(), cwd);
    EXPECT_EQ(Preferences()->getRecentDirectory(), folder);
    EXPECT_EQ(m_pSimulation->getName(), "results-Solver");
    EXPECT_EQ(m_pSimulation->getTimeCodeCount(), 3);
    // Time indices count from 1.
    EXPECT_EQ(m_pSimulation->TimeIndexToTimeCode(1), 3);
    EXPECT_EQ(m_pSimulation->TimeIndexToTimeCode(2), 20);
    EXPECT_EQ(m_pSimulation->TimeIndexToTimeCode(3), 100);
    // The view starts at the earliest step, 3, even though the block was made from the layout of
    // step 100.
    EXPECT_EQ(SimulationManager()->getSimulationTimeCode(1, m_nId, true), 3);

    ASSERT_EQ(m_pSimulation->getItemList(0).size(), 1);
    EXPECT_EQ(block()->getId(), 1);
    // By name, run-t100 is the first layout, and the block takes its grid file and its name from
    // it.
    EXPECT_EQ(block()->getGridAbsoluteFileName(), folder + "/run-t100.fvlayout");
    EXPECT_EQ(block()->getName(0), "run-t100");
    ASSERT_EQ(block()->getBCCount(), 3);
    const QStringList names{"SYM", "Wall_upper", "farfield"};
    for (qint64 id = 1; id <= 3; ++id)
    {
        EXPECT_EQ(block()->getBCName(id), names.at(int(id - 1)));
        // Ids follow the sorted names, so Wall_upper is 2: the one condition of type 0, and the
        // one shown at first.
        EXPECT_EQ(block()->getBCType(id), id == 2 ? 0 : 4);
        const auto* shown = dynamic_cast<CSelectable*>(block()->getBCSelectable(1, id).value(0));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getVisible(false), id == 2) << id;
        if (id == 2) {
            EXPECT_EQ(shown->getDisplayType(), DisplayType_e(2));
        }
    }

    // X, Y and Z were not written as fields: the coordinates become variables beside P and T, each
    // with a solution registered for the simulation.
    const QStringList variables{"X", "Y", "Z", "P", "T"};
    for (const QString& name : variables)
    {
        const qint64 variable = VariableManager()->searchVariable(m_nId, name, VariablePosition_Nodes);
        EXPECT_NE(variable, -1) << name.toStdString();
        EXPECT_TRUE(SolutionManager()->hasSolution(variable, m_nId)) << name.toStdString();
    }
}

TEST_F(BlockImportTest, LayoutFolderFailures)
{
    // Cancelled: true, nothing made.
    EXPECT_TRUE(BlockImport::importLayoutFolder(*m_pSimulation, "-S", BlockImport::LayoutOrderByName));
    // Cancelling counts as success here, whereas the STAR-CD import returns false for it.
    EXPECT_TRUE(m_pSimulation->getItemList(0).isEmpty());

    TestPrompt().answer(m_Dir.filePath("gone"));
    EXPECT_FALSE(BlockImport::importLayoutFolder(*m_pSimulation, "-S", BlockImport::LayoutOrderByName));
    EXPECT_EQ(TestPrompt().lastCall().text, "Failed to open folder");

    // The folder exists but holds no layout yet, which is reported with a title and text of its
    // own, apart from a folder that cannot be opened.
    TestPrompt().answer(m_Dir.path());
    EXPECT_FALSE(BlockImport::importLayoutFolder(*m_pSimulation, "-S", BlockImport::LayoutOrderByName));
    EXPECT_EQ(TestPrompt().lastCall().title, "Analyze Error");
    EXPECT_EQ(TestPrompt().lastCall().text, "Failed to analyze simulation. File of fvlayout not found");

    // A later layout listing no grid is a step without values, told with its file and why; the steps
    // after it are read, and the views show the first step.
    writeGrid("g.cgns", {"Wall"});
    // Steps 1 and 3 share one grid file, so step 2 alone lacks values.
    ASSERT_TRUE(writeLayout(m_Dir.filePath("a-t1.fvlayout"), {"g.cgns"}));
    writeText(m_Dir.filePath("b-t2.fvlayout"), "no grid here\n");
    ASSERT_TRUE(writeLayout(m_Dir.filePath("c-t3.fvlayout"), {"g.cgns"}));
    TestPrompt().clear();
    TestPrompt().answer(m_Dir.path());
    // The import still returns true: the message is a warning, and the unreadable step stays in
    // the count of 3.
    EXPECT_TRUE(BlockImport::importLayoutFolder(*m_pSimulation, "-S", BlockImport::LayoutOrderByName));
    EXPECT_EQ(TestPrompt().lastCall().title, "Analyze Simulation");
    EXPECT_EQ(TestPrompt().lastCall().text, "These steps show no values:\nstep 2: " +
                                                QDir::toNativeSeparators(m_Dir.filePath("b-t2.fvlayout")) +
                                                " cannot be read: it lists no CGNS file");
    EXPECT_EQ(m_pSimulation->getTimeCodeCount(), 3);
    // One block in all also shows that the refused imports above left none behind.
    EXPECT_EQ(m_pSimulation->getItemList(0).size(), 1);
    EXPECT_EQ(SimulationManager()->getSimulationTimeCode(1, m_nId, true), 1);
}
