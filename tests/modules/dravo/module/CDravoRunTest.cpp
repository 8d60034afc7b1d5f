/*
 * Drives a Dravo run from its start dialog to its command line, instruction file and stop, and
 * checks the dialogs and the parameter sweep around it. Starts go to the fixture's process(),
 * which records program, arguments, directories and the number of starts and kills; a test sets
 * the running state on it by hand. Answers to dialogs and menus are queued in TestPrompt() before
 * the call that opens them, and the calls are read back afterwards. Tests on the shared fixture
 * start from one case in a scratch folder, so what a run writes is checked as real files there.
 */
#include "modules/dravo/CDravoShellFixture.h"

#include "framework/CModuleManager.h"
#include "modules/dravo/dialogs/CCFLDialog.h"
#include "modules/dravo/dialogs/CExportVersionDialog.h"
#include "modules/dravo/dialogs/CInstructionDialog.h"
#include "modules/dravo/dialogs/COutputDataTypeDialog.h"
#include "modules/dravo/dialogs/CStartRunDialog.h"
#include "modules/dravo/dialogs/CSweepSimulationDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace
{
// A file that cannot be opened reads as empty, so a check on its content fails instead of stopping
// the test.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not the
// test that called it.
void writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QFile file(path);
    // Truncate drops what an earlier write left, so shorter bytes leave no old tail behind.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

// Looks up a widget by object name at any depth below the parent. The function returns a value, so
// it can only use EXPECT; callers use the pointer at once, so the name and the type T must both
// match the dialog's.
template <class T>
T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

// A saved case in the scratch folder whose solver is an executable stand-in there.
class CDravoRunTest : public CDravoShellFixture
{
protected:
    void SetUp() override
    {
        CDravoShellFixture::SetUp();
        // The default solver is static and outlives the test, so it is kept here for TearDown to
        // put back.
        m_sSavedDefault = CDravoModule::getDefaultDravoExectuable();
        m_sSolver = path("dravo");
        writeFile(m_sSolver, "#!/bin/sh\n", true);
        // The default and the simulation's own solver are the same file, because a start with a
        // solver other than the default asks for confirmation first.
        CDravoModule::setDefaultDravoExecutable(m_sSolver);
        m_pSimulation->setSolverPath(m_sSolver);
        m_pSimulation->setFileName(path("case.tavlo"));
        // These two counts come back in the command line as "-parallel 2 8".
        m_pSimulation->setBoardCount(2);
        m_pSimulation->setCorePerBoardCount(8);
    }
    void TearDown() override
    {
        CDravoModule::setDefaultDravoExecutable(m_sSavedDefault);
        CDravoShellFixture::TearDown();
    }
    // Runs the start-run dialog when the module opens it: edits, then Start.
    void answerStartDialog(std::function<void(QDialog*)> edit = {})
    {
        // The callback runs only when the dialog opens, after this function has returned, so it
        // holds its own copy of edit.
        TestPrompt().answerDialog([edit](QDialog* dialog) {
            // Calling an empty std::function would throw, so a start without edits skips it.
            if (edit)
                edit(dialog);
            child<QPushButton>(dialog, "m_pStartB")->click();
            return dialog->result();
        });
    }

    QString m_sSavedDefault;
    QString m_sSolver;
};
} // namespace

TEST_F(CDravoRunTest, StartRunPreparesTheDirectoryAndStartsTheSolverWithoutAShell)
{
    // Old output is put in first so that the check after the start can show that a fresh run
    // clears it.
    SimulationManager()->appendSimulationProcessOutput(m_nSimulationId, "earlier");
    ASSERT_TRUE(m_pSimulation->startRun());
    EXPECT_EQ(process()->m_sProgram, m_sSolver);
    EXPECT_EQ(process()->m_sArguments, QStringList({"-f", "input_file", "-parallel", "2", "8"}));
    EXPECT_FALSE(process()->m_bInTerminal);
    // Program and arguments are passed apart and the command line stays empty, so no shell splits
    // or interprets them.
    EXPECT_TRUE(process()->m_sCommandLine.isEmpty());
    EXPECT_EQ(process()->m_nRemoteServerId, -1);
    EXPECT_EQ(process()->m_sRunDirectory, QDir(m_Folder.path()).absolutePath());
    EXPECT_EQ(process()->m_sWorkingDirectory, QDir(m_Folder.path()).absolutePath());
    EXPECT_TRUE(QFileInfo(path("restart")).isDir());
    EXPECT_TRUE(QFileInfo(path("backup")).isDir());
    EXPECT_TRUE(readAll(path("input_file")).contains("-tavlo"));
    EXPECT_TRUE(SimulationManager()->getSimulationProcessOutput(m_nSimulationId).isEmpty());

    // A continued run reads the restart files and keeps the earlier output.
    SimulationManager()->appendSimulationProcessOutput(m_nSimulationId, "first run");
    // Continuing puts "-sim load ./restart/" between the input file and "-parallel". The flag
    // alone decides this in startRun(); no restart file exists here.
    m_pSimulation->setContinueRun(true);
    ASSERT_TRUE(m_pSimulation->startRun());
    EXPECT_EQ(process()->m_sArguments,
              QStringList({"-f", "input_file", "-sim", "load", "./restart/", "-parallel", "2", "8"}));
    EXPECT_FALSE(SimulationManager()->getSimulationProcessOutput(m_nSimulationId).isEmpty());

    // While it runs a second start does nothing.
    process()->setState(m_nSimulationId, QProcess::Running);
    // A start during a live run still returns true, so the count is what shows that nothing
    // happened: it stays at 2, one for the fresh run and one for the continued run.
    EXPECT_TRUE(m_pSimulation->startRun());
    EXPECT_EQ(process()->m_nStarts, 2);
}

TEST_F(CDravoRunTest, StartRunRefusesWhatCannotOrShouldNotRun)
{
    // Each row spoils one thing in an otherwise good set-up. An empty message means the start is
    // refused without any prompt.
    struct SCase
    {
        const char* name;
        std::function<void()> arrange;
        QString message;
    };
    const QString spaced = path("my dravo");
    const QString plain = path("plain");
    // This file is executable, so the blank in its path is the only thing left to refuse; the next
    // one lacks just the execute permission.
    writeFile(spaced, "#!/bin/sh\n", true);
    writeFile(plain, "data");
    const SCase cases[] = {
        {"unsaved", [&] { m_pSimulation->setFileName(QString()); }, QString()},
        {"missing solver", [&] { m_pSimulation->setSolverPath(path("none")); }, QString()},
        {"blank in path", [&] { m_pSimulation->setSolverPath(spaced); },
         "The entered DRAVO solver path should not contain any spaces"},
        {"not executable", [&] { m_pSimulation->setSolverPath(plain); }, "The selected solver is not an executable file"},
        // A solver other than the user's own is asked about; No keeps it from running.
        {"declined", [&] { CDravoModule::setDefaultDravoExecutable(path("other")); }, "Confirm Run"},
    };
    for (const SCase& c : cases) {
        // Everything a row may change is set back before the next row is arranged, so each refusal
        // has a single cause.
        m_pSimulation->setFileName(path("case.tavlo"));
        m_pSimulation->setSolverPath(m_sSolver);
        CDravoModule::setDefaultDravoExecutable(m_sSolver);
        TestPrompt().clear();
        c.arrange();
        EXPECT_FALSE(m_pSimulation->startRun()) << c.name;
        // The count runs on across the rows, so 0 means that none of them has started the solver
        // so far.
        EXPECT_EQ(process()->m_nStarts, 0) << c.name;
        // Some rows name the text of the prompt and "declined" names its title, so either may
        // match.
        if (c.message.isEmpty())
            EXPECT_TRUE(TestPrompt().calls().isEmpty()) << c.name;
        else
            EXPECT_TRUE(TestPrompt().lastCall().text == c.message || TestPrompt().lastCall().title == c.message)
                << c.name;
        // A refused start must end before the run directory is prepared, so no input file is left
        // behind.
        EXPECT_FALSE(QFileInfo(path("input_file")).exists()) << c.name;
    }
}

TEST_F(CDravoRunTest, StartCommandAsksToContinueOnlyWithRestartFiles)
{
    // Without a file name the command stops at a message, before the start dialog; no dialog
    // answer is queued here.
    m_pSimulation->setFileName(QString());
    m_Module.SlotStartRun();
    EXPECT_EQ(TestPrompt().lastCall().title, "Simulation Not Saved");
    EXPECT_EQ(process()->m_nStarts, 0);

    m_pSimulation->setFileName(path("case.tavlo"));
    TestPrompt().clear();
    // The dialog's 3 replaces the 2 from SetUp and must reach both the simulation and the
    // arguments, while the 8 cores stay.
    answerStartDialog([](QDialog* dialog) { child<QSpinBox>(dialog, "m_pBoardCountE")->setValue(3); });
    m_Module.SlotStartRun();
    EXPECT_EQ(m_pSimulation->getBoardCount(), 3);
    EXPECT_EQ(process()->m_sArguments, QStringList({"-f", "input_file", "-parallel", "3", "8"}));
    EXPECT_TRUE(m_Window.m_Calls.contains("terminal"));
    for (const SPromptCall& call : TestPrompt().calls())
        EXPECT_NE(call.kind, "menu");

    // An existing restart directory without "*.load" asks nothing; with one it asks.
    process()->setState(m_nSimulationId, QProcess::NotRunning);
    writeFile(path("restart/zone1.load"), "x");
    TestPrompt().clear();
    // Answers are used in the order they are asked for: the start dialog first, then the menu.
    answerStartDialog();
    TestPrompt().answer("Continue Simulation");
    m_Module.SlotStartRun();
    // Call 0 is the start dialog, so the menu is call 1.
    EXPECT_EQ(TestPrompt().calls()[1].options, QStringList({"Continue Simulation", "Restart Simulation"}));
    EXPECT_TRUE(m_pSimulation->getContinueRun());
    EXPECT_TRUE(process()->m_sArguments.contains("./restart/"));
}

TEST_F(CDravoRunTest, StartDialogChecksSolverAndDirectory)
{
    CStartRunDialog dialog;
    dialog.setSimulationId(m_nSimulationId);
    EXPECT_EQ(child<QLineEdit>(&dialog, "m_pSolverPathE")->text(), m_sSolver);
    EXPECT_EQ(child<QLineEdit>(&dialog, "m_pSimPointsE")->text(), "0");
    // The dialog is never shown, so isVisible() would be false for every child; isHidden() tells
    // whether the widget itself was hidden.
    EXPECT_TRUE(child<QSpinBox>(&dialog, "m_pCropSizeE")->isHidden());
    child<QComboBox>(&dialog, "m_pCropMethodCB")->setCurrentIndex(1);
    EXPECT_FALSE(child<QSpinBox>(&dialog, "m_pCropSizeE")->isHidden());
    child<QComboBox>(&dialog, "m_pCropMethodCB")->setCurrentIndex(2);
    EXPECT_TRUE(child<QLineEdit>(&dialog, "m_pSimPointsE")->isHidden());

    // The path names no file, so Start stops at the solver check.
    child<QLineEdit>(&dialog, "m_pSolverPathE")->setText(path("none"));
    child<QPushButton>(&dialog, "m_pStartB")->click();
    EXPECT_EQ(TestPrompt().lastCall().text, "Please select the desired solver to run");

    // An unsaved simulation without a working directory has nowhere to run.
    m_pSimulation->setFileName(QString());
    m_pSimulation->setWorkingDirectory(path("kept"));
    // A good solver gets past the first check, so the refusal now comes from the empty working
    // directory.
    child<QLineEdit>(&dialog, "m_pSolverPathE")->setText(m_sSolver);
    child<QLineEdit>(&dialog, "m_pWorkingDirectoryE")->setText(QString());
    child<QPushButton>(&dialog, "m_pStartB")->click();
    EXPECT_EQ(TestPrompt().lastCall().text, "Please set the working directory");
    // A refused start must write nothing back: the old directory stays, and the crop method is
    // still 0 although the dialog's combo box stands at 2.
    EXPECT_EQ(m_pSimulation->getWorkingDirectory(), path("kept"));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(m_pSimulation->getCropMethod(), 0);
}

TEST_F(CDravoRunTest, InstructionDialogWritesValuesAsTypedAndRefusesBadOnes)
{
    struct SCase
    {
        QString text;
        QString line;
    };
    // An accepted text is trimmed but not reformatted, so "1e3" does not become 1000. "nan" and
    // "inf" need a refusal of their own because Qt parses them as numbers, and a line break inside
    // the text would split one instruction into two lines.
    const SCase cases[] = {
        {"2.5", "cfl 2.5"}, {"1e3", "cfl 1e3"}, {"0", "cfl 0"}, {" 2.5\n", "cfl 2.5"},
        {"-1", QString()},  {"", QString()},    {"nan", QString()}, {"inf", QString()}, {"2.5\r\n3", QString()},
    };
    for (const SCase& c : cases) {
        TestPrompt().clear();
        // A new dialog for each text starts with the box unchecked, so the click always turns it
        // on.
        CInstructionDialog dialog;
        child<QCheckBox>(&dialog, "m_pCFLCB")->click();
        EXPECT_TRUE(child<QLineEdit>(&dialog, "m_pCFLE")->isEnabled());
        child<QLineEdit>(&dialog, "m_pCFLE")->setText(c.text);
        child<QPushButton>(&dialog, "m_pOKB")->click();
        if (c.line.isEmpty()) {
            EXPECT_EQ(TestPrompt().lastCall().text, "Please enter a valid CFL value") << c.text.toStdString();
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        } else {
            EXPECT_EQ(dialog.getInstructionList(), QStringList({c.line})) << c.text.toStdString();
        }
    }
}

TEST_F(CDravoRunTest, InstructionsReplaceTheFileInTheRunDirectory)
{
    // Not running: nothing is asked or written.
    m_Module.SlotInstructRun({"stop"});
    m_Module.SlotStopRun();
    EXPECT_TRUE(TestPrompt().calls().isEmpty());

    // No run was started here, so the directory that receives dravo.ins is set by hand.
    process()->setRunDirectory(m_Folder.path());
    process()->setState(m_nSimulationId, QProcess::Running);
    TestPrompt().answerDialog([](QDialog* dialog) {
        child<QCheckBox>(dialog, "m_pCFLCB")->click();
        child<QLineEdit>(dialog, "m_pCFLE")->setText("2.5");
        child<QCheckBox>(dialog, "m_pIterationsCB")->click();
        child<QSpinBox>(dialog, "m_pIterationsE")->setValue(500);
        child<QPushButton>(dialog, "m_pOKB")->click();
        return dialog->result();
    });
    m_Module.SlotInstructRun();
    // One instruction per line, CFL before iterations, each ended by a line break.
    EXPECT_EQ(readAll(path("dravo.ins")), QByteArray("cfl 2.5\niters 500\n"));

    TestPrompt().answer("Stop Run (save restart)");
    m_Module.SlotStopRun();
    // The file is replaced, not extended: the "cfl" and "iters" lines are gone. Stopping this way
    // leaves the process alone, so the kill count stays 0.
    EXPECT_EQ(readAll(path("dravo.ins")), QByteArray("stop\n"));
    EXPECT_EQ(process()->m_nKills, 0);

    TestPrompt().answer("Kill Run (without saving data)");
    m_Module.SlotStopRun();
    EXPECT_EQ(process()->m_nKills, 1);

    // Without a run directory nothing is written beside the root.
    process()->setRunDirectory(QString());
    m_Module.SlotInstructRun({"stop"});
    EXPECT_EQ(TestPrompt().lastCall().title, "Error");
    EXPECT_FALSE(QFileInfo::exists(QDir::rootPath() + "dravo.ins"));
}

TEST(DravoDialogs, CFLDialog)
{
    CCFLDialog dialog;
    EXPECT_EQ(child<QSpinBox>(&dialog, "m_pIterationsE")->value(), 100);
    EXPECT_EQ(child<QComboBox>(&dialog, "m_pGrowthCB")->currentText(), "Linear");
    // OK on the untouched dialog is refused, and getFinalCFL() still gives 1.
    child<QPushButton>(&dialog, "m_pOKB")->click();
    EXPECT_EQ(TestPrompt().lastCall().text, "Invalid CFL Value");
    EXPECT_EQ(dialog.getFinalCFL(), 1);

    // The field shows six significant digits in the shorter of plain and exponent form, so 1234567
    // is rounded to 1.23457e+06.
    const std::pair<double, QString> shown[] = {{0.1, "0.1"}, {1e-7, "1e-07"}, {1.5, "1.5"}, {1234567, "1.23457e+06"}};
    for (const auto& s : shown) {
        dialog.setFinalCFL(s.first);
        EXPECT_EQ(child<QLineEdit>(&dialog, "m_pCFLE")->text(), s.second);
    }
    dialog.setGrowth(GrowthTanH);
    dialog.setIterations(250);
    dialog.setFinalCFL(2.5);
    child<QPushButton>(&dialog, "m_pOKB")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.getGrowth(), GrowthTanH);
    EXPECT_EQ(dialog.getIterations(), 250);
    EXPECT_EQ(dialog.getFinalCFL(), 2.5);
}

TEST(DravoDialogs, OutputDataAndExportVersionDialogs)
{
    COutputDataTypeDialog output;
    child<QPushButton>(&output, "m_pOKB")->click();
    EXPECT_EQ(output.getDataType(), 0);
    EXPECT_EQ(output.getBCType(), 0);
    // The radio button makes the data type 1, and the combo box index is handed on as the boundary
    // type, here 2.
    child<QRadioButton>(&output, "m_pBCCB")->setChecked(true);
    child<QComboBox>(&output, "m_pBCTypeCB")->setCurrentIndex(2);
    child<QPushButton>(&output, "m_pOKB")->click();
    EXPECT_EQ(output.getDataType(), 1);
    EXPECT_EQ(output.getBCType(), 2);

    CExportVersionDialog version;
    EXPECT_EQ(child<QComboBox>(&version, "m_pVersionCB")->currentText(), "2.8");
    // The expected row count comes from the same function as the list of missing features, so the
    // test holds when that list changes.
    EXPECT_EQ(child<QTableWidget>(&version, "m_pTable")->rowCount(), getExportVersionMissing(2.8).size());
    child<QPushButton>(&version, "m_pOKB")->click();
    EXPECT_EQ(version.getVersion(), 2.8);
}

TEST_F(CDravoRunTest, SweepWritesOneCasePerValueAndLeavesTheSimulationAsItWas)
{
    // The sweep runs with a Dravo module registered in the manager, apart from the fixture's
    // m_Module; reset() at the end clears the manager again.
    ModuleManager()->setModuleFactory(ModuleTypeDravo, [] { return new CDravoModule; });
    ModuleManager()->createModules();
    m_pSimulation->getSolver().setFlowUseISA(false);
    // Made-up bytes stand for the last saved state, so a sweep that leaves its own saved data in
    // the simulation is noticed at the end.
    const QByteArray savedModel = "saved model";
    m_pSimulation->setSavedDataByteArray(savedModel);
    m_pSimulation->setSavedDisplayByteArray("saved display");
    // mkpath() makes a folder with the very name of case 3's file, so that save must fail.
    QDir(m_Folder.path()).mkpath("sweep/case3/simulation.tavlo");

    CSweepSimulationDialog dialog(m_nSimulationId);
    // The lists belong together by position: "Mach" goes with "Flow.Mach", 0.4 and CheckUnchanged.
    dialog.setParameterList({"Mach", "Height"}, {"Flow.Mach", "Flow.Height"}, {0.4, 0}, {CheckUnchanged, CheckTrue},
                            {0, -1});
    child<QLineEdit>(&dialog, "m_pMinimumE")->setText("0.5");
    child<QLineEdit>(&dialog, "m_pMaximumE")->setText("0.9");
    // Five values with both ends included give steps of (0.9 - 0.5) / 4 = 0.1.
    child<QSpinBox>(&dialog, "m_pValuesE")->setValue(5);
    TestPrompt().answer(path("sweep"));
    child<QPushButton>(&dialog, "m_pCreateB_2")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // Case 3 cannot be saved (a folder holds its file name): it gets no run, and the
    // run of case 2 is not overwritten with its value.
    EXPECT_EQ(TestPrompt().lastCall().title, "Save Simulation");
    EXPECT_FALSE(QFileInfo(path("sweep/case3/input_file")).exists());
    // Case 2 must still hold 0.6; 0.7 here would mean that case 3 had written into its folder.
    EXPECT_TRUE(readAll(path("sweep/case2/input_file")).contains("-solve mach 0.6"));
    const double values[] = {0.5, 0.6, 0.7, 0.8, 0.9};
    for (int i = 0; i < 5; ++i) {
        // Index 2 is case 3, the one that could not be saved.
        if (i == 2)
            continue;
        const QString folder = path(QString("sweep/case%1").arg(i + 1));
        EXPECT_TRUE(QFileInfo(folder + "/input_file").isFile()) << i;
        EXPECT_TRUE(QFileInfo(folder + "/restart").isDir()) << i;
        // Each case is opened again from disk, so the check covers the saved file and not just the
        // run input.
        const qint64 id = m_Module.startOpenDravoSimulation(folder + "/simulation.tavlo", 1,
                                                            DravoLoadSimulationBatch, QString());
        auto* opened = CDravoModule::findSimulation(id);
        ASSERT_TRUE(opened) << i;
        // The values come from a computed step, so they may differ from the literals by rounding.
        EXPECT_NEAR(opened->getSolver().getParameterDouble("Flow.Mach", 0.4), values[i], 1e-12) << i;
        SimulationManager()->removeSimulation(id, 1);
    }
    // The sweep must leave the file name, both saved states and the Mach number of the source
    // simulation as they were.
    EXPECT_EQ(m_pSimulation->getFileName(), path("case.tavlo"));
    EXPECT_EQ(m_pSimulation->getSavedDataByteArray(), savedModel);
    EXPECT_EQ(m_pSimulation->getSavedDisplayByteArray(), QByteArray("saved display"));
    EXPECT_EQ(m_pSimulation->getSolver().getParameterDouble("Flow.Mach", 0.4), 0.4);

    // Bad ranges keep the dialog open.
    CSweepSimulationDialog again(m_nSimulationId);
    // The minimum lies above the maximum, which is refused before any folder is asked for.
    child<QLineEdit>(&again, "m_pMinimumE")->setText("0.9");
    child<QLineEdit>(&again, "m_pMaximumE")->setText("0.5");
    child<QPushButton>(&again, "m_pCreateB_2")->click();
    EXPECT_EQ(TestPrompt().lastCall().text, "Please enter a valid range");
    ModuleManager()->reset();
}

// Loads go largest first to the board with the least so far, and the result is the lowest board
// load over the highest. For 50, 40, 30, 20 on two empty boards: 50 and 40 go to one each, 30
// joins the 40, 20 joins the 50, and 70 / 70 gives 1. With 50 and 40 on three boards one stays
// empty, so 0 / 50 gives 0. A load already present counts too: 10 beside 30 gives 10 / 30.
TEST(DravoRunBalance, LoadsSpreadLargestFirst)
{
    struct SCase
    {
        QVector<qint64> loads;
        QVector<qint64> unassigned;
        double expected;
    };
    const SCase cases[] = {
        {{0, 0}, {50, 40, 30, 20}, 1.0},
        {{0, 0, 0}, {50, 40}, 0.0},
        {{10, 0}, {}, 0.0},
        {{0, 30}, {10}, 10.0 / 30.0},
        {{0, 0}, {30, 20, 50, 40}, 1.0},
    };
    for (const SCase& c : cases)
        EXPECT_DOUBLE_EQ(CDravoSimulation::balanceLoads(c.loads, c.unassigned), c.expected);
}

// One board has nothing to share out. Four boards without zones would make the ratio 0 / 0, so
// this case must give 1 as well.
TEST_F(CDravoRunTest, EfficiencyOfOneBoardOrNoZonesIsOne)
{
    m_pSimulation->setBoardCount(1);
    EXPECT_EQ(m_pSimulation->evaluateEfficiency(), 1.0);
    m_pSimulation->setBoardCount(4);
    EXPECT_EQ(m_pSimulation->evaluateEfficiency(), 1.0);
}
