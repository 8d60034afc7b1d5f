// The PLOT3D module in the real main window: an analysed fixture gets a
// coordinate surface, is saved through Save As, closed and opened again with
// its cut and camera; its blocks are exported as a PLOT3D grid file. An
// analysed, saved or opened simulation asks before its unsaved work is closed
// away, by every way of closing it. A translated block is drawn where its
// placement puts it through undo, redo, open, refresh and a complete restart.

#include "modules/plot3d/CPlot3DWindowFixture.h"

#include "modules/common/BlockPlacementSteps.h"

#include "common/Plot3DFixtures.h"
#include "common/QtPrinters.h"
#include "data/io/CGridIO.h"
#include "framework/CWidgetManager.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "ui/docks/CTranslateDataDock.h"
#include "ui/widgets/CTabWidget.h"
#include "view/SCamera.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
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
};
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
