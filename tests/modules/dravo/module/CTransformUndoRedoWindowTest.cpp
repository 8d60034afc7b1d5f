// Undo and redo of an edit in the real main window draw the state they restore
// at once: a zone moved by each transform dock, set back by "Reset Transform"
// or hidden is drawn, after Ctrl+Z and Ctrl+Y (and the Edit menu's "Undo" and
// "Redo"), exactly as it was drawn before and after the edit, with the view as
// it stands and once fitted; a transform dock shows the inputs of its last
// closing with their preview at every opening in the run, in another
// simulation and after the simulation was closed and opened again.

#include "modules/dravo/CDravoSimulationFixture.h"
#include "modules/dravo/ZoneGridFiles.h"
#include "common/CScriptedPrompt.h"
#include "ui/TypeInto.h"
#include "ui/WindowMenus.h"
#include "ui/WindowTestServices.h"

#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/ModuleType.h"
#include "framework/CSelectableManager.h"
#include "framework/CStateSaver.h"
#include "framework/IItemPanel.h"
#include "modules/dravo/module/CDravoModule.h"
#include "modules/dravo/module/DravoServices.h"
#include "ui/window/CMainWindow.h"
#include "view/COglViewer.h"
#include "selection/CSurfaceSelectable.h"
#include "view/CDrawable.h"
#include "view/COpenGLDrawer.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace
{
class CTransformUndoRedoWindowTest : public CDravoSimulationFixture
{
protected:
    void SetUp() override
    {
        CDravoSimulationFixture::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        // The zone to move, [0, 2]^3, and a fixed one beside it, [6, 7] x [6, 7] x [0, 1],
        // so that fitting the view tells where the first one is.
        const QString grid = m_Folder.filePath("zones.x");
        ASSERT_TRUE(writeGridBlocks(
            grid, {{IVector3D(3, 3, 3), [](qint64 i, qint64 j, qint64 k) { return DVector3D(i - 1, j - 1, k - 1); }},
                   {IVector3D(2, 2, 2),
                    [](qint64 i, qint64 j, qint64 k) { return DVector3D(i + 5, j + 5, k - 1); }}}));
        ASSERT_NE(m_pSimulation->createZone(grid, 0, IVector3D(3, 3, 3)), -1);
        ASSERT_NE(m_pSimulation->createZone(grid, 1, IVector3D(2, 2, 2)), -1);
        m_sFile = m_Folder.filePath("zones.tavlo");
        ASSERT_TRUE(CDravoModule().startSaveSimulation(m_sFile, m_nSimulationId));
        SimulationManager()->removeSimulation(m_nSimulationId, 1);
        startWindowTest();
        installDravoServices();
        TestPrompt().clear();
    }
    void TearDown() override
    {
        // The transform docks' inputs last for the run: the next test starts without them.
        StateSaver()->reset();
        destroyInEventLoop(m_pWindow);
        endWindowTest();
        ModuleManager()->reset();
        TestPrompt().clear();
        CDravoSimulationFixture::TearDown();
    }
    // Shows the window with the simulation file opened; false without a display.
    bool openWindow()
    {
        m_pWindow = std::make_unique<CMainWindow>();
        if (QGuiApplication::platformName() == "offscreen")
            return false;
        m_pWindow->resize(1000, 700);
        m_pWindow->show();
        if (!QTest::qWaitForWindowExposed(m_pWindow.get()))
            return false;
        QApplication::setActiveWindow(m_pWindow.get());
        m_pWindow->SlotOpenSimulation(m_sFile);
        const QVector<qint64> simulations = SimulationManager()->getSimulationIdList();
        if (simulations.size() != 1)
            return false;
        m_pOpened = SimulationManager()->getSimulation(simulations.first());
        m_nView = m_pWindow->getActiveViewId();
        // Floating, the docks leave the view its size whichever of them shows: pictures compare.
        for (QDockWidget* dock : m_pWindow->findChildren<QDockWidget*>())
            dock->setFloating(true);
        return m_pOpened && m_pOpened->getItemIdList(-1).size() == 2;
    }
    QAction* action(const QString& text) const { return findAction(m_pWindow->getActionList(), text); }
    QAction* moduleAction(const QString& text) const
    {
        const CModuleInterface* module = ModuleManager()->getModule(qint64(ModuleTypeDravo));
        return module ? findAction(module->getActionList().toList(), text) : nullptr;
    }
    // A face selectable of the zone to move.
    ISelectable* zoneFace(Face_e face) const
    {
        for (ISelectable* selectable : SelectableManager()->getItemSelectableList(
                 m_nView, m_pOpened->getId(), m_pOpened->getItemIdList(-1).first(), 64))
            if (const auto* surface = dynamic_cast<const CSurfaceSelectable*>(selectable);
                surface && surface->getFace() == face)
                return selectable;
        return nullptr;
    }
    // Selects the zone to move alone.
    void selectZone() const
    {
        const CItem* zone = m_pOpened->getItem(m_pOpened->getItemIdList(-1).first(), -1);
        SelectableManager()->selectOnly(m_nView, m_pOpened->getId(), zone->getMainSelectable(m_nView));
    }
    // The picture of the active 3-D view as it is drawn now.
    QImage picture() const
    {
        COpenGLDrawer* view = m_pWindow->getOglViewer(m_pWindow->getActiveViewIndex())->getOpenGLDrawer();
        QApplication::processEvents();
        return view->grabFramebuffer();
    }
    // The picture once the view is fitted to what it shows.
    QImage fittedPicture() const
    {
        action("Zoom To Fit")->trigger();
        return picture();
    }

    // What the view's paints drew: their count, and at the last one whether the zone to move
    // showed a preview and whether it stood moved.
    struct SPaints : QObject
    {
        std::function<const CItem*()> zone;
        int count = 0;
        bool preview = false;
        bool moved = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() != QEvent::Paint || !zone || !zone())
                return false;
            ++count;
            preview = false;
            for (ISelectable* selectable : SelectableManager()->getItemSelectableList(-1, zone()->getSimulationId(), zone()->getId(), -1))
                if (const auto* own = dynamic_cast<const CSelectable*>(selectable))
                    for (const CDrawable* drawable : own->getDrawableList(false))
                        preview = preview || drawable->getShowTransformPreview();
            moved = !zone()->getGridTransform().isIdentity();
            return false;
        }
    };

    QTemporaryDir m_Folder;
    QString m_sFile;
    std::unique_ptr<CMainWindow> m_pWindow;
    ISimulation* m_pOpened = nullptr;
    qint64 m_nView = -1;
};

} // namespace

TEST_F(CTransformUndoRedoWindowTest, UndoAndRedoOfEachEditDrawTheStateTheyRestore)
{
    if (!openWindow())
        GTEST_SKIP() << "no display";
    // An edit through one of the transform docks, as a user makes it on the selected zone.
    const auto dockEdit = [this](const char* command, MainWindowDock_e which,
                                 const std::function<void(QWidget*)>& fill) {
        return [=] {
            action(command)->trigger();
            QWidget* dock = m_pWindow->getOwnDockList().value(which);
            ASSERT_TRUE(dock && dock->isVisible()) << command;
            fill(dock);
            dock->findChild<QPushButton*>("m_pApplyB")->click();
        };
    };
    const auto wall = [this] {
        SelectableManager()->selectOnly(m_nView, m_pOpened->getId(), zoneFace(Face_Kmax));
        moduleAction("Wall")->trigger();
    };
    const auto translate = dockEdit("Translate...", DockTranslate,
                                    [](QWidget* dock) { typeInto(dock, "m_pOffsetE", "0 3 0"); });
    const struct
    {
        const char* name;
        std::function<void()> prepare; // the steps and selection the edit builds on
        std::function<void()> edit;    // one undoable step
    } edits[] = {
        {"translate", {}, translate},
        {"rotate", {}, dockEdit("Rotate...", DockRotate,
                                [](QWidget* dock) {
                                    dock->findChild<QComboBox*>("m_pRotationAxisE")->setCurrentIndex(2);
                                    typeInto(dock, "m_pRotateAngleE", "45");
                                })},
        {"scale", {}, dockEdit("Scale...", DockScale, [](QWidget* dock) { typeInto(dock, "m_pScaleFactorE", "2"); })},
        {"mirror", {}, dockEdit("Mirror...", DockMirror,
                                [](QWidget* dock) {
                                    dock->findChild<QComboBox*>("m_pMirrorPlaneCB")->setCurrentIndex(0);
                                })},
        {"reset transform", translate,
         [this] { menuAction(topMenu(m_pWindow.get(), "Edit"), "Reset Transform")->trigger(); }},
        // A wall on the zone's top face, then its patch cropped to the first half in I.
        // Without selection before and after: an undone patch leaves none.
        {"wall", [this] { action("Deselect All")->trigger(); },
         [&] {
             wall();
             action("Deselect All")->trigger();
         }},
        {"crop", wall,
         [this] {
             const auto* dock = m_pWindow->findChild<QDockWidget*>("CBCDataDock");
             auto* end = dock ? dock->findChild<QSpinBox*>("m_pMDirectionEndE") : nullptr;
             ASSERT_TRUE(end && end->isVisible());
             end->setValue(2);
         }},
        // The zone with its faces and patches.
        {"hide", [this] { action("Apply to children")->setChecked(true); },
         [this] { menuAction(topMenu(m_pWindow.get(), "Display"), "Hide")->trigger(); }},
    };
    selectZone();
    action("Zoom To Fit")->trigger();
    const qint64 start = m_pOpened->getUndoCount();
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.name);
        // The selection the edit works on, which undo and redo leave as it is.
        selectZone();
        if (edit.prepare)
            edit.prepare();
        const QImage before = picture();
        const qint64 steps = m_pOpened->getUndoCount();
        edit.edit();
        ASSERT_EQ(m_pOpened->getUndoCount(), steps + 1);
        const QImage after = picture();
        ASSERT_NE(after, before);

        // Ctrl+Z and Ctrl+Y, with the view as it stands. A shortcut acts in the active window
        // only, which another program's window on the shared display may have become meanwhile.
        QApplication::setActiveWindow(m_pWindow.get());
        QTest::keyClick(m_pWindow.get(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(m_pOpened->getRedoCount(), 1);
        EXPECT_TRUE(picture() == before);
        QApplication::setActiveWindow(m_pWindow.get());
        QTest::keyClick(m_pWindow.get(), Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(m_pOpened->getRedoCount(), 0);
        EXPECT_TRUE(picture() == after);

        // The Edit menu's entries, with the view fitted to what it shows.
        const QImage fittedAfter = fittedPicture();
        menuAction(topMenu(m_pWindow.get(), "Edit"), "Undo")->trigger();
        const QImage fittedBefore = fittedPicture();
        EXPECT_TRUE(fittedBefore != fittedAfter);
        menuAction(topMenu(m_pWindow.get(), "Edit"), "Redo")->trigger();
        EXPECT_TRUE(fittedPicture() == fittedAfter);
        menuAction(topMenu(m_pWindow.get(), "Edit"), "Undo")->trigger();
        EXPECT_TRUE(fittedPicture() == fittedBefore);

        // Back to the start for the next edit.
        while (m_pOpened->getUndoCount() > start)
            action("Undo")->trigger();
        action("Zoom To Fit")->trigger();
    }
}

TEST_F(CTransformUndoRedoWindowTest, TheTranslateDockShowsItsLastOffsetWithItsPreviewThroughTheRun)
{
    const QString other = m_Folder.filePath("other.tavlo");
    ASSERT_TRUE(QFile::copy(m_sFile, other));
    // Nothing stored yet in this run.
    StateSaver()->reset();
    if (!openWindow())
        GTEST_SKIP() << "no display";
    auto* dock = m_pWindow->getOwnDockList().value(DockTranslate);
    ASSERT_TRUE(dock);
    action("Zoom To Fit")->trigger();
    auto* offset = dock->findChild<QLineEdit*>("m_pOffsetE");
    const auto* distance = dock->findChild<QLabel*>("m_pDistanceE");
    // The zone to move selected and the dock opened: the picture without and with the preview.
    const auto open = [&](QImage* still) {
        selectZone();
        *still = picture();
        action("Translate...")->trigger();
        ASSERT_TRUE(dock->isVisible());
    };
    QImage still;
    open(&still);
    EXPECT_EQ(offset->text(), "");
    EXPECT_EQ(distance->text(), "Not Set");
    EXPECT_TRUE(picture() == still);
    QApplication::setActiveWindow(dock);
    typeInto(dock, "m_pOffsetE", "0 3 0");
    EXPECT_NE(picture(), still);
    dock->findChild<QPushButton*>("m_pCancelB")->click();
    EXPECT_TRUE(picture() == still);

    // Reopened in the same simulation, in another one, and after every simulation was closed and
    // the file opened again: the offset, its distance and its preview; OK moves by it.
    const struct
    {
        const char* when;
        std::function<void()> before;
        bool apply;
    } openings[] = {
        {"reopened", {}, false},
        {"in another simulation",
         [&] {
             m_pWindow->SlotOpenSimulation(other);
             m_nView = m_pWindow->getActiveViewId();
             m_pOpened = SimulationManager()->getSimulation(SimulationManager()->getActiveSimulationId(m_nView));
             action("Zoom To Fit")->trigger();
         },
         false},
        {"after the simulations were closed and one opened again",
         [&] {
             // Each closing asks first: yes, close it.
             for (int tab = 0; tab < 4 && !SimulationManager()->getSimulationIdList().isEmpty(); ++tab) {
                 TestPrompt().answer(int(PromptButton::Yes));
                 closeFirstSimulationTab(m_pWindow.get());
             }
             TestPrompt().clear();
             ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
             m_pWindow->SlotOpenSimulation(m_sFile);
             m_nView = m_pWindow->getActiveViewId();
             m_pOpened = SimulationManager()->getSimulation(SimulationManager()->getActiveSimulationId(m_nView));
             action("Zoom To Fit")->trigger();
         },
         true},
    };
    for (const auto& each : openings) {
        SCOPED_TRACE(each.when);
        if (each.before)
            each.before();
        ASSERT_TRUE(m_pOpened && m_pOpened->getItemIdList(-1).size() == 2);
        open(&still);
        EXPECT_EQ(offset->text(), "0 3 0");
        EXPECT_EQ(distance->text(), "3");
        const QImage shown = picture();
        EXPECT_NE(shown, still);
        const qint64 steps = m_pOpened->getUndoCount();
        // The screen shows the end at once: the click's last paint drew no preview, and the
        // zone moved when applied.
        SPaints paints;
        paints.zone = [&] { return m_pOpened->getItem(m_pOpened->getItemIdList(-1).first(), -1); };
        COpenGLDrawer* drawer = m_pWindow->getOglViewer(m_pWindow->getActiveViewIndex())->getOpenGLDrawer();
        drawer->installEventFilter(&paints);
        dock->findChild<QPushButton*>(each.apply ? "m_pApplyB" : "m_pCancelB")->click();
        drawer->removeEventFilter(&paints);
        EXPECT_GE(paints.count, 1);
        EXPECT_FALSE(paints.preview);
        EXPECT_EQ(paints.moved, each.apply);
        EXPECT_FALSE(dock->isVisible());
        EXPECT_EQ(m_pOpened->getUndoCount(), steps + (each.apply ? 1 : 0));
        // Applied, the zone stays moved; cancelled, it is drawn where it was.
        if (each.apply)
            EXPECT_NE(picture(), still);
        else
            EXPECT_TRUE(picture() == still);
    }
}
