// The PLOT3D module in the real main window: an analysed fixture gets a
// coordinate surface, is saved through Save As, closed and opened again with
// its cut and camera; its blocks are exported as a PLOT3D grid file. An
// analysed, saved or opened simulation asks before its unsaved work is closed
// away, by every way of closing it, about the display a save would write (that
// of the active pane); legends laid out anew at another font resolution or
// placed apart in a narrower window are no change. A translated block is drawn
// where its placement puts it through undo, redo, open, refresh and a complete
// restart.

#include "modules/plot3d/CPlot3DWindowFixture.h"

#include "modules/common/BlockPlacementSteps.h"

#include "common/Plot3DFixtures.h"
#include "common/QtPrinters.h"
#include "data/io/CGridIO.h"
#include "framework/CDrawableManager.h"
#include "framework/CWidgetManager.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "ui/docks/CTranslateDataDock.h"
#include "ui/widgets/CTabWidget.h"
#include "view/CDrawable.h"
#include "view/COglViewer.h"
#include "view/SCamera.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <functional>

namespace
{
class CPlot3DFileWindowTest : public CPlot3DWindowFixture
{
protected:
    // The one coordinate surface of the only simulation, or null.
    static CCoordinateSurfaceSelectable* cut()
    {
        const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
        if (ids.size() != 1)
            return nullptr;
        const QVector<ISelectable*> list = SelectableManager()->getSelectableList(1, ids.first(), 2, false);
        return list.size() == 1 ? dynamic_cast<CCoordinateSurfaceSelectable*>(list.first()) : nullptr;
    }
    // Asks to close the first tab, answering the question; gives the question, empty when none.
    QString closeFirstTab(int answer) const
    {
        TestPrompt().clear();
        TestPrompt().answer(answer);
        closeFirstSimulationTab(m_pWindow.get());
        return TestPrompt().calls().isEmpty() ? QString() : TestPrompt().calls().last().text;
    }
    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The questions closing the window asks, each answered No, as "title: text"; the window stays.
    QStringList windowClosingQuestions() const
    {
        TestPrompt().clear();
        TestPrompt().answer(PromptButton::No);
        QCloseEvent close;
        QCoreApplication::sendEvent(m_pWindow.get(), &close);
        return TestPrompt().messages();
    }
    // Makes the pane active.
    void activate(const COglViewer* pane) const
    {
        m_pWindow->SlotViewerActivated(pane->getPaneId(), true);
        ASSERT_EQ(m_pWindow->getActiveViewId(), pane->getId());
    }
    // The legends' frames as the active view paints them now.
    QVector<QRect> paintedLegends() const
    {
        BlockPlacementSteps::picture(m_pWindow.get());
        QVector<QRect> frames;
        for (int b = 0; b < blocks().size(); ++b)
            frames.append(legend(b) ? legend(b)->getRect() : QRect());
        return frames;
    }
};

// The program run this test starts again to open a case with a font resolution of its own: the
// case file, and the file the run writes what it saw to.
const char* const ReopenCase = "TAVLO_TEST_REOPEN_CASE";
const char* const ReopenReport = "TAVLO_TEST_REOPEN_REPORT";
} // namespace

TEST_F(CPlot3DFileWindowTest, ACutAndTheCameraComeBackWithTheSavedFile)
{
    SPlot3DLayout layout;
    layout.unformatted = true;
    const QVector<IVector3D> blocks{IVector3D(3, 3, 3), IVector3D(4, 3, 2)};
    const QString gridFile = m_Dir.filePath("mesh.x");
    ASSERT_TRUE(plot3dGrid(layout, blocks).write(gridFile));

    CMainWindow* window = build();
    showWindow(1600, 1000);
    analyse(gridFile, 2);
    ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 1);

    QAction* coordinate = moduleAction("Coordinate Surface");
    ASSERT_TRUE(coordinate);
    coordinate->trigger();
    ASSERT_TRUE(cut());
    const DVector3D normal = cut()->getPlaneIntersector()->getPlaneNormal();
    const double value = cut()->getPlaneIntersector()->getPlaneValue();
    EXPECT_EQ(cut()->getPlaneIntersector()->getSubjectIdList().size(), 2);
    // The cut's dock takes room from the view; its camera settles once the layout has run.
    QTest::qWait(50);
    // The pane's camera and rotation centre.
    const QByteArray camera = window->getOglViewerList().first()->saveToByteArray();
    const SCamera look = window->getOglViewerList().first()->getCamera();

    TestPrompt().answer(m_Dir.filePath("case"));
    action("Save As...")->trigger();
    const QString file = m_Dir.filePath("case.tavlo");
    ASSERT_TRUE(QFile::exists(file));

    TestPrompt().answer(PromptButton::Yes);
    closeFirstSimulationTab(window);
    ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());

    TestPrompt().answer(file);
    action("Open...")->trigger();
    ASSERT_TRUE(cut());
    EXPECT_EQ(cut()->getPlaneIntersector()->getPlaneValue(), value);
    EXPECT_EQ(cut()->getPlaneIntersector()->getPlaneNormal(),
              DVector3D(QVector3D(float(normal.x), float(normal.y), float(normal.z))));
    ISimulation* opened = SimulationManager()->getSimulation(SimulationManager()->getSimulationIdList().first());
    EXPECT_EQ(opened->getItemIdList(0).size(), 2);
    EXPECT_EQ(opened->getFileName(), file);
    EXPECT_EQ(opened->getSavedViewByteArray(), camera);
    // The view shows the saved look; its projection follows the view's own shape.
    const SCamera shown = window->getOglViewerList().first()->getCamera();
    EXPECT_EQ(shown.m_center, look.m_center);
    EXPECT_EQ(shown.m_viewMatrix, look.m_viewMatrix);
    EXPECT_TRUE(qFuzzyCompare(shown.m_size.width(), look.m_size.width()) ||
                qFuzzyCompare(shown.m_size.height(), look.m_size.height()));

    // Export > Plot3D...: every block, to "out.x".
    QAction* exporting = moduleAction("Plot3D...", 1);
    ASSERT_TRUE(exporting);
    TestPrompt().answer(m_Dir.filePath("out"));
    exporting->trigger();
    EXPECT_EQ(CGridIO::getGridDimensionList(m_Dir.filePath("out.x")), blocks);
}

TEST_F(CPlot3DFileWindowTest, UnsavedWorkOnASavedOrOpenedSimulationIsAskedAboutAndNoKeepsIt)
{
    const QString gridFile = m_Dir.filePath("mesh.x");
    ASSERT_TRUE(plot3dGrid(SPlot3DLayout(), {IVector3D(3, 3, 3)}).write(gridFile));
    build();
    showWindow(1600, 1000);
    analyse(gridFile, 1);
    ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 1);
    const qint64 id = SimulationManager()->getSimulationIdList().first();
    const QString name = SimulationManager()->getSimulation(id)->getName();
    const QString generic = QString("Would you like to close the simulation '%1'?").arg(name);
    const QString unsaved =
        QString("Simulation '%1' (%2) data is not saved. Continue?").arg(name, m_Dir.filePath("case.tavlo"));
    const auto isoSurfaces = [&] { return SelectableManager()->getSelectableList(1, id, 4, false).size(); };

    // The analysis itself is no change: only the window's own question.
    EXPECT_EQ(closeFirstTab(PromptButton::No), generic);
    TestPrompt().answer(m_Dir.filePath("case"));
    action("Save As...")->trigger();
    const QString file = m_Dir.filePath("case.tavlo");
    const QByteArray saved = bytesOf(file);
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(closeFirstTab(PromptButton::No), generic);

    // An iso-surface made after the save: No keeps the tab, the work and the file as saved.
    moduleAction("ISO Surface")->trigger();
    ASSERT_EQ(isoSurfaces(), 1);
    EXPECT_EQ(closeFirstTab(PromptButton::No), unsaved);
    ASSERT_TRUE(SimulationManager()->getSimulation(id));
    EXPECT_EQ(m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList")->tabText(0), name);
    EXPECT_EQ(isoSurfaces(), 1);
    EXPECT_EQ(bytesOf(file), saved);
    // Closing the window asks the same; No keeps it open.
    TestPrompt().clear();
    TestPrompt().answer(PromptButton::No);
    EXPECT_FALSE(m_pWindow->close());
    EXPECT_EQ(TestPrompt().calls().last().text, unsaved);

    // Saved again, nothing is lost by closing; the file then opens with the iso-surface.
    action("Save")->trigger();
    EXPECT_NE(bytesOf(file), saved);
    EXPECT_EQ(closeFirstTab(PromptButton::Yes), generic);
    ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
    TestPrompt().answer(file);
    action("Open...")->trigger();
    ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 1);
    const qint64 opened = SimulationManager()->getSimulationIdList().first();
    EXPECT_EQ(SelectableManager()->getSelectableList(1, opened, 4, false).size(), 1);
    EXPECT_EQ(closeFirstTab(PromptButton::No), generic);
    moduleAction("ISO Surface")->trigger();
    EXPECT_EQ(closeFirstTab(PromptButton::No), unsaved);
}

TEST_F(CPlot3DFileWindowTest, EditsOfANewAnalysisAreAskedAboutByEveryWayOfClosingAndNoKeepsThem)
{
    const QString gridFile = m_Dir.filePath("mesh.x");
    ASSERT_TRUE(plot3dGrid(SPlot3DLayout(), {IVector3D(3, 3, 3), IVector3D(2, 2, 2)}).write(gridFile));
    CMainWindow* window = build();
    if (!showWindow(1600, 1000))
        GTEST_SKIP() << "no display";
    analyse(gridFile, 2);
    ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 1);
    const qint64 id = SimulationManager()->getSimulationIdList().first();
    ISimulation* simulation = SimulationManager()->getSimulation(id);
    const QString name = simulation->getName();
    const QString generic = QString("Would you like to close the simulation '%1'?").arg(name);
    // The analysis was never saved to a file: the question says so.
    const QString unsaved = QString("Simulation '%1' (never saved) data is not saved. Continue?").arg(name);
    CItem* block = simulation->getItemList(0).first();
    const auto origin = [&] { return block->getGridTransform().Map(DVector3D(0, 0, 0)); };
    const auto selectBlock = [&] {
        SelectableManager()->selectOnly(window->getActiveViewId(), id, QVector<qint64>{block->getId()});
    };

    // The analysis itself, drawn once, is no change.
    EXPECT_EQ(closeFirstTab(PromptButton::No), generic);

    // Edit > Translate... 0 -3 0 on the first block.
    selectBlock();
    action("Translate...")->trigger();
    auto* translate = qobject_cast<CTranslateDataDock*>(window->getOwnDockList().value(DockTranslate));
    ASSERT_TRUE(translate);
    auto* offset = translate->findChild<QLineEdit*>("m_pOffsetE");
    offset->setText("0 -3 0");
    emit offset->editingFinished();
    translate->findChild<QPushButton*>("m_pApplyB")->click();
    ASSERT_EQ(origin(), DVector3D(0, -3, 0));
    const QByteArray moved = simulation->saveToByteArray();

    // Each way of closing asks the one question; No keeps the window, the tab and the move.
    QApplication::setActiveWindow(window);
    const struct
    {
        const char* path;
        std::function<void()> close;
    } paths[] = {
        {"File > Exit", [&] { action("Exit")->trigger(); }},
        {"Ctrl+Q", [&] { QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier); }},
        {"the window's close", [&] { EXPECT_FALSE(window->close()); }},
        {"the tab's close", [&] { closeFirstTab(PromptButton::No); }},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.path);
        TestPrompt().clear();
        TestPrompt().answer(PromptButton::No);
        path.close();
        ASSERT_EQ(TestPrompt().calls().size(), 1);
        EXPECT_EQ(TestPrompt().calls().first().title, "Close Simulation");
        EXPECT_EQ(TestPrompt().calls().first().text, unsaved);
        ASSERT_EQ(SimulationManager()->getSimulationIdList(), QVector<qint64>{id});
        EXPECT_EQ(WidgetManager()->getWidget(WidgetMainWindow), window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->findChild<CTabWidget*>("m_pSimulationTabList")->tabText(0), name);
        EXPECT_EQ(origin(), DVector3D(0, -3, 0));
        EXPECT_EQ(simulation->saveToByteArray(), moved);
    }

    // A hidden block is a change too; Yes closes the tab.
    selectBlock();
    action("Hide")->trigger();
    EXPECT_EQ(closeFirstTab(PromptButton::Yes), unsaved);
    EXPECT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
}

TEST_F(CPlot3DFileWindowTest, ABlockIsDrawnWhereItsPlacementPutsItThroughUndoRedoOpenRefreshAndRestart)
{
    const QString gridFile = m_Dir.filePath("mesh.x");
    ASSERT_TRUE(plot3dGrid(SPlot3DLayout(), {IVector3D(3, 3, 3)}).write(gridFile));
    CMainWindow* window = build();
    if (!showWindow(1000, 700))
        GTEST_SKIP() << "no display";
    analyse(gridFile, 1);
    ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 1);
    BlockPlacementSteps::checkPlacementSteps(
        window, m_Dir.filePath("case.tavlo"),
        {{"refresh",
          [window] { window->findChild<QAbstractButton*>("m_pRefreshSimulationB")->click(); }, 5, false, false},
         BlockPlacementSteps::completeRestart(window, m_Dir.filePath("case.crst"))});
}

TEST_F(CPlot3DFileWindowTest, ALegendTitledInACopiedPaneIsAskedAboutWhileASaveWouldWriteThatPane)
{
    CMainWindow* window = build();
    if (!showWindow(1600, 1000))
        GTEST_SKIP() << "no display";
    showColouredBlocks();
    if (HasFatalFailure())
        return;
    TestPrompt().answer(m_Dir.filePath("case"));
    action("Save As...")->trigger();
    const QString file = m_Dir.filePath("case.tavlo");
    ASSERT_TRUE(QFile::exists(file));
    const QString name = BlockPlacementSteps::simulation()->getName();
    const QString generic = QString("Would you like to close the simulation '%1'?").arg(name);
    const QString unsaved = QString("Simulation '%1' (%2) data is not saved. Continue?").arg(name, file);

    // The pane copied, the copy made active and its legend titled "Lift" in the colormap dialog.
    window->SlotViewerSplit(window->getOglViewerList().first()->getPaneId(), Qt::Horizontal, ViewSplitCopy, 0);
    ASSERT_EQ(window->getOglViewerList().size(), 2);
    const COglViewer* first = window->getOglViewerList().at(0);
    const COglViewer* copy = window->getOglViewerList().at(1);
    ASSERT_NE(copy->getId(), first->getId());
    activate(copy);
    // Drawn once, as the window draws a new pane; the copy's block holds its faces as the first's does.
    paintedLegends();
    const auto faces = [](qint64 viewId) {
        const auto* main = dynamic_cast<const CSelectable*>(blocks().first()->getMainSelectable(viewId));
        return main ? main->getChildList().size() : -1;
    };
    ASSERT_GT(faces(first->getId()), 0);
    EXPECT_EQ(faces(copy->getId()), faces(first->getId()));
    EXPECT_EQ(closeFirstTab(PromptButton::No), generic);
    // The face that owns the legend, selected alone, as a pick in the pane selects it.
    const auto* owner = dynamic_cast<const CDrawable*>(DrawableManager()->getDrawable(legend()->getDrawableId()));
    ASSERT_TRUE(owner && owner->getSelectable());
    SelectableManager()->selectOnly(copy->getId(), owner->getSelectable()->getSimulationId(), owner->getSelectable());
    window->updatePossibleActions();
    TestPrompt().answerDialog([](QDialog* dialog) {
        dialog->findChild<QLineEdit*>("m_pTitleE")->setText("Lift");
        dialog->findChild<QPushButton*>("m_pOKB")->click();
        return dialog->result();
    });
    action("Colormap Dialog")->trigger();
    ASSERT_EQ(legend()->m_sTitle, "Lift");
    EXPECT_EQ(legend(0, first->getId())->m_sTitle, "");

    // A save would write the copy's display: the tab's close and the window's close ask; No keeps it.
    EXPECT_EQ(closeFirstTab(PromptButton::No), unsaved);
    EXPECT_EQ(windowClosingQuestions(), QStringList({"Close Simulation: " + unsaved}));
    ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 1);
    EXPECT_EQ(legend()->m_sTitle, "Lift");

    // With the first pane active a save would write the display it shows, the saved one.
    activate(first);
    EXPECT_EQ(closeFirstTab(PromptButton::No), generic);
    EXPECT_EQ(windowClosingQuestions(), QStringList());

    // Saved from the copy, the file holds the title and nothing is asked; it opens with the title.
    activate(copy);
    action("Save")->trigger();
    EXPECT_EQ(closeFirstTab(PromptButton::No), generic);
    EXPECT_EQ(windowClosingQuestions(), QStringList());
    activate(first);
    EXPECT_EQ(closeFirstTab(PromptButton::No), unsaved);
    TestPrompt().clear();
    TestPrompt().answer(PromptButton::Yes);
    closeFirstSimulationTab(window);
    activate(copy);
    TestPrompt().answer(PromptButton::Yes);
    closeFirstSimulationTab(window);
    ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
    TestPrompt().answer(file);
    action("Open...")->trigger();
    ASSERT_TRUE(legend());
    EXPECT_EQ(legend()->m_sTitle, "Lift");
}

TEST_F(CPlot3DFileWindowTest, LegendsLaidOutAnewAtAnotherFontResolutionOrWidthAreNoChange)
{
    if (qEnvironmentVariableIsSet(ReopenCase)) {
        // The run started below: the case opened, painted and closed untouched; what it saw.
        build();
        ASSERT_TRUE(showWindow(1600, 1000));
        TestPrompt().answer(qEnvironmentVariable(ReopenCase));
        action("Open...")->trigger();
        ASSERT_TRUE(legend());
        paintedLegends();
        QStringList report{QString::number(QGuiApplication::primaryScreen()->logicalDotsPerInchY()),
                           QString::number(legend()->m_TitleRect.height())};
        const QStringList windowQuestions = windowClosingQuestions();
        report << "tab: " + closeFirstTab(PromptButton::No) << windowQuestions;
        QFile out(qEnvironmentVariable(ReopenReport));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(report.join('\n').toUtf8());
        return;
    }
    build();
    if (!showWindow(1600, 1000))
        GTEST_SKIP() << "no display";
    // Two legends with long titles, the second placed right of the first.
    showColouredBlocks(2);
    if (HasFatalFailure())
        return;
    for (int b = 0; b < 2; ++b)
        legend(b)->m_sTitle = "Density as the run wrote it";
    const QVector<QRect> wide = paintedLegends();
    ASSERT_EQ(wide.size(), 2);
    ASSERT_GT(wide[1].left(), wide[0].right());
    const QPoint placed = legend(1)->getPosition();
    TestPrompt().answer(m_Dir.filePath("case"));
    action("Save As...")->trigger();
    const QString file = m_Dir.filePath("case.tavlo");
    const QString generic =
        QString("Would you like to close the simulation '%1'?").arg(BlockPlacementSteps::simulation()->getName());

    // Opened in a program run at 96 and at 144 dots per inch: nothing but whether to close is asked.
    QVector<int> titleHeights;
    for (const char* dpi : {"96", "144"}) {
        SCOPED_TRACE(dpi);
        const QString report = m_Dir.filePath(QString("report-%1").arg(dpi));
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_FONT_DPI", dpi);
        environment.insert(ReopenCase, file);
        environment.insert(ReopenReport, report);
        // Leaks inside the system's libraries are not ours, as in the suite's own runs.
        if (!environment.contains("LSAN_OPTIONS"))
            environment.insert("LSAN_OPTIONS", QString("suppressions=%1/tests/lsan.supp").arg(TAVLO_SOURCE_DIR));
        // The one test runs whichever shard of the suite this run is.
        environment.remove("GTEST_TOTAL_SHARDS");
        environment.remove("GTEST_SHARD_INDEX");
        run.setProcessEnvironment(environment);
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        run.start(QCoreApplication::applicationFilePath(),
                  {QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
        ASSERT_TRUE(run.waitForFinished(300000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardOutput().toStdString();
        const QStringList seen = QString::fromUtf8(bytesOf(report)).split('\n');
        ASSERT_GE(seen.size(), 3);
        EXPECT_EQ(seen[0], dpi);
        titleHeights.append(seen[1].toInt());
        EXPECT_EQ(seen[2], "tab: " + generic);
        // Closing the window asks nothing.
        EXPECT_EQ(seen.mid(3), QStringList());
    }
    // The title's line was laid out anew from the font at each resolution.
    ASSERT_EQ(titleHeights.size(), 2);
    EXPECT_GT(titleHeights[1], titleHeights[0]);

    // Opened again in a window too narrow for the two side by side: the second goes below the first.
    EXPECT_EQ(closeFirstTab(PromptButton::Yes), generic);
    ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
    m_pWindow->resize(400, 1000);
    QTest::qWait(50);
    TestPrompt().answer(file);
    action("Open...")->trigger();
    const QVector<QRect> narrow = paintedLegends();
    ASSERT_EQ(narrow.size(), 2);
    EXPECT_GT(narrow[1].top(), narrow[0].bottom());
    // Where it was placed is no setting of the legend: its own position is the one saved.
    EXPECT_EQ(legend(1)->getPosition(), placed);
    EXPECT_EQ(windowClosingQuestions(), QStringList());
    EXPECT_EQ(closeFirstTab(PromptButton::No), generic);
}
