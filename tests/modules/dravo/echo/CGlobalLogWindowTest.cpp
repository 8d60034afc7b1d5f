// A run's "global.log" imported through File > Import > "Global.log..." of the
// real main window, and the input file written afterwards.

#include "modules/dravo/CDravoWindowFixture.h"
#include "modules/dravo/ZoneGridFiles.h"

#include "common/CPipeGuard.h"
#include "data/io/CPlot3DFile.h"
#include "framework/CSelectableManager.h"
#include "modules/dravo/module/DravoMasks.h"
#include "modules/dravo/selection/CDravoBCSelectable.h"
#include "ui/ItemPanelHeaders.h"
#include "modules/dravo/model/CLogItem.h"
#include "modules/dravo/model/CZone.h"
#include "modules/dravo/solver/CSolverRequestWriter.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

namespace
{
class CGlobalLogWindow : public CDravoWindowFixture
{
protected:
    // An echo of one execution with the zone Wing, then the sections.
    static QStringList echo(const QStringList& sections)
    {
        return QStringList{"# Execution H-hour: 10:00", "########## boundary conditions and grid topology ##########",
                           "# zone Wing", "# zone size: 5 x 5 x 5", "#############"} +
               sections;
    }
    QAction* undo() const { return findAction(m_pWindow->getActionList(), "Undo"); }
};
} // namespace

TEST_F(CGlobalLogWindow, EquationSetSchemeAndDefaultsReachTheInputFile)
{
    CSolver& solver = m_pSimulation->getSolver();
    solver.setNumericalMethod(1);
    solver.setParameter("Numerical.AxisymmetricMode", true, false);

    // A truncated log: no equation set, no scheme; its defaults are read.
    ASSERT_TRUE(
        importGlobalLog(write(echo({"## Defaults ", "# detect.tolerance : 1e-6", "# detect : no", "#############"}),
                              "truncated/global.log")));
    ASSERT_EQ(m_pSimulation->getItemList(ItemTypeZone).size(), 1);
    QStringList lines = inputFile();
    EXPECT_FALSE(lines.contains("-solve precondition"));
    // Implicit without b2, axisymmetric: as before the import.
    EXPECT_FALSE(lines.contains("-solve b2"));
    EXPECT_TRUE(lines.contains("-solve axisymmetric uniform.dt"));
    EXPECT_TRUE(lines.contains("-sim detect.tolerance " + QString::number(1e-6, 'g', 20)));
    EXPECT_TRUE(lines.contains("-sim detect no"));

    // A log whose equation set does not switch low-Mach preconditioning off.
    ASSERT_TRUE(
        importGlobalLog(write(echo({"## Equation Set", "# Set: spg.turbulent", "#############"}), "full/global.log")));
    lines = inputFile();
    EXPECT_TRUE(lines.contains("-solve precondition"));
    EXPECT_FALSE(lines.contains("-solve b2"));

    // Each import is one step.
    ASSERT_TRUE(undo() && undo()->isEnabled());
    undo()->trigger();
    EXPECT_FALSE(inputFile().contains("-solve precondition"));
    EXPECT_EQ(m_pSimulation->getItemList(ItemTypeZone).size(), 1);
}

TEST_F(CGlobalLogWindow, ZoneChimeraSettingsReachTheInputFileAndATruncatedLogKeepsThem)
{
    const auto chimeraLines = [](const QStringList& lines) {
        return lines.filter(QRegularExpression("^-sim chimera "));
    };
    ASSERT_TRUE(
        importGlobalLog(write(echo({"## Chimera", "# auto.overlap.minimization : yes", "# auto.enclave.match : yes",
                                    "# zone : Wing", "# detect : no", "# layers : 3", "#############"}),
                              "run/global.log")));
    QStringList lines = inputFile();
    EXPECT_EQ(lines.count("-zone detect no"), 1);
    EXPECT_FALSE(lines.contains("-zone bc noslip"));
    EXPECT_EQ(lines.count("-zone chimera layers 3"), 1);
    const QStringList runLines = chimeraLines(lines);
    EXPECT_TRUE(runLines.contains("-sim chimera auto.enclave.match"));

    // A log without "## Chimera" adds its zone and changes no chimera setting.
    const QByteArray before = m_pSimulation->saveStateByteArray();
    ASSERT_TRUE(importGlobalLog(write(echo({"## Scheme", "#############"}), "truncated/global.log")));
    ASSERT_EQ(m_pSimulation->getItemList(ItemTypeZone).size(), 2);
    lines = inputFile();
    EXPECT_EQ(lines.count("-zone detect no"), 1);
    EXPECT_EQ(lines.count("-zone chimera layers 3"), 1);
    EXPECT_EQ(chimeraLines(lines), runLines);

    ASSERT_TRUE(undo() && undo()->isEnabled());
    undo()->trigger();
    EXPECT_TRUE(m_pSimulation->getIsSameStateByteArray(before));
}

TEST_F(CGlobalLogWindow, LogRequestsReadTheirFilesBesideTheEchoAndStayApartFromOutputs)
{
    CSolver& solver = m_pSimulation->getSolver();
    const QString function =
        getOutputParameterExtractedFileNames(CSolverRequestWriter(solver, m_pSimulation).solverMode()).value(0);
    ASSERT_FALSE(function.isEmpty());
    const QString path =
        write(echo({"###### Out ######", "# p3d: flow ; node ; do ; x ; y ; 0:end:10",
                    "# zone: Wing ; i=1,5 ; j=1,5 ; k=1,5", "# contain: " + function, "# log: forces ; per.cycle",
                    "# items: ITIME@global ; RES.NS@Wing ; ITIME@Wing ; RES.NS@global ; "
                    "ITIME@all.zones ; RES.NS@all.zones",
                    "#############"}),
              "run/global.log");
    write({"#! forces", "#", "#  Iter   Res", "#", "#------ -----", "      1   0.5"}, "run/forces.log");
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));

    ASSERT_TRUE(importGlobalLog(path));
    const QVector<CItem*> logs = m_pSimulation->getItemList(ItemTypeLog);
    ASSERT_EQ(logs.size(), 1);
    auto* forces = dynamic_cast<CLogItem*>(logs.first());
    ASSERT_TRUE(forces);
    EXPECT_EQ(forces->getFileName(), QFileInfo(path).absolutePath() + "/forces.log");
    EXPECT_EQ(forces->getQuantityList().size(), 6);
    // The log's six requests made no output request.
    ASSERT_EQ(solver.getOutputFileCount(), 1);
    EXPECT_EQ(solver.getOutputFileName(0), "flow");
    QStringList lines = inputFile();
    // Per cycle is written per iteration without multigrid levels.
    EXPECT_TRUE(lines.contains("-log forces per.iter"));
    EXPECT_EQ(lines.filter(QRegularExpression("^-(p3d|table) ")).size(), 1);
    EXPECT_EQ(lines.filter(QRegularExpression("^-p3d flow ")).size(), 1);

    // A log without the output section keeps both requests.
    ASSERT_TRUE(importGlobalLog(write(echo({"## Scheme", "#############"}), "truncated/global.log")));
    EXPECT_EQ(solver.getOutputFileCount(), 1);
    ASSERT_EQ(solver.getLogFileCount(), 1);
    EXPECT_EQ(solver.getLogFileName(0), "forces");
    lines = inputFile();
    EXPECT_TRUE(lines.contains("-log forces per.iter"));
    EXPECT_EQ(lines.filter(QRegularExpression("^-p3d flow ")).size(), 1);
}

// An echo whose grid file cannot be found: the issues dialog comes up; two
// cancels let the import go on with the zone, as one step.
TEST_F(CGlobalLogWindow, AMissingGridFileAsksAndTheImportGoesOn)
{
    const QString grid = m_Folder.filePath("missing.x");
    const QString log = write({"# Execution H-hour: 10:00", "########## boundary conditions and grid topology ##########",
                               "# zone Wing", "# zone size: 3 x 3 x 3", "# grid file: " + grid + ":1",
                               "#############"},
                              "echo/global.log");
    TestPrompt().clear();
    TestPrompt().answer(log);
    QStringList titles;
    for (int i = 0; i < 2; ++i)
        TestPrompt().answerDialog([&](QDialog* dialog) {
            titles << dialog->windowTitle();
            return int(QDialog::Rejected);
        });
    ASSERT_TRUE(trigger({"File", "Import", "Global.log..."}));
    EXPECT_EQ(titles, QStringList({"Grid Not Found", "Grid Not Found"}));
    EXPECT_EQ(TestPrompt().pendingAnswers(), 0);
    EXPECT_EQ(TestPrompt().calls().size(), 3);
    const QVector<CItem*> zones = m_pSimulation->getItemList(ItemTypeZone);
    ASSERT_EQ(zones.size(), 1);
    EXPECT_EQ(zones.first()->getGridAbsoluteFileName(), grid);
    EXPECT_EQ(zones.first()->getGridStatus(), 0);
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);
}

// The first import's missing grid stays unresolved after two cancels; a second
// import asks about its own zone, whose block has other dimensions in its file.
TEST_F(CGlobalLogWindow, ASecondImportAsksAboutTheGridsOfItsOwnZones)
{
    const auto zoneEcho = [](const QString& zone, const QString& grid) {
        return QStringList{"# Execution H-hour: 10:00", "########## boundary conditions and grid topology ##########",
                           "# zone " + zone, "# zone size: 3 x 3 x 3", "# grid file: " + grid + ":1",
                           "#############"};
    };
    const QString other = m_Folder.filePath("other.x");
    ASSERT_TRUE(writeZoneGridFile(other, {IVector3D(4, 3, 3)}));
    TestPrompt().clear();
    QStringList shown;
    // Imports an echo, cancelling the issues dialog both times it comes up.
    const auto importCancellingTwice = [this, &shown](const QString& path) {
        TestPrompt().answer(path);
        for (int i = 0; i < 2; ++i)
            TestPrompt().answerDialog([&shown](QDialog* dialog) {
                const auto* headline = dialog->findChild<QLabel*>("m_pHeadlineT");
                shown << dialog->windowTitle() + ": " + (headline ? headline->text() : QString());
                return int(QDialog::Rejected);
            });
        return trigger({"File", "Import", "Global.log..."});
    };
    ASSERT_TRUE(importCancellingTwice(write(zoneEcho("Wing", m_Folder.filePath("missing.x")), "first/global.log")));
    ASSERT_TRUE(importCancellingTwice(write(zoneEcho("Tail", other), "second/global.log")));
    EXPECT_EQ(TestPrompt().pendingAnswers(), 0);

    const QVector<CItem*> zones = m_pSimulation->getItemList(ItemTypeZone);
    ASSERT_EQ(zones.size(), 2);
    const QString wing = "Grid Not Found: " + zones.at(0)->getFullName() + " grid was not found";
    const QString tail = "Dimension Mismatch: " + zones.at(1)->getFullName() + " dimensions mismatch";
    EXPECT_EQ(shown, QStringList({wing, wing, tail, tail}));
    EXPECT_EQ(zones.at(0)->getGridStatus(), 0);
    EXPECT_EQ(zones.at(1)->getGridStatus(), 1);
    EXPECT_EQ(m_pSimulation->getUndoCount(), 2);
}

// Damaged echoes imported through the menu: the first line that cannot be read is named
// with its file, number and what was expected, and nothing of the echo is taken; a
// condition of a kind the reader does not know is left out, and the user is told so. The
// same echo whole imports its zone with both conditions.
TEST_F(CGlobalLogWindow, AnEchoLineThatCannotBeReadIsNamedAndNothingIsImported)
{
    const QStringList whole{"# Execution H-hour: 10:00",
                            "########## boundary conditions and grid topology ##########",
                            "# zone Wing",
                            "# zone size: 5 x 5 x 5",
                            "# Jmin ; i = 1,5 ; k = 1,5 ; noslip",
                            "# Kmin ; i = 1,5 ; j = 1,5 ; symmetry",
                            "#############",
                            "###### Out ######",
                            "# p3d: flow ; node ; do ; x ; y ; 0:end:1",
                            "# zone: Wing ; i=1,5 ; j=1,5 ; k=1,5",
                            "#############"};
    const QString condition = "Analyze Error: Failed to extract boundary condition data";
    const QString echo = "Analyze Error: Failed to read the configuration echo";
    const QString nothing = "Nothing of the file was imported.";
    const struct
    {
        const char* name;
        QMap<int, QString> replaced; // lines by number, from 1
        int lastLine;                // 0: every line; else the line the file ends in, without its line feed
        QStringList message;         // "title: text" lines, %1 the file; empty: none
        int conditions;              // of the zone imported; -1: nothing imported
    } cases[] = {
        {"whole", {}, 0, {}, 2},
        {"cut in the middle of a condition",
         {{6, "# Kmin ; i = 1,5 ; j = 1"}},
         6,
         {echo,
          "%1, line 6: the file ends in the middle of this line: expected the rest of the line and its line feed (the "
          "file is cut short)",
          "# Kmin ; i = 1,5 ; j = 1", nothing},
         -1},
        {"a condition without ranges",
         {{6, "# Kmin ; symmetry"}},
         0,
         {condition,
          "%1, line 6: expected the face, the index ranges across it and the boundary-condition kind, separated by "
          "\";\"",
          "# Kmin ; symmetry", nothing},
         -1},
        {"a condition without its kind",
         {{6, "# Kmin ; i = 1,5 ; j = 1,5"}},
         0,
         {condition,
          "%1, line 6: expected a boundary-condition kind (noslip, symmetry, riemann, ...) as the last field, found "
          "\"j=1,5\"",
          "# Kmin ; i = 1,5 ; j = 1,5", nothing},
         -1},
        {"a condition naming a direction twice",
         {{5, "# Jmin ; i = 1,5 ; i = 1,3 ; noslip"}},
         0,
         {condition,
          "%1, line 5: expected each index range across the face once, as \"i = low,high\", \"j = low,high\" or "
          "\"k = low,high\" with whole numbers, low not above high",
          "# Jmin ; i = 1,5 ; i = 1,3 ; noslip", nothing},
         -1},
        {"a zone size of two numbers and an output zone of two ranges",
         {{4, "# zone size: 5 x 5"}, {10, "# zone: Wing ; i=1,5 ; j=1,5"}},
         0,
         {echo, "%1, line 4: expected the zone size as three whole numbers from 1, \"I x J x K\"",
          "# zone size: 5 x 5", "One more line cannot be read either.", nothing},
         -1},
        {"a grid file without its block",
         {{4, "# grid file: wing.x"}},
         0,
         {echo, "%1, line 4: expected the grid file's path, \":\" and the number of its block from 1",
          "# grid file: wing.x", nothing},
         -1},
        {"an output request of five fields",
         {{9, "# p3d: flow ; node ; do ; x ; 0:end:1"}},
         0,
         {echo,
          "%1, line 9: expected an output request of six or seven fields separated by \";\" (kind and name, "
          "position, write mode, two more fields, [orientation,] schedule)",
          "# p3d: flow ; node ; do ; x ; 0:end:1", nothing},
         -1},
        {"a condition of a kind the reader does not know",
         {{6, "# Kmin ; i = 1,5 ; j = 1,5 ; wall"}},
         0,
         {"Configuration Echo: Lines of %1 that cannot be read were left out:",
          "line 6: expected a boundary-condition kind (noslip, symmetry, riemann, ...) as the last field, found "
          "\"wall\"",
          "# Kmin ; i = 1,5 ; j = 1,5 ; wall"},
         1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_Folder.filePath(QString("case%1/global.log").arg(n++));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const int count = c.lastLine > 0 ? c.lastLine : whole.size();
        for (int line = 1; line <= count; ++line)
            file.write((c.replaced.value(line, whole.at(line - 1)) + (line < count || c.lastLine == 0 ? "\n" : ""))
                           .toUtf8());
        file.close();
        const QByteArray before = m_pSimulation->saveStateByteArray();
        const qint64 undoSteps = m_pSimulation->getUndoCount();
        TestPrompt().clear();
        ASSERT_TRUE(importGlobalLog(path));

        QStringList shown;
        for (const SPromptCall& call : TestPrompt().calls())
            if (call.kind == "message")
                shown << (call.title + ": " + call.text).split('\n');
        EXPECT_EQ(shown, c.message.join('\n').replace("%1", path).split('\n', Qt::SkipEmptyParts));
        if (c.conditions < 0) {
            EXPECT_EQ(m_pSimulation->getUndoCount(), undoSteps);
        } else {
            const QVector<CItem*> zones = m_pSimulation->getItemList(ItemTypeZone);
            ASSERT_EQ(zones.size(), 1);
            EXPECT_EQ(dynamic_cast<CZone*>(zones.first())->getBCCount(), c.conditions);
            EXPECT_EQ(m_pSimulation->getUndoCount(), undoSteps + 1);
            ASSERT_TRUE(undo() && undo()->isEnabled());
            undo()->trigger();
        }
        EXPECT_TRUE(m_pSimulation->getItemList(ItemTypeZone).isEmpty());
        EXPECT_TRUE(m_pSimulation->getIsSameStateByteArray(before));
    }
}

// The Grid Not Found dialog after importing echoes of the zone Wing (3 x 3 x 2) through the
// menu, the grid file being browsed for once in the dialog: a zone without a grid-file line
// takes the only block of the chosen file; where nothing is taken the user is told why, and
// the dialog stays; a grid file that is there but cut is said to be unreadable, and why.
TEST_F(CGlobalLogWindow, TheGridNotFoundDialogSaysWhyAndBrowsingTakesTheOnlyBlock)
{
    const IVector3D size(3, 3, 2);
    const QString single = m_Folder.filePath("single.x");
    ASSERT_TRUE(writeZoneGridFile(single, {size}));
    const QString pair = m_Folder.filePath("pair.x");
    ASSERT_TRUE(writeZoneGridFile(pair, {size, size}));
    const QString cut = m_Folder.filePath("cut.x");
    ASSERT_TRUE(writeZoneGridFile(cut, {size}));
    {
        QFile file(cut);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(file.size() - 100));
    }
    const QString cutReason = CPlot3DFile::fileProblem(cut, CPlot3DFile::GridKind);
    ASSERT_FALSE(cutReason.isEmpty());
    const struct
    {
        const char* name;
        QString gridLine;        // empty: none
        QString browsed;         // the file chosen with "Browse grid file..."
        QString headline;        // of the dialog as it came up first
        QStringList messages;    // boxes shown meanwhile, "title: text"
        int shown;               // how often the dialog came up
        qint64 status;           // the zone's grid status afterwards
        QString grid;            // its grid file afterwards
        qint64 index;            // its "Grid.FileIndex" afterwards
    } cases[] = {
        {"no grid-file line, a file of one block", QString(), single,
         "Wing grid was not found: no grid file is named for it", {}, 1, -1, single, 0},
        {"no grid-file line, a file of two blocks", QString(), pair,
         "Wing grid was not found: no grid file is named for it",
         {"Grid File Not Taken: " + pair + " was not taken for these items:\nWing names no block, and the file "
                                           "holds 2 blocks: decide for each item to choose one"},
         2, 0, QString(), -1},
        {"a grid-file line naming a cut file", "# grid file: " + cut + ":1", QString(),
         "Wing grid cannot be read: " + cutReason, {}, 2, 0, cut, 0},
        {"a grid-file line naming a missing file", "# grid file: " + m_Folder.filePath("gone.x") + ":1", QString(),
         "Wing grid was not found", {}, 2, 0, m_Folder.filePath("gone.x"), 0},
        {"a grid-file line naming block 2 of a file of one block", "# grid file: " + single + ":2", pair,
         "Wing grid was not found", {}, 1, -1, pair, 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList echo{"# Execution H-hour: 10:00", "########## boundary conditions and grid topology ##########",
                         "# zone Wing", "# zone size: 3 x 3 x 2"};
        if (!c.gridLine.isEmpty())
            echo << c.gridLine;
        echo << "#############";
        const QString log = write(echo, QString("echo%1/global.log").arg(n++));
        TestPrompt().clear();
        TestPrompt().answer(log);
        QStringList headlines;
        // The first time the grid file is browsed for (its answers queued next), the second it is cancelled.
        for (int i = 0; i < 2; ++i) {
            const bool browse = i == 0 && !c.browsed.isEmpty();
            TestPrompt().answerDialog([&headlines, browse](QDialog* dialog) {
                const auto* headline = dialog->findChild<QLabel*>("m_pHeadlineT");
                headlines << (headline ? headline->text() : QString());
                if (!browse)
                    return int(QDialog::Rejected);
                dialog->findChild<QPushButton*>("m_pBrowseB")->click();
                return dialog->result();
            });
            if (browse)
                TestPrompt().answer(c.browsed);
            // The box telling why nothing was taken.
            if (browse && !c.messages.isEmpty())
                TestPrompt().answer(int(PromptButton::Ok));
        }
        const QVector<qint64> before = m_pSimulation->getItemIdList(ItemTypeZone);
        ASSERT_TRUE(trigger({"File", "Import", "Global.log..."}));
        ASSERT_EQ(headlines.size(), c.shown);
        EXPECT_EQ(headlines.first(), c.headline);
        QStringList messages;
        for (const SPromptCall& call : TestPrompt().calls())
            if (call.kind == "message")
                messages << call.title + ": " + call.text;
        EXPECT_EQ(messages, c.messages);

        const QVector<CItem*> zones = m_pSimulation->getItemList(ItemTypeZone);
        ASSERT_EQ(zones.size(), before.size() + 1);
        const CItem* zone = zones.last();
        EXPECT_EQ(zone->getGridStatus(), c.status);
        EXPECT_EQ(zone->getGridAbsoluteFileName(), c.grid);
        EXPECT_EQ(zone->getParameterInt("Grid.FileIndex", -1), c.index);
        if (c.status == -1)
            EXPECT_EQ(zone->getGridDimension(), size);
    }
}

// A "global.log" that is no file to read (a named pipe, a directory) is refused at once, with its
// path and why, in one box: when a run folder holding it is analysed, and when it is imported into
// the case being edited, which stays as it was. A pipe is never opened: opening it would wait, the
// window frozen, until something wrote to it.
TEST_F(CGlobalLogWindow, AGlobalLogThatIsNoFileIsRefusedAtOnceWithItsPathAndWhy)
{
    std::unique_ptr<CPipeGuard> pipe;
    const QByteArray edited = m_pSimulation->saveToByteArray();
    const QVector<qint64> simulations = SimulationManager()->getSimulationIdList();
    int made = 0;
    // A directory and a pipe (a dangling link leaves the folder without a "global.log": not found).
    for (const SNotAFile& c : notAFileKinds(pipe).mid(0, 2)) {
        SCOPED_TRACE(c.name);
        const QString folder = m_Folder.filePath(QString("run%1").arg(made++));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString echo = folder + "/global.log";
        ASSERT_TRUE(c.make(echo));
        const QString reason = c.reason(echo);

        TestPrompt().clear();
        TestPrompt().answer(folder);
        ASSERT_TRUE(trigger({"File", "Analyze...", "Dravo"}));
        ASSERT_EQ(TestPrompt().callCount("message"), 1);
        EXPECT_EQ(TestPrompt().lastCall().title, "Read File");
        EXPECT_EQ(TestPrompt().lastCall().text,
                  "Failed to open global.log file for reading\n" + QDir::toNativeSeparators(echo) + ": " + reason);
        EXPECT_EQ(SimulationManager()->getSimulationIdList(), simulations);

        TestPrompt().clear();
        ASSERT_TRUE(importGlobalLog(echo));
        ASSERT_EQ(TestPrompt().callCount("message"), 1);
        EXPECT_EQ(TestPrompt().lastCall().title, "Import Global Log");
        EXPECT_EQ(TestPrompt().lastCall().text,
                  "Failed to open the selected file\n" + QDir::toNativeSeparators(echo) + ": " + reason);
        EXPECT_EQ(m_pSimulation->saveToByteArray(), edited);
        EXPECT_EQ(m_pWindow->getActiveSimulationId(-1), m_pSimulation->getId());
    }
    ASSERT_TRUE(pipe);
    EXPECT_EQ(pipe->readers(), 0);
}

// An echo of many patches on one zone: the input file lists them in the echo's order; deleting
// all of them (chosen in the items panel) or every other one is undone and redone whole.
TEST_F(CGlobalLogWindow, ManyPatchesOfOneZoneKeepTheEchoOrderAndDeleteAndUndoTakeThemAll)
{
    m_pWindow->resize(1400, 1000);
    m_pWindow->show();
    if (!QTest::qWaitForWindowExposed(m_pWindow.get()))
        GTEST_SKIP() << "no display";
    // A zone of 9 x 9 x 3 nodes whose top carries 64 walls, listed from the far corner back.
    QStringList lines{"# Execution H-hour: 10:00", "########## boundary conditions and grid topology ##########",
                      "# zone top", "# zone size: 9 x 9 x 3", "# grid file: top.x:1"};
    QStringList ranges;
    for (int b = 8; b >= 1; --b)
        for (int a = 8; a >= 1; --a) {
            lines << QString("# kmax ; i = %1,%2 ; j = %3,%4 ; noslip").arg(a).arg(a + 1).arg(b).arg(b + 1);
            ranges << QString(" i = %1,%2, j = %3,%4").arg(a).arg(a + 1).arg(b).arg(b + 1);
        }
    lines << "#############";
    const QString path = write(lines, "many/global.log");
    ASSERT_TRUE(writeZoneGridFile(m_Folder.filePath("many/top.x"), {IVector3D(9, 9, 3)}));
    ASSERT_TRUE(importGlobalLog(path));
    const QVector<CItem*> zones = m_pSimulation->getItemList(ItemTypeZone);
    ASSERT_EQ(zones.size(), 1);
    auto* zone = dynamic_cast<CZone*>(zones.first());
    ASSERT_TRUE(zone);

    const qint64 view = m_pWindow->getActiveViewId();
    const auto walls = [this] { return inputFile().filter(QRegularExpression("^-bc ")); };
    // The patches of the view by condition, one each.
    const auto patches = [&] {
        QMap<qint64, int> counts;
        for (ISelectable* selectable : SelectableManager()->getSelectableList(view, m_pSimulation->getId(),
                                                                              DravoMask::BoundaryConditions, false))
            if (auto* patch = dynamic_cast<CDravoBCSelectable*>(selectable))
                ++counts[patch->getBCId()];
        return counts;
    };
    const QStringList imported = walls();
    ASSERT_EQ(imported.size(), 64);
    for (int n = 0; n < imported.size(); ++n)
        EXPECT_TRUE(imported.at(n).startsWith("-bc kmax noslip") && imported.at(n).endsWith(ranges.at(n)))
            << n << ": " << imported.at(n).toStdString();
    const QVector<qint64> ids = zone->getBCIdList();
    ASSERT_EQ(ids.size(), 64);
    QMap<qint64, int> everyOnce;
    for (qint64 id : ids)
        everyOnce.insert(id, 1);
    EXPECT_EQ(patches(), everyOnce);

    clickCategoryHeader(categoryTree(view, m_pSimulation->getId()), "Boundary Conditions");
    QCoreApplication::processEvents();
    ASSERT_EQ(SelectableManager()
                  ->getSelectedSelectableList(view, m_pSimulation->getId(), DravoMask::BoundaryConditions)
                  .size(),
              64);
    ASSERT_TRUE(trigger({"Edit", "Delete"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(zone->getBCCount(), 0);
    EXPECT_TRUE(patches().isEmpty());
    EXPECT_TRUE(walls().isEmpty());
    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    EXPECT_EQ(zone->getBCIdList(), ids);
    EXPECT_EQ(patches(), everyOnce);
    EXPECT_EQ(walls(), imported);
    ASSERT_TRUE(trigger({"Edit", "Redo"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(patches().isEmpty());
    EXPECT_TRUE(walls().isEmpty());
    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    EXPECT_EQ(patches(), everyOnce);

    // Every other condition selected and deleted: the rest keep their order, their patches and ids.
    QStringList rest;
    QMap<qint64, int> restOnce;
    QVector<ISelectable*> chosen;
    for (ISelectable* selectable :
         SelectableManager()->getSelectableList(view, m_pSimulation->getId(), DravoMask::BoundaryConditions, false)) {
        auto* patch = dynamic_cast<CDravoBCSelectable*>(selectable);
        ASSERT_TRUE(patch);
        if (ids.indexOf(patch->getBCId()) % 2 == 0)
            chosen.append(selectable);
    }
    SelectableManager()->selectOnly(view, m_pSimulation->getId(), chosen);
    QCoreApplication::processEvents();
    for (int n = 1; n < ids.size(); n += 2) {
        rest << imported.at(n);
        restOnce.insert(ids.at(n), 1);
    }
    ASSERT_TRUE(trigger({"Edit", "Delete"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(walls(), rest);
    EXPECT_EQ(patches(), restOnce);
    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    EXPECT_EQ(walls(), imported);
    EXPECT_EQ(patches(), everyOnce);
}
