// The Pelmo module's fixed answers, masks, action states and run commands
// without a window.

#include "modules/pelmo/CPelmoSimulationFixture.h"

#include "common/CFakeMainWindow.h"
#include "common/CGNSFixtures.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "framework/CSelectableManager.h"
#include "modules/pelmo/model/CUnsBlock.h"
#include "framework/CWidgetManager.h"
#include "framework/IProcess.h"
#include "modules/pelmo/module/CPelmoModule.h"

#include <QAction>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include "common/QtPrinters.h"

#include <cgnslib.h>
#include <gtest/gtest.h>

namespace
{
// A solver process whose state and run directory the test sets.
class CStateProcess : public IProcess
{
public:
    // Both read methods return empty arrays, so a test sees no solver output, and what it observes
    // comes from the state and the run directory it sets itself.
    QByteArray readAllStandardOutput() override { return QByteArray(); }
    QByteArray readAllStandardError() override { return QByteArray(); }
    // Records the request without changing the process state. A test that needs the run to end
    // must call setState with NotRunning itself.
    void kill() override { m_bKilled = true; }
    void setRunDirectory(const QString& directory) override { m_sDirectory = directory; }
    QString getRunDirectory() const override { return m_sDirectory; }
    // Hands the state to reportState under the given simulation id, which lets a test start or end
    // a run without launching a program.
    void setState(qint64 id, QProcess::ProcessState state) { reportState(id, state); }
    QString m_sDirectory;
    bool m_bKilled = false;
};

// Returns the first action with exactly this text that is not checkable, so a checkable entry with
// the same text is passed over. The result is null when nothing matches, and callers have to
// assert it before use.
QAction* actionNamed(const CPelmoModule& module, const QString& text)
{
    for (QAction* action : module.getActionList())
        if (action->text() == text && !action->isCheckable())
            return action;
    return nullptr;
}

// Runs the module against a fake main window and a process under test control. The factory stores
// the process it made last in m_pProcess; the fixture does not delete it.
class CPelmoModuleTest : public CPelmoSimulationFixture
{
protected:
    void SetUp() override
    {
        // Must be installed before the base SetUp: the tests use m_pProcess as soon as setup is
        // over, so the process has to come from this factory while the fixture is being built.
        setProcessFactory([this] { return m_pProcess = new CStateProcess; });
        CPelmoSimulationFixture::SetUp();
        // The simulation is the active one of view 1.
        m_Window.m_nActiveViewId = 1;
        // The id is filled in by the base SetUp, so this assignment cannot move above that call.
        m_Window.m_nActiveSimulationId = m_nSimulationId;
        WidgetManager()->addWidget(&m_Window, WidgetMainWindow);
        m_Module.initializeData();
    }
    void TearDown() override
    {
        CPelmoSimulationFixture::TearDown();
        SelectableManager()->reset();
        SolutionManager()->reset();
        GridManager()->reset();
        // The widget manager was given the address of m_Window, a member that dies with the
        // fixture, so it is reset while the window still exists.
        WidgetManager()->reset();
        // The factory lambda captures this fixture; left in place, it would write through a
        // dangling pointer when a later test creates a process.
        setProcessFactory(nullptr);
    }
    CFakeMainWindow m_Window;
    CPelmoModule m_Module;
    CStateProcess* m_pProcess = nullptr;
};
} // namespace

TEST_F(CPelmoModuleTest, FixedAnswersAndMasks)
{
    EXPECT_TRUE(m_Module.canStartNewSimulation());
    EXPECT_TRUE(m_Module.canOpenSimulation());
    EXPECT_TRUE(m_Module.canAnalyzeSimulation());
    EXPECT_FALSE(m_Module.canRefreshSimulation(m_nSimulationId));
    EXPECT_FALSE(m_Module.startRefreshSimulation(m_nSimulationId));
    EXPECT_EQ(m_Module.startLoadSimulation(QByteArray("x"), -1), -1);
    EXPECT_EQ(m_Module.getPreferencesWidget(nullptr), nullptr);
    EXPECT_FALSE(m_Module.getIsPreferencesWidgetValid(nullptr));
    EXPECT_EQ(m_Module.getItemTypeName(0), "Block");
    EXPECT_EQ(m_Module.getItemTypeName(1), "Unknown");

    // A name and an icon belong to a single mask bit. The combination 3 (1 and 2), zero, and the
    // bits above 16 give an empty name and a null icon.
    const struct
    {
        qint64 mask;
        QString name;
        bool icon;
    } masks[] = {{1, "Unstructured Blocks", true}, {2, "Boundary Conditions", true}, {4, "Coordinate Surfaces", true},
                 {8, "ISO Surfaces", true},        {16, "Extreme Points", true},      {3, "", false},
                 {0, "", false},                   {32, "", false},                   {64, "", false}};
    for (const auto& m : masks)
    {
        EXPECT_EQ(m_Module.getMaskName(m.mask), m.name) << m.mask;
        EXPECT_EQ(!m_Module.getMaskIcon(m.mask).isNull(), m.icon) << m.mask;
    }
    // All five masks start switched on: 1 + 2 + 4 + 8 + 16 = 31.
    EXPECT_EQ(m_Module.getMask(m_nSimulationId), 31);
    EXPECT_EQ(m_Module.getCategoryMaskList(m_nSimulationId), QVector<qint64>({1, 2, 4, 8, 16}));
    QStringList offered;
    for (QAction* action : m_Module.getMaskVisibleActionList(m_nSimulationId))
        offered << action->text();
    EXPECT_EQ(offered, QStringList({"Boundary Conditions", "Blocks", "Coordinate Surfaces", "ISO Surfaces",
                                    "Extreme Point"}));
    // Index 1 of this list controls mask 2, so unchecking it leaves 31 - 2 = 29. The visible list
    // above has "Blocks" at index 1, so positions in the two lists are not interchangeable.
    m_Module.getMaskActionList().value(1)->setChecked(false);
    EXPECT_EQ(m_Module.getMask(m_nSimulationId), 29);
    // Another module's or an unknown simulation gets no masks.
    EXPECT_TRUE(m_Module.getMaskVisibleActionList(999).isEmpty());
    EXPECT_EQ(m_Module.getMask(999), 0);

    QStringList imports;
    for (QAction* action : m_Module.getImportActionList())
        imports << action->text();
    EXPECT_EQ(imports, QStringList({"STAR CD...", "CGNS..."}));
}

TEST_F(CPelmoModuleTest, RunActionsFollowTheRunState)
{
    QAction* start = actionNamed(m_Module, "Start Run...");
    QAction* stop = actionNamed(m_Module, "Stop Run");
    QAction* coordinate = actionNamed(m_Module, "Coordinate Surface");
    ASSERT_TRUE(start && stop && coordinate);
    m_Module.refreshActions(1, m_nSimulationId);
    EXPECT_FALSE(stop->isEnabled());
    m_Module.showWidgets(m_nSimulationId);
    EXPECT_FALSE(coordinate->isVisible());
    // The action's visibility depends on the load level, and showWidgets is called again to apply
    // the new level.
    m_pSimulation->setLoadLevel(2);
    m_Module.showWidgets(m_nSimulationId);
    EXPECT_TRUE(coordinate->isVisible());

    ASSERT_TRUE(m_pProcess);
    // The state report alone must switch both actions, with no refreshActions call in between. The
    // refresh that follows checks that recomputing them gives the same answer.
    m_pProcess->setState(m_nSimulationId, QProcess::Running);
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_FALSE(start->isEnabled());
    m_Module.refreshActions(1, m_nSimulationId);
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_FALSE(start->isEnabled());
    m_pProcess->setState(m_nSimulationId, QProcess::NotRunning);
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_TRUE(start->isEnabled());
}

TEST_F(CPelmoModuleTest, StopMenuAndInstructions)
{
    QTemporaryDir dir;
    // The instruction file is expected in the process's run directory, so a temporary folder keeps
    // it away from real runs.
    m_pProcess->setRunDirectory(dir.path());
    const QString ins = dir.filePath("pelmo.ins");

    // Not running: no menu, nothing written.
    m_Module.SlotStopRun();
    m_Module.SlotInstructRun({"stop"});
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    EXPECT_FALSE(QFile::exists(ins));

    m_pProcess->setState(m_nSimulationId, QProcess::Running);
    // Even during a run, an empty instruction list must not create the file.
    m_Module.SlotInstructRun({});
    EXPECT_FALSE(QFile::exists(ins));
    // The answer is queued first because SlotStopRun asks for the choice while it is executing.
    TestPrompt().answer(QString("Stop Run (save data)"));
    m_Module.SlotStopRun();
    QFile file(ins);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The menu entry arrives as the instruction word followed by a newline, and this way of
    // stopping leaves the process unkilled.
    EXPECT_EQ(file.readAll(), QByteArray("stop\n"));
    EXPECT_FALSE(m_pProcess->m_bKilled);

    // Closing the menu does nothing; the first entry kills.
    m_Module.SlotStopRun();
    EXPECT_FALSE(m_pProcess->m_bKilled);
    TestPrompt().answer(QString("Kill Run (without saving data)"));
    m_Module.SlotStopRun();
    EXPECT_TRUE(m_pProcess->m_bKilled);
}

TEST_F(CPelmoModuleTest, AnalysedFolderAndForeignFiles)
{
    QTemporaryDir dir;
    SCGNSZone zone;
    zone.x = {0, 1, 1, 0, 2, 0};
    zone.y = {0, 0, 1, 1, 0, 0};
    zone.z = {0, 0, 0, 0, 0, 1};
    zone.cells = 1;
    // Node numbers start at 1. The tetrahedron uses the origin and the unit points on the three
    // axes (nodes 1, 2, 4, 6); element 2 is the unit square at z = 0, which the boundary range 2
    // to 2 refers to.
    zone.sections = {{"cells", CGNS_ENUMV(TETRA_4), 1, 1, {1, 2, 4, 6}},
                     {"quad", CGNS_ENUMV(QUAD_4), 2, 2, {1, 2, 3, 4}}};
    zone.boundaries = {{"upperwall", 2, 2}};
    ASSERT_TRUE(QDir().mkdir(dir.filePath("case")));
    ASSERT_TRUE(writeCGNS(dir.filePath("case/g.cgns"), zone));
    // Three layouts share one grid and give the three time codes expected below. Their numbers
    // differ in length so that name order (t100, t20, t3) is the reverse of numeric order.
    ASSERT_TRUE(writeLayout(dir.filePath("case/run-t100.fvlayout"), {"g.cgns"}));
    ASSERT_TRUE(writeLayout(dir.filePath("case/run-t20.fvlayout"), {"g.cgns"}));
    ASSERT_TRUE(writeLayout(dir.filePath("case/run-t3.fvlayout"), {"g.cgns"}));

    // The path passed to startAnalyzeSimulation is empty, so the folder comes from this prompt
    // answer.
    TestPrompt().answer(dir.filePath("case"));
    const qint64 id = m_Module.startAnalyzeSimulation(QString(), 1);
    auto* analysed = CPelmoModule::findSimulation(id);
    ASSERT_TRUE(analysed);
    EXPECT_EQ(analysed->getLoadLevel(), 2);
    EXPECT_EQ(analysed->getName(), "case-Pelmo");
    EXPECT_EQ(analysed->getTimeCodeCount(), 3);
    auto* block = dynamic_cast<CUnsBlock*>(analysed->getItemList(0).value(0));
    ASSERT_TRUE(block);
    // Name order: run-t100 comes first and gives the block.
    EXPECT_EQ(block->getName(0), "run-t100");
    EXPECT_EQ(block->getBCType(1), 0);

    // A file of another module opens nothing.
    QFile foreign(dir.filePath("other.tavlo"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    QDataStream stream(&foreign);
    // The leading string names a module other than Pelmo; the remaining values fill out the record
    // behind it.
    stream << QString("PLOT3D") << 1.0 << 1.0 << QByteArray() << QByteArray() << QByteArray();
    // Closing flushes the buffered bytes to disk before the module reads the file by name.
    foreign.close();
    const int before = SimulationManager()->getSimulationIdList().size();
    // Drops the prompts recorded by the folder analysis, so the last call checked below belongs to
    // this open.
    TestPrompt().clear();
    EXPECT_EQ(m_Module.startOpenSimulation(dir.filePath("other.tavlo"), 1), -1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Open Simulation");
    EXPECT_EQ(SimulationManager()->getSimulationIdList().size(), before);
}

TEST_F(CPelmoModuleTest, ASimulationOfTwoThousandLogFilesOpensAndWritesEachLogOnce)
{
    // A saved file with 2,000 log files besides the default one; its grid is not needed for the input file.
    const qint64 id = m_Module.startOpenSimulation(TAVLO_TEST_DATA_DIR "/faults/pelmo/2000-log-files.tavlo", 1);
    auto* opened = CPelmoModule::findSimulation(id);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->getSolver().getLogFileCount(), 2001);
    QString text;
    QTextStream stream(&text);
    ASSERT_TRUE(opened->exportInputFile(stream));
    stream.flush();
    // Filtering on the ./log/ folder keeps the prefix lines of other output out of the count.
    QStringList prefixes;
    for (const QString& line : text.split('\n'))
        if (line.startsWith("\t-prefix ./log/"))
            prefixes << line;
    // Each log file once, in the order of the list.
    ASSERT_EQ(prefixes.size(), 2001);
    EXPECT_EQ(prefixes.at(0), "\t-prefix ./log/convergence");
    // The default log occupies position 0, which shifts the rest by one: log0 is at 1 and log1999
    // at 2000. ASSERT stops at the first mismatch instead of reporting up to 2,000 of them.
    for (int n = 0; n < 2000; ++n)
        ASSERT_EQ(prefixes.at(n + 1), QString("\t-prefix ./log/log%1").arg(n));
}
