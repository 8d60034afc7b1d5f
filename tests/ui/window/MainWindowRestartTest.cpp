// Restart files: the simulation restart (".srst") and the complete restart
// (".crst"), their exact bytes, what reading them brings back, and damaged
// files that change nothing.

#include "ui/CPaneWindowTest.h"

#include "common/CPipeGuard.h"
#include "common/QtPrinters.h"
#include "core/CByteReader.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <limits>

namespace
{
// The simulation restart bytes of a module type, identification, display and pane.
QByteArray simulationRestart(double version, qint64 type, const QByteArray& identification, const QByteArray& display,
                             const QByteArray& pane)
{
    // The order of the fields is the file format: version, module type, identification, display,
    // pane. The version is a double and the type a qint64, so changing either parameter's type
    // would change the width of the field and shift all that follows it.
    CByteWriter writer;
    writer << version << type << identification << display << pane;
    return writer.bytes();
}

// The bytes of a view showing simulations (module type, identification), each with display "disp".
QByteArray viewBytes(const QVector<QPair<qint64, QByteArray>>& simulations)
{
    // The record is a count followed by three fields for each simulation, so two simulations give
    // one count and six fields. The cast to qint64 fixes the width of the count, whatever integer
    // type size() returns.
    CByteWriter writer;
    writer << qint64(simulations.size());
    for (const auto& simulation : simulations)
        writer << simulation.first << simulation.second << QByteArray("disp");
    return writer.bytes();
}

// The fields of a complete restart file after its layout, as read back.
struct SCompleteFile
{
    // The members from here to itemPanes stand in the order in which the constructor reads them
    // from the file. An entry of viewIds and the entry of views at the same position belong to the
    // same view.
    double version = 0.0;
    QByteArray filters;
    QByteArray items;
    qint64 nextViewIndex = 0;
    QByteArray layout;
    QVector<qint64> viewIds;
    QVector<QByteArray> views;
    QVector<QByteArray> panes;
    QVector<QByteArray> itemPanes;
    // Stays false unless every read succeeded and no byte is left over, so a test that expects
    // true also checks that the file holds nothing after the last field read here.
    bool atEnd = false;

    // Reads the fields in file order without reporting errors. Each loop also stops once the
    // reader has failed, so a damaged count cannot keep it running, and a file cut short shows up
    // as atEnd being false.
    explicit SCompleteFile(const QByteArray& bytes)
    {
        CByteReader reader(bytes);
        // The view count is a qint32, unlike the two pane counts further on, which are qint64.
        // Reading it with the wrong width would misplace every later field.
        qint32 viewCount = 0;
        reader.read(version);
        reader.read(filters);
        reader.read(items);
        reader.read(nextViewIndex);
        reader.read(layout);
        reader.read(viewCount);
        for (qint32 i = 0; i < viewCount && reader.ok(); ++i)
        {
            qint64 id = 0;
            reader.read(id);
            viewIds.append(id);
        }
        // All the view ids come first and the views' bytes follow as a second run of the same
        // length, which is why the ids and the bytes are not read in one loop.
        for (qint32 i = 0; i < viewCount && reader.ok(); ++i)
            views.append(next(reader));
        qint64 count = 0;
        reader.read(count);
        for (qint64 i = 0; i < count && reader.ok(); ++i)
            panes.append(next(reader));
        // The count of analysis panes is read even when it is zero. A file that left it out would
        // make this read fail, and atEnd would be false.
        reader.read(count);
        for (qint64 i = 0; i < count && reader.ok(); ++i)
            itemPanes.append(next(reader));
        atEnd = reader.ok() && reader.atEnd();
    }
    static QByteArray next(CByteReader& reader)
    {
        QByteArray bytes;
        reader.read(bytes);
        return bytes;
    }
};

class CRestartTest : public CPaneWindowTest
{
protected:
    // Compares the whole text of the action and gives null when none matches. The callers trigger
    // the result at once, so an action that is renamed in the window must be renamed in these
    // tests too.
    QAction* action(const QString& text) const
    {
        for (QAction* entry : window()->getActionList())
        {
            if (entry->text() == text)
                return entry;
        }
        return nullptr;
    }
    // Exports a complete restart into the test folder and gives its bytes.
    QByteArray exportComplete(const QString& name = "all.crst")
    {
        // The answer has to be queued first, because the slot asks for the file name while it
        // runs. The name should carry its extension: otherwise the export adds one and readFile
        // looks for a different file.
        TestPrompt().answer(path(name));
        window()->SlotExportCompleteRestart();
        return readFile(name);
    }
    // Imports a simulation restart file through one of the two import actions.
    void importSimulation(const QByteArray& bytes, bool displayOnly)
    {
        // Each call overwrites the same one.srst, so a test can import several contents in turn.
        // The display-only import asks for a file only when a simulation is active; without one
        // nothing would take the queued answer.
        writeFile("one.srst", bytes);
        TestPrompt().answer(path("one.srst"));
        action(displayOnly ? "Simulation (Display only)" : "Simulation (Data and Display)")->trigger();
    }
};
} // namespace

// Checks the export against bytes put together independently by simulationRestart, so a field that
// is added, dropped or moved in the window's writer shows up as a difference.
TEST_F(CRestartTest, ASimulationRestartHoldsVersionModuleIdentificationDisplayAndCamera)
{
    CTestSimulation* simulation = addSimulation(1, ModuleTypePelmo, "case");
    // The displays are kept by view, so the key 1 is the view the simulation was added to. The
    // export has to pick up the display of that view.
    simulation->m_Display.insert(1, "disp");
    TestPrompt().answer(path("run"));
    window()->SlotExportSimulationRestart();

    const SPromptCall call = TestPrompt().lastCall();
    EXPECT_EQ(call.kind, "saveFileName");
    EXPECT_EQ(call.title, "Simulation Restart File");
    EXPECT_EQ(call.options, QStringList({"Simulation Restart Files (*.srst)"}));
    const QByteArray bytes = readFile("run.srst");
    // These eight bytes are 1.7 as an IEEE double with the most significant byte first. They pin
    // the byte order, which the comparison below cannot do alone, since CByteWriter makes the
    // expected bytes there.
    EXPECT_EQ(bytes.left(8).toHex(), "3ffb333333333333");
    EXPECT_EQ(bytes, simulationRestart(1.7, ModuleTypePelmo, simulation->saveIdentification(), "disp",
                                       window()->getOglViewer(1)->saveToByteArray()));

    // A name with the extension keeps it; a different case does not count.
    for (const char* name : {"b.srst", "c.SRST"})
    {
        TestPrompt().answer(path(name));
        window()->SlotExportSimulationRestart();
    }
    EXPECT_TRUE(QFileInfo::exists(path("b.srst")));
    EXPECT_FALSE(QFileInfo::exists(path("b.srst.srst")));
    EXPECT_TRUE(QFileInfo::exists(path("c.SRST.srst")));
}

// A new window has view 1 and no simulation. The simulation export then returns without even
// asking for a name, while the complete export writes a whole file that lists the empty view 1.
TEST_F(CRestartTest, ExportsNeedAnActiveSimulationOnlyForTheSimulationRestart)
{
    window()->SlotExportSimulationRestart();
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    const SCompleteFile file(exportComplete());
    EXPECT_EQ(TestPrompt().lastCall().title, "Complete Restart File");
    EXPECT_EQ(TestPrompt().lastCall().options, QStringList({"Complete Restart Files (*.crst)"}));
    EXPECT_TRUE(file.atEnd);
    EXPECT_EQ(file.viewIds, QVector<qint64>({1}));
}

TEST_F(CRestartTest, AFailedWriteIsReportedAndLeavesNoFile)
{
    // Without an active simulation the first slot would return before asking for anything, and its
    // failure message could not be tested.
    addSimulation(1);
    const struct
    {
        // Both exports are slots without parameters, so a member pointer lets one loop run the
        // same checks on each. The expected text holds the path after the extension was added: the
        // answer "missing/run" is reported as "missing/run.srst".
        void (CMainWindow::*slot)();
        const char* title;
        QString text;
    } cases[] = {
        {&CMainWindow::SlotExportSimulationRestart, "Simulation Restart File",
         "Failed to write simulation restart file " + path("missing/run.srst")},
        {&CMainWindow::SlotExportCompleteRestart, "Complete Restart File",
         "Failed to write complete restart file " + path("missing/run.crst")},
    };
    for (const auto& entry : cases)
    {
        TestPrompt().clear();
        TestPrompt().answer(path("missing/run"));
        (window()->*entry.slot)();
        const SPromptCall call = TestPrompt().lastCall();
        EXPECT_EQ(call.kind, "message");
        EXPECT_EQ(call.title, entry.title);
        EXPECT_EQ(call.text, entry.text);
        EXPECT_EQ(call.buttons, PromptButton::Ok);
    }
    // The export must not create the folder it was pointed at, so nothing is left behind by either
    // case.
    EXPECT_FALSE(QFileInfo::exists(path("missing")));
}

// The active simulation is of another module than the file's, which does not matter here: this
// import opens the file's own simulation through the module that the type names, and hands that
// module the identification.
TEST_F(CRestartTest, DataAndDisplayReopensTheSimulationAndShowsItInTheActiveView)
{
    addSimulation(1, ModuleTypeDravo, "first");
    const QByteArray pane = window()->getOglViewer(1)->saveToByteArray();
    importSimulation(simulationRestart(1.7, ModuleTypePelmo, "second", "shown", pane), false);

    EXPECT_EQ(TestPrompt().calls().first().title, "Simulation Restart File");
    EXPECT_EQ(TestPrompt().calls().first().options,
              QStringList({"Simulation Restart Files (*.srst);; All Files (*)"}));
    EXPECT_EQ(module(ModuleTypePelmo)->m_Loaded, QList<QByteArray>({"second"}));
    // The cast relies on the test's modules making CTestSimulation objects. The null check after
    // it must stay fatal, as the next lines read the members.
    auto* loaded = static_cast<CTestSimulation*>(window()->getActiveSimulation(-1));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_baIdentification, QByteArray("second"));
    EXPECT_EQ(loaded->m_Display.value(1), QByteArray("shown"));

    // A module that cannot open it again is told in one warning that names what it looked for; nothing changes.
    module(ModuleTypePelmo)->m_bFail = true;
    TestPrompt().clear();
    importSimulation(simulationRestart(1.7, ModuleTypePelmo, "third", "x", pane), false);
    EXPECT_EQ(TestPrompt().lastCall().title, "Invalid Simulation");
    EXPECT_EQ(TestPrompt().lastCall().text, "Failed to load the data of the selected restart file: it names a Pelmo "
                                            "simulation that was never saved and is not open.");
    // Compares the object itself, so the simulation of the first import must still be the active
    // one after the failed second import.
    EXPECT_EQ(window()->getActiveSimulation(-1), loaded);
}

// Only the module type has to match. The first file carries a different identification and is
// applied; the second carries the right identification, "mine", but another module type, and is
// refused.
TEST_F(CRestartTest, DisplayOnlyAppliesToTheActiveSimulationOfTheSameModule)
{
    CTestSimulation* active = addSimulation(1, ModuleTypeDravo, "mine");
    const QByteArray pane = window()->getOglViewer(1)->saveToByteArray();
    // Version 1.5 is older than the 1.7 that the exports write, so this import also covers reading
    // an earlier format.
    importSimulation(simulationRestart(1.5, ModuleTypeDravo, "someone else's", "look", pane), true);
    // Nothing was handed to the module to open: the display went to the simulation that was
    // already there.
    EXPECT_TRUE(module(ModuleTypeDravo)->m_Loaded.isEmpty());
    EXPECT_EQ(active->m_Display.value(1), QByteArray("look"));
    EXPECT_EQ(window()->getActiveSimulation(-1), active);

    TestPrompt().clear();
    importSimulation(simulationRestart(1.7, ModuleTypePelmo, "mine", "other", pane), true);
    EXPECT_EQ(TestPrompt().lastCall().title, "Invalid Simulation");
    EXPECT_EQ(TestPrompt().lastCall().text,
              "The selected file contains a simulation of a different module than the current active simulation");
    EXPECT_EQ(active->m_Display.value(1), QByteArray("look"));
}

TEST_F(CRestartTest, DisplayOnlyWithoutAnActiveSimulationAsksNothing)
{
    action("Simulation (Display only)")->trigger();
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}

TEST_F(CRestartTest, AnUnreadSimulationRestartSaysWhyAndChangesNothing)
{
    // An active simulation is needed for the display-only half of the loop, which would otherwise
    // ask for no file. Its display "kept" differs from the "new" in the files, so a display
    // applied by mistake would be seen.
    CTestSimulation* active = addSimulation(1, ModuleTypeDravo, "mine");
    active->m_Display.insert(1, "kept");
    const QByteArray pane = window()->getOglViewer(1)->saveToByteArray();
    const QByteArray good = simulationRestart(1.7, ModuleTypeDravo, "mine", "new", pane);
    const QString file = path("one.srst");
    const struct
    {
        // The reason is the part of the message after "was not read: ", without the full stop,
        // which the expected text adds. The NaN case matters because every ordering comparison
        // with NaN is false, so a check for versions above 1.7 alone would let it pass.
        const char* name;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {"newer version", simulationRestart(1.8, ModuleTypeDravo, "mine", "new", pane),
         "it was written in format 1.8, and this program reads formats up to 1.7"},
        {"not a number", simulationRestart(std::numeric_limits<double>::quiet_NaN(), ModuleTypeDravo, "mine", "new",
                                           pane),
         "it is cut short or damaged"},
        {"no such module", simulationRestart(1.7, 5, "mine", "new", pane),
         "it names a module (type 5) this program does not have"},
        {"cut", good.left(good.size() - 1), "it is cut short or damaged"},
        {"a byte too many", good + '\0', "it is cut short or damaged"},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        // Both imports must refuse the file with the same words, and before the module is asked to
        // open anything.
        for (bool displayOnly : {false, true})
        {
            TestPrompt().clear();
            importSimulation(entry.bytes, displayOnly);
            // The two calls are the request for the file and one message. The check is fatal so
            // that lastCall below is known to be the message and not the request.
            ASSERT_EQ(TestPrompt().calls().size(), 2);
            const SPromptCall call = TestPrompt().lastCall();
            EXPECT_EQ(call.kind, "message");
            EXPECT_EQ(call.title, "Simulation Restart File");
            EXPECT_EQ(call.text, QString("The file %1 was not read: %2.").arg(file, entry.reason));
            EXPECT_EQ(call.buttons, PromptButton::Ok);
            EXPECT_TRUE(module(ModuleTypeDravo)->m_Loaded.isEmpty());
            EXPECT_EQ(active->m_Display.value(1), QByteArray("kept"));
        }
    }

    // A file that cannot be opened.
    TestPrompt().clear();
    // The path is answered without writing a file there, so the import meets a name that does not
    // exist.
    TestPrompt().answer(path("missing.srst"));
    action("Simulation (Data and Display)")->trigger();
    EXPECT_EQ(TestPrompt().lastCall().text,
              QString("The file %1 was not read: the file does not exist.").arg(path("missing.srst")));
    EXPECT_EQ(active->m_Display.value(1), QByteArray("kept"));
}

TEST_F(CRestartTest, InstancesOfOneViewGiveOneViewAndTwoPanesAndNoAnalysisPaneEndsTheFile)
{
    addSimulation(1, ModuleTypeDravo, "case")->m_Display.insert(1, "disp");
    // An instance split adds pane 2 as another look at view 1. The file therefore lists one view
    // id but two panes.
    window()->SlotViewerSplit(1, Qt::Horizontal, ViewSplitInstance, 0);
    const QByteArray bytes = exportComplete();
    const SCompleteFile file(bytes);
    EXPECT_EQ(bytes.left(8).toHex(), "3ffb333333333333");
    EXPECT_EQ(file.filters, QByteArray("filters"));
    EXPECT_EQ(file.items, QByteArray("items"));
    // Panes and views draw on one running index: 1 and 2 are used here, so 3 is the next one
    // although there is only one view.
    EXPECT_EQ(file.nextViewIndex, 3);
    EXPECT_EQ(file.layout, window()->saveSplitterList(window()->getRootSplitter()));
    EXPECT_EQ(file.viewIds, QVector<qint64>({1}));
    EXPECT_EQ(file.views, QVector<QByteArray>({window()->saveViewIdToByteArray(1)}));
    EXPECT_EQ(file.panes, QVector<QByteArray>({window()->getOglViewer(1)->saveToByteArray(true),
                                               window()->getOglViewer(2)->saveToByteArray(true)}));
    // The empty list together with atEnd below means that a count of zero was written and that it
    // is the last field of the file.
    EXPECT_TRUE(file.itemPanes.isEmpty());
    EXPECT_TRUE(file.atEnd);
}

TEST_F(CRestartTest, EveryViewsSimulationsAndDisplaysAreWrittenAsTheirViewsBytes)
{
    // Two views, one of them with two simulations, one showing no display there: the file holds
    // each view's bytes as they are written alone, and ends with the panes.
    addSimulation(1, ModuleTypeDravo, "first")->m_Display.insert(1, QByteArray(70000, 'd'));
    // The empty split gives pane 2 a view of its own, unlike an instance split, so the file below
    // has two view ids. The display given to view 1 above is 70000 bytes, more than a 16-bit
    // length could express.
    window()->SlotViewerSplit(1, Qt::Horizontal, ViewSplitEmpty, 0);
    addSimulation(2, ModuleTypeDravo, "second")->m_Display.insert(2, "two");
    addSimulation(2, ModuleTypePelmo, "third");
    // The expected values are taken from the window after the export, so the comparison also needs
    // the export to leave the views and panes as they were.
    const SCompleteFile file(exportComplete());
    EXPECT_EQ(file.viewIds, QVector<qint64>({1, 2}));
    EXPECT_EQ(file.views,
              QVector<QByteArray>({window()->saveViewIdToByteArray(1), window()->saveViewIdToByteArray(2)}));
    EXPECT_EQ(file.panes, QVector<QByteArray>({window()->getOglViewer(1)->saveToByteArray(true),
                                               window()->getOglViewer(2)->saveToByteArray(true)}));
    EXPECT_TRUE(file.atEnd);
}

TEST_F(CRestartTest, ACompleteRestartBringsBackTheLayoutViewsAndItems)
{
    // Splitters take real sizes only in a shown window; elsewhere the sizes are not compared.
    const bool shown = showWindow();
    addSimulation(1, ModuleTypeDravo, "case")->m_Display.insert(1, "disp");
    window()->SlotViewerSplit(1, Qt::Vertical, ViewSplitEmpty, 0);
    window()->SlotViewerSplit(2, Qt::Horizontal, ViewSplitPlotter, 0);
    window()->SlotViewerSplit(3, Qt::Vertical, ViewSplitPlotter, 0);
    // The item is the last number of an analysis pane's entry in layout(): pane 4 shows item 7,
    // and pane 3, which has none, shows -1.
    itemViewer(4)->m_nItemId = 7;
    const QStringList before = layout();
    ASSERT_EQ(before, QStringList({"1/1/1", "2/2/2", "a3/3/-1", "a4/3/7"}));
    // Runs the event loop for a moment so that pending resizes are done before the splitter sizes
    // go into the file. The wait after the import serves the same end.
    QTest::qWait(50);
    const QByteArray bytes = exportComplete();
    // An analysis pane without an item still has its entry, an empty one, so the entries stay in
    // step with the panes.
    EXPECT_EQ(SCompleteFile(bytes).itemPanes, QVector<QByteArray>({QByteArray(), QByteArray("item7")}));

    // The window is taken back to its first pane, so whatever the import shows later must come
    // from the file. The fatal check on the layout below guards that starting point.
    window()->SlotViewerClose(4);
    window()->SlotViewerClose(3);
    window()->SlotViewerClose(2);
    window()->SlotViewerActivated(1);
    ASSERT_EQ(layout(), QStringList({"1/1/1"}));

    importComplete(bytes);
    QTest::qWait(50);
    EXPECT_EQ(layout(), before);
    EXPECT_EQ(window()->getActiveViewIndex(), 1);
    // The file's next index is 5, since 1 to 4 are in use. A lower value would give a later split
    // an index that a restored pane already has.
    EXPECT_EQ(window()->getNextViewIndex(), 5);
    // The recorded strings end with the file's version: the service is told which format the bytes
    // it loads were written in.
    EXPECT_EQ(m_Service.m_Loaded, QStringList({"filters filters 2 1 1.7", "items items 1.7"}));
    EXPECT_EQ(itemViewer(4)->m_Calls, QStringList({"7:1:1"}));
    EXPECT_EQ(itemViewer(3)->m_Calls, QStringList({"-1:1:1"}));
    // The view's simulation came back with its display.
    auto* simulation = static_cast<CTestSimulation*>(window()->getActiveSimulation(1));
    ASSERT_NE(simulation, nullptr);
    EXPECT_EQ(simulation->m_Display.value(1), QByteArray("disp"));
    // With no item in any analysis pane, writing the layout again gives the same bytes.
    itemViewer(4)->m_nItemId = -1;
    // Pane 4 has no item now, so its entry is empty instead of "item7" and the file differs from
    // the first. Setting item 7 again must bring the first bytes back.
    const QByteArray again = exportComplete("again.crst");
    itemViewer(4)->m_nItemId = 7;
    const QByteArray third = exportComplete("third.crst");
    EXPECT_NE(again, bytes);
    if (shown)
    {
        EXPECT_EQ(third, bytes);
        return;
    }
    // Without a shown window the splitter sizes may differ between the two exports, so the layout
    // and the panes are left out and the fields that do not depend on sizes are compared one by
    // one.
    const SCompleteFile first(bytes);
    const SCompleteFile last(third);
    EXPECT_EQ(last.nextViewIndex, first.nextViewIndex);
    EXPECT_EQ(last.viewIds, first.viewIds);
    EXPECT_EQ(last.views, first.views);
    EXPECT_EQ(last.itemPanes, first.itemPanes);
}

TEST_F(CRestartTest, AnExpandedPaneIsWrittenInItsPlace)
{
    window()->SlotViewerSplit(1, Qt::Vertical, ViewSplitEmpty, 0);
    // Written before pane 2 is expanded, this is the reference: being expanded is a passing state
    // and must not change a byte of the export.
    const QByteArray restored = exportComplete("restored.crst");
    window()->getOglViewer(2)->toggleExpand();
    EXPECT_EQ(exportComplete("expanded.crst"), restored);

    // Reading it while a pane is expanded puts the pane back first.
    importComplete(restored);
    EXPECT_EQ(window()->getExpendedViewType(), 2);
    EXPECT_EQ(layout(), QStringList({"1/1/1", "2/2/2"}));
}

TEST_F(CRestartTest, AnUnreadCompleteRestartSaysWhyAndChangesNothing)
{
    window()->SlotViewerSplit(1, Qt::Vertical, ViewSplitEmpty, 0);
    CTestSimulation* shown = addSimulation(2);
    // With a closing question set, any attempt to close this simulation would add a prompt, and
    // the exact count of calls in the loop would catch it.
    shown->m_sClosingQuestion = "Simulation 'case' data is not saved. Continue?";
    const QByteArray good = exportComplete();
    const QByteArray layoutBytes = SCompleteFile(good).layout;
    CByteWriter hugeViews;
    // Claims 2147483647 views but holds a single id of eight bytes. The reader has to compare the
    // count with the bytes that are left before it relies on it.
    hugeViews << 1.7 << QByteArray() << QByteArray() << qint64(3) << layoutBytes << qint32(0x7fffffff) << qint64(1);
    CByteWriter noOglPane;
    noOglPane << qint64(1) << qint32(0) << qint64(1) << qint64(2) << qint64(1) << qint64(1) << qint64(-1);
    CByteWriter gone;
    // This simulation cannot be opened again, and its view record is used one byte short. The
    // damage has to be what is reported, not the simulation.
    gone << qint64(ModuleTypeDravo) << QString("/cases/gone.tavlo") << QString();
    const QByteArray goneView = viewBytes({{ModuleTypeDravo, gone.bytes()}});
    const QString damaged = "it is cut short or damaged";
    const struct
    {
        // The valid next index for this layout is 3, as panes 1 and 2 exist. The case that passes
        // 2 would let a new pane take an index in use, so it counts as damage.
        const char* name;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {"newer version", completeRestart(layoutBytes, 3, 1.8),
         "it was written in format 1.8, and this program reads formats up to 1.7"},
        {"cut in the layout", good.left(40), damaged},
        {"cut in the panes", good.left(good.size() - 3), damaged},
        {"a byte after the last field", good + '\0', damaged},
        {"view count beyond the bytes", hugeViews.bytes(), damaged},
        {"next view index inside the layout", completeRestart(layoutBytes, 2), damaged},
        {"no 3-D pane", completeRestart(noOglPane.bytes(), 2), damaged},
        {"a view record cut short", completeRestart(layoutBytes, 3, 1.7, {{1, goneView.chopped(1)}}), damaged},
        {"a module the program does not have",
         completeRestart(layoutBytes, 3, 1.7, {{1, viewBytes({{5, "corvu"}})}}),
         "it names a module (type 5) this program does not have"},
    };
    // From here on the module opens nothing. A damaged file that got as far as opening its
    // simulations would therefore give a different message from the one expected.
    module(ModuleTypeDravo)->m_bFail = true;
    const QList<COglViewer*> panes = window()->getOglViewerList();
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        TestPrompt().clear();
        importComplete(entry.bytes);
        // The file was asked for, then the reason told; the simulation that would close was not asked.
        ASSERT_EQ(TestPrompt().calls().size(), 2);
        EXPECT_EQ(TestPrompt().lastCall().title, "Complete Restart File");
        EXPECT_EQ(TestPrompt().lastCall().text,
                  QString("The file %1 was not read: %2.").arg(path("import.crst"), entry.reason));
        EXPECT_EQ(layout(), QStringList({"1/1/1", "2/2/2"}));
        // Compares the pane objects, not only their description: panes closed and rebuilt in the
        // same arrangement would pass the layout check above but not this one.
        EXPECT_EQ(window()->getOglViewerList(), panes);
        EXPECT_EQ(SimulationManager()->getViewIdList(), QVector<qint64>({2}));
        EXPECT_EQ(SimulationManager()->getSimulationsIdList(2), QVector<qint64>({shown->getId()}));
        EXPECT_EQ(SimulationManager()->getSimulationIdList(), QVector<qint64>({shown->getId()}));
        // Neither the filters nor the items were passed on, although they stand at the start of
        // the file. The whole file must be checked before any part of it is applied.
        EXPECT_TRUE(m_Service.m_Loaded.isEmpty());
        EXPECT_EQ(window()->getNextViewIndex(), 3);
    }

    // Files that are none to read are said with why; a pipe is never opened (nor waited on).
    CPipeGuard pipe(path("pipe.crst"));
    ASSERT_TRUE(pipe.made());
    ASSERT_TRUE(QDir().mkdir(path("folder.crst")));
    const struct
    {
        const char* name;
        QString reason;
    } unread[] = {
        {"missing.crst", "the file does not exist"},
        {"pipe.crst", "it is a named pipe (FIFO), not a regular file"},
        {"folder.crst", "it is a directory, not a file"},
    };
    for (const auto& entry : unread)
    {
        SCOPED_TRACE(entry.name);
        TestPrompt().clear();
        TestPrompt().answer(path(entry.name));
        window()->SlotImportCompleteRestart();
        EXPECT_EQ(TestPrompt().lastCall().text,
                  QString("The file %1 was not read: %2.").arg(path(entry.name), entry.reason));
        EXPECT_EQ(layout(), QStringList({"1/1/1", "2/2/2"}));
    }
    // Opening a named pipe for reading normally blocks until a writer appears, which would hang
    // the window. The kind of file has to be found out before it is opened.
    EXPECT_EQ(pipe.readers(), 0);
}

TEST_F(CRestartTest, ACompleteRestartAsksBeforeItClosesAndKeepsWhatTheFileNamesOpen)
{
    // The file names "kept" (a simulation its module does not open again) and "named"; when it
    // is read, "kept" is open with an edit and "other" asks its own question.
    module(ModuleTypePelmo)->m_bNeverLoads = true;
    // Built while only view 1 exists, hence the next index 2. Both simulations carry the display
    // "disp", which differs from the "edited" that "kept" has when the file is read.
    const QByteArray bytes =
        completeRestart(window()->saveSplitterList(window()->getRootSplitter()), 2, 1.7,
                        {{1, viewBytes({{ModuleTypePelmo, "kept"}, {ModuleTypeDravo, "named"}})}});
    CTestSimulation* kept = addSimulation(1, ModuleTypePelmo, "kept");
    // The name and the file name are both used: the question about replacing the display of "kept"
    // adds the path to the words of its closing question, to tell which simulation is meant.
    kept->setName("kept");
    kept->setFileName("/cases/kept.tavlo");
    kept->m_Display.insert(1, "edited");
    kept->m_sClosingQuestion = "Simulation 'kept' data is not saved. Continue?";
    CTestSimulation* other = addSimulation(1, ModuleTypeDravo, "other");
    other->m_sClosingQuestion = "Closing simulation 'other' will terminate its run. Continue?";
    // The ids are noted now because "other" is closed later on, after which its pointer must not
    // be used to ask for the id.
    const qint64 keptId = kept->getId();
    const qint64 otherId = other->getId();

    // No leaves the window as it was: the simulation opened for the file is closed again.
    importComplete(bytes, {PromptButton::No});
    // The first recorded call is the request for the file, so the questions start at position 1.
    QStringList asked;
    for (const SPromptCall& call : TestPrompt().calls().mid(1))
        asked << call.title + ": " + call.text;
    EXPECT_EQ(asked, QStringList({"Close Simulation: Closing simulation 'other' will terminate its run. Continue?"}));
    // "named" was opened before the question was put. The list of ids below then shows that
    // answering No removed it again, leaving just the two earlier simulations.
    EXPECT_EQ(module(ModuleTypeDravo)->m_Loaded, QList<QByteArray>({"named"}));
    EXPECT_EQ(SimulationManager()->getSimulationIdList(), QVector<qint64>({keptId, otherId}));
    EXPECT_EQ(SimulationManager()->getSimulationsIdList(1), QVector<qint64>({keptId, otherId}));
    EXPECT_EQ(SimulationManager()->getViewIdList(), QVector<qint64>({1}));
    EXPECT_EQ(window()->getActiveSimulation(1), other);
    EXPECT_EQ(kept->m_Display.value(1), QByteArray("edited"));

    // Yes closes "other" only; "kept" is the same simulation, whose display the file does not
    // hold: asked in the words closing asks, Yes shows it as the file says.
    TestPrompt().clear();
    // The answers are used in order: the first lets "other" close, the second lets the file's
    // display replace the edited one of "kept".
    importComplete(bytes, {PromptButton::Yes, PromptButton::Yes});
    asked.clear();
    for (const SPromptCall& call : TestPrompt().calls().mid(1))
        asked << call.title + ": " + call.text;
    EXPECT_EQ(asked, QStringList({"Close Simulation: Closing simulation 'other' will terminate its run. Continue?",
                                  "Complete Restart File: Simulation 'kept' (/cases/kept.tavlo) data is not saved. "
                                  "Continue?"}));
    EXPECT_EQ(SimulationManager()->getSimulation(otherId), nullptr);
    EXPECT_EQ(SimulationManager()->getSimulation(keptId), kept);
    // The order follows the file's record of view 1: "kept" first, although it was already open,
    // and then the newly opened "named".
    const QVector<qint64> shown = SimulationManager()->getSimulationsIdList(1);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.first(), keptId);
    auto* named = static_cast<CTestSimulation*>(SimulationManager()->getSimulation(shown.last()));
    EXPECT_EQ(named->m_baIdentification, QByteArray("named"));
    EXPECT_EQ(named->m_Display.value(1), QByteArray("disp"));
    EXPECT_EQ(kept->m_Display.value(1), QByteArray("disp"));
    EXPECT_EQ(SimulationManager()->getViewIdList(), QVector<qint64>({1}));
    EXPECT_EQ(window()->getActiveSimulation(1), kept);
}

TEST_F(CRestartTest, ACompleteRestartNamesOnceTheSimulationsItsModulesCannotOpenAgain)
{
    // Views 1 and 2 both show the Pelmo run, which is not open when the file is read.
    module(ModuleTypePelmo)->m_bNeverLoads = true;
    window()->SlotViewerSplit(1, Qt::Vertical, ViewSplitEmpty, 0);
    // The first string is empty and the second holds the run's path. The expected message names
    // the run by that path, which has to come from these bytes, as no simulation object exists for
    // it.
    CByteWriter run;
    run << qint64(ModuleTypePelmo) << QString() << QString("/runs/wing");
    const QByteArray pelmo = viewBytes({{ModuleTypePelmo, run.bytes()}, {ModuleTypeDravo, "case"}});
    const QByteArray layoutBytes = window()->saveSplitterList(window()->getRootSplitter());
    importComplete(completeRestart(layoutBytes, 3, 1.7, {{1, pelmo}, {2, viewBytes({{ModuleTypePelmo, run.bytes()}})}}));

    // One message with one line, although two views name the run. The Dravo simulation is still
    // opened, and view 2 comes back empty instead of being dropped.
    ASSERT_EQ(TestPrompt().callCount("message"), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Complete Restart File");
    EXPECT_EQ(TestPrompt().lastCall().text,
              "The views are restored without these simulations, which could not be opened again:\n"
              "Pelmo simulation /runs/wing: its module does not open it again");
    EXPECT_EQ(module(ModuleTypeDravo)->m_Loaded, QList<QByteArray>({"case"}));
    EXPECT_EQ(SimulationManager()->getSimulationsIdList(1).size(), 1);
    EXPECT_TRUE(SimulationManager()->getSimulationsIdList(2).isEmpty());
}
