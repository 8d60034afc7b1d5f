// Batch commands of the Dravo module, run through the built program.

#include "modules/dravo/CDravoSimulationFixture.h"

#include "common/CPipeGuard.h"
#include "common/DamagedSettingsFiles.h"
#include "modules/dravo/ZoneGridFiles.h"
#include "modules/dravo/module/CDravoModule.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
struct SRun
{
    int exitCode = -1;
    QByteArray output;
    QByteArray error;
};

class CDravoBatchTest : public CDravoSimulationFixture
{
protected:
    void SetUp() override
    {
        CDravoSimulationFixture::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        ASSERT_TRUE(m_Module.startSaveSimulation(path("f.tavlo"), m_nSimulationId));
    }
    QString path(const QString& name) const { return m_Folder.filePath(name); }
    // Runs the program on a Qt platform (none: it sees no display at all), with
    // settings of its own (the preferences at their defaults); a run that is not
    // over within the time limit is killed and gives exit code -1.
    SRun run(const QStringList& arguments, const QString& platform = "offscreen") const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(name);
        if (!platform.isEmpty())
            environment.insert("QT_QPA_PLATFORM", platform);
        environment.insert("XDG_CONFIG_HOME", m_Settings.path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TAVLO_BINARY_DIR "/tavlo"), arguments);
        SRun result;
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.exitCode = process.exitCode();
        result.output = process.readAllStandardOutput();
        result.error = process.readAllStandardError();
        return result;
    }
    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    CDravoModule m_Module;
    QTemporaryDir m_Folder;
    QTemporaryDir m_Settings;
};
} // namespace

TEST_F(CDravoBatchTest, CommandsAndTheirExitCodes)
{
    // The geometry part of the input file beside the simulation file.
    EXPECT_EQ(run({"Dravo", "2", path("f.tavlo"), "1"}).exitCode, 0);
    EXPECT_TRUE(readAll(path("input_geometry")).contains("-tavlo"));
    EXPECT_EQ(run({"Dravo", "2", path("missing.tavlo"), "1"}).exitCode, 1);
    EXPECT_EQ(run({"Dravo", "2", path("f.tavlo"), "7"}).exitCode, 1);

    EXPECT_EQ(run({"Dravo", "3", path("new.tavlo")}).exitCode, 0);
    EXPECT_TRUE(readAll(path("new.tavlo")).startsWith(readAll(path("f.tavlo")).left(14)));

    struct SCase
    {
        QStringList arguments;
        int exitCode;
    };
    const SCase cases[] = {
        {{"Dravo", "2"}, 1},
        {{"Dravo", "6"}, 0},
        {{"Dravo", "7", "x", "y"}, 0},
        {{"Dravo", "12", "x", "y"}, 1},
        // Not a number is command 0, which needs five arguments.
        {{"Dravo", "x", "f"}, 1},
        // Command 5 needs exactly a folder and a name, and a folder that holds a run.
        {{"Dravo", "5", path("f.tavlo")}, 1},
        {{"Dravo", "5", m_Folder.path(), "run", "extra"}, 1},
        {{"Dravo", "5", path("no-run"), "run"}, 1},
        {{"Dravo", "9", path("joined.tavlo")}, 1},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(run(c.arguments).exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
}

TEST_F(CDravoBatchTest, FreeStreamValuesAreSavedBack)
{
    EXPECT_EQ(run({"Dravo", "4", path("f.tavlo"), "999999", "2", "999999", "999999"}).exitCode, 0);
    const qint64 id = m_Module.startOpenDravoSimulation(path("f.tavlo"), 1, DravoLoadSimulationBatch, QString());
    auto* opened = CDravoModule::findSimulation(id);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->getSolver().getParameterDouble("Flow.Beta", 999), 2);
    EXPECT_EQ(opened->getSolver().getParameterDouble("Flow.Alpha", 999), m_pSimulation->getSolver().getParameterDouble("Flow.Alpha", 999));
    EXPECT_EQ(opened->getSolver().getParameterBool("Flow.UseISA", false),
              m_pSimulation->getSolver().getParameterBool("Flow.UseISA", false));
    SimulationManager()->removeSimulation(id, 1);
    EXPECT_EQ(run({"Dravo", "4", path("missing.tavlo"), "1", "2", "3", "4"}).exitCode, 1);
}

TEST_F(CDravoBatchTest, DigestIsThirtyTwoHexCharacters)
{
    const SRun result = run({"Dravo", "8", path("f.tavlo")});
    EXPECT_EQ(result.exitCode, 0);
    // No zones: the digest of "HashData" and an empty list.
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_5_15);
        stream << "HashData" << QStringList();
    }
    EXPECT_EQ(bytes.toHex(), QByteArray("0000000948617368446174610000000000"));
    EXPECT_EQ(result.output, QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    EXPECT_EQ(result.output.size(), 32);
}

TEST_F(CDravoBatchTest, JoinSkipsBadMatricesAndPrintsPathsAsText)
{
    const QString odd = path("odd %s %n.tavlo");
    QFile list(path("list.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write((odd + "\n1 0 0 0 0 1 0 0 0 0 1 0 0 0 0\n").toUtf8());
    list.write((path("f.tavlo") + "\n1 0 0 0 0 1 0 0 0 0 1 0 0 0 0  1\n").toUtf8());
    list.write((path("f.tavlo") + "\n1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n").toUtf8());
    list.close();
    const SRun result = run({"Dravo", "9", path("joined.tavlo"), path("list.txt")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, ("Invalid matrix for simulation " + odd + ". Skipping file\n" +
                              "Invalid matrix for simulation " + path("f.tavlo") + ". Skipping file\n" +
                              "TAVLO finished joining simulations\n")
                                 .toUtf8());
    EXPECT_TRUE(QFileInfo(path("joined.tavlo")).isFile());

    const SRun missing = run({"Dravo", "9", path("joined.tavlo"), path("nolist.txt")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.output, QByteArray());
    EXPECT_TRUE(
        missing.error.contains(("Failed to open file " + path("nolist.txt") + ": the file does not exist\n").toUtf8()))
        << missing.error.toStdString();
}

TEST_F(CDravoBatchTest, WrongCallsPrintTheUsageAndRunsThatFailDoNot)
{
    const QString noRun = path("no-run");
    ASSERT_TRUE(QDir().mkpath(noRun));
    // A run whose echo is cut in its third line says so on standard error.
    const QString cutRun = path("cut-run");
    ASSERT_TRUE(QDir().mkpath(cutRun));
    QFile cutEcho(cutRun + "/global.log");
    ASSERT_TRUE(cutEcho.open(QIODevice::WriteOnly));
    cutEcho.write("# Execution H-hour: 10:00\n########## boundary conditions and grid topology ##########\n# zone a");
    cutEcho.close();
    struct SCase
    {
        QStringList arguments;
        int exitCode;
        QByteArray errorStart; // empty: no usage text
    };
    const QByteArray usage = "Usage: tavlo [simulation file]\n";
    const SCase cases[] = {
        {{"--help"}, 0, usage},
        {{"-h"}, 0, usage},
        {{"--version"}, 2, "Unknown option --version\n" + usage},
        {{"Dravo"}, 2, "The module Dravo needs a batch command\n" + usage},
        {{"NoSuchModule", "1"}, 1, "Failed to locate the given module\n" + usage},
        {{"PLOT3D", "1"}, 1, "The module PLOT3D has no batch commands\n" + usage},
        {{"Dravo", "x"}, 1, usage},
        {{"Dravo", "0"}, 1, usage},
        {{"Dravo", "9"}, 1, usage},
        {{"Dravo", "12", "x", "y"}, 1, usage},
        {{"Dravo", "2", path("f.tavlo"), "99"}, 1, usage},
        {{"Dravo", "4", path("f.tavlo"), "one", "2", "3", "4"}, 1, usage},
        // Calls as the commands know them that fail at their work.
        {{"Dravo", "2", path("missing.tavlo"), "1"}, 1, QByteArray()},
        {{"Dravo", "5", noRun, "run"}, 1, QByteArray()},
        {{"Dravo", "5", cutRun, "run"},
         1,
         ("Analyze Error: Failed to read the configuration echo\n" + cutRun +
          "/global.log, line 3: the file ends in the middle of this line: expected the rest of the line and its line "
          "feed (the file is cut short)\n# zone a\nThe run was not opened.\n")
             .toUtf8()},
    };
    for (const SCase& c : cases) {
        const SRun result = run(c.arguments);
        const std::string call = c.arguments.join(' ').toStdString();
        EXPECT_EQ(result.exitCode, c.exitCode) << call;
        if (c.errorStart.isEmpty()) {
            EXPECT_FALSE(result.error.contains("Usage:")) << call << ": " << result.error.toStdString();
        } else {
            EXPECT_TRUE(result.error.contains(c.errorStart)) << call << ": " << result.error.toStdString();
        }
    }
    // The runs that did not load left their folders as they were.
    EXPECT_EQ(QDir(noRun).entryList(QDir::Files), QStringList());
    EXPECT_EQ(QDir(cutRun).entryList(QDir::Files), QStringList{"global.log"});

    // The window without any display: one line instead of an abort.
    const SRun window = run({}, QString());
    EXPECT_EQ(window.exitCode, 1);
    EXPECT_TRUE(window.error.contains("Tavlo needs a display")) << window.error.toStdString();
}

// On a platform that could show a dialog no command waits for one: what a box
// would say goes to standard error and the command ends with its status.
TEST_F(CDravoBatchTest, CommandsWithoutAWindowNeverWaitOnADialog)
{
    const QString missing = path("missing.tavlo");
    const QByteArray failed = "Open Simulation: Failed to open the selected file\n";
    QFile list(path("list.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write((missing + "\n1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n").toUtf8());
    list.close();
    struct SCase
    {
        QStringList arguments;
        int exitCode;
        QByteArray error;
    };
    const SCase cases[] = {
        {{"Dravo", "2", missing, "0"}, 1, failed},
        {{"Dravo", "1", missing}, 1, failed},
        {{"Dravo", "4", missing, "1", "2", "3", "4"}, 1, failed},
        {{"Dravo", "8", missing}, 1, failed},
        // A file of the list that cannot be read is skipped; the rest is joined and saved.
        {{"Dravo", "9", path("joined.tavlo"), path("list.txt")}, 0,
         "Import Simulation Items: Failed to open the selected file\n"},
    };
    for (const SCase& c : cases) {
        const std::string call = c.arguments.join(' ').toStdString();
        const SRun result = run(c.arguments, "minimal");
        EXPECT_EQ(result.exitCode, c.exitCode) << call;
        EXPECT_TRUE(result.error.contains(c.error)) << call << ": " << result.error.toStdString();
    }
    EXPECT_TRUE(QFileInfo(path("joined.tavlo")).isFile());
}

// The usage names the files command 2 writes; with the preferences at their
// defaults the command writes exactly those.
TEST_F(CDravoBatchTest, TheUsageSaysWhichInputFilesCommandTwoWrites)
{
    const SRun help = run({"--help"});
    ASSERT_EQ(help.exitCode, 0);
    const QString usage = QString::fromUtf8(help.error);
    const int from = usage.indexOf("tavlo Dravo 2");
    const QString command = usage.mid(from, usage.indexOf("tavlo Dravo 3") - from).simplified();
    EXPECT_EQ(command, "tavlo Dravo 2 <file> <mode> [group] write the input file beside the file: mode 1 "
                       "\"input_geometry\", mode 2 \"input_solver\", mode 0 both of them (one file \"input\" when "
                       "the preferences do not split the input file)");

    const struct
    {
        const char* mode;
        QStringList files;
    } cases[] = {
        {"0", {"f.tavlo", "input_geometry", "input_solver"}},
        {"1", {"f.tavlo", "input_geometry"}},
        {"2", {"f.tavlo", "input_solver"}},
    };
    for (const auto& c : cases) {
        const QString folder = path(QString("mode%1").arg(c.mode));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::copy(path("f.tavlo"), folder + "/f.tavlo"));
        EXPECT_EQ(run({"Dravo", "2", folder + "/f.tavlo", c.mode}).exitCode, 0) << c.mode;
        EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), c.files) << c.mode;
    }
}

// Command 2 writes the solver and the geometry file as a pair: when either cannot be written,
// neither is, and a pair written before stays as it was.
TEST_F(CDravoBatchTest, CommandTwoWritesBothInputFilesOrNeither)
{
    const struct
    {
        const char* name;
        const char* folderFile;   // made a folder, so that it cannot be written
        const char* formerSolver; // the text of an "input_solver" there before; null: none
    } cases[] = {
        {"the geometry file", "input_geometry", nullptr},
        {"the geometry file, beside an earlier solver file", "input_geometry", "earlier solver file\n"},
        {"the solver file", "input_solver", nullptr},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = path(QString("pair%1").arg(n++));
        ASSERT_TRUE(QDir().mkpath(folder + "/" + c.folderFile));
        ASSERT_TRUE(QFile::copy(path("f.tavlo"), folder + "/f.tavlo"));
        if (c.formerSolver) {
            QFile former(folder + "/input_solver");
            ASSERT_TRUE(former.open(QIODevice::WriteOnly));
            former.write(c.formerSolver);
        }
        const QStringList before = QDir(folder).entryList(QDir::Files, QDir::Name);
        const SRun result = run({"Dravo", "2", folder + "/f.tavlo", "0"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.error.contains(("Write File: Failed to open input file " + folder + "/" + c.folderFile +
                                           " for writing: it is a directory, not a file\n")
                                              .toUtf8()))
            << result.error.toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), before);
        if (c.formerSolver) {
            EXPECT_EQ(readAll(folder + "/input_solver"), QByteArray(c.formerSolver));
        }
    }
}

// A zone whose grid file is gone: no dialog, the file on standard error, and the
// command goes on to write the input file.
TEST_F(CDravoBatchTest, MissingGridFilesAreWrittenToStandardErrorAndTheCommandGoesOn)
{
    const QString grid = path("zone.x");
    ASSERT_TRUE(writeZoneGridFile(grid, {IVector3D(3, 3, 3)}));
    ASSERT_NE(m_pSimulation->createZone(grid, 0, IVector3D(3, 3, 3)), -1);
    ASSERT_TRUE(m_Module.startSaveSimulation(path("zone.tavlo"), m_nSimulationId));
    ASSERT_TRUE(QFile::remove(grid));

    for (const QString& platform : {QString("offscreen"), QString("minimal")}) {
        SCOPED_TRACE(platform.toStdString());
        QFile::remove(path("input_geometry"));
        const SRun result = run({"Dravo", "2", path("zone.tavlo"), "1"}, platform);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_TRUE(result.error.contains(("Grid Not Found: " + grid + " was not found (1 item)\n").toUtf8()))
            << result.error.toStdString();
        EXPECT_TRUE(readAll(path("input_geometry")).contains("-zone newp3d ")) << platform.toStdString();
    }
}

// A batch command that fails at a file names the path and the system's reason on standard error,
// and never puts a file in the place of what is no regular file.
TEST_F(CDravoBatchTest, FailuresNameThePathAndWhyAndLeaveWhatIsNoFile)
{
    const QString folder = path("folder");
    ASSERT_TRUE(QDir().mkdir(folder));
    CPipeGuard pipe(path("pipe"));
    ASSERT_TRUE(pipe.made());
    // A pipe where command 2 writes its geometry file.
    const QString pipeInput = path("piped");
    ASSERT_TRUE(QDir().mkdir(pipeInput));
    ASSERT_TRUE(QFile::copy(path("f.tavlo"), pipeInput + "/f.tavlo"));
    CPipeGuard inputPipe(pipeInput + "/input_geometry");
    ASSERT_TRUE(inputPipe.made());
    // A run whose echo is a link to a file that is gone.
    const QString runFolder = path("run");
    ASSERT_TRUE(QDir().mkdir(runFolder));
    ASSERT_TRUE(QFile::link(runFolder + "/gone.log", runFolder + "/global.log"));
    const QString directory = "it is a directory, not a file";
    const QString fifo = "it is a named pipe (FIFO), not a regular file";
    const struct
    {
        QStringList arguments;
        QString error;
    } cases[] = {
        {{"Dravo", "9", path("joined.tavlo"), folder}, "Failed to open file " + folder + ": " + directory},
        {{"Dravo", "9", path("joined.tavlo"), path("pipe")}, "Failed to open file " + path("pipe") + ": " + fifo},
        {{"Dravo", "3", folder}, "Save Simulation: Failed to open the selected file\n" + folder + ": " + directory},
        {{"Dravo", "3", path("pipe")},
         "Save Simulation: Failed to open the selected file\n" + path("pipe") + ": " + fifo},
        {{"Dravo", "2", pipeInput + "/f.tavlo", "1"},
         "Write File: Failed to open input file " + pipeInput + "/input_geometry for writing: " + fifo},
        {{"Dravo", "5", runFolder, "run"},
         "Analyze Error: Failed to analyze simulation. File " + runFolder + "/global.log not found\n" + runFolder +
             "/global.log: it is a link to " + runFolder + "/gone.log, which does not exist"},
    };
    for (const auto& c : cases) {
        const std::string call = c.arguments.join(' ').toStdString();
        const SRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 1) << call;
        EXPECT_TRUE(result.error.contains((c.error + "\n").toUtf8())) << call << ": " << result.error.toStdString();
        EXPECT_FALSE(result.output.contains("Failed")) << call;
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_FALSE(QFileInfo(path("pipe")).isFile());
    EXPECT_FALSE(QFileInfo(pipeInput + "/input_geometry").isFile());
    EXPECT_EQ(pipe.readers(), 0);
    EXPECT_EQ(inputPipe.readers(), 0);
    EXPECT_FALSE(QFileInfo::exists(path("joined.tavlo")));
}

// The program's start over a settings file that is no file or is damaged: the command runs, the
// report goes to standard error and the file as it was is kept beside the new one.
TEST_F(CDravoBatchTest, AStartOverADamagedSettingsFileSaysWhatItDidAndGoesOn)
{
    const QString settings = m_Settings.filePath("MORVEK/TAVLO.conf");
    ASSERT_TRUE(QDir().mkpath(m_Settings.filePath("MORVEK")));
    std::unique_ptr<CPipeGuard> pipe;
    for (const SDamagedSettingsFile& kind : damagedSettingsFiles(pipe)) {
        SCOPED_TRACE(kind.name);
        QByteArray made;
        ASSERT_TRUE(remakeSettingsFile(kind, settings, &made));
        const SRun result = run({"Dravo", "6"});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_TRUE(result.error.contains(("Preferences: " + kind.report(settings).join('\n') + "\n").toUtf8()))
            << result.error.toStdString();
        if (pipe)
            EXPECT_EQ(pipe->readers(), 0);
        expectKeptAside(kind, settings, made);
        // The next start finds nothing to say.
        EXPECT_FALSE(run({"Dravo", "6"}).error.contains("Preferences:"));
        pipe.reset();
    }
}
