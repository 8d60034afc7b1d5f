// A coordinate surface over the blocks of a PLOT3D file analysed in the real
// main window, dragged from the items panel onto a Flux Integration table: a
// face lying on the plane counts once over all blocks (two blocks meeting on
// it side by side, mirrored or stacked, whether their nodes there coincide or
// not, three blocks meeting on it, the two sides of an O-grid's seam), a face
// over holes counts from the block beyond them exactly where the holes are, a
// face overlapping one below in part counts exactly the rest, a node plane of
// a turned block cuts as an exact one, a block of concave cells counts each
// cell's own section, alone and under a coarser block, and a case of cells
// of 1e-3 far from the origin counts as it does at the origin; the table reads the exact area,
// integral and flux, and the view draws exactly what is counted.

#include "modules/plot3d/CPlot3DWindowFixture.h"

#include "analysis/AnalysisServices.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/filter/CFluxDataFilter.h"
#include "common/DartLayer.h"
#include "common/Plot3DFixtures.h"
#include "data/variable/CVariableManager.h"
#include "framework/IAnalyzeItemService.h"
#include "core/CTransform.h"
#include "core/DMatrix4x4.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "modules/plot3d/model/Plot3DMasks.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "selection/CSelectable.h"
#include "ui/AnalysisItemsInWindow.h"

#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <QLineEdit>
#include <QMatrix4x4>

#include <algorithm>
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

// R = 1 and a velocity whose z component is linear: (2, 1, 1 + 0.3 x - 0.2 y + 0.5 z).
std::array<double, 5> linearFlow(const DVector3D& p)
{
    return {1.0, 2.0, 1.0, 1.0 + 0.3 * p.x - 0.2 * p.y + 0.5 * p.z, 0.0};
}

// The same with the velocity (2, 1, 1 + 0.2 x + 0.1 y + 0.5 z).
std::array<double, 5> tiltedFlow(const DVector3D& p)
{
    return {1.0, 2.0, 1.0, 1.0 + 0.2 * p.x + 0.1 * p.y + 0.5 * p.z, 0.0};
}

class CPlot3DCutWindowTest : public CPlot3DAnalysisWindowFixture
{
protected:
    // The drawing of the active view.
    COpenGLDrawer* drawer() const
    {
        return m_pWindow->getOglViewer(m_pWindow->getActiveViewIndex())->getOpenGLDrawer();
    }
    // Where the view shows a point.
    QPointF onScreen(const DVector3D& p) const
    {
        const SCamera camera = drawer()->getCamera();
        const QVector3D ndc = (camera.m_projectionMatrix * camera.m_viewMatrix)
                                  .map(QVector3D(float(p.x), float(p.y), float(p.z)));
        const QSize size = drawer()->size();
        return QPointF((double(ndc.x()) + 1.0) / 2.0 * size.width(), (1.0 - double(ndc.y())) / 2.0 * size.height());
    }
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
    // A block whose column of nodes at x = y = 0 are holes up to its top face z = 1, and a block
    // on it without holes, of node counts of its own.
    SBlock column = box(DVector3D(-1, -1, 0), DVector3D(1, 1, 1), IVector3D(9, 9, 5));
    column.blank = [](qint64 i, qint64 j, qint64) { return qint32(i == 5 && j == 5 ? 0 : 1); };
    const SBlock onColumn = box(DVector3D(-1, -1, 1), DVector3D(1, 1, 2), IVector3D(6, 5, 3));
    // A unit cell below z = 0 and a block over [0, W] x [0, 1] standing on it.
    const SBlock unit = box(DVector3D(0, 0, -1), DVector3D(1, 1, 0), IVector3D(2, 2, 2));
    const SBlock wider = box(DVector3D(0, 0, 0), DVector3D(1.5, 1, 1), IVector3D(2, 2, 2));
    const SBlock widest = box(DVector3D(0, 0, 0), DVector3D(3.2, 1, 1), IVector3D(2, 2, 2));
    // The unit cell with its node (0, 0, 0) a hole, and a unit cell on it running I the other way.
    SBlock unitHole = unit;
    unitHole.blank = [](qint64 i, qint64 j, qint64 k) { return qint32(i == 1 && j == 1 && k == 2 ? 0 : 1); };
    const SBlock upper = box(DVector3D(0, 0, 0), DVector3D(1, 1, 1), IVector3D(2, 2, 2));
    const SBlock reversed{upper.size, [&upper](qint64 i, qint64 j, qint64 k) { return upper.node(3 - i, j, k); }};
    // Faces from above all clipped, so that the upper block's cut keeps only new points: a block
    // of 5 x 5 x 2 nodes on [0, 1]^2 whose centre node is a hole under the unit cell (the diagonal
    // of its face passes through the hole's corners); a line of holes along the diagonals of a
    // coarse block's faces.
    SBlock centreHole = box(DVector3D(0, 0, -1), DVector3D(1, 1, 0), IVector3D(5, 5, 2));
    centreHole.blank = [](qint64 i, qint64 j, qint64) { return qint32(i == 3 && j == 3 ? 0 : 1); };
    SBlock diagonalHoles = box(DVector3D(0, 0, -1), DVector3D(2, 2, 0), IVector3D(9, 9, 2));
    diagonalHoles.blank = [](qint64 i, qint64 j, qint64) { return qint32(i == j ? 0 : 1); };
    const SBlock coarseOver = box(DVector3D(0, 0, 0), DVector3D(2, 2, 1), IVector3D(3, 3, 2));
    // The blocks of the hole's corners with cells of 1/1024 (about 1e-3), moved 10^6 along each
    // axis, the flow that of the place in the case.
    const DVector3D far(1e6, 1e6, 1e6);
    const double small = 1.0 / 256.0;
    const auto moved = [far, small](const SBlock& block) {
        SBlock away = block;
        const Node node = block.node;
        away.node = [far, small, node](qint64 i, qint64 j, qint64 k) { return far + node(i, j, k) * small; };
        return away;
    };
    const Flow farFlow = [far, small](const DVector3D& p) { return linearFlow((p - far) * (1.0 / small)); };
    // The dart layer moved to x = 10 on straight columns, z in [-1, 0], and a coarser block over
    // x in [9.5, 12] on it: 12 of its cells are concave; the flux of 1 + 0.3 x - 0.2 y + 0.5 z
    // over the square [9, 11] x [-1, 1] is 4 (4 + 0.5 z), over [9, 12] x [-1, 1] 6 (4.15 + 0.5 z).
    const SBlock darts{IVector3D(9, 9, 3), [](qint64 i, qint64 j, qint64 k) {
                           return dartNode(i, j) + DVector3D(10.0, 0.0, -1.0 + 0.5 * double(k - 1));
                       }};
    const SBlock overDarts = box(DVector3D(9.5, -1, 0), DVector3D(12, 1, 1), IVector3D(4, 4, 2));
    const DVector3D x(1, 0, 0), z(0, 0, 1);
    struct SCase
    {
        const char* name;
        QVector<SBlock> blocks;
        DVector3D normal;
        double value;
        double area;   // the face's; with R = 1, Int(S * N) is the area times the normal
        qint64 points; // four for each cell face on the plane; -1 where clipped faces add points of their own
        // With the linear flow, its exact flux (read to 1e-9 of it and of the area from the cut as
        // well); else the velocity (2, 1, 3).
        bool linear = false;
        double flux = 0.0;
        Flow flow = nullptr; // a linear flow of its own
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
        // cell's diagonal misses the hole's corner): the faces above count exactly beside those
        // triangles, and a linear flux is exact.
        {"the corners of a hole below, two blocks above", {holed, overLeft, overRight}, z, 0.0, 4.0, -1, true, 4.0},
        // A hole under a block that has none: the block above counts exactly over it.
        {"a column of holes under a block", {column, onColumn}, z, 1.0, 4.0, -1, true, 6.0},
        // The same on the lower block's lowest face, nothing below: of the eight triangles at the hole
        // six have its node (two cells split through it, one triangle of each other cell), 4 - 6 / 32;
        // what is left is symmetric about the hole, so the flux of 1 + 0.3 x - 0.2 y is its area.
        {"a column of holes under a block, on the lower block's lowest face", {column, onColumn}, z, 0.0, 3.8125,
         -1, true, 3.8125},
        // A face overlapping the one below in part counts the rest: W - 1 of its area.
        {"a face over a cell and half as far again", {unit, wider}, z, 0.0, 1.5, -1, true, 1.5 * (0.9 + 0.15 * 1.5)},
        {"a face over a cell and 2.2 beyond it", {unit, widest}, z, 0.0, 3.2, -1, true, 3.2 * (0.9 + 0.15 * 3.2)},
        // The face above runs its triangles along the other diagonal of the cell below.
        {"a cell with a hole node under one running I the other way", {unitHole, reversed}, z, 0.0, 1.0, -1, true,
         1.05},
        // The flux of 1 + 0.3 x - 0.2 y over [0, 1]^2 and [0, 2]^2.
        {"a hole's corners on the diagonal of the face above", {centreHole, upper}, z, 0.0, 1.0, -1, true, 1.05},
        {"a line of holes along the diagonals of the faces above", {diagonalHoles, coarseOver}, z, 0.0, 4.0, -1, true,
         4.4},
        // The flux of 1 + 0.2 x + 0.1 y over what the faces above count, alone or beside a cell below.
        {"a face over a cell and 2.2 beyond it, another flow", {unit, widest}, z, 0.0, 3.2, -1, true, 4.384,
         tiltedFlow},
        {"a hole's corners on the diagonal of the face above, another flow", {centreHole, upper}, z, 0.0, 1.0, -1,
         true, 1.15, tiltedFlow},
        {"a line of holes along the diagonals of the faces above, another flow", {diagonalHoles, coarseOver}, z, 0.0,
         4.0, -1, true, 5.2, tiltedFlow},
        // The hole's corners 10^6 away, the area and flux scaled with the cells.
        {"the corners of a hole below, two blocks above, small cells far away",
         {moved(holed), moved(overLeft), moved(overRight)}, z, far.z, 4.0 * small * small, -1, true,
         4.0 * small * small, farFlow},
        // Concave cells, each split inside its section or face.
        {"a block of darts cut between nodes", {darts}, z, -0.25, 4.0, 256, true, 15.5},
        {"a block of darts on its top face", {darts}, z, 0.0, 4.0, 256, true, 16.0},
        {"a block of darts on its middle node plane", {darts}, z, -0.5, 4.0, 256, true, 15.0},
        {"a block of darts under a coarser block", {darts, overDarts}, z, 0.0, 6.0, -1, true, 24.9},
        {"a layer of zero thickness on the plane", {thin}, z, 0.0, 4.0, 256},
        {"a block on a sheet of zero thickness", {sheet, overSheet}, z, 0.0, 4.0, 256},
    };
    build();
    showWindow(1200, 800);
    const DVector3D velocity(2.0, 1.0, 3.0);
    int made = 0;
    for (const SCase& c : cases) {
        const QString name = QString("case%1").arg(made++);
        writeFiles(name, c.blocks, c.flow ? c.flow : c.linear ? Flow(linearFlow) : Flow());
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
        const double flux = c.linear ? c.flux : c.area * normalFlow;
        EXPECT_NEAR(tableText(table, 0, "Flux").toDouble(), flux, 5e-3) << c.name;
        if (c.linear) {
            qint64 ids[4];
            const char* names[4] = {"R", "RU", "RV", "RW"};
            for (int v = 0; v < 4; ++v)
                ids[v] = VariableManager()->searchVariable(simulation, names[v], VariablePosition_Nodes);
            const SScalarIntegral exact = cutter->integrateScalar(ids[0], ids[1], ids[2], ids[3], cutter->getTimeCode());
            EXPECT_NEAR(exact.m_dArea, c.area, 1e-9 * std::min(1.0, c.area)) << c.name;
            EXPECT_NEAR(exact.m_dFlux, c.flux, 1e-9 * std::min(1.0, std::fabs(c.flux))) << c.name;
        }
        // The triangles the view shades of a block of darts, as the table counts them: none of the
        // dart block's own turned over, they cover the blocks' section once.
        if (QString(c.name).startsWith("a block of darts")) {
            double shaded = 0.0;
            for (int cloud = 0; cloud < cutter->getTriangleList().size(); ++cloud) {
                const QVector<DVector3D> points = cutter->getPointCloudList().value(cloud);
                double area = 0.0, turned = 0.0;
                for (const IVector3D& t : cutter->getTriangleList().value(cloud)) {
                    const DVector3D side = DVector3D::crossProduct(points.at(int(t.j)) - points.at(int(t.i)),
                                                                   points.at(int(t.k)) - points.at(int(t.i)));
                    area += 0.5 * side.length();
                    turned += 0.5 * side.z;
                }
                // The dart block's own cut: every triangle turns one way.
                if (cloud == 0)
                    EXPECT_NEAR(std::fabs(turned), area, 1e-9) << c.name;
                shaded += area;
            }
            EXPECT_NEAR(shaded, c.area, 1e-9) << c.name;
        }
        // What is drawn: the face's cells once.
        if (c.points >= 0) {
            EXPECT_EQ(cutter->getIntersectCount(), c.points) << c.name;
        }
    }
}

// The cut of a block with a hole, on its top face and through its cells: the
// view outlines exactly the triangles the table counts, those at the hole's
// corners that keep three open nodes with their diagonals, and nothing of
// the other cells touching the hole.
TEST_F(CPlot3DCutWindowTest, TheViewDrawsTheCutAsTheTableCountsIt)
{
    const Blank blank = [](qint64 i, qint64 j, qint64) {
        return qint32(std::abs(i - 5) <= 2 && std::abs(j - 5) <= 2 ? 0 : 1);
    };
    SBlock holed = box(DVector3D(-1, -1, -1), DVector3D(1, 1, 0), IVector3D(9, 9, 5));
    holed.blank = blank;
    build();
    showWindow(1200, 800);
    int made = 0;
    for (double value : {0.0, -0.1}) {
        SCOPED_TRACE(value);
        const QString name = QString("drawn%1").arg(made++);
        writeFiles(name, {holed});
        const qint64 simulation = analyseFiles(name, 1);
        ASSERT_NE(simulation, -1);
        const QTableWidget* table = nullptr;
        CPlaneIntersector* cutter = nullptr;
        showFluxTable(simulation, DVector3D(0, 0, 1), value, cutter, table);
        ASSERT_TRUE(cutter && table);
        // The cells touching the hole are closed but for two triangles at its corners.
        EXPECT_NEAR(tableText(table, 0, "Area").toDouble(), 4.0 - 1.5 * 1.5 + 2 * 0.25 * 0.25 / 2, 5e-3);
        // Only the cut is shown, nothing selected.
        const qint64 view = m_pWindow->getActiveViewId();
        const ISelectable* surface = SelectableManager()->getSelectableList(view, simulation, 2, false).value(0);
        ASSERT_TRUE(surface);
        for (ISelectable* s : SelectableManager()->getSelectableList(view, simulation, 0, false))
            if (s != surface)
                dynamic_cast<CSelectable*>(s)->setVisible(false, false);
        SelectableManager()->selectOnly(view, simulation, QVector<qint64>());
        // Fitted beside the docks the cut opened.
        action("Zoom To Fit")->trigger();
        QApplication::processEvents();
        const QImage picture = drawer()->grabFramebuffer();
        ASSERT_FALSE(picture.isNull());
        // Whether a line of the cut (green) passes within a pixel of a point.
        const auto lined = [&picture](const QPoint& at) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const QColor colour = picture.pixelColor(at + QPoint(dx, dy));
                    if (colour.green() > 160 && colour.red() < 100 && colour.blue() < 100)
                        return true;
                }
            return false;
        };
        // The centre of each cell touching the hole lies on its diagonal: drawn where, and only
        // where, a triangle of the cell counts.
        const QVector<DVector3D> points = cutter->getPointCloudList().value(0);
        const QVector<IVector3D> first = cutter->getIJK1List().value(0);
        const QVector<IVector3D> second = cutter->getIJK2List().value(0);
        const auto open = [&](qint64 p) {
            return blank(first.at(int(p)).i, first.at(int(p)).j, 0) == 1 &&
                   blank(second.at(int(p)).i, second.at(int(p)).j, 0) == 1;
        };
        int counted = 0;
        int looked = 0;
        for (const QVector<qint64>& polygon : cutter->getPolygonList().value(0)) {
            DVector3D centre;
            for (qint64 p : polygon)
                centre = centre + points.at(int(p)) * (1.0 / double(polygon.size()));
            if (polygon.size() != 4 || std::fabs(centre.x) > 0.75 || std::fabs(centre.y) > 0.75)
                continue;
            bool counts = false;
            for (int m = 1; m + 1 < polygon.size(); ++m)
                counts = counts || (open(polygon.at(0)) && open(polygon.at(m)) && open(polygon.at(m + 1)));
            counted += counts ? 1 : 0;
            ++looked;
            const QPoint pixel = onScreen(centre).toPoint();
            ASSERT_TRUE(picture.rect().adjusted(1, 1, -1, -1).contains(pixel));
            EXPECT_EQ(lined(pixel), counts) << "cell at " << centre.x << ", " << centre.y;
        }
        EXPECT_EQ(counted, 2);
        EXPECT_EQ(looked, 36);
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

// A wall face made of darts (Create > Surface on the K = 1 face of the dart
// block, which is its top here): dragged onto a Flux Integration table it
// reads its own area, 4, not that of triangles on the faces' outer
// diagonals, and its force is the pressure on that area.
TEST_F(CPlot3DCutWindowTest, AWallFaceOfDartsReadsItsOwnAreaInTheFluxTable)
{
    const SBlock darts{IVector3D(9, 9, 3), [](qint64 i, qint64 j, qint64 k) {
                           return dartNode(i, j) + DVector3D(10.0, 0.0, -0.5 * double(k - 1));
                       }};
    build();
    showWindow(1200, 800);
    writeFiles("wall", {darts});
    const qint64 simulation = analyseFiles("wall", 1);
    ASSERT_NE(simulation, -1);
    const qint64 view = m_pWindow->getActiveViewId();
    CItem* block = SimulationManager()->getSimulation(simulation)->getItemList(0).value(0);
    ASSERT_TRUE(block);
    SelectableManager()->selectOnly(view, simulation, block->getMainSelectable(view));
    m_pWindow->updatePossibleActions();
    moduleAction("Surface")->trigger();
    const QVector<ISelectable*> surfaces =
        SelectableManager()->getSelectableList(view, simulation, Plot3DMask::Surfaces, false);
    ASSERT_EQ(surfaces.size(), 1);
    auto* wall = dynamic_cast<CSelectable*>(surfaces.first());
    ASSERT_TRUE(wall);

    CAnalyzeItem* item = createAnalyzeItem(m_pWindow.get(), "Table", "Flux Integration", AnalyzeItem_FluxTable);
    ASSERT_NE(item, nullptr);
    const std::unique_ptr<QMimeData> drag = itemPanelDrag(view, simulation, wall);
    ASSERT_TRUE(drag);
    ASSERT_TRUE(item->dragEnterEvent(drag.get()));
    item->dropEvent(drag.get());
    auto* flux = qobject_cast<CFluxDataFilter*>(
        DataFilterManager()->getDataFilter(item->getDataSource(0).getDataFilterId()));
    ASSERT_TRUE(flux);
    qint64 ids[4];
    const char* names[4] = {"R", "RU", "RV", "RW"};
    for (int v = 0; v < 4; ++v)
        ids[v] = VariableManager()->searchVariable(simulation, names[v], VariablePosition_Nodes);
    flux->setFluxDataIdList(QVector<qint64>(ids, ids + 4));
    const QTableWidget* table = shownAnalyzeTable(m_pWindow.get(), item);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rowCount(), 1);
    // R = 1 and the velocity (2, 1, 3) through the face z = 0.
    EXPECT_NEAR(tableText(table, 0, "Area").toDouble(), 4.0, 5e-3);
    EXPECT_NEAR(std::fabs(tableText(table, 0, "Int(S * Nz)").toDouble()), 4.0, 5e-3);
    EXPECT_NEAR(std::fabs(tableText(table, 0, "Flux").toDouble()), 12.0, 5e-3);
    const double time = SimulationManager()->getSimulationTimeCode(view, simulation, false);
    EXPECT_NEAR(wall->integrateScalar(ids[0], ids[1], ids[2], ids[3], time).m_dArea, 4.0, 1e-9);
    // A pressure of R = 1 over the whole face: the force is the area along the face's normal.
    const QVector<SForceSegment> forces =
        wall->integrateForce(DVector3D(), QPointF(0, 0), 2, DVector3D(), ids[0], -1, -1, -1, -1, -1, time);
    ASSERT_EQ(forces.size(), 1);
    EXPECT_NEAR(forces.at(0).m_dWeightedArea, 4.0, 1e-9);
    EXPECT_NEAR(forces.at(0).m_PressureForce.length(), 4.0, 1e-9);
    EXPECT_NEAR(std::fabs(forces.at(0).m_PressureForce.z), 4.0, 1e-9);
}
