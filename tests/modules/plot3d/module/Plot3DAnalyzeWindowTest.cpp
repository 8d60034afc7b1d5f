// File > Analyze... > PLOT3D in the real main window: the import dialog is
// scripted on generated files, and the new tab, its blocks, its time codes,
// the drawn faces, the values read from 2-D grids with blanking in every
// encoding, a cancelled or refused analysis and the camera of a later import are
// checked; closing an analysis, with a cut and an iso-surface too, keeps nothing of it.

#include "modules/plot3d/CPlot3DWindowFixture.h"

#include "common/CLogCapture.h"
#include "common/Plot3DFixtures.h"
#include "common/QtPrinters.h"
#include "data/grid/IGrid.h"
#include "data/memory/CMemoryManager.h"
#include "data/solution/ISolution.h"
#include "framework/CDisposer.h"
#include "framework/CDrawableManager.h"
#include "framework/IDrawable.h"
#include "modules/common/ViewPane.h"
#include "modules/plot3d/model/Plot3DMasks.h"
#include "selection/CISOSurfaceSelectable.h"
#include "ui/PickVariable.h"
#include "ui/docks/CDockWidget.h"
#include "ui/postdocks/CISOSurfaceDataDock.h"
#include "ui/widgets/CTabWidget.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"
#include "view/CPointDrawable.h"

#include <QCheckBox>
#include <QPointer>
#include <QTableWidget>

#include <cstring>

namespace
{
class CPlot3DAnalyzeWindowTest : public CPlot3DWindowFixture
{
protected:
    QString write(const QString& name, const CFileBytes& bytes) const
    {
        QDir().mkpath(m_Dir.filePath("run7"));
        const QString file = m_Dir.filePath("run7/" + name);
        EXPECT_TRUE(bytes.write(file));
        return file;
    }
    // Answers the next import dialog: the grid file with all its blocks, then OK.
    static void chooseGrid(const QString& gridFile)
    {
        TestPrompt().answerDialog([gridFile](QDialog* dialog) {
            TestPrompt().answer(gridFile);
            TestPrompt().answerDialog([](QDialog* list) {
                list->findChild<QPushButton*>("m_pOKB")->click();
                return list->result();
            });
            click(dialog, 0, 0, 1);
            dialog->findChild<QPushButton*>("m_pOKB")->click();
            return dialog->result();
        });
    }
};
} // namespace

TEST_F(CPlot3DAnalyzeWindowTest, AnalyzingPlot3DFilesOpensATabWithTheChosenBlocks)
{
    SPlot3DLayout layout;
    layout.unformatted = true;
    const QVector<IVector3D> blocks{IVector3D(3, 3, 3), IVector3D(2, 2, 2), IVector3D(3, 3, 3)};
    const QString gridFile = write("mesh.x", plot3dGrid(layout, blocks));
    for (int n = 1; n <= 3; ++n)
        write(QString("flow-%1.q").arg(n), plot3dSolution(layout, 0, blocks));
    const QString function = write("p.f", plot3dSolution(layout, 1, blocks, {2, 2, 2}));

    CMainWindow* window = build();
    const bool shown = showWindow(800, 600);
    QAction* analyze = action("PLOT3D");
    ASSERT_TRUE(analyze);

    QString title;
    TestPrompt().answerDialog([&](QDialog* dialog) {
        title = dialog->windowTitle();
        // Browse on the grid row: the file, then blocks 1 and 3 in the block list.
        TestPrompt().answer(gridFile);
        TestPrompt().answerDialog([](QDialog* list) {
            auto* table = list->findChild<QTableWidget*>();
            table->clearSelection();
            for (int row : {0, 2})
                table->selectionModel()->select(table->model()->index(row, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
            list->findChild<QPushButton*>("m_pOKB")->click();
            return list->result();
        });
        click(dialog, 0, 0, 1);
        TestPrompt().answer(m_Dir.filePath("run7/flow-2.q"));
        click(dialog, 1, 0, 1);
        TestPrompt().answer(function);
        TestPrompt().answerDialog([](QDialog*) { return int(QDialog::Accepted); });
        click(dialog, 2, -1, 0);
        auto* transient = dialog->findChild<QCheckBox*>("m_pTransientCB");
        EXPECT_EQ(transient->text(), QString("Read transient data (3 files)"));
        transient->setChecked(true);
        dialog->findChild<QPushButton*>("m_pOKB")->click();
        return dialog->result();
    });
    analyze->trigger();
    EXPECT_EQ(title, QString("Simulation Files"));

    const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
    ASSERT_EQ(ids.size(), 1);
    ISimulation* simulation = SimulationManager()->getSimulation(ids.first());
    EXPECT_EQ(window->findChild<CTabWidget*>("m_pSimulationTabList")->tabText(0), QString("run7-Plot3D"));
    QStringList names;
    for (CItem* item : simulation->getItemList(0))
        names.append(item->getName(0));
    EXPECT_EQ(names, QStringList({"Block 1", "Block 3"}));
    ASSERT_EQ(simulation->getTimeCodeCount(), 3);
    EXPECT_EQ(simulation->TimeIndexToTimeCode(1), 1.0);
    EXPECT_EQ(simulation->TimeIndexToTimeCode(3), 3.0);
    EXPECT_NE(VariableManager()->searchVariable(ids.first(), "p-F1", VariablePosition_Nodes), -1);

    if (!shown)
        return;
    // The transient run shows the Time dock beside the view; the picture is of the view alone.
    if (QWidget* time = window->getOwnDockList().value(DockTime))
        time->hide();
    QCoreApplication::processEvents();
    COglViewer* pane = window->getOglViewerList().first();
    // The view was fitted to both blocks, 2000 apart (coordinates 1000 b + n): they show small.
    EXPECT_EQ(pane->getOpenGLDrawer()->getCamera().m_center, QPointF(1013.0, 1013.25));
    // Zoomed to the first block, its faces fill the view.
    SelectableManager()->selectOnly(window->getActiveViewId(), ids.first(),
                                    QVector<qint64>{simulation->getItemList(0).first()->getId()});
    action("Zoom To Selection")->trigger();
    const QImage image = pane->getOpenGLDrawer()->createImage(1.0, 2, false, false, false);
    ASSERT_FALSE(image.isNull());
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) != 0 ? 1 : 0;
    EXPECT_GT(drawn, 100);
}

TEST_F(CPlot3DAnalyzeWindowTest, TwoDimensionalGridsWithBlankingLoadInEveryEncoding)
{
    build();
    QAction* analyze = action("PLOT3D");
    ASSERT_TRUE(analyze);
    CLogCapture log;
    int file = 0;
    for (bool unformatted : {true, false})
        for (bool isDouble : {true, false})
            for (int count : {0, 1, 2}) {
                // 0: the single-block layout; else the multi-block layout with that many blocks.
                const bool multiBlock = count > 0;
                SPlot3DLayout layout;
                layout.unformatted = unformatted;
                layout.isDouble = isDouble;
                layout.multiBlock = multiBlock;
                layout.is3D = false;
                QVector<IVector3D> blocks{IVector3D(3, 2, 1)};
                if (count > 1)
                    blocks.append(IVector3D(4, 3, 1));
                const QString what =
                    QString("%1 %2 %3")
                        .arg(unformatted ? "unformatted" : "binary", isDouble ? "double" : "single",
                             multiBlock ? QString("multi-block of %1").arg(count) : QString("single-block"));
                const QString gridFile = write(QString("flat%1.xyz").arg(file++), plot3dGrid(layout, blocks, true));

                TestPrompt().clear();
                chooseGrid(gridFile);
                analyze->trigger();
                QCoreApplication::processEvents();
                const qint64 id = m_pWindow->getActiveSimulationId(-1);
                ISimulation* simulation = SimulationManager()->getSimulation(id);
                ASSERT_TRUE(simulation) << what.toStdString();
                const QVector<qint64> blockIds = simulation->getItemIdList(0);
                ASSERT_EQ(blockIds.size(), blocks.size()) << what.toStdString();
                // X, Y and the blanking, which follows Y in a 2-D file; such a file has no Z.
                EXPECT_EQ(VariableManager()->searchVariable(id, "Z", VariablePosition_Nodes), -1);
                const IVariable* hole = VariableManager()->getHoleVariable(id, VariablePosition_Nodes);
                ASSERT_TRUE(hole) << what.toStdString();
                EXPECT_EQ(hole->getName(), "Hole");

                for (int b = 0; b < blocks.size(); ++b) {
                    CDisposer disposer;
                    IGrid* grid = GridManager()->getGrid(id, blockIds.at(b), 0, -1.0);
                    ASSERT_TRUE(grid) << what.toStdString();
                    disposer.append(grid);
                    ISolution* blanking = SolutionManager()->getSolution(hole->getVariableId(), id, blockIds.at(b),
                                                                         -1.0, IVector3D(1, 1, 1), blocks.at(b));
                    ASSERT_TRUE(blanking) << what.toStdString();
                    disposer.append(blanking);
                    const qint64 points = blocks.at(b).i * blocks.at(b).j;
                    for (qint64 n = 0; n < points; ++n) {
                        EXPECT_EQ(grid->getP(n), DVector3D(fixtureCoordinate(b, n, 0), fixtureCoordinate(b, n, 1), 0.0))
                            << what.toStdString() << " block " << b << " point " << n;
                        EXPECT_EQ(blanking->getScalar(n), double(n + 7))
                            << what.toStdString() << " block " << b << " point " << n;
                    }
                }
                QCoreApplication::processEvents();
                // Nothing was refused on the way: no "Read Data" warning, no index out of the file.
                for (const SPromptCall& call : TestPrompt().calls())
                    EXPECT_NE(call.kind, "message") << what.toStdString() << ": " << call.text.toStdString();
                EXPECT_TRUE(log.messages().filter("Invalid Solution Index").isEmpty())
                    << what.toStdString() << ": " << log.messages().join(" | ").toStdString();
            }
}

TEST_F(CPlot3DAnalyzeWindowTest, ACancelledAnalysisLeavesNoSimulation)
{
    CMainWindow* window = build();
    QAction* analyze = action("PLOT3D");
    ASSERT_TRUE(analyze);
    // The import dialog is cancelled, twice: no tab is left either time.
    for (int n = 0; n < 2; ++n) {
        TestPrompt().answerDialog([](QDialog* dialog) {
            dialog->findChild<QPushButton*>("m_pCancelB")->click();
            return dialog->result();
        });
        analyze->trigger();
        EXPECT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
        auto* tabs = window->findChild<CTabWidget*>("m_pSimulationTabList");
        ASSERT_EQ(tabs->count(), 1);
        EXPECT_EQ(tabs->tabText(0), "No Simulation");
        EXPECT_EQ(window->getActiveSimulationId(-1), -1);
    }
    // Grid files that do not read are refused by the dialog with their name and the reason in the
    // box's details; the dialog is then cancelled: no tab either.
    SPlot3DLayout unformatted;
    unformatted.unformatted = true;
    const CFileBytes cube = plot3dGrid(unformatted, {IVector3D(3, 3, 3)});
    const CFileBytes pair = plot3dGrid(unformatted, {IVector3D(5, 5, 5), IVector3D(10, 10, 1)});
    const struct
    {
        QString file;
        QString reason;
    } cases[] = {
        {write("notes.x", CFileBytes().raw("These are notes, not a grid.\n")),
         "it is text that does not begin with the block dimensions of a PLOT3D grid (each from 1 to 32000)"},
        // One block of 0 x 5 x 5 without points: 40 bytes, the size of a binary 2-D block of 4 x 1.
        {write("zero.x", CFileBytes()
                             .record(CFileBytes().i32(1))
                             .record(CFileBytes().i32(0).i32(5).i32(5))
                             .record(CFileBytes())),
         "its header gives block 1 the dimensions 0 x 5 x 5; each must be from 1 to 32000"},
        {write("cut.x", CFileBytes().raw(cube.bytes.left(cube.bytes.size() - 8))),
         QString("it is cut short: its header announces %1 bytes, the file holds %2")
             .arg(cube.bytes.size())
             .arg(cube.bytes.size() - 8)},
        {write("flow.q", plot3dSolution(unformatted, 0, {IVector3D(3, 3, 3)})),
         "it is a PLOT3D Q file, not a PLOT3D grid file"},
        // A double-precision grid of two blocks (5460 bytes) cut where a single-precision layout of its
        // header, with or without blanking, would announce fewer or more bytes than are left.
        {write("pair-cut-4460.x", CFileBytes().raw(pair.bytes.left(4460))),
         "it is cut short: its header announces 5460 bytes, the file holds 4460"},
        {write("pair-cut-1000.x", CFileBytes().raw(pair.bytes.left(1000))),
         "it is cut short: its header announces 5460 bytes, the file holds 1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        TestPrompt().clear();
        const QString file = c.file;
        TestPrompt().answerDialog([file](QDialog* dialog) {
            TestPrompt().answer(file);
            click(dialog, 0, 0, 1);
            dialog->findChild<QPushButton*>("m_pOKB")->click();
            dialog->findChild<QPushButton*>("m_pCancelB")->click();
            return dialog->result();
        });
        analyze->trigger();
        QStringList messages;
        for (const SPromptCall& call : TestPrompt().calls())
            if (call.kind == "message")
                messages.append(call.title + ": " + call.text + " | " + call.options.value(0));
        EXPECT_EQ(messages, QStringList({"Invalid file: The selected file could not be identified | " +
                                             QDir::toNativeSeparators(c.file) + ": " + c.reason + ".",
                                         "Grid File: Please select a valid grid file | "}));
        EXPECT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
        EXPECT_EQ(window->findChild<CTabWidget*>("m_pSimulationTabList")->count(), 1);
    }
}

TEST_F(CPlot3DAnalyzeWindowTest, AnImportIntoAViewThatShowsBlocksLeavesTheCamera)
{
    SPlot3DLayout layout;
    const QString first = write("first.x", plot3dGrid(layout, {IVector3D(3, 3, 3)}));
    const QString second = write("second.x", plot3dGrid(layout, {IVector3D(2, 2, 2), IVector3D(4, 2, 2)}));
    CMainWindow* window = build();
    if (!showWindow(800, 600))
        GTEST_SKIP() << "no OpenGL display";
    chooseGrid(first);
    action("PLOT3D")->trigger();
    const qint64 id = window->getActiveSimulationId(-1);
    ISimulation* simulation = SimulationManager()->getSimulation(id);
    ASSERT_TRUE(simulation);
    COpenGLDrawer* view = findViewPane(window->getActiveViewId())->getOpenGLDrawer();
    ASSERT_TRUE(view->showsDrawables());

    action("Zoom In")->trigger();
    const QByteArray chosen = view->getCamera().saveToByteArray();
    chooseGrid(second);
    moduleAction("Plot3D...")->trigger();
    EXPECT_EQ(simulation->getItemCount(), 2);
    EXPECT_EQ(simulation->getName(), "run7-Plot3D");
    EXPECT_EQ(view->getCamera().saveToByteArray(), chosen);
}

// A Q file one node plane short in one block, and a function file whose header gives another
// function count than its values fill, are refused by the import dialog with what does not fit.
TEST_F(CPlot3DAnalyzeWindowTest, FilesThatDoNotFitTheirGridOrTheirHeaderSayWhereAndHow)
{
    build();
    SPlot3DLayout layout;
    const QVector<IVector3D> blocks{IVector3D(3, 3, 2), IVector3D(4, 2, 2)};
    const QString grid = write("g.x", plot3dGrid(layout, blocks));
    const QString shortQ = write("short.q", plot3dSolution(layout, 0, {IVector3D(3, 3, 2), IVector3D(4, 2, 1)}));
    // Two functions in each block, the header of the first block giving it three.
    CFileBytes counted = plot3dSolution(layout, 1, blocks, {2, 2});
    const qint32 three = 3;
    std::memcpy(counted.bytes.data() + 4 + 12, &three, 4);
    const QString functions = write("counts.f", counted);
    const QString ofCounts = QDir::toNativeSeparators(functions) +
                             ": its header gives block 1 3 functions of its 3 x 3 x 2 nodes, but the file holds the "
                             "values of 2 functions in double precision.";
    const struct
    {
        const char* what;
        QString q;         // the Q file set in the dialog
        QString function;  // the function file added through its row
        QStringList shown; // "title: text | details"
    } cases[] = {
        {"a Q file one node plane short in its second block",
         shortQ,
         QString(),
         {"Dimensions Mismatch: Solution " + shortQ +
          " does not match grid files\nits block 2 has 4 x 2 x 1 nodes, "
          "block 2 of the grid file " +
          grid + " has 4 x 2 x 2 | "}},
        {"a function file of another count than its header gives",
         QString(),
         functions,
         {"Invalid file: The selected file could not be identified | " + ofCounts}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestPrompt().clear();
        const auto& row = c;
        TestPrompt().answerDialog([&row, &grid](QDialog* dialog) {
            qobject_cast<CPlot3DDialog*>(dialog)->setData(grid, {0, 1}, row.q, {}, {}, false);
            if (!row.function.isEmpty()) {
                TestPrompt().answer(row.function);
                click(dialog, 2, -1, 0);
            }
            dialog->findChild<QPushButton*>("m_pOKB")->click();
            if (dialog->result() != QDialog::Accepted)
                dialog->findChild<QPushButton*>("m_pCancelB")->click();
            return dialog->result();
        });
        action("PLOT3D")->trigger();
        QStringList shown;
        for (const SPromptCall& call : TestPrompt().calls())
            if (call.kind == "message")
                shown << call.title + ": " + call.text + " | " + call.options.value(0);
        EXPECT_EQ(shown, c.shown);
    }
}

// Analysing a run and closing it through its tab, again and again, keeps nothing of it: once the
// deletions the close set off ran, every drawable it showed is gone, no grid, solution or memory
// item is left, and the allocator's free memory was handed back then, not at the close, when the
// drawables still held theirs.
TEST_F(CPlot3DAnalyzeWindowTest, AnalysingAndClosingAgainAndAgainKeepsNothing)
{
    SPlot3DLayout layout;
    layout.unformatted = true;
    const QVector<IVector3D> blocks{IVector3D(3, 3, 3), IVector3D(4, 2, 2)};
    const QString grid = write("mesh.x", plot3dGrid(layout, blocks));
    const QString q = write("flow.q", plot3dSolution(layout, 0, blocks));
    CMainWindow* window = build();
    if (!showWindow(800, 600))
        GTEST_SKIP() << "no OpenGL display";
    auto* tabs = window->findChild<CTabWidget*>("m_pSimulationTabList");
    for (int cycle = 1; cycle <= 3; ++cycle) {
        SCOPED_TRACE(cycle);
        const qint64 live = CDrawable::getLiveCount();
        const qint64 id = analyse(grid, 2, q);
        ASSERT_NE(id, -1);
        // Both blocks shaded by R: their coordinates and values are loaded and drawn.
        SelectableManager()->selectOnly(window->getActiveViewId(), id,
                                        SimulationManager()->getSimulation(id)->getItemIdList(0));
        window->updatePossibleActions();
        action("Shaded")->trigger();
        TestPrompt().answerDialog(pickVariable("R"));
        action("Browse", 0)->trigger();
        QCoreApplication::processEvents();
        EXPECT_GE(DrawableManager()->getSimulationDrawables(id).size(), 2);
        EXPECT_GE(CDrawable::getLiveCount(), live + 2);
        EXPECT_GE(GridManager()->getGridCount(), 2);
        EXPECT_GE(SolutionManager()->getSolutionCount(), 2);
        EXPECT_GT(MemoryManager()->getMemoryInUse(), 0);

        const qint64 returns = CMemoryManager::getFreeMemoryReturns();
        // Yes to "data is not saved. Continue?".
        TestPrompt().answer(int(PromptButton::Yes));
        emit tabs->tabCloseRequested(0);
        EXPECT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
        EXPECT_EQ(CMemoryManager::getFreeMemoryReturns(), returns);
        // The selectables go first, then the drawables they delete.
        for (int pass = 0; pass < 2; ++pass)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(CDrawable::getLiveCount(), live);
        EXPECT_EQ(CMemoryManager::getFreeMemoryReturns(), returns + 1);
        EXPECT_EQ(GridManager()->getGridCount(), 0);
        EXPECT_EQ(SolutionManager()->getSolutionCount(), 0);
        EXPECT_EQ(MemoryManager()->getMemoryItemIdList(), QVector<qint64>());
        EXPECT_EQ(MemoryManager()->getMemoryInUse(), 0);
    }
}

// A cut and an iso-surface made through the Create actions and the iso-surface's dock go with their
// run: their drawables are deleted, no variable of the run is left, and the free memory is handed
// back once they are gone. A marker a dock files under the shown run and keeps past its close (here
// filed again under no run as the run leaves the view) holds back neither that hand-back nor a
// later close's.
TEST_F(CPlot3DAnalyzeWindowTest, ACutAndAnIsoSurfaceGoWithTheirRunAndAMarkerKeptPastItHoldsNothingBack)
{
    SPlot3DLayout layout;
    layout.unformatted = true;
    const QVector<IVector3D> blocks{IVector3D(3, 3, 3), IVector3D(4, 2, 2)};
    const QString grid = write("mesh.x", plot3dGrid(layout, blocks));
    const QString q = write("flow.q", plot3dSolution(layout, 0, blocks));
    CMainWindow* window = build();
    if (!showWindow(800, 600))
        GTEST_SKIP() << "no OpenGL display";
    auto* tabs = window->findChild<CTabWidget*>("m_pSimulationTabList");
    const qint64 view = window->getActiveViewId();
    CPointDrawable marker(-1, -1, -1);
    const auto file = [&marker](qint64 viewId, qint64 simulationId) {
        DrawableManager()->removeDrawable(&marker);
        marker.setViewId(viewId);
        DrawableManager()->addDrawable(viewId, simulationId, &marker);
    };
    QObject follower;
    QObject::connect(SimulationManager(), &CSimulationManager::SignalSimulationRemoved, &follower,
                     [&file](qint64 viewId, qint64) { file(viewId, -1); });
    for (int cycle = 1; cycle <= 3; ++cycle) {
        SCOPED_TRACE(cycle);
        const qint64 live = CDrawable::getLiveCount();
        const qint64 id = analyse(grid, 2, q);
        ASSERT_NE(id, -1);
        file(view, id);
        moduleAction("Coordinate Surface")->trigger();
        moduleAction("ISO Surface")->trigger();
        auto* dock = window->findChild<CISOSurfaceDataDock*>();
        ASSERT_TRUE(dock);
        TestPrompt().answerDialog(pickVariable("R"));
        dock->findChild<QPushButton*>("m_pVariableB")->click();
        const QVector<ISelectable*> cuts =
            SelectableManager()->getSelectableList(view, id, Plot3DMask::CoordinateSurfaces, false);
        const QVector<ISelectable*> isoSurfaces =
            SelectableManager()->getSelectableList(view, id, Plot3DMask::ISOSurfaces, false);
        ASSERT_EQ(cuts.size(), 1);
        ASSERT_EQ(isoSurfaces.size(), 1);
        const auto* iso = dynamic_cast<CISOSurfaceSelectable*>(isoSurfaces.first());
        ASSERT_TRUE(iso);
        EXPECT_EQ(iso->getISOVariable(), VariableManager()->searchVariable(id, "R", VariablePosition_Nodes));
        EXPECT_NE(iso->getISOVariable(), -1);
        int made = 0;
        for (const ISelectable* selectable : {cuts.first(), isoSurfaces.first()})
            made += selectable->getDrawableList(true).size();
        EXPECT_EQ(made, 2);
        EXPECT_GE(CDrawable::getLiveCount(), live + made);
        EXPECT_FALSE(VariableManager()->getVariableIdList(id, true).isEmpty());
        EXPECT_EQ(DrawableManager()->getDrawable(view, id, marker.getDrawableId()), &marker);

        const qint64 returns = CMemoryManager::getFreeMemoryReturns();
        TestPrompt().answer(int(PromptButton::Yes));
        emit tabs->tabCloseRequested(0);
        ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
        EXPECT_EQ(CMemoryManager::getFreeMemoryReturns(), returns);
        for (int pass = 0; pass < 2; ++pass)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(CDrawable::getLiveCount(), live);
        EXPECT_EQ(CMemoryManager::getFreeMemoryReturns(), returns + 1);
        EXPECT_EQ(VariableManager()->getVariableIdList(id, true), QVector<qint64>());
        EXPECT_EQ(GridManager()->getGridCount(), 0);
        EXPECT_EQ(SolutionManager()->getSolutionCount(), 0);
        EXPECT_EQ(MemoryManager()->getMemoryItemIdList(), QVector<qint64>());
        // The marker stays with its dock, filed under no run.
        EXPECT_EQ(DrawableManager()->getDrawable(marker.getDrawableId()), &marker);
        EXPECT_EQ(DrawableManager()->getDrawable(view, id, marker.getDrawableId()), nullptr);
    }
}
