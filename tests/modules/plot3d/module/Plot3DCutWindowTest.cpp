// A coordinate surface over the blocks of a PLOT3D file analysed in the real
// main window, dragged from the items panel onto a Flux Integration table: a
// face lying on the plane counts once over all blocks (two blocks meeting on
// it side by side, mirrored or stacked, the two sides of an O-grid's seam) and
// a node plane of a turned block cuts as an exact one; the table reads the
// exact area, integral and flux.

#include "modules/plot3d/CPlot3DWindowFixture.h"

#include "analysis/AnalysisServices.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/filter/CFluxDataFilter.h"
#include "common/Plot3DFixtures.h"
#include "data/variable/CVariableManager.h"
#include "framework/IAnalyzeItemService.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "ui/AnalysisItemsInWindow.h"

#include <cmath>
#include <functional>

namespace
{
// Node (i, j, k) of a 9 x 9 x 9 block over x, y in [-1, 1] and z in [0, 2].
const IVector3D g_Base(9, 9, 9);
DVector3D baseNode(qint64 i, qint64 j, qint64 k)
{
    return DVector3D(double(i - 5) / 4.0, double(j - 5) / 4.0, double(k - 1) / 4.0);
}

class CPlot3DCutWindowTest : public CPlot3DWindowFixture
{
protected:
    void SetUp() override
    {
        CPlot3DWindowFixture::SetUp();
        installAnalysisServices();
    }
    void TearDown() override
    {
        AnalyzeItemManager()->clearItems();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DataFilterManager()->shutdown();
        CPlot3DWindowFixture::TearDown();
        setAnalyzeItemService(nullptr);
    }
};
} // namespace

TEST_F(CPlot3DCutWindowTest, AFaceOnThePlaneCountsOnceInTheFluxTable)
{
    const auto shifted = [](const DVector3D& by) -> Node {
        return [by](qint64 i, qint64 j, qint64 k) { return baseNode(i, j, k) + by; };
    };
    const Node mirrored = [](qint64 i, qint64 j, qint64 k) { return baseNode(10 - i, j, k) + DVector3D(1, 0, 0); };
    // A ring r in [0.5, 1.5] (j), z in [0, 1] (k) around z, its first and last i nodes on y = 0, x > 0.
    const IVector3D ringSize(17, 5, 3);
    const Node ring = [](qint64 i, qint64 j, qint64 k) {
        const double angle = 2.0 * M_PI * double(i - 1) / 16.0, r = 0.5 + 0.25 * double(j - 1);
        return DVector3D(r * std::cos(angle), r * std::sin(angle), 0.5 * double(k - 1));
    };
    const double turn = M_PI / 6.0;
    const Node turned = [turn](qint64 i, qint64 j, qint64 k) {
        const DVector3D p = baseNode(i, j, k);
        return DVector3D(std::cos(turn) * p.x - std::sin(turn) * p.y, std::sin(turn) * p.x + std::cos(turn) * p.y, p.z);
    };
    const QPair<IVector3D, Node> left{g_Base, shifted(DVector3D(-1, 0, 0))};
    const QPair<IVector3D, Node> right{g_Base, shifted(DVector3D(1, 0, 0))};
    struct SCase
    {
        const char* name;
        QVector<QPair<IVector3D, Node>> blocks;
        DVector3D normal;
        double value;
        double area;   // the face's; with R = 1, Int(S * N) is the area times the normal
        qint64 points; // four for each cell face on the plane
    } cases[] = {
        {"side by side, on the face they share", {left, right}, DVector3D(1, 0, 0), 0.0, 4.0, 256},
        {"side by side, on the outer face x = -2", {left, right}, DVector3D(1, 0, 0), -2.0, 4.0, 256},
        {"side by side, on the outer face x = 2", {left, right}, DVector3D(1, 0, 0), 2.0, 4.0, 256},
        {"the second block mirrored", {left, {g_Base, mirrored}}, DVector3D(1, 0, 0), 0.0, 4.0, 256},
        {"stacked in z",
         {{g_Base, baseNode}, {g_Base, shifted(DVector3D(0, 0, -2))}},
         DVector3D(0, 0, 1),
         0.0,
         4.0,
         256},
        {"an O-grid through its seam", {{ringSize, ring}}, DVector3D(0, 1, 0), 0.0, 2.0, 64},
        {"a turned block on a node plane",
         {{g_Base, turned}},
         DVector3D(std::cos(turn), std::sin(turn), 0),
         0.0,
         4.0,
         256},
    };
    build();
    showWindow(1200, 800);
    const DVector3D velocity(2.0, 1.0, 3.0);
    int made = 0;
    for (const SCase& c : cases) {
        const QString name = QString("case%1").arg(made++);
        writeFiles(name, c.blocks);
        const qint64 simulation = analyse(name, c.blocks.size());
        ASSERT_NE(simulation, -1) << c.name;
        const qint64 view = m_pWindow->getActiveViewId();

        QAction* coordinate = moduleAction("Coordinate Surface");
        ASSERT_TRUE(coordinate);
        coordinate->trigger();
        const QVector<ISelectable*> surfaces = SelectableManager()->getSelectableList(view, simulation, 2, false);
        ASSERT_EQ(surfaces.size(), 1) << c.name;
        auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(surfaces.first());
        ASSERT_TRUE(surface);
        CPlaneIntersector* cutter = surface->getPlaneIntersector();
        EXPECT_EQ(cutter->getSubjectIdList().size(), c.blocks.size()) << c.name;
        cutter->setPlane(c.normal, c.value);

        CAnalyzeItem* item = createAnalyzeItem(m_pWindow.get(), "Table", "Flux Integration", AnalyzeItem_FluxTable);
        ASSERT_NE(item, nullptr);
        const std::unique_ptr<QMimeData> drag = itemPanelDrag(view, simulation, surface);
        ASSERT_TRUE(drag) << c.name;
        ASSERT_TRUE(item->dragEnterEvent(drag.get()));
        item->dropEvent(drag.get());
        // The scalar R and the velocity (RU, RV, RW), as Select Data chooses them.
        auto* flux = qobject_cast<CFluxDataFilter*>(
            DataFilterManager()->getDataFilter(item->getDataSource(0).getDataFilterId()));
        ASSERT_TRUE(flux);
        QVector<qint64> variables;
        for (const char* variable : {"R", "RU", "RV", "RW"})
            variables.append(VariableManager()->searchVariable(simulation, variable, VariablePosition_Nodes));
        flux->setFluxDataIdList(variables);

        const QTableWidget* table = shownAnalyzeTable(m_pWindow.get(), item);
        ASSERT_TRUE(table);
        ASSERT_EQ(table->rowCount(), 1) << c.name;
        const DVector3D n = c.normal.normalized();
        const double integral[3] = {c.area * n.x, c.area * n.y, c.area * n.z};
        // The table shows three digits after the point.
        EXPECT_NEAR(tableText(table, 0, "Area").toDouble(), c.area, 5e-3) << c.name;
        const char* columns[3] = {"Int(S * Nx)", "Int(S * Ny)", "Int(S * Nz)"};
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(tableText(table, 0, columns[a]).toDouble(), integral[a], 5e-3) << c.name << " " << a;
        const double normalFlow = velocity.x * n.x + velocity.y * n.y + velocity.z * n.z;
        EXPECT_NEAR(tableText(table, 0, "Flux").toDouble(), c.area * normalFlow, 5e-3) << c.name;
        // What is drawn: the face's cells once.
        EXPECT_EQ(cutter->getIntersectCount(), c.points) << c.name;
    }
}
