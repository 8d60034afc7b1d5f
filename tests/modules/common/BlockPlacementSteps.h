#pragma once

// A block's placement in the real main window, step by step, for the window
// tests of the modules that place blocks: the simulation saved and opened
// again, Edit > Translate... 0 5 0 on its first block, Edit > Undo and Redo,
// saved and opened again, the module's own steps, a second translate and its
// undo. After each step the block is drawn where its placement puts it (the
// low y of every drawable of its selectables once the view has drawn) and the
// Edit menu offers Undo and Redo as the step left them.

#include "common/CScriptedPrompt.h"
#include "ui/WindowMenus.h"

#include "core/DVector3D.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISelectable.h"
#include "framework/ISimulation.h"
#include "ui/docks/CDockWidget.h"
#include "ui/widgets/CTabWidget.h"
#include "ui/window/CMainWindow.h"
#include "ui/window/MainWindowFactories.h"
#include "view/CDrawable.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMatrix4x4>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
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

// The lowest y of the visible drawables of the first block's selectables in the active view,
// as the view has just drawn them; NaN without any.
inline double drawnLowY(CMainWindow* window)
{
    COpenGLDrawer* drawer = window->getOglViewer(window->getActiveViewIndex())->getOpenGLDrawer();
    QApplication::processEvents();
    drawer->grabFramebuffer();
    const CItem* item = block();
    if (!item)
        return std::numeric_limits<double>::quiet_NaN();
    double low = std::numeric_limits<double>::max();
    for (const ISelectable* selectable : SelectableManager()->getItemSelectableList(
             window->getActiveViewId(), item->getSimulationId(), item->getId(), -1))
        for (const CDrawable* drawable : selectable->getDrawableList(false))
            if (drawable->getVisible())
            {
                // As drawn: in the drawable's own placement, seen without turning.
                const double far = std::numeric_limits<double>::max();
                double minimum[3] = {far, far, far};
                double maximum[3] = {-far, -far, -far};
                drawable->getDrawLimits(minimum, maximum, QMatrix4x4());
                low = std::min(low, minimum[1]);
            }
    return low == std::numeric_limits<double>::max() ? std::numeric_limits<double>::quiet_NaN() : low;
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
    emit window->findChild<CTabWidget*>("m_pSimulationTabList")->tabCloseRequested(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
    TestPrompt().clear();
    TestPrompt().answer(file);
    menuAction(topMenu(window, "File"), "Open...")->trigger();
    TestPrompt().clear();
    ASSERT_TRUE(block());
}

// Runs the steps on the window's only simulation, saved as the file (".tavlo"); the module's
// own steps, which keep the block where it is and leave no step to undo, come after the
// simulation was opened again with the block moved.
inline void checkPlacementSteps(CMainWindow* window, const QString& file, const std::vector<SStep>& moduleSteps)
{
    window->resize(1000, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    saveAndOpen(window, file);
    const double start = drawnLowY(window);
    ASSERT_FALSE(std::isnan(start));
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
        ASSERT_TRUE(block());
        EXPECT_NEAR(drawnLowY(window) - start, step.moved, 1e-9);
        EXPECT_NEAR(block()->getGridTransform().Map(DVector3D(0, 0, 0)).y, step.moved, 1e-9);
        EXPECT_EQ(menuAction(topMenu(window, "Edit"), "Undo")->isEnabled(), step.undo);
        EXPECT_EQ(menuAction(topMenu(window, "Edit"), "Redo")->isEnabled(), step.redo);
    }
}
} // namespace BlockPlacementSteps
