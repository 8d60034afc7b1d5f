#pragma once

// A block's placement in the real main window, step by step, for the window
// tests of the modules that place blocks: the simulation saved and opened
// again, Edit > Translate... 0 5 0 on its only block, Edit > Undo and Redo,
// saved and opened again, the module's own steps, a second translate and its
// undo. After each step the block is drawn where its placement puts it (its
// pixels read back from the view, seen through one camera) and the Edit menu
// offers Undo and Redo as the step left them.

#include "common/CScriptedPrompt.h"
#include "common/DrawnBox.h"
#include "ui/CUiSelectionTest.h"
#include "ui/WindowMenus.h"
#include "ui/WindowTestServices.h"

#include "core/DVector3D.h"
#include "framework/CItem.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "ui/docks/CDockWidget.h"
#include "ui/widgets/CTabWidget.h"
#include "ui/window/CMainWindow.h"
#include "ui/window/MainWindowFactories.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"
#include "view/SCamera.h"

#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace BlockPlacementSteps
{
// A step of the user and what it leaves: the block drawn that far along y from where it was
// first drawn, and the Edit menu's Undo and Redo enabled or not.
struct SStep
{
    const char* name;
    std::function<void()> act;
    double moved;
    bool undo;
    bool redo;
};

// The only simulation of the window, or null.
inline ISimulation* simulation()
{
    const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
    return ids.size() == 1 ? SimulationManager()->getSimulation(ids.first()) : nullptr;
}

// The first block of the only simulation, or null.
inline CItem* block()
{
    ISimulation* shown = simulation();
    return shown ? shown->getItemList(0).value(0) : nullptr;
}

// The active view's picture as the view draws it now.
inline QImage picture(CMainWindow* window)
{
    COpenGLDrawer* drawer = window->getOglViewer(window->getActiveViewIndex())->getOpenGLDrawer();
    QApplication::processEvents();
    return drawer->grabFramebuffer();
}

// The widget pixel of a point (world coordinates) as the camera shows it.
inline QPointF pixelOf(const SCamera& camera, const DVector3D& point)
{
    const QVector3D ndc = (camera.m_projectionMatrix * camera.m_viewMatrix)
                              .map(QVector3D(float(point.x), float(point.y), float(point.z)));
    return QPointF((double(ndc.x()) + 1.0) / 2.0 * camera.m_viewport.width(),
                   (1.0 - double(ndc.y())) / 2.0 * camera.m_viewport.height());
}

// The eye-space point of a widget pixel as the camera shows it.
inline DVector3D eyeOf(const SCamera& camera, const QPointF& pixel)
{
    const QVector3D eye = camera.m_projectionMatrix.inverted().map(
        QVector3D(float(2.0 * pixel.x() / camera.m_viewport.width() - 1.0),
                  float(1.0 - 2.0 * pixel.y() / camera.m_viewport.height()), 0.0f));
    return DVector3D(eye.x(), eye.y(), eye.z());
}

// The view fitted to the block as drawn and that place moved by 10 along y, with a margin, on a
// plain white background without the axis cross, every dock floating so that none takes the
// view's room; the camera.
inline SCamera frameBlockAndItsMoves(CMainWindow* window)
{
    Preferences()->m_BackgroundBrush = QBrush(Qt::white);
    Preferences()->m_bShowAxes = false;
    for (QDockWidget* dock : window->findChildren<QDockWidget*>())
        dock->setFloating(true);
    COpenGLDrawer* drawer = window->getOglViewer(window->getActiveViewIndex())->getOpenGLDrawer();
    findAction(window->getActionList(), "Zoom To Fit")->trigger();
    const QRect drawn = drawnBox(picture(window));
    const SCamera fitted = drawer->getCamera();
    const QPointF up = pixelOf(fitted, DVector3D(0, 10, 0)) - pixelOf(fitted, DVector3D(0, 0, 0));
    const QRectF reach = QRectF(drawn) | QRectF(drawn).translated(up);
    const DVector3D a = eyeOf(fitted, reach.topLeft());
    const DVector3D b = eyeOf(fitted, reach.bottomRight());
    const double margin = 0.2 * std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    drawer->zoomToFit(DVector3D(std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin, 0),
                      DVector3D(std::max(a.x, b.x) + margin, std::max(a.y, b.y) + margin, 0));
    return drawer->getCamera();
}

// The rectangle of the block's pixels in the active view, seen through the camera: the only
// block of the window, drawn as the view draws it now, with nothing selected.
inline QRect drawnPlace(CMainWindow* window, const SCamera& camera)
{
    const ISimulation* shown = simulation();
    if (shown)
        SelectableManager()->deselectAll(window->getActiveViewId(), shown->getId());
    window->getOglViewer(window->getActiveViewIndex())->getOpenGLDrawer()->setCamera(camera, 0);
    return drawnBox(picture(window));
}

// Edit > Translate... with the offset on the first block, selected alone, and Apply.
inline void translate(CMainWindow* window, const QString& offset)
{
    const CItem* item = block();
    ASSERT_TRUE(item);
    const qint64 view = window->getActiveViewId();
    SelectableManager()->selectOnly(view, item->getSimulationId(), item->getMainSelectable(view));
    QAction* entry = menuAction(topMenu(window, "Edit"), "Translate...");
    ASSERT_TRUE(entry && entry->isEnabled());
    entry->trigger();
    QWidget* dock = window->getOwnDockList().value(DockTranslate);
    ASSERT_TRUE(dock && dock->isVisible());
    auto* field = dock->findChild<QLineEdit*>("m_pOffsetE");
    ASSERT_TRUE(field);
    field->setText(offset);
    emit field->editingFinished();
    dock->findChild<QPushButton*>("m_pApplyB")->click();
}

// The Edit menu's entry with the text, triggered.
inline void editEntry(CMainWindow* window, const QString& text)
{
    QAction* entry = menuAction(topMenu(window, "Edit"), text);
    ASSERT_TRUE(entry);
    entry->trigger();
}

// File > Save As... to the file, the tab closed, and File > Open... of the file.
inline void saveAndOpen(CMainWindow* window, const QString& file)
{
    TestPrompt().clear();
    TestPrompt().answer(file);
    menuAction(topMenu(window, "File"), "Save As...")->trigger();
    ASSERT_TRUE(QFile::exists(file));
    TestPrompt().clear();
    TestPrompt().answer(PromptButton::Yes);
    closeFirstSimulationTab(window);
    ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
    TestPrompt().clear();
    TestPrompt().answer(file);
    menuAction(topMenu(window, "File"), "Open...")->trigger();
    TestPrompt().clear();
    ASSERT_TRUE(block());
}

// File > Export > Restart > the kind to the file, then File > Import > Restart > the import of it,
// named the step: a step that keeps the block where it was after the first translate.
inline SStep restartStep(CMainWindow* window, const QString& file, const char* step, const char* kind,
                         const char* import)
{
    return {step,
            [=] {
                TestPrompt().answer(file);
                menuAction(topMenu(window, "File"), kind)->trigger();
                ASSERT_TRUE(QFile::exists(file));
                TestPrompt().answer(file);
                menuAction(topMenu(window, "File"), import)->trigger();
                TestPrompt().clear();
            },
            5, false, false};
}

// A complete restart, imported with its data and display.
inline SStep completeRestart(CMainWindow* window, const QString& file)
{
    return restartStep(window, file, "complete restart", "Complete", "Complete (Data and Display)");
}

// A simulation restart, imported as its display only.
inline SStep simulationRestart(CMainWindow* window, const QString& file)
{
    return restartStep(window, file, "simulation restart", "Simulation", "Simulation (Display only)");
}

// Runs the steps on the window's only simulation, of one block, saved as the file (".tavlo");
// the module's own steps, which keep the block where it is and leave no step to undo, come
// after the simulation was opened again with the block moved. The block's pixels are read back
// through one camera, fitted once to the block and its moves.
inline void checkPlacementSteps(CMainWindow* window, const QString& file, const std::vector<SStep>& moduleSteps)
{
    window->resize(1000, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    saveAndOpen(window, file);
    ASSERT_EQ(simulation()->getItemList(-1).size(), 1);
    const SCamera camera = frameBlockAndItsMoves(window);
    const QRect start = drawnPlace(window, camera);
    ASSERT_FALSE(start.isEmpty());
    const QPointF up = pixelOf(camera, DVector3D(0, 1, 0)) - pixelOf(camera, DVector3D(0, 0, 0));
    // A move of 5 is far more than the pixels that rasterising may take.
    ASSERT_GT(std::hypot(up.x(), up.y()) * 5, 20);
    std::vector<SStep> steps{
        {"translate", [=] { translate(window, "0 5 0"); }, 5, true, false},
        {"undo", [=] { editEntry(window, "Undo"); }, 0, false, true},
        {"redo", [=] { editEntry(window, "Redo"); }, 5, true, false},
        {"save and open", [=] { saveAndOpen(window, file); }, 5, false, false},
    };
    steps.insert(steps.end(), moduleSteps.begin(), moduleSteps.end());
    steps.push_back({"translate again", [=] { translate(window, "0 5 0"); }, 10, true, false});
    steps.push_back({"undo again", [=] { editEntry(window, "Undo"); }, 5, false, true});
    steps.push_back({"redo again", [=] { editEntry(window, "Redo"); }, 10, true, false});
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        ASSERT_TRUE(block()) << SimulationManager()->getSimulationIdList().size() << " simulations";
        // Each edge of the drawing (left, top, right, bottom) where the move puts it, within the two
        // pixels by which the end of a slanted line may rasterise otherwise at another fraction of
        // a pixel.
        const QPointF shift = up * step.moved;
        const QRect drawn = drawnPlace(window, camera);
        const double wanted[4] = {start.left() + shift.x(), start.top() + shift.y(), start.right() + shift.x(),
                                  start.bottom() + shift.y()};
        const int edges[4] = {drawn.left(), drawn.top(), drawn.right(), drawn.bottom()};
        for (int e = 0; e < 4; ++e)
            EXPECT_LE(std::abs(edges[e] - wanted[e]), 2.0) << "edge " << e << " at " << edges[e] << " for " << wanted[e];
        EXPECT_NEAR(block()->getGridTransform().Map(DVector3D(0, 0, 0)).y, step.moved, 1e-9);
        EXPECT_EQ(menuAction(topMenu(window, "Edit"), "Undo")->isEnabled(), step.undo);
        EXPECT_EQ(menuAction(topMenu(window, "Edit"), "Redo")->isEnabled(), step.redo);
    }
}
} // namespace BlockPlacementSteps
