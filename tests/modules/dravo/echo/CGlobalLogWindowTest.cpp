// A run's "global.log" imported through File > Import > "Global.log..." of the
// real main window, and the input file written afterwards.

#include "modules/dravo/CDravoWindowFixture.h"
#include "modules/dravo/ZoneGridFiles.h"

#include "modules/dravo/model/CLogItem.h"
#include "modules/dravo/model/CZone.h"
#include "modules/dravo/solver/CSolverRequestWriter.h"

#include <QDialog>
#include <QLabel>
#include <QRegularExpression>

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
