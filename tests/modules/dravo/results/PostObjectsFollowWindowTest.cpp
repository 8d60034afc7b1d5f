// Post-processing objects of an analysed Dravo run follow every change at once
// in the real main window: a coordinate surface in a Flux Integration table is
// drawn where its dock puts the plane, a Force / Moment Integration table over
// a coordinate surface follows the subjects removed in the dock, undone and
// redone, and an extreme point follows the time code the Time dock sets. Create >
// Extreme Point over a selected wall opens the new point's editor, and Modify opens
// the editor of the one object selected.

#include "modules/dravo/CAnalysisItemsWindowFixture.h"

#include "common/CScriptedPrompt.h"
#include "common/WaitFor.h"
#include "data/variable/CVariableManager.h"
#include "framework/CSelectableManager.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CExtremePointSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "ui/docks/CDockWidget.h"
#include "ui/panel/CItemPanel.h"
#include "ui/postdocks/CCoordinateSurfaceDataDock.h"
#include "ui/postdocks/CExtremeDataDock.h"
#include "ui/ShownDocks.h"
#include "ui/window/MainWindowFactories.h"
#include "view/CDrawable.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"
#include "view/CPointDrawable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace
{
class CPostObjectsFollowWindowTest : public CAnalysisItemsWindowFixture
{
protected:
    void SetUp() override
    {
        CAnalysisItemsWindowFixture::SetUp();
        if (!HasFatalFailure())
            showWindowOrSkip();
    }

    // R at node (i, j, k) of the step: at 100 its largest value on the faces k = 1 and 3 is
    // 12.3 at (2, 2, 0), at 200 it is 21.9 at (0, 0, 2).
    static double density(int time, int i, int j, int k)
    {
        return time == 200 ? 20.0 + k - i - 0.1 * j : 10.0 + i + 0.1 * j - k;
    }
    // One zone "a" of 3 x 3 x 3 nodes, node (i, j, k) at (i - 1, j - 1, k - 1), with the patch
    // lines given, one flow file per step and a function file of the pressure P = 1, analysed;
    // the run starts at its first step.
    void openRun(const QVector<int>& times, const QStringList& patches = {})
    {
        write("global.log", QStringList{"# Execution H-hour: 10:00",
                                        "########## boundary conditions and grid topology ##########", "# zone a",
                                        "# zone size: 3 x 3 x 3"} +
                                patches +
                                QStringList{"#############", "###### Out ######",
                                            "# p3d: flow ; node ; do ; x ; y ; 0:end:1",
                                            "# zone: a ; i=1,3 ; j=1,3 ; k=1,3", "#############"});
        CFileBytes grid;
        grid.i32(1).i32(3).i32(3).i32(3);
        for (int c = 0; c < 3; ++c)
            forEachNode([&](int i, int j, int k) { grid.f64(c == 0 ? i - 1 : c == 1 ? j - 1 : k - 1); });
        forEachNode([&](int, int, int) { grid.i32(1); });
        ASSERT_TRUE(grid.write(m_Folder.filePath("flow.xyzb")));
        for (int time : times) {
            CFileBytes flow;
            flow.i32(1).i32(3).i32(3).i32(3);
            for (int r = 0; r < 4; ++r)
                flow.f64(0.1 * (r + 1));
            forEachNode([&](int i, int j, int k) { flow.f64(density(time, i, j, k)); });
            for (int v = 1; v < 5; ++v)
                forEachNode([&](int, int, int) { flow.f64(v == 4 ? 2.5 : 0.0); });
            ASSERT_TRUE(flow.write(m_Folder.filePath(QString("flow-%1.q").arg(time))));
            write(QString("flow-%1.nam").arg(time), {"P"});
            CFileBytes pressure;
            forEachNode([&](int, int, int) { pressure.f64(1.0); });
            ASSERT_TRUE(CFileBytes()
                            .record(CFileBytes().i32(1))
                            .record(CFileBytes().i32(3).i32(3).i32(3).i32(1))
                            .record(pressure)
                            .write(m_Folder.filePath(QString("flow-%1.f").arg(time))));
        }
        ASSERT_TRUE(analyse());
        QCoreApplication::processEvents();
    }
    // Calls f(i, j, k) for the 27 nodes, i fastest.
    template <class F> static void forEachNode(F f)
    {
        for (int k = 1; k <= 3; ++k)
            for (int j = 1; j <= 3; ++j)
                for (int i = 1; i <= 3; ++i)
                    f(i, j, k);
    }

    ISimulation* run() const { return SimulationManager()->getSimulation(m_nRun); }
    // The zone's main selectable, shown (its box known); null when it is not.
    CSelectable* shownZone() const
    {
        auto* zone = dynamic_cast<CSelectable*>(run()->getItem(m_nZone, -1)->getMainSelectable(m_nView));
        if (!zone)
            return nullptr;
        select({zone});
        action("Show")->trigger();
        return waitFor([zone] { return zone->getXYZMaximum() == DVector3D(2, 2, 2); }) ? zone : nullptr;
    }
    // A wall of the zone: a grid surface over its whole face.
    CSurfaceSelectable* wall(Face_e face) const
    {
        return adopt(new CSurfaceSelectable(DravoMask::Surfaces, m_nRun, m_nView, m_nZone, face, true));
    }
    QAction* action(const QString& text) const { return windowAction(m_pWindow.get(), text); }
    void select(const QVector<ISelectable*>& selection) const
    {
        SelectableManager()->selectOnly(m_nView, m_nRun, selection);
    }
    // Create > <entry> over the selection: the one object of the mask it made, or null.
    template <class T> T* create(const QString& entry, qint64 mask) const
    {
        QMenu* menu = topMenu(m_pWindow.get(), "Create");
        QAction* make = menu ? menuAction(menu, entry) : nullptr;
        if (!make)
            return nullptr;
        make->trigger();
        QCoreApplication::processEvents();
        const QVector<ISelectable*> made = SelectableManager()->getSelectableList(m_nView, m_nRun, mask, false);
        return made.size() == 1 ? dynamic_cast<T*>(made.first()) : nullptr;
    }
    // Create > Coordinate Surface over the selection.
    CCoordinateSurfaceSelectable* createCut(const QVector<ISelectable*>& subjects) const
    {
        select(subjects);
        return create<CCoordinateSurfaceSelectable>("Coordinate Surface", DravoMask::CoordinateSurfaces);
    }
    // A table of the kind made through the analysis window, with the cut dragged onto it from the items panel.
    CAnalyzeItem* tableOver(const QString& entry, AnalyzeItem_e kind, const ISelectable* cut)
    {
        CAnalyzeItem* item = createItem("Table", entry, kind);
        const std::unique_ptr<QMimeData> drag = item ? itemPanelDrag(m_nView, m_nRun, cut) : nullptr;
        if (!drag || !item->dragEnterEvent(drag.get()))
            return nullptr;
        item->dropEvent(drag.get());
        return item;
    }
    // A post-processing dock of the window, opened on the object by a double-click.
    template <class T> T* openDock(ISelectable* object) const
    {
        auto* dock = m_pWindow->findChild<T*>();
        emit SelectableManager()->SignalSelectableDoubleClicked(object);
        QCoreApplication::processEvents();
        return dock;
    }
    COpenGLDrawer* drawer() const { return m_pWindow->getOglViewerList().first()->getOpenGLDrawer(); }
    // The view drawn, on a transparent background.
    QImage picture() const { return drawer()->createImage(1.0, 2, false, true, false); }
    // Of 20 points spread along the segment between the two points (ends left out), those
    // the picture shows drawn (an opaque pixel within one pixel of the point's place).
    static int drawnAlong(const QImage& image, const SCamera& camera, const QVector3D& from, const QVector3D& to)
    {
        const QMatrix4x4 toScreen = camera.m_projectionMatrix * camera.m_viewMatrix;
        int drawn = 0;
        for (int n = 1; n <= 20; ++n) {
            const QVector3D ndc = toScreen.map(from + (to - from) * (float(n) / 21.0f));
            const int x = int((ndc.x() + 1.0f) / 2.0f * image.width());
            const int y = int((1.0f - ndc.y()) / 2.0f * image.height());
            bool opaque = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    opaque = opaque || (image.valid(x + dx, y + dy) && qAlpha(image.pixel(x + dx, y + dy)) > 0);
            drawn += opaque ? 1 : 0;
        }
        return drawn;
    }
};
} // namespace

// ---------------------------------------------------------------- a cut in a table, moved in its dock

TEST_F(CPostObjectsFollowWindowTest, ACutInAFluxTableIsDrawnWhereItsDockPutsThePlane)
{
    openRun({100});
    CSelectable* zone = shownZone();
    ASSERT_TRUE(zone);
    CCoordinateSurfaceSelectable* cut = createCut({zone});
    ASSERT_TRUE(cut);
    CPlaneIntersector* plane = cut->getPlaneIntersector();
    // Across the longest extent (x, the first of three equal ones), in its middle.
    ASSERT_EQ(plane->getPlaneNormal(), DVector3D(1, 0, 0));
    ASSERT_EQ(plane->getPlaneValue(), 1.0);
    // The zone fills the view; then only the cut is drawn, as its cell edges: every cut
    // cell's polygon has the edge z = 1.
    action("Zoom To Fit")->trigger();
    select({zone});
    action("Hide")->trigger();
    select({cut});
    action("Wireframe")->trigger();
    select({});
    CAnalyzeItem* item = tableOver("Flux Integration", AnalyzeItem_FluxTable, cut);
    ASSERT_NE(item, nullptr);
    const QTableWidget* table = shownTable(item);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_DOUBLE_EQ(tableText(table, 0, "Area").toDouble(), 4.0);
    // R is 10.1 + x + 0.1 y - z: over the square of side 2 its mean is 9.2 + x.
    EXPECT_NEAR(tableText(table, 0, "Int(S * Nx)").toDouble(), 40.8, 1e-9);
    const SCamera camera = drawer()->getCamera();
    const QImage first = picture();
    EXPECT_EQ(drawnAlong(first, camera, QVector3D(1, 0, 1), QVector3D(1, 2, 1)), 20);

    auto* dock = openDock<CCoordinateSurfaceDataDock>(cut);
    ASSERT_NE(dock, nullptr);
    struct SChange
    {
        const char* change;
        std::function<void()> make;
        DVector3D normal;
        // The integral of R times the normal's component, and its value.
        QString integral;
        double value;
        // The edge z = 1 of the cut before the change and after it.
        QVector3D oldFrom, oldTo, newFrom, newTo;
    };
    const QVector<SChange> changes{
        {"the Current value typed",
         [dock] {
             auto* current = dock->findChild<QLineEdit*>("m_pPlaneCurE");
             current->setText("0.5");
             emit current->editingFinished();
         },
         DVector3D(1, 0, 0), "Int(S * Nx)", 38.8, QVector3D(1, 0, 1), QVector3D(1, 2, 1), QVector3D(0.5f, 0, 1),
         QVector3D(0.5f, 2, 1)},
        {"the normal set to Y", [dock] { dock->findChild<QPushButton*>("b_pCoordinateYButton")->click(); },
         DVector3D(0, 1, 0), "Int(S * Ny)", 40.6, QVector3D(0.5f, 0, 1), QVector3D(0.5f, 2, 1), QVector3D(0, 0.5f, 1),
         QVector3D(2, 0.5f, 1)},
    };
    for (const SChange& change : changes) {
        SCOPED_TRACE(change.change);
        change.make();
        ASSERT_EQ(plane->getPlaneNormal(), change.normal);
        ASSERT_EQ(plane->getPlaneValue(), 0.5);
        // The table follows the cut: still a square of side 2, R over it as it lies now.
        EXPECT_DOUBLE_EQ(tableText(shownTable(item), 0, "Area").toDouble(), 4.0);
        EXPECT_NEAR(tableText(shownTable(item), 0, change.integral).toDouble(), change.value, 1e-9);
        // And so does the view: the new edge is drawn, the old one is gone.
        const QImage image = picture();
        EXPECT_EQ(drawnAlong(image, camera, change.newFrom, change.newTo), 20);
        EXPECT_LE(drawnAlong(image, camera, change.oldFrom, change.oldTo), 2);
        // The bounds that Zoom To Fit takes are the new cut's.
        const CDrawable* drawn = cut->getDrawableList(false).first();
        const double along = change.normal.x == 1 ? drawn->getXYZMaximum().x : drawn->getXYZMaximum().y;
        EXPECT_DOUBLE_EQ(along, 0.5);
    }
}

// ---------------------------------------------------------------- a cut's subjects, undone and redone

TEST_F(CPostObjectsFollowWindowTest, AForceTableOverACutFollowsASubjectRemovedInTheDockUndoneAndRedone)
{
    openRun({100});
    CSelectable* zone = shownZone();
    CSurfaceSelectable* bottom = wall(Face_Kmin);
    ASSERT_TRUE(zone && bottom);
    // The plane x = 1 through the zone and the wall.
    CCoordinateSurfaceSelectable* cut = createCut({zone, bottom});
    ASSERT_TRUE(cut);
    ASSERT_EQ(cut->getPlaneIntersector()->getSubjectIdList().size(), 2);
    CAnalyzeItem* item = tableOver("Force / Moment Integration", AnalyzeItem_ForceIntegrationTable, cut);
    ASSERT_NE(item, nullptr);
    // The square cut of side 2 with the pressure 1 on it, pushed against its normal +x.
    const auto expectTable = [this, item](double area, double drag) {
        const QTableWidget* table = shownTable(item);
        ASSERT_TRUE(table);
        ASSERT_EQ(table->rowCount(), 1);
        EXPECT_DOUBLE_EQ(tableText(table, 0, "Area").toDouble(), area) << tableText(table, 0, "Area").toStdString();
        EXPECT_DOUBLE_EQ(tableText(table, 0, "Drag Force [Pressure]").toDouble(), drag)
            << tableText(table, 0, "Drag Force [Pressure]").toStdString();
    };
    expectTable(4.0, -4.0);

    // The zone's row selected in the dock, and Delete: the wall alone is cut, in a line without area.
    auto* dock = openDock<CCoordinateSurfaceDataDock>(cut);
    ASSERT_NE(dock, nullptr);
    auto* rows = dock->findChild<QTableWidget*>("m_pItemList");
    const QString zoneRow = QString("%1 %2").arg(zone->getColumnText(0), zone->getColumnText(1));
    const QList<QTableWidgetItem*> found = rows->findItems(zoneRow, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    rows->setFocus();
    rows->setCurrentItem(found.first());
    QTest::keyClick(rows, Qt::Key_Delete);
    ASSERT_EQ(cut->getPlaneIntersector()->getSubjectIdList(), QVector<qint64>{bottom->getSelectableId()});
    expectTable(0.0, 0.0);

    struct SStep
    {
        const char* command;
        int subjects;
        double area, drag;
    };
    for (const SStep& step : {SStep{"Undo", 2, 4.0, -4.0}, SStep{"Redo", 1, 0.0, 0.0}}) {
        SCOPED_TRACE(step.command);
        action(step.command)->trigger();
        QCoreApplication::processEvents();
        ASSERT_EQ(cut->getPlaneIntersector()->getSubjectIdList().size(), step.subjects);
        expectTable(step.area, step.drag);
    }
}

// ---------------------------------------------------------------- an extreme point over time

TEST_F(CPostObjectsFollowWindowTest, AnExtremePointFollowsTheTimeCodeTheTimeDockSets)
{
    openRun({100, 200});
    CSurfaceSelectable* bottom = wall(Face_Kmin);
    CSurfaceSelectable* top = wall(Face_Kmax);
    select({bottom, top});
    auto* point = create<CExtremePointSelectable>("Extreme Point", DravoMask::ExtremePoints);
    ASSERT_TRUE(point);
    ASSERT_EQ(point->getSubjectIdList().size(), 2);
    point->setExtremeVariable(VariableManager()->searchVariable(m_nRun, "R", VariablePosition_Nodes));
    auto* dock = openDock<CExtremeDataDock>(point);
    ASSERT_NE(dock, nullptr);
    dock->findChild<QComboBox*>("m_pExtremeCB")->setCurrentIndex(1);
    ASSERT_EQ(point->getExtremeOperator(), Extreme_Maximum);

    auto* time = m_pWindow->getOwnDockList().value(DockTime);
    ASSERT_NE(time, nullptr);
    struct SStep
    {
        const char* button;
        double time;
        QString value;
        DVector3D place;
    };
    const QVector<SStep> steps{{nullptr, 100, "12.3", DVector3D(2, 2, 0)},
                               {"m_pForwardB", 200, "21.9", DVector3D(0, 0, 2)},
                               {"m_pBackB", 100, "12.3", DVector3D(2, 2, 0)}};
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.time);
        if (step.button)
            time->findChild<QPushButton*>(step.button)->click();
        ASSERT_EQ(SimulationManager()->getSimulationTimeCode(m_nView, m_nRun, false), step.time);
        // The dock, the item columns and the marker, right after the step.
        EXPECT_EQ(dock->findChild<QLineEdit*>("m_pValueE")->text(), step.value);
        EXPECT_EQ(point->getColumnText(1), step.value);
        const DVector3D shown(dock->findChild<QLineEdit*>("m_pXE")->text().toDouble(),
                              dock->findChild<QLineEdit*>("m_pYE")->text().toDouble(),
                              dock->findChild<QLineEdit*>("m_pZE")->text().toDouble());
        EXPECT_EQ(shown, step.place);
        EXPECT_EQ(point->getMarker()->getXYZ(), step.place);
        EXPECT_FALSE(point->getMarker()->getIsMasked());
    }
}

// ---------------------------------------------------------------- editors opened

TEST_F(CPostObjectsFollowWindowTest, CreateExtremePointOverAWallOpensThePointsEditorAndModifyOpensEachObjectsEditor)
{
    openRun({100}, {"# Kmin ; i = 1,3 ; j = 1,3 ; noslip"});
    const QVector<ISelectable*> walls =
        SelectableManager()->getSelectableList(m_nView, m_nRun, DravoMask::BoundaryConditions, false);
    ASSERT_EQ(walls.size(), 1);
    ISelectable* wall = walls.first();
    CSelectable* zone = shownZone();
    ASSERT_TRUE(zone);

    // Create > Extreme Point over the selected wall: the point's editor, the point alone selected.
    select({wall});
    CExtremePointSelectable* point = nullptr;
    const QStringList created = docksAfter(m_pWindow.get(), [&] {
        point = create<CExtremePointSelectable>("Extreme Point", DravoMask::ExtremePoints);
    });
    ASSERT_TRUE(point);
    EXPECT_EQ(point->getSubjectIdList(), QVector<qint64>{wall->getSelectableId()});
    EXPECT_EQ(created, QStringList{"CExtremeDataDock"});
    EXPECT_EQ(m_pWindow->findChild<CExtremeDataDock*>()->windowTitle(), "Modify Extreme Point");
    EXPECT_EQ(SelectableManager()->getSelectedSelectableList(m_nView, m_nRun, -1),
              QVector<ISelectable*>{point});

    // Modify on each object alone opens its editor, as its double-click does.
    CModuleInterface* module = ModuleManager()->getModule(QStringLiteral("Dravo"));
    ASSERT_TRUE(module);
    QAction* modify = findAction(module->getActionList().toList(), "Modify");
    ASSERT_TRUE(modify);
    const struct
    {
        const char* name;
        ISelectable* object;
        const char* dock;
    } cases[] = {{"the zone", zone, "CZoneDataDock"}, {"the wall", wall, "CBCDataDock"},
                 {"the extreme point", point, "CExtremeDataDock"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        select({c.object});
        QCoreApplication::processEvents();
        ASSERT_TRUE(modify->isEnabled());
        EXPECT_EQ(docksAfter(m_pWindow.get(), [modify] { modify->trigger(); }), QStringList(c.dock));
        EXPECT_EQ(docksAfter(m_pWindow.get(), [&c] { c.object->doubleClicked(); }), QStringList(c.dock));
    }
}
