// Run folders whose echo, grids or results are damaged, opened through File > Analyze of
// the real main window: an echo line that cannot be read refuses the run with its file,
// number and what was expected; grids the echo names, or the run's own grids where it
// names none, that are missing, cut or of another size than the echo gives leave the run
// open and are told, zone by zone, as are result files that cannot be read, whose step
// then shows no values. A refresh over an echo damaged since keeps the run as it was.

#include "modules/dravo/CAnalysisItemsWindowFixture.h"
#include "modules/dravo/ZoneGridFiles.h"

#include "analysis/filter/CFluxDataFilter.h"
#include "data/io/CPlot3DFile.h"
#include "data/io/registry/CGridManager.h"
#include "framework/CItem.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

namespace
{
using DamagedRunsWindowTest = CAnalysisItemsWindowFixture;

// The message boxes shown since the prompt was cleared, as "title: text" lines.
QStringList shownMessages()
{
    QStringList shown;
    for (const SPromptCall& call : TestPrompt().calls())
        if (call.kind == "message")
            shown << (call.title + ": " + call.text).split('\n');
    return shown;
}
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
        // The zone is drawn from the run's own grid: said so, not that its grid is not shown.
        {"the grid file missing",
         {},
         0,
         false,
         {"Analyze Simulation: These grid files named in global.log are not used; the run's own grids draw their "
          "zones:",
          "zone a: %1/grid.x was not found; the zone is drawn from %1/flow.xyz"},
         true,
         0,
         {"flow.xyz"}},
        // Without a grid-file line, the run's own grid of another size is told once, and not as missing.
        {"the run's own grid of another size",
         {{4, "# zone size: 5 x 4 x 9"},
          {5, "# kmax ; i = 1,5 ; j = 1,4 ; noslip"},
          {10, "# zone: a ; i=1,5 ; j=1,4 ; k=1,9"}},
         0,
         false,
         {"Analyze Simulation: These grids of the run are not shown:",
          "zone a: block 1 of %1/flow.xyz has 5 x 4 x 3 nodes, global.log gives 5 x 4 x 9"},
         true,
         0,
         {}},
        // A zone has one grid block: a second line naming another file refuses the echo, naming both.
        {"two grid-file lines naming different files",
         {{6, "# grid file: other.x:1"}},
         0,
         true,
         {"Analyze Error: Failed to read the configuration echo",
          "%1/global.log, line 6: zone a has its grid file from line 5 already, \"# grid file: grid.x:1\"; this "
          "line names another, and a zone has one grid block",
          "# grid file: other.x:1", "The run was not opened."},
         false,
         0,
         {}},
        {"the same grid file named twice", {{6, "# grid file: ./grid.x:1"}}, 0, true, {}, true, -1, {"flow.xyz"}},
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
        EXPECT_EQ(shownMessages(), c.message.join('\n').replace("%1", folder).split('\n', Qt::SkipEmptyParts));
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

// An echo that is not 8-bit text, or a "global.log" that is a folder, is refused in one box that
// names the file and the true reason; no run opens.
TEST_F(DamagedRunsWindowTest, AnEchoThatIsNoTextOrNoFileIsRefusedInOneBox)
{
    writeLog(IVector3D(2, 2, 2));
    QFile written(m_Folder.filePath("global.log"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString echo = QString::fromUtf8(written.readAll());
    written.close();
    const auto utf16 = [&echo](bool littleEndian, bool marked) {
        QByteArray bytes;
        if (marked)
            bytes += littleEndian ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
        for (const QChar c : echo) {
            const char low = char(c.unicode() & 0xff);
            const char high = char(c.unicode() >> 8);
            bytes += littleEndian ? QByteArray(1, low) + QByteArray(1, high) : QByteArray(1, high) + QByteArray(1, low);
        }
        return bytes;
    };
    const QString encoding = "Read File: Failed to read global.log\n%1/global.log: the file is not a text in the "
                             "expected encoding: ";
    const struct
    {
        const char* name;
        QByteArray bytes; // the echo file's bytes; null: "global.log" is a folder
        QString message;  // %1 the folder
    } cases[] = {
        {"UTF-16, little-endian", utf16(true, true),
         encoding + "it is UTF-16 (little-endian) text (it begins with the byte order mark of that encoding), where "
                    "the solver writes 8-bit text"},
        {"UTF-16, big-endian", utf16(false, true),
         encoding + "it is UTF-16 (big-endian) text (it begins with the byte order mark of that encoding), where the "
                    "solver writes 8-bit text"},
        {"UTF-16 without a byte order mark", utf16(true, false),
         encoding + "line 1 holds a zero byte, which 8-bit text never does (it may be UTF-16 text without a byte "
                    "order mark)"},
        {"a folder", QByteArray(),
         "Read File: Failed to open global.log file for reading\n%1/global.log: it is a folder, not a file"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = m_Folder.filePath(QString("echo%1").arg(n++));
        ASSERT_TRUE(QDir().mkpath(folder));
        if (c.bytes.isNull()) {
            ASSERT_TRUE(QDir().mkpath(folder + "/global.log"));
        } else {
            QFile file(folder + "/global.log");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        TestPrompt().clear();
        const QVector<qint64> before = SimulationManager()->getSimulationIdList();
        EXPECT_EQ(analyseRun(folder), -1);
        EXPECT_EQ(SimulationManager()->getSimulationIdList(), before);
        EXPECT_EQ(shownMessages().join('\n'), QString(c.message).replace("%1", folder));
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

// A transient run as the solver writes it, whose echo names no grid file: the zone's grid is
// the run's own "flow.xyz", its values "flow-100.q" and "flow-200.q" (R 1 and 2 everywhere).
// Each damage is told with its file and what is wrong, the run opens with both time codes,
// and a flux table of the zone's I = 1 face (of area 2) over both steps shows no number at a
// step whose values cannot be read, never another step's.
TEST_F(DamagedRunsWindowTest, ARunsOwnGridsAndValuesSayWhatCannotBeShown)
{
    const IVector3D size(3, 3, 2);
    // The Q file of one zone block whose R is r at every node.
    const auto qFile = [](const IVector3D& block, double r) {
        CFileBytes bytes;
        bytes.i32(1).i32(qint32(block.i)).i32(qint32(block.j)).i32(qint32(block.k));
        for (int n = 0; n < 4; ++n)
            bytes.f64(0.0);
        const qint64 nodes = block.i * block.j * block.k;
        for (int v = 0; v < 5; ++v)
            for (qint64 n = 0; n < nodes; ++n)
                bytes.f64(v == 0 || v == 1 ? r : v == 4 ? 3.0 * r : 0.0);
        return bytes;
    };
    const auto cut = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadWrite) && file.resize(file.size() / 2);
    };
    const struct
    {
        const char* name;
        QString zoneSize;         // of the echo
        bool gridFileLine;        // the echo names "flow.xyz" as the zone's grid
        std::function<bool(const QString&)> damage; // done to the written folder
        QStringList message;      // "title: text" lines, %1 the folder; a line "$Q" or "$G" takes the reason
                                  // why flow-200.q or flow.xyz cannot be read
        QStringList grids;        // the zone's grid files once the run opened
        QStringList integrals;    // the flux table's Int(S * Nx) at time index 1 and 2 ("-": no number)
        QStringList read;         // the "Read Data" messages of the table's values, as message
    } cases[] = {
        {"whole", "3 x 3 x 2", false, [](const QString&) { return true; }, {}, {"flow.xyz"}, {"2", "4"}, {}},
        {"the grid file deleted",
         "3 x 3 x 2",
         false,
         [](const QString& folder) { return QFile::remove(folder + "/flow.xyz"); },
         {"Analyze Simulation: These grids of the run are not shown:",
          "zone a: global.log names no grid file for it, and %1 holds none of the grid files of its outputs "
          "(flow.xyzb, flow.xyz)"},
         {},
         {"-", "-"},
         {}},
        {"a zone deeper than the run's grid",
         "3 x 3 x 3",
         false,
         [](const QString&) { return true; },
         {"Analyze Simulation: These grids of the run are not shown:",
          "zone a: block 1 of %1/flow.xyz has 3 x 3 x 2 nodes, global.log gives the zone 3 x 3 x 3; the rest of "
          "the zone is not shown"},
         {"flow.xyz"},
         {"2", "4"},
         {}},
        {"a Q file cut in half",
         "3 x 3 x 2",
         false,
         [&cut](const QString& folder) { return cut(folder + "/flow-200.q"); },
         {"Analyze Simulation: These values of the run are not shown:", "step 200: %1/flow-200.q cannot be read: $Q"},
         {"flow.xyz"},
         {"2", "-"},
         {"Read Data: Failed to read the values of %1/flow-200.q: $Q. Its values are not shown."}},
        {"a Q block of another size",
         "3 x 3 x 2",
         false,
         [&qFile](const QString& folder) { return qFile(IVector3D(3, 3, 1), 2.0).write(folder + "/flow-200.q"); },
         {"Analyze Simulation: These values of the run are not shown:",
          "zone a: block 1 of %1/flow-200.q has 3 x 3 x 1 nodes, global.log gives 3 x 3 x 2"},
         {"flow.xyz"},
         {"2", "-"},
         {"Read Data: Failed to read the values of %1/flow-200.q: its block 1 has 3 x 3 x 1 nodes, the block it is "
          "shown on 3 x 3 x 2. Its values are not shown."}},
        {"the grid the echo names cut in half",
         "3 x 3 x 2",
         true,
         [&cut](const QString& folder) { return cut(folder + "/flow.xyz"); },
         {"Analyze Simulation: These grids of the run are not shown:", "zone a: %1/flow.xyz cannot be read: $G"},
         {},
         {"-", "-"},
         {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = m_Folder.filePath(QString("transient%1").arg(n++));
        ASSERT_TRUE(QDir().mkpath(folder));
        QStringList echo{"# Execution H-hour: 10:00", "########## boundary conditions and grid topology ##########",
                         "# zone a", "# zone size: " + c.zoneSize};
        if (c.gridFileLine)
            echo << "# grid file: flow.xyz:1";
        echo << "# imin ; j = 1,3 ; k = 1,2 ; noslip"
             << "# kmax ; i = 1,3 ; j = 1,3 ; noslip"
             << "#############"
             << "###### Out ######"
             << "# p3d: flow ; node ; do ; x ; y ; 0:end:100"
             << "# zone: a ; i=1,3 ; j=1,3 ; k=1,2"
             << "#############";
        QFile log(folder + "/global.log");
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write((echo.join('\n') + '\n').toUtf8());
        log.close();
        ASSERT_TRUE(writeZoneGridFile(folder + "/flow.xyz", {size}));
        ASSERT_TRUE(qFile(size, 1.0).write(folder + "/flow-100.q"));
        ASSERT_TRUE(qFile(size, 2.0).write(folder + "/flow-200.q"));
        ASSERT_TRUE(c.damage(folder));

        TestPrompt().clear();
        m_nRun = analyseRun(folder);
        ASSERT_NE(m_nRun, -1);
        const auto expectedLines = [&folder](QStringList lines) {
            for (QString& line : lines)
                line.replace("%1", folder)
                    .replace("$Q", CPlot3DFile::fileProblem(folder + "/flow-200.q", CPlot3DFile::QKind))
                    .replace("$G", CPlot3DFile::fileProblem(folder + "/flow.xyz", CPlot3DFile::GridKind));
            return lines;
        };
        EXPECT_EQ(shownMessages(), expectedLines(c.message));

        ISimulation* run = SimulationManager()->getSimulation(m_nRun);
        const QVector<CItem*> zones = run->getItemList(ItemTypeZone);
        ASSERT_EQ(zones.size(), 1);
        QStringList grids;
        for (const QString& file : GridManager()->getItemGridNameList(m_nRun, zones.first()->getId()))
            grids << QFileInfo(file).fileName();
        EXPECT_EQ(grids, c.grids);
        ASSERT_EQ(run->getTimeCodeCount(), 2);
        EXPECT_EQ(run->TimeIndexToTimeCode(1), 100.0);
        EXPECT_EQ(run->TimeIndexToTimeCode(2), 200.0);

        // R over the I = 1 face at both steps: a row per step, a number only where the step reads.
        m_nView = m_pWindow->getActiveViewId();
        m_nZone = zones.first()->getId();
        CSurfaceSelectable* face = adopt(new CSurfaceSelectable(DravoMask::Surfaces, m_nRun, m_nView, m_nZone,
                                                                Face_Imin, true));
        CAnalyzeItem* item = createItem("Table", "Flux Integration", AnalyzeItem_FluxTable);
        ASSERT_NE(item, nullptr);
        drop(item, {face});
        ASSERT_EQ(DataFilterManager()->getDataFilterList().size(), 1);
        CDataFilter* flux = DataFilterManager()->getDataFilterList().first();
        flux->setPropertyValue("BindToCurrentTime", false);
        const QTableWidget* table = shownTable(item);
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->rowCount(), 2);
        EXPECT_EQ(tableText(table, 0, "Time Index"), "1");
        EXPECT_EQ(tableText(table, 1, "Time Index"), "2");
        EXPECT_EQ(QStringList({tableText(table, 0, "Int(S * Nx)"), tableText(table, 1, "Int(S * Nx)")}), c.integrals);
        // The values that could not be read as the table was made are told, once, with the true reason.
        QCoreApplication::processEvents();
        QStringList read;
        for (const QString& line : shownMessages())
            if (line.startsWith("Read Data: "))
                read << line;
        EXPECT_EQ(read, expectedLines(c.read));

        AnalyzeItemManager()->clearItems();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DataFilterManager()->shutdown();
    }
}
