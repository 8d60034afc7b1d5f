// A coordinate surface of an analysed Dravo run made through Create >
// Coordinate Surface at its default value, which lies on a plane of grid
// nodes, and dragged from the items panel onto a Flux Integration table: the
// table reads the area and flux of the cut counted once.

#include "modules/dravo/CAnalysisItemsWindowFixture.h"

#include "common/WaitFor.h"
#include "framework/CSelectableManager.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"

namespace
{
class CCutOnNodePlaneWindowTest : public CAnalysisItemsWindowFixture
{
protected:
    // A zone of 3 x 2 x 2 nodes over x in [0, 2], y and z in [0, 1], with R = 1
    // and, from the run's function file, U = 1.5, V = W = 0.
    void writeRun()
    {
        const IVector3D size(3, 2, 2);
        writeBlockRun(size, [](int v, const IVector3D&) { return v == 0 ? 1.0 : v == 4 ? 2.5 : 0.0; });
        write("flow.nam", {"U", "V", "W"});
        CFileBytes values;
        for (const double value : {1.5, 0.0, 0.0})
            for (qint64 n = 0; n < size.i * size.j * size.k; ++n)
                values.f64(value);
        ASSERT_TRUE(CFileBytes()
                        .record(CFileBytes().i32(1))
                        .record(CFileBytes().i32(int(size.i)).i32(int(size.j)).i32(int(size.k)).i32(3))
                        .record(values)
                        .write(m_Folder.filePath("flow.f")));
    }
};
} // namespace

TEST_F(CCutOnNodePlaneWindowTest, DefaultCoordinateSurfaceOnANodePlaneGivesTheAreaAndFluxOnce)
{
    writeRun();
    ASSERT_TRUE(analyse());
    m_pWindow->show();
    QCoreApplication::processEvents();
    // The zone, shown and selected, is the subject the cut takes.
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nRun);
    ISelectable* zone = simulation->getItem(m_nZone, -1)->getMainSelectable(m_nView);
    ASSERT_TRUE(zone);
    SelectableManager()->selectOnly(m_nView, m_nRun, zone);
    QAction* show = windowAction(m_pWindow.get(), "Show");
    ASSERT_TRUE(show);
    show->trigger();
    ASSERT_TRUE(waitFor([zone] { return zone->getXYZMaximum() == DVector3D(2, 1, 1); }));

    QMenu* create = topMenu(m_pWindow.get(), "Create");
    QAction* coordinateSurface = create ? menuAction(create, "Coordinate Surface") : nullptr;
    ASSERT_TRUE(coordinateSurface);
    coordinateSurface->trigger();
    QCoreApplication::processEvents();
    const QVector<ISelectable*> made =
        SelectableManager()->getSelectableList(m_nView, m_nRun, DravoMask::CoordinateSurfaces, false);
    ASSERT_EQ(made.size(), 1);
    auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(made.first());
    ASSERT_TRUE(surface);
    // The default plane: across the longest extent, at its middle, the node plane x = 1.
    EXPECT_EQ(surface->getPlaneIntersector()->getPlaneNormal(), DVector3D(1, 0, 0));
    EXPECT_EQ(surface->getPlaneIntersector()->getPlaneValue(), 1.0);

    CAnalyzeItem* item = createItem("Table", "Flux Integration", AnalyzeItem_FluxTable);
    ASSERT_NE(item, nullptr);
    const std::unique_ptr<QMimeData> drag = itemPanelDrag(m_nView, m_nRun, surface);
    ASSERT_TRUE(drag);
    ASSERT_TRUE(item->dragEnterEvent(drag.get()));
    item->dropEvent(drag.get());

    const QTableWidget* table = shownTable(item);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rowCount(), 1);
    // The unit square x = 1 with R U = 1.5 through it.
    EXPECT_DOUBLE_EQ(tableText(table, 0, "Area").toDouble(), 1.0) << tableText(table, 0, "Area").toStdString();
    EXPECT_DOUBLE_EQ(tableText(table, 0, "Flux").toDouble(), 1.5) << tableText(table, 0, "Flux").toStdString();
    // The cut drawn: one cell's face, four points.
    EXPECT_EQ(surface->getPlaneIntersector()->getIntersectCount(), 4);
}
