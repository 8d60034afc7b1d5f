// A coordinate surface over the blocks of a PLOT3D file analysed in the real
// main window, dragged from the items panel onto a Flux Integration table: a
// face lying on the plane counts once over all blocks (two blocks meeting on
// it side by side, mirrored or stacked, whether their nodes there coincide or
// not, three blocks meeting on it, the two sides of an O-grid's seam), a face
// over holes counts from the block beyond them, and a node plane of a turned
// block cuts as an exact one; the table reads the exact area, integral and
// flux.

#include "modules/plot3d/CPlot3DWindowFixture.h"

#include "analysis/AnalysisServices.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/filter/CFluxDataFilter.h"
#include "common/Plot3DFixtures.h"
#include "data/variable/CVariableManager.h"
#include "framework/IAnalyzeItemService.h"
#include "core/CTransform.h"
#include "core/DMatrix4x4.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "selection/CSelectable.h"
#include "ui/AnalysisItemsInWindow.h"

#include <QLineEdit>

#include <cmath>
#include <functional>

namespace
{
// A block of n nodes evenly over the box [lo, hi].
CPlot3DWindowFixture::SBlock box(const DVector3D& lo, const DVector3D& hi, const IVector3D& n)
{
    return {n, [lo, hi, n](qint64 i, qint64 j, qint64 k) {
                const double s = double(i - 1) / double(n.i - 1), t = double(j - 1) / double(n.j - 1);
                const double u = double(k - 1) / double(n.k - 1);
                return DVector3D(lo.x + s * (hi.x - lo.x), lo.y + t * (hi.y - lo.y), lo.z + u * (hi.z - lo.z));
            }};
}

// Node (i, j, k) of a 9 x 9 x 9 block over x, y in [-1, 1] and z in [0, 2].
const IVector3D g_Base(9, 9, 9);
DVector3D baseNode(qint64 i, qint64 j, qint64 k)
{
    return DVector3D(double(i - 5) / 4.0, double(j - 5) / 4.0, double(k - 1) / 4.0);
}

class CPlot3DCutWindowTest : public CPlot3DAnalysisWindowFixture
{
protected:
    // A new coordinate surface over every block of the simulation on the plane, dragged from
    // the items panel onto a new Flux Integration table of R and (RU, RV, RW); its cut and the
    // table shown.
    void showFluxTable(qint64 simulation, const DVector3D& normal, double value, CPlaneIntersector*& cutter,
                       const QTableWidget*& table) const
    {
        const qint64 view = m_pWindow->getActiveViewId();
        QAction* coordinate = moduleAction("Coordinate Surface");
        ASSERT_TRUE(coordinate);
        coordinate->trigger();
        const QVector<ISelectable*> surfaces = SelectableManager()->getSelectableList(view, simulation, 2, false);
        ASSERT_EQ(surfaces.size(), 1);
        auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(surfaces.first());
        ASSERT_TRUE(surface);
        cutter = surface->getPlaneIntersector();
        cutter->setPlane(normal, value);

        CAnalyzeItem* item = createAnalyzeItem(m_pWindow.get(), "Table", "Flux Integration", AnalyzeItem_FluxTable);
        ASSERT_NE(item, nullptr);
        const std::unique_ptr<QMimeData> drag = itemPanelDrag(view, simulation, surface);
        ASSERT_TRUE(drag);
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
        table = shownAnalyzeTable(m_pWindow.get(), item);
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
    const SBlock left{g_Base, shifted(DVector3D(-1, 0, 0))};
    const SBlock right{g_Base, shifted(DVector3D(1, 0, 0))};
    // Blocks meeting on x = 0 whose nodes there do not coincide: fine on the left, coarse on the
    // right, each also on the other side; y in [-1, 1], z in [0, 2].
    const IVector3D fine(17, 17, 17), coarse(9, 13, 11);
    const SBlock fineLeft = box(DVector3D(-2, -1, 0), DVector3D(0, 1, 2), fine);
    const SBlock coarseRight = box(DVector3D(0, -1, 0), DVector3D(2, 1, 2), coarse);
    const SBlock coarseLeft = box(DVector3D(-2, -1, 0), DVector3D(0, 1, 2), coarse);
    const SBlock fineRight = box(DVector3D(0, -1, 0), DVector3D(2, 1, 2), fine);
    const SBlock coarseMirrored{coarse, [&coarseRight](qint64 i, qint64 j, qint64 k) {
                                    return coarseRight.node(10 - i, j, k);
                                }};
    // The left block's nodes all holes: the right block's face on x = 0 counts.
    SBlock holes = box(DVector3D(-2, -1, 0), DVector3D(0, 1, 2), g_Base);
    holes.blank = [](qint64, qint64, qint64) { return qint32(0); };
    // Blocks meeting on z = 0 over x in [-1, 1], y in [0, 1]: two below side by side and one
    // above; then two stacked on the left and one on the right with a node plane at z = 0.
    const SBlock lowLeft = box(DVector3D(-1, 0, -1), DVector3D(0, 1, 0), IVector3D(5, 9, 5));
    const SBlock lowRight = box(DVector3D(0, 0, -1), DVector3D(1, 1, 0), IVector3D(7, 6, 4));
    const SBlock high = box(DVector3D(-1, 0, 0), DVector3D(1, 1, 1), IVector3D(11, 8, 6));
    const SBlock highLeft = box(DVector3D(-1, 0, 0), DVector3D(0, 1, 1), IVector3D(6, 7, 4));
    const SBlock throughRight = box(DVector3D(0, 0, -1), DVector3D(1, 1, 1), IVector3D(7, 6, 9));
    // A block below z = 0 whose nodes with |x|, |y| <= 0.5 are holes, and two blocks over it
    // beside each other, of node counts of their own.
    SBlock holed = box(DVector3D(-1, -1, -1), DVector3D(1, 1, 0), IVector3D(9, 9, 5));
    holed.blank = [](qint64 i, qint64 j, qint64) { return qint32(std::abs(i - 5) <= 2 && std::abs(j - 5) <= 2 ? 0 : 1); };
    const SBlock overLeft = box(DVector3D(-1, -1, 0), DVector3D(0, 1, 1), IVector3D(9, 17, 3));
    const SBlock overRight = box(DVector3D(0, -1, 0), DVector3D(1, 1, 1), IVector3D(5, 9, 4));
    // A block over z = 0 whose two lowest node layers lie on it; a sheet of zero thickness on
    // z = 0 under a block.
    const SBlock thin{g_Base, [](qint64 i, qint64 j, qint64 k) {
                          return DVector3D(double(i - 5) / 4.0, double(j - 5) / 4.0, k <= 2 ? 0.0 : double(k - 2) / 7.0);
                      }};
    const SBlock sheet{IVector3D(9, 9, 2), [](qint64 i, qint64 j, qint64) {
                           return DVector3D(double(i - 5) / 4.0, double(j - 5) / 4.0, 0.0);
                       }};
    const SBlock overSheet = box(DVector3D(-1, -1, 0), DVector3D(1, 1, 1), IVector3D(5, 5, 3));
    const DVector3D x(1, 0, 0), z(0, 0, 1);
    struct SCase
    {
        const char* name;
        QVector<SBlock> blocks;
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
        // The face is counted from the cells below it, whatever the nodes above.
        {"nodes that do not coincide, on the face", {fineLeft, coarseRight}, x, 0.0, 4.0, 1024},
        {"nodes that do not coincide, the coarse block left", {coarseLeft, fineRight}, x, 0.0, 4.0, 480},
        {"nodes that do not coincide, the coarse block mirrored", {fineLeft, coarseMirrored}, x, 0.0, 4.0, 1024},
        {"nodes that do not coincide, 0.001 right of the face", {fineLeft, coarseRight}, x, 0.001, 4.0, 480},
        {"nodes that do not coincide, 0.001 left of the face", {fineLeft, coarseRight}, x, -0.001, 4.0, 1024},
        {"nodes that do not coincide, the outer face x = -2", {fineLeft, coarseRight}, x, -2.0, 4.0, 1024},
        {"nodes that do not coincide, the outer face x = 2", {fineLeft, coarseRight}, x, 2.0, 4.0, 480},
        {"three blocks of their own nodes, two below", {lowLeft, lowRight, high}, z, 0.0, 2.0, 248},
        {"the face of two stacked, a node plane of the third", {lowLeft, highLeft, throughRight}, z, 0.0, 2.0, 248},
        // The holes' faces stay drawn, the right block's faces count.
        {"the cells below are holes", {holes, coarseRight}, x, 0.0, 4.0, 256 + 480},
        // The cells below touching a hole give 36 faces, two with a counted triangle (where the
        // cell's diagonal misses the hole's corner): the faces above count beside those
        // triangles, the left block's halves of faces as triangles of their own.
        {"the corners of a hole below, two blocks above", {holed, overLeft, overRight}, z, 0.0, 4.0,
         256 + (68 * 4 + 4 + 2 * 3) + (17 * 4 + 3)},
        {"a layer of zero thickness on the plane", {thin}, z, 0.0, 4.0, 256},
        {"a block on a sheet of zero thickness", {sheet, overSheet}, z, 0.0, 4.0, 256},
    };
    build();
    showWindow(1200, 800);
    const DVector3D velocity(2.0, 1.0, 3.0);
    int made = 0;
    for (const SCase& c : cases) {
        const QString name = QString("case%1").arg(made++);
        writeFiles(name, c.blocks);
        const qint64 simulation = analyseFiles(name, c.blocks.size());
        ASSERT_NE(simulation, -1) << c.name;
        const QTableWidget* table = nullptr;
        CPlaneIntersector* cutter = nullptr;
        showFluxTable(simulation, c.normal, c.value, cutter, table);
        ASSERT_TRUE(cutter && table) << c.name;
        EXPECT_EQ(cutter->getSubjectIdList().size(), c.blocks.size()) << c.name;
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

// A change of a block the cut reads that cannot move the cut (its colour
// variable, typed in the window's scalar field) recomputes no cut and leaves
// the table as it is; moving the block cuts it again.
TEST_F(CPlot3DCutWindowTest, AColourChangeOfABlockRecomputesNoCut)
{
    build();
    showWindow(1200, 800);
    writeFiles("colour", {box(DVector3D(-2, -1, 0), DVector3D(0, 1, 2), IVector3D(17, 17, 17)),
                          box(DVector3D(0, -1, 0), DVector3D(2, 1, 2), IVector3D(9, 13, 11))});
    const qint64 simulation = analyseFiles("colour", 2);
    ASSERT_NE(simulation, -1);
    const QTableWidget* table = nullptr;
    CPlaneIntersector* cutter = nullptr;
    showFluxTable(simulation, DVector3D(1, 0, 0), 0.0, cutter, table);
    ASSERT_TRUE(cutter && table);
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_NEAR(tableText(table, 0, "Area").toDouble(), 4.0, 5e-3);
    EXPECT_EQ(cutter->getIntersectCount(), 1024);
    const quint64 revision = cutter->getPointCloudRevision();

    const qint64 view = m_pWindow->getActiveViewId();
    const QVector<qint64> blocks = cutter->getExaminedIdList();
    ASSERT_EQ(blocks.size(), 2);
    ISelectable* left = SelectableManager()->getSelectable(view, simulation, blocks.at(0));
    ASSERT_TRUE(left);
    const qint64 owner = SelectableManager()->getSelectableList(view, simulation, 2, false).value(0)->getSelectableId();
    SelectableManager()->selectOnly(view, simulation, left);
    QVector<qint64> announced;
    const QMetaObject::Connection heard =
        QObject::connect(SelectableManager(), &CSelectableManager::SignalUpdateSelectable,
                         [&announced](ISelectable* s) { announced.append(s ? s->getSelectableId() : -1); });
    auto* field = m_pWindow->findChild<QLineEdit*>("m_pScalarField");
    ASSERT_TRUE(field);
    field->setText("RU");
    emit field->editingFinished();
    QCoreApplication::processEvents();
    EXPECT_EQ(dynamic_cast<CSelectable*>(left)->getScalarVariable(),
              VariableManager()->searchVariable(simulation, "RU", VariablePosition_Nodes));
    // The block was announced; the cut was not, and is not cut again when the table reads it.
    EXPECT_TRUE(announced.contains(left->getSelectableId()));
    EXPECT_FALSE(announced.contains(owner));
    EXPECT_EQ(cutter->getNotRefreshedPointCloudCount(), 0);
    EXPECT_EQ(cutter->getPointCloudRevision(), revision);
    EXPECT_NEAR(tableText(table, 0, "Area").toDouble(), 4.0, 5e-3);

    // Moved 0.5 away from the face, the left block leaves it to the right block's faces.
    announced.clear();
    DMatrix4x4 move;
    move(0, 3) = -0.5;
    CTransform transform;
    transform.setMatrix(move);
    const CItem* item = SimulationManager()->getSimulation(simulation)->getItem(left->getItemId(), -1);
    ASSERT_TRUE(item);
    const_cast<CItem*>(item)->transformItem(transform, true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(announced.contains(owner));
    EXPECT_NEAR(tableText(table, 0, "Area").toDouble(), 4.0, 5e-3);
    EXPECT_NE(cutter->getPointCloudRevision(), revision);
    EXPECT_EQ(cutter->getIntersectCount(), 480);
    QObject::disconnect(heard);
}
