// Run folders whose echo or grids are damaged, opened through File > Analyze of the real
// main window: an echo line that cannot be read refuses the run with its file, number and
// what was expected; grids the echo names but that are missing or of another size than
// the echo gives leave the run open and are told, zone by zone. A refresh over an echo
// damaged since keeps the run as it was.

#include "modules/dravo/CAnalysedRunWindowFixture.h"
#include "modules/dravo/ZoneGridFiles.h"

#include "data/io/registry/CGridManager.h"
#include "framework/CItem.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

namespace
{
using DamagedRunsWindowTest = CAnalysedRunWindowFixture;
} // namespace

TEST_F(DamagedRunsWindowTest, EachSaysWhichFileAndWhatIsWrong)
{
    const QStringList whole{"# Execution H-hour: 10:00",
                            "########## boundary conditions and grid topology ##########",
                            "# zone a",
                            "# zone size: 5 x 4 x 3",
                            "# grid file: grid.x:1",
                            "# kmax ; i = 1,5 ; j = 1,4 ; noslip",
                            "#############",
                            "###### Out ######",
                            "# p3d: flow ; node ; do ; x ; y ; 0:end:1",
                            "# zone: a ; i=1,5 ; j=1,4 ; k=1,3",
                            "#############"};
    const IVector3D size(5, 4, 3);
    const struct
    {
        const char* name;
        QMap<int, QString> replaced; // echo lines by number, from 1
        int lastLine;                // 0: every line; else the line the file ends in, without its line feed
        bool withGridFile;           // the echo's "grid.x"; the result grid "flow.xyz" is always there
        QStringList message;         // "title: text" lines with %1 for the folder; empty: none
        bool opens;
        qint64 gridStatus;           // of the zone once the run opened: -1 its grid file read, 0 missing, 1 other size
        QStringList grids;           // the zone's grid files once the run opened
    } cases[] = {
        {"whole", {}, 0, true, {}, true, -1, {"flow.xyz"}},
        {"the grid file missing",
         {},
         0,
         false,
         {"Analyze Simulation: These grids of the run are not shown:", "zone a: %1/grid.x was not found"},
         true,
         0,
         {"flow.xyz"}},
        {"a zone deeper than its grids",
         {{4, "# zone size: 5 x 4 x 9"}, {10, "# zone: a ; i=1,5 ; j=1,4 ; k=1,9"}},
         0,
         true,
         {"Analyze Simulation: These grids of the run are not shown:",
          "zone a: block 1 of %1/grid.x has 5 x 4 x 3 nodes, global.log gives 5 x 4 x 9",
          "zone a: block 1 of %1/flow.xyz has 5 x 4 x 3 nodes, global.log gives 5 x 4 x 9"},
         true,
         1,
         {}},
        {"an echo cut in an output line",
         {{10, "# zone: a ; i=1,5 ; j=1"}},
         10,
         true,
         {"Analyze Error: Failed to read the configuration echo",
          "%1/global.log, line 10: the file ends in the middle of this line: expected the rest of the line and its "
          "line feed (the file is cut short)",
          "# zone: a ; i=1,5 ; j=1", "The run was not opened."},
         false,
         0,
         {}},
        {"an output line missing a field",
         {{10, "# zone: a ; i=1,5 ; j=1,4"}},
         0,
         true,
         {"Analyze Error: Failed to read the configuration echo",
          "%1/global.log, line 10: expected a zone and its i, j and k ranges, four fields separated by \";\"",
          "# zone: a ; i=1,5 ; j=1,4", "The run was not opened."},
         false,
         0,
         {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = m_Folder.filePath(QString("run%1").arg(n++));
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile echo(folder + "/global.log");
        ASSERT_TRUE(echo.open(QIODevice::WriteOnly));
        const int count = c.lastLine > 0 ? c.lastLine : whole.size();
        for (int line = 1; line <= count; ++line)
            echo.write((c.replaced.value(line, whole.at(line - 1)) + (line < count || c.lastLine == 0 ? "\n" : ""))
                           .toUtf8());
        echo.close();
        if (c.withGridFile) {
            ASSERT_TRUE(writeZoneGridFile(folder + "/grid.x", {size}));
        }
        ASSERT_TRUE(writeZoneGridFile(folder + "/flow.xyz", {size}));
        const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);

        TestPrompt().clear();
        const QVector<qint64> before = SimulationManager()->getSimulationIdList();
        const qint64 id = analyseRun(folder);
        QStringList shown;
        for (const SPromptCall& call : TestPrompt().calls())
            if (call.kind == "message")
                shown << (call.title + ": " + call.text).split('\n');
        EXPECT_EQ(shown, c.message.join('\n').replace("%1", folder).split('\n', Qt::SkipEmptyParts));
        if (!c.opens) {
            EXPECT_EQ(id, -1);
            EXPECT_EQ(SimulationManager()->getSimulationIdList(), before);
            EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), files);
            continue;
        }
        ASSERT_NE(id, -1);
        const QVector<CItem*> zones = SimulationManager()->getSimulation(id)->getItemList(0);
        ASSERT_EQ(zones.size(), 1);
        QStringList grids;
        for (const QString& file : GridManager()->getItemGridNameList(id, zones.first()->getId()))
            grids << QFileInfo(file).fileName();
        EXPECT_EQ(grids, c.grids);
        EXPECT_EQ(zones.first()->getGridStatus(), c.gridStatus);
    }
}

// The run's refresh over an echo cut since the run opened: the run keeps what it
// showed and says why it was not reloaded.
TEST_F(DamagedRunsWindowTest, ARefreshOverACutEchoKeepsTheRun)
{
    writeBlockRun(IVector3D(3, 3, 2), [](int, const IVector3D&) { return 1.0; });
    const qint64 id = analyseRun();
    ASSERT_NE(id, -1);
    ISimulation* run = SimulationManager()->getSimulation(id);
    const QVector<qint64> zones = run->getItemIdList(0);
    ASSERT_EQ(zones.size(), 1);
    QFile echo(m_Folder.filePath("global.log"));
    ASSERT_TRUE(echo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    echo.write("# Execution H-hour: 10:00\n########## boundary conditions and grid topology ##########\n# zone a\n"
               "# zone size: 3 x");
    echo.close();

    TestPrompt().clear();
    // What the run's refresh button of the items panel does.
    const CModuleInterface* module = ModuleManager()->getModule(qint64(ModuleTypeDravo));
    EXPECT_TRUE(module->startRefreshSimulation(id));
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Analyze Error");
    EXPECT_EQ(TestPrompt().lastCall().text,
              "Failed to read the configuration echo\n" + m_Folder.filePath("global.log") +
                  ", line 4: the file ends in the middle of this line: expected the rest of the line and its line "
                  "feed (the file is cut short)\n# zone size: 3 x\nThe run was not reloaded.");
    EXPECT_EQ(SimulationManager()->getSimulation(id), run);
    EXPECT_EQ(run->getItemIdList(0), zones);
    EXPECT_EQ(GridManager()->getItemGridNameList(id, zones.first()), QStringList{m_Folder.filePath("flow.xyzb")});
}
