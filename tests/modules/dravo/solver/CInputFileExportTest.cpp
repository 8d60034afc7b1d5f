/*
 * Exports a Dravo simulation to disk and compares the written text, the set of files and the
 * prompts with exact expectations. The fixture names the simulation, picks a path in a temporary
 * folder and gives two helpers: one exports everything to a single file and returns its text, the
 * other cuts off what stands before the geometry items. The tests add items, export with a list of
 * excluded ids, and read files or item names back. An export leaves state in the items, such as
 * numbers appended to names and the crop result, so the order of exports matters.
 */
#include "modules/dravo/CDravoSimulationFixture.h"

#include "common/CScriptedPrompt.h"
#include "framework/CDebugger.h"
#include "framework/CPreferences.h"
#include "modules/dravo/model/CBody.h"
#include "modules/dravo/model/CForcing.h"
#include "modules/dravo/model/CFormation.h"
#include "modules/dravo/model/CIntegrator.h"
#include "modules/dravo/model/CVertex.h"

#include <QFile>
#include <QTemporaryDir>

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{
// The expected name is "Wingcase" because the header drops the hyphen of "Wing-case", the name set
// in SetUp. Version and time are constants, so these comparisons need a fixed clock and program
// version.
const char* const g_sHeader = "#\t TAVLO Version 9.9\n"
                              "#\t Created on 05.03.24 07:09\n"
                              "#\t Simulation Name: Wingcase\n"
                              "-tavlo 1.30\n";
const char* const g_sIntegrators = "\n"
                                   "#----------------------#\n"
                                   "#     Integrators     #\n"
                                   "#----------------------#\n"
                                   "\n";
const char* const g_sGeometry = "\n\n"
                                "############################################\n"
                                "#           Geometry Section               #\n"
                                "############################################\n"
                                "\n\n";

// An absent file gives "<missing>" and not an empty text, so a test can tell a file that was not
// written from one written empty.
QString read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

QString fixture(const QString& name)
{
    return read(QStringLiteral(TAVLO_TEST_DATA_DIR "/dravo/%1").arg(name));
}

class CInputFileExport : public CDravoSimulationFixture
{
protected:
    void SetUp() override
    {
        CDravoSimulationFixture::SetUp();
        m_pSimulation->setName("Wing-case");
        m_sPath = m_Dir.filePath("input");
    }
    void TearDown() override
    {
        // EmptySimulationAsOneFile turns this preference off, while the split tests count on it
        // being on, so it is set back after each test.
        Preferences()->setParameter("DRAVO.IsSplitInputFile", true, true);
        CDravoSimulationFixture::TearDown();
    }
    // Writes the whole input file as one file; gives its text.
    QString single(const QVector<qint64>& excluded = {})
    {
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // After a failed export the text returned is whatever stood at the path before.
        EXPECT_TRUE(m_pSimulation->exportInputFile(m_sPath, InputFileModeAll, excluded, true, false));
        return read(m_sPath);
    }
    // The geometry part of the single file: what follows the geometry banner.
    QString geometry(const QVector<qint64>& excluded = {})
    {
        const QString text = single(excluded);
        return text.mid(text.indexOf(g_sGeometry) + QString(g_sGeometry).size());
    }

    QTemporaryDir m_Dir;
    QString m_sPath;
};
}

TEST_F(CInputFileExport, EmptySimulationAsOneFile)
{
    // With no items the two section banners are still written. The fourth argument, true here,
    // forces one file whatever the split preference says.
    EXPECT_EQ(single(), QString(g_sHeader) + fixture("solver_default_input_file.txt") + g_sIntegrators + g_sGeometry);
    EXPECT_TRUE(TestPrompt().calls().isEmpty());

    // The interactive command confirms a whole file.
    Preferences()->setParameter("DRAVO.IsSplitInputFile", false, true);
    // With the fourth argument false the preference decides, and it now asks for one file. The
    // fifth argument, true, asks for the confirmation; the call before passed false and gave no
    // prompt.
    ASSERT_TRUE(m_pSimulation->exportInputFile(m_sPath, InputFileModeAll, {}, false, true));
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Export Input File");
    EXPECT_EQ(TestPrompt().lastCall().text, "The input file was exported successfully " + m_sPath);
}

TEST_F(CInputFileExport, SplitFilesAndModes)
{
    ASSERT_TRUE(m_pSimulation->exportInputFile(m_sPath, InputFileModeAll, {}, false, true));
    EXPECT_EQ(read(m_sPath), "<missing>");
    EXPECT_EQ(read(m_sPath + "_solver"), QString(g_sHeader) + fixture("solver_default_solver_input.txt"));
    // Each part has its own full header. The integrators go to the geometry part, not to the
    // solver part.
    EXPECT_EQ(read(m_sPath + "_geometry"),
              QString(g_sHeader) + fixture("solver_default_geometry_input.txt") + g_sIntegrators + g_sGeometry);
    // One message, naming the folder of the files (the case was never saved, so it has no directory).
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().text, "The input file was exported successfully in directory " + m_Dir.path());

    // Batch mode: the modes alone, no message.
    QTemporaryDir other;
    const QString path = other.filePath("input");
    TestPrompt().clear();
    ASSERT_TRUE(m_pSimulation->exportInputFile(path, InputFileModeSolver, {}, false, false));
    EXPECT_TRUE(QFile::exists(path + "_solver"));
    EXPECT_FALSE(QFile::exists(path + "_geometry"));
    ASSERT_TRUE(m_pSimulation->exportInputFile(path, InputFileModeGeometry, {}, false, false));
    EXPECT_TRUE(QFile::exists(path + "_geometry"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}

// Names are made unique with a suffix, and zones are served before bodies although the body has
// the lowest id. Zone 2 keeps "Wing", zone 3 gets "Wing_Id2", and body 1 finds both taken and gets
// "Wing_Id3". Vertex 4 is itself called "Wing_Id2", which zone 3 now uses, so it becomes
// "Wing_Id2_Id2".
TEST_F(CInputFileExport, UniqueNamesInSortedOrder)
{
    add<CBody>(ItemTypeBody, 1, "Wing");
    add<CZone>(ItemTypeZone, 2, "Wing");
    add<CZone>(ItemTypeZone, 3, "Wing");
    add<CVertex>(ItemTypeVertex, 4, "Wing_Id2");
    add<CVertex>(ItemTypeVertex, 5, "Tip");
    single({5});
    const auto appended = [&](qint64 id) {
        return static_cast<CDravoItem*>(m_pSimulation->getItem(id, -1))->getNameInFile(-1);
    };
    EXPECT_EQ(appended(2), "Wing");
    EXPECT_EQ(appended(3), "Wing_Id2");
    EXPECT_EQ(appended(1), "Wing_Id3");
    EXPECT_EQ(appended(4), "Wing_Id2_Id2");
    EXPECT_EQ(m_pSimulation->getItemList(ItemTypeZone).at(0)->getParameterInt("#AppendedId", 99), 99);

    // An excluded item keeps the number it had.
    static_cast<CDravoItem*>(m_pSimulation->getItem(5, -1))->setAppendedId(7);
    single({5});
    // "Tip" is unique, so numbering it afresh would have given the plain name; the 7 survives
    // because the export passes over excluded items.
    EXPECT_EQ(appended(5), "Tip_Id7");
    EXPECT_TRUE(geometry({5}).contains("-body new Wing_Id3 external \n"));
}

TEST_F(CInputFileExport, ManyItemsOfOneNameTakeTheLowestFreeNumbers)
{
    // The second item takes Z_Id2 and the third keeps its own Z_Id4. The fourth takes Z_Id3, and
    // the fifth skips 2, 3 and 4 and takes Z_Id5. The sixth is called Z_Id3, which is taken by
    // then, so it becomes Z_Id3_Id2, and the seventh gets Z_Id6. Names still to come do not block
    // a number.
    const QStringList names = {"Z", "Z", "Z_Id4", "Z", "Z", "Z_Id3", "Z"};
    for (int n = 0; n < names.size(); ++n)
        add<CZone>(ItemTypeZone, n + 1, names.at(n));
    single({});
    QStringList written;
    for (const CItem* zone : m_pSimulation->getItemList(ItemTypeZone))
        written << static_cast<const CDravoItem*>(zone)->getNameInFile(-1);
    EXPECT_EQ(written, (QStringList{"Z", "Z_Id2", "Z_Id4", "Z_Id3", "Z_Id5", "Z_Id3_Id2", "Z_Id6"}));
}

TEST_F(CInputFileExport, OrderOfItemsAndParents)
{
    auto* formation = add<CFormation>(ItemTypeFormation, 1, "Outer");
    auto* inner = add<CFormation>(ItemTypeFormation, 2, "Inner");
    auto* body = add<CBody>(ItemTypeBody, 3, "B");
    add<CVertex>(ItemTypeVertex, 4, "P");
    auto* free = add<CBody>(ItemTypeBody, 5, "Free");
    add<CVertex>(ItemTypeVertex, 6, "Q");
    formation->addChild(2, false);
    inner->addChild(3, false);
    body->addChild(4, false);
    free->addChild(6, false);

    // Bodies before formations; a formation with a parent is written on its own too;
    // items with a parent only through it; the body counter runs in writing order.
    EXPECT_EQ(geometry(), "# Body: Free (1001)\n-body new Free external \n-vertex Q 0 0 0\n\n\n"
                          "-formation new Outer\n-formation new Inner\n"
                          "# Body: B (1002)\n-body new B external \n-vertex P 0 0 0\n\n\n"
                          "-formation clear\n\n-formation clear\n\n"
                          "-formation new Inner\n"
                          "# Body: B (1003)\n-body new B external \n-vertex P 0 0 0\n\n\n"
                          "-formation clear\n\n");
    // Each export starts the counters again.
    EXPECT_TRUE(geometry().startsWith("# Body: Free (1001)\n"));
    // No zone or phantom was written, so both counters still stand at their start; the first zone
    // of an export is numbered 3001.
    EXPECT_EQ(m_pSimulation->getItemCounter(ItemTypeZone), 3001);
    EXPECT_EQ(m_pSimulation->getItemCounter(ItemTypePhantom), 2001);

    // An excluded top-level item is left out; an excluded child is left out of its parent.
    EXPECT_EQ(geometry({5, 2}), "-formation new Outer\n-formation clear\n\n");
}

TEST_F(CInputFileExport, IntegratorsAndForceOverlaps)
{
    add<CZone>(ItemTypeZone, 1, "A", IVector3D(10, 10, 10));
    add<CZone>(ItemTypeZone, 2, "B", IVector3D(10, 10, 10));
    // Each forcing joins the same two zones and differs in priority. Its id goes into logi, so an
    // output line tells which item it came from.
    const auto overlap = [&](qint64 id, const QString& name, qint64 priority) {
        auto* forcing = add<CForcing>(ItemTypeForcing, id, name);
        forcing->setZoneId(0, 1);
        forcing->setZoneId(1, 2);
        forcing->setParameter("Priority", priority, qint64(0));
        forcing->setLogi(id);
    };
    overlap(3, "low", 0);
    // A priority of -1 keeps the overlap out of the file: no line with logi = 4 is expected below.
    overlap(4, "never", -1);
    overlap(5, "high", 3);
    // This is 2 to the power 62. Cut to 32 bits it would be 0 and fall behind 3, so the expected
    // first place needs a full 64-bit comparison.
    overlap(6, "huge", 4611686018427387904LL);
    add<CIntegrator>(ItemTypeIntegrator, 7, "I1");
    add<CIntegrator>(ItemTypeIntegrator, 8, "I2");
    m_pSimulation->getSolver().setNumericalEquationSet(EquationSetInviscid);
    const QString text = single({7, 1});
    // Integrators even when excluded; force overlaps by descending priority, whatever is excluded.
    EXPECT_TRUE(text.contains(QString(g_sIntegrators) + "-force I1 impermeable \n\n-force I2 impermeable \n\n" +
                              g_sGeometry));
    // The overlaps on the excluded zone write nothing; each top-level item is followed by a blank line.
    const QString zoneB = "# Zone: B (3001)\n# AutoBody: B (1001)\n-body new body_B external\n"
                          "-zone newp3d  0 B\n# ZonePointCount: 1000\n";
    // With A left out, B takes the first numbers, 3001 and 1001; in the full export below it gets
    // 3002 and 1002. The point count is 10 * 10 * 10.
    EXPECT_TRUE(text.endsWith(QString(g_sGeometry) + zoneB + "\n"));
    EXPECT_EQ(geometry(), "# Zone: A (3001)\n# AutoBody: A (1001)\n-body new body_A external\n"
                          "-zone newp3d  0 A\n# ZonePointCount: 1000\n\n"
                          "# Zone: B (3002)\n# AutoBody: B (1002)\n-body new body_B external\n"
                          "-zone newp3d  0 B\n# ZonePointCount: 1000\n\n"
                          "-chimera force.project A kmin  B kmin   logi = 6 \n\n"
                          "-chimera force.project A kmin  B kmin   logi = 5 \n\n"
                          "-chimera force.project A kmin  B kmin   logi = 3 \n\n");
}

TEST_F(CInputFileExport, FailuresLeaveThePreviousFile)
{
    // A folder that does not exist.
    const QString missing = m_Dir.filePath("no/such/input");
    // False as the fifth argument holds back the success message; a failure still prompts.
    EXPECT_FALSE(m_pSimulation->exportInputFile(missing, InputFileModeAll, {}, true, false));
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Write File");
    EXPECT_EQ(TestPrompt().lastCall().text,
              "Failed to open input file " + missing + " for writing: No such file or directory");
    // Batch mode keeps quiet.
    m_pSimulation->setParameter("IsBatchMode", true, false);
    EXPECT_FALSE(m_pSimulation->exportInputFile(missing, InputFileModeAll, {}, true, false));
    EXPECT_EQ(TestPrompt().calls().size(), 1);
    m_pSimulation->setParameter("IsBatchMode", false, false);

    // A name that would break the header, and a solver part that cannot be written.
    QFile old(m_sPath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old\n");
    old.close();
    // Written as it stands, this name would end the header's comment line and put "-solve mach 9"
    // on a line of its own, where it reads as a command.
    m_pSimulation->setName("Wing\n-solve mach 9");
    EXPECT_FALSE(m_pSimulation->exportInputFile(m_sPath, InputFileModeAll, {}, true, false));
    EXPECT_EQ(read(m_sPath), "old\n");
    EXPECT_EQ(TestPrompt().lastCall().title, "Input Error");
    // The name is valid again, so the next failure comes from the solver part.
    m_pSimulation->setName("Wing-case");
    m_pSimulation->getSolver().setSimulationId(-1);
    EXPECT_FALSE(m_pSimulation->exportInputFile(m_sPath, InputFileModeAll, {}, true, false));
    EXPECT_EQ(read(m_sPath), "old\n");
    m_pSimulation->getSolver().setSimulationId(m_nSimulationId);
    EXPECT_FALSE(m_pSimulation->exportInputFile(QString(), InputFileModeAll, {}, true, false));
    // In a split export the geometry file waits for the solver file.
    m_pSimulation->getSolver().setSimulationId(-1);
    EXPECT_FALSE(m_pSimulation->exportInputFile(m_sPath, InputFileModeAll, {}, false, true));
    EXPECT_FALSE(QFile::exists(m_sPath + "_geometry"));
    m_pSimulation->getSolver().setSimulationId(m_nSimulationId);
}

TEST_F(CInputFileExport, GroupOfTheWrittenFile)
{
    QTemporaryDir dir;
    const QString log = dir.filePath("debug.log");
    Debugger()->setFileName(log);
    // A group that does not exist: the file is written and the failed hand-over logged.
    m_pSimulation->setOSGroup("no-such-group-of-tavlo");
    // A failed group change does not fail the export: the result is still true.
    EXPECT_TRUE(m_pSimulation->exportInputFile(m_sPath, InputFileModeSolver, {}, false, false));
    EXPECT_TRUE(QFile::exists(m_sPath + "_solver"));
    Debugger()->reset();
    EXPECT_TRUE(read(log).contains("Failed to give the group no-such-group-of-tavlo access to " + m_sPath + "_solver"));
}

TEST_F(CInputFileExport, CroppingRunsFirst)
{
    auto* a = add<CZone>(ItemTypeZone, 1, "A", IVector3D(61, 6, 3));
    add<CZone>(ItemTypeZone, 2, "B", IVector3D(41, 6, 3));
    auto* body = add<CBody>(ItemTypeBody, 3, "Wing");
    body->addChild(1, false);
    m_pSimulation->setCropMethod(2);
    m_pSimulation->setBoardCount(2);
    // The free zone B is written first and takes the first automatic body number.
    EXPECT_TRUE(geometry().contains("# Body: Wing (1002)\n-body new Wing external multiblock\n"));
    // The test makes no crop call itself, so the flag shows that the export did the cropping.
    EXPECT_TRUE(a->isCropped());
    // Even the solver file alone recomputes them.
    m_pSimulation->setCropMethod(0);
    // With method 0, an export of the solver part alone still clears the crop left by the export
    // before it.
    m_pSimulation->exportInputFile(m_sPath, InputFileModeSolver, {}, false, false);
    EXPECT_FALSE(a->isCropped());
}
