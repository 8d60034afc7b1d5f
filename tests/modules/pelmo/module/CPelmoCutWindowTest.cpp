// A coordinate surface over an unstructured block analysed through File >
// Analyze... > Pelmo in the real main window, dragged from the items panel
// onto a Flux Integration table: the table reads the exact area, integrals
// and flux of cuts of hexahedra and of tetrahedra, and of a grid split over
// two files cut where they meet, which counts the face they share once
// whether their nodes there coincide or not; a block moved by a transform
// dock, or between two time codes, is cut where it lies; a block read without
// cells takes the numbers only where the plane crosses it; a new coordinate
// surface travels over where its block lies and cuts the blocks, not a
// coordinate or iso-surface selected when it is made.

#include "modules/common/CBlockResultsFixture.h"
#include "modules/pelmo/CPelmoWindowFixture.h"

#include "common/DartLayer.h"

#include "analysis/AnalysisServices.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/filter/CFluxDataFilter.h"
#include "core/CTransform.h"
#include "data/io/registry/CGridManager.h"
#include "data/variable/CVariableManager.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "framework/IAnalyzeItemService.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "ui/AnalysisItemsInWindow.h"
#include "ui/postdocks/CCoordinateSurfaceDataDock.h"
#include "ui/TypeInto.h"
#include "ui/window/MainWindowFactories.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

#include <cgnslib.h>

namespace
{
// A zone of the box x in [x0, x0 + 0.5 (nx - 1)], y in [-1, 1], z in [0, 2] with
// nodes 0.5 apart in x and across nodes in y and z, of hexahedra or of six
// tetrahedra per hexahedron, with the node values R = 1 + x, U = 2, V = 1 and W = 3.
SCGNSZone boxZone(double x0, int nx, bool tetrahedra, int across = 5)
{
    const int ny = across, nz = across;
    const double step = 2.0 / double(across - 1);
    SCGNSZone zone;
    QVector<double> r;
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                zone.x.append(x0 + 0.5 * i);
                zone.y.append(-1.0 + step * j);
                zone.z.append(step * k);
                r.append(1.0 + zone.x.last());
            }
    const auto number = [&](int i, int j, int k) { return 1 + i + nx * (j + ny * k); };
    QVector<int> connectivity;
    int cells = 0;
    for (int k = 0; k + 1 < nz; ++k)
        for (int j = 0; j + 1 < ny; ++j)
            for (int i = 0; i + 1 < nx; ++i) {
                // Corner c of the cell: bit 0 along x, bit 1 along y, bit 2 along z.
                const auto corner = [&](int c) { return number(i + (c & 1), j + (c >> 1 & 1), k + (c >> 2 & 1)); };
                if (!tetrahedra) {
                    for (int c : {0, 1, 3, 2, 4, 5, 7, 6})
                        connectivity.append(corner(c));
                    ++cells;
                    continue;
                }
                // The six tetrahedra along the diagonal from corner 0 to corner 7.
                const int steps[6][3] = {{1, 2, 4}, {1, 4, 2}, {2, 1, 4}, {2, 4, 1}, {4, 1, 2}, {4, 2, 1}};
                for (const auto& step : steps) {
                    connectivity += {corner(0), corner(step[0]), corner(step[0] | step[1]), corner(7)};
                    ++cells;
                }
            }
    zone.cells = cells;
    zone.sections = {{"cells", tetrahedra ? CGNS_ENUMV(TETRA_4) : CGNS_ENUMV(HEXA_8), 1, cells, connectivity}};
    const int nodes = zone.x.size();
    zone.fields = {{"R", r},
                   {"U", QVector<double>(nodes, 2.0)},
                   {"V", QVector<double>(nodes, 1.0)},
                   {"W", QVector<double>(nodes, 3.0)}};
    return zone;
}

// The dart layer (12 of its 64 quadrilaterals concave) in y and z moved to z = 10, on straight
// rows of three nodes along x in [-1, 0], as hexahedra, with R = 1 + x + 0.2 y + 0.1 z, U = 2, V = 1
// and W = 3: the section x = c has area 4 and Int(S * Nx) = 4 (2 + c).
SCGNSZone dartZone()
{
    SCGNSZone zone;
    QVector<double> r;
    for (int k = 0; k < 3; ++k)
        for (int j = 1; j <= 9; ++j)
            for (int i = 1; i <= 9; ++i) {
                const DVector3D p = dartNode(i, j);
                zone.x.append(-1.0 + 0.5 * k);
                zone.y.append(p.x);
                zone.z.append(10.0 + p.y);
                r.append(1.0 + zone.x.last() + 0.2 * zone.y.last() + 0.1 * zone.z.last());
            }
    const auto number = [](int i, int j, int k) { return 1 + i + 9 * (j + 9 * k); };
    QVector<int> connectivity;
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i) {
                // Corner c: bit 0 along y, bit 1 along z, bit 2 along x.
                const auto corner = [&](int c) { return number(i + (c & 1), j + (c >> 1 & 1), k + (c >> 2 & 1)); };
                for (int c : {0, 1, 3, 2, 4, 5, 7, 6})
                    connectivity.append(corner(c));
            }
    zone.cells = 128;
    zone.sections = {{"cells", CGNS_ENUMV(HEXA_8), 1, 128, connectivity}};
    const int nodes = zone.x.size();
    zone.fields = {{"R", r},
                   {"U", QVector<double>(nodes, 2.0)},
                   {"V", QVector<double>(nodes, 1.0)},
                   {"W", QVector<double>(nodes, 3.0)}};
    return zone;
}

class CPelmoCutWindowTest : public CBlockResultsFixture<SPelmoWindowTraits>
{
protected:
    // Writes the zones into files of a folder with the layout of a run naming them all; the folder.
    QString writeRun(const QString& name, const QVector<SCGNSZone>& zones) const
    {
        const QString folder = m_Folder.filePath(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        QStringList files;
        for (int z = 0; z < zones.size(); ++z) {
            files.append(QString("part%1.cgns").arg(z + 1));
            EXPECT_TRUE(writeCGNS(folder + "/" + files.last(), zones.at(z)));
        }
        EXPECT_TRUE(writeLayout(folder + "/" + name + "-t1.fvlayout", files));
        return folder;
    }
    // The flux table of a coordinate surface x = x with R and (U, V, W) (see CBlockResultsFixture::fluxTable).
    const QTableWidget* fluxTable(qint64 simulation, double x)
    {
        return CBlockResultsFixture::fluxTable(simulation, x, {"R", "U", "V", "W"});
    }
    // Moves the simulation's block alone through the window's transform dock as a user does:
    // selects it, opens the dock with the command, fills it and presses OK.
    void moveBlock(qint64 simulation, const char* command, MainWindowDock_e which,
                   const std::function<void(QWidget*)>& fill)
    {
        const qint64 view = m_pWindow->getActiveViewId();
        const CItem* block = SimulationManager()->getSimulation(simulation)->getItemList(0).value(0);
        ASSERT_TRUE(block);
        SelectableManager()->selectOnly(view, simulation, block->getMainSelectable(view));
        findAction(m_pWindow->getActionList(), command)->trigger();
        QWidget* dock = m_pWindow->getOwnDockList().value(which);
        ASSERT_TRUE(dock && dock->isVisible()) << command;
        fill(dock);
        dock->findChild<QPushButton*>("m_pApplyB")->click();
    }
};
} // namespace

TEST_F(CPelmoCutWindowTest, UnstructuredCutsReadTheirExactValuesInTheFluxTable)
{
    struct SCase
    {
        const char* name;
        QVector<SCGNSZone> zones;
        double x; // the plane x = x
    } cases[] = {
        {"hexahedra across cells", {boxZone(-1.0, 5, false)}, 0.1},
        {"hexahedra on a node plane", {boxZone(-1.0, 5, false)}, 0.0},
        {"tetrahedra across cells", {boxZone(-1.0, 5, true)}, 0.1},
        {"tetrahedra on a node plane", {boxZone(-1.0, 5, true)}, 0.5},
        {"a grid split over two files, where they meet", {boxZone(-1.0, 3, false), boxZone(0.0, 3, false)}, 0.0},
        {"a grid split over two files, beside the split", {boxZone(-1.0, 3, false), boxZone(0.0, 3, false)}, 0.25},
        {"a grid split over two files whose nodes on the face differ",
         {boxZone(-1.0, 3, false), boxZone(0.0, 3, false, 4)},
         0.0},
        {"the same, the coarse file below the face", {boxZone(-1.0, 3, false, 3), boxZone(0.0, 3, true)}, 0.0},
        {"tetrahedra below the face, hexahedra above", {boxZone(-1.0, 3, true), boxZone(0.0, 3, false)}, 0.0},
        {"the outer face of a split grid", {boxZone(-1.0, 3, false), boxZone(0.0, 3, false, 4)}, -1.0},
    };
    showWindow();
    int made = 0;
    for (const SCase& c : cases) {
        const qint64 simulation = analyse(writeRun(QString("run%1").arg(made++), c.zones));
        ASSERT_NE(simulation, -1) << c.name;
        const QTableWidget* table = fluxTable(simulation, c.x);
        ASSERT_TRUE(table) << c.name;
        ASSERT_EQ(table->rowCount(), 1) << c.name;
        // The face y in [-1, 1], z in [0, 2] with R = 1 + x on it, and U = 2 through it.
        EXPECT_NEAR(tableText(table, 0, "Area").toDouble(), 4.0, 1e-5) << c.name;
        EXPECT_NEAR(tableText(table, 0, "Int(S * Nx)").toDouble(), 4.0 * (1.0 + c.x), 1e-5) << c.name;
        EXPECT_EQ(tableText(table, 0, "Int(S * Ny)").toDouble(), 0.0) << c.name;
        EXPECT_EQ(tableText(table, 0, "Int(S * Nz)").toDouble(), 0.0) << c.name;
        EXPECT_NEAR(tableText(table, 0, "Flux").toDouble(), 2.0 * 4.0 * (1.0 + c.x), 1e-5) << c.name;
    }
}

// Hexahedra whose sections are concave are cut each into its own section:
// between nodes, on the middle node plane (faces two cells share) and on the
// zone's outer face, the table and the cut read the exact area, integral and
// flux.
TEST_F(CPelmoCutWindowTest, ConcaveHexahedraAreCutIntoTheirOwnSections)
{
    showWindow();
    const qint64 simulation = analyse(writeRun("darts", {dartZone()}));
    ASSERT_NE(simulation, -1);
    const qint64 view = m_pWindow->getActiveViewId();
    for (const double x : {-0.25, -0.5, 0.0, -1.0}) {
        const SCutFluxTable made = newCutFluxTable(m_pWindow.get(), moduleAction("Coordinate Surface"), simulation, x,
                                                   {"R", "U", "V", "W"});
        ASSERT_TRUE(made.table) << x;
        ASSERT_EQ(made.table->rowCount(), 1) << x;
        const double integral = 4.0 * (2.0 + x);
        EXPECT_NEAR(tableText(made.table, 0, "Area").toDouble(), 4.0, 5e-3) << x;
        EXPECT_NEAR(tableText(made.table, 0, "Int(S * Nx)").toDouble(), integral, 5e-3) << x;
        EXPECT_NEAR(tableText(made.table, 0, "Flux").toDouble(), 2.0 * integral, 5e-3) << x;
        auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(
            SelectableManager()->getSelectable(view, simulation, made.surface));
        ASSERT_TRUE(surface) << x;
        CPlaneIntersector* cutter = surface->getPlaneIntersector();
        qint64 ids[4];
        const char* names[4] = {"R", "U", "V", "W"};
        for (int v = 0; v < 4; ++v)
            ids[v] = VariableManager()->searchVariable(simulation, names[v], VariablePosition_Nodes);
        const SScalarIntegral exact = cutter->integrateScalar(ids[0], ids[1], ids[2], ids[3], cutter->getTimeCode());
        EXPECT_NEAR(exact.m_dArea, 4.0, 1e-9) << x;
        EXPECT_NEAR(exact.m_ScalarNormal.x, integral, 1e-9) << x;
        EXPECT_NEAR(exact.m_dFlux, 2.0 * integral, 1e-9) << x;
    }
}

// A grid split over two files whose second file has no R: the cut there has its
// area, while its integrals and flux show no number and say why.
TEST_F(CPelmoCutWindowTest, ValuesThatCannotBeHadShowNoNumberAndSayWhy)
{
    SCGNSZone second = boxZone(0.0, 3, false);
    second.fields.removeFirst();
    showWindow();
    const qint64 simulation = analyse(writeRun("run", {boxZone(-1.0, 3, false), second}));
    ASSERT_NE(simulation, -1);
    const CItem* block = SimulationManager()->getSimulation(simulation)->getItemList(0).value(0);
    ASSERT_TRUE(block);
    const QTableWidget* table = fluxTable(simulation, 0.25);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_NEAR(tableText(table, 0, "Area").toDouble(), 4.0, 1e-5);
    const QString why = "R has no values on " + block->getFullName();
    for (const char* column : {"Int(S * Nx)", "Int(S * Ny)", "Int(S * Nz)", "Flux"}) {
        const QTableWidgetItem* cell = tableCell(table, 0, column);
        ASSERT_TRUE(cell) << column;
        EXPECT_EQ(cell->text(), "-") << column;
        EXPECT_EQ(cell->toolTip(), why) << column;
    }
}

// The hexahedra x in [-1, 1], y in [-1, 1], z in [0, 2] with R = 1 + x moved by each transform
// dock, cut by a plane x = c: the table reads the cut of the moved block, whose nodes carry their
// values along, and each cut polygon runs counter-clockwise about the plane's normal as before.
// Two steps, R = 1 + x at the first and 10 + x at the second, the second's file whole or damaged
// after the analysis (cut, text, a field of another length): the table over both steps shows each
// step's own numbers, and none at Time Index 2 once its file is damaged, never the first's again.
TEST_F(CPelmoCutWindowTest, AStepWhoseFileNoLongerReadsShowsNoNumbers)
{
    showWindow();
    SCGNSZone later = boxZone(-1.0, 5, false);
    for (double& r : later.fields[0].values)
        r += 9.0;
    SCGNSZone shortField = later;
    shortField.fields[0].values.resize(10);
    struct SCase
    {
        const char* name;
        std::function<void(const QString&)> damage;
    } cases[] = {
        {"whole", nullptr},
        {"cut", [](const QString& file) { QFile(file).resize(QFileInfo(file).size() / 2); }},
        {"text",
         [](const QString& file) {
             QFile text(file);
             ASSERT_TRUE(text.open(QIODevice::WriteOnly | QIODevice::Truncate));
             text.write("These are notes, not a grid.\n");
         }},
        {"short field", [&](const QString& file) { ASSERT_TRUE(writeCGNS(file, shortField)); }},
    };
    int made = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString("run%1").arg(made++);
        const QString folder = writeRun(name, {boxZone(-1.0, 5, false)});
        ASSERT_TRUE(writeCGNS(folder + "/later.cgns", later));
        ASSERT_TRUE(writeLayout(folder + "/" + name + "-t2.fvlayout", {"later.cgns"}));
        const qint64 simulation = analyse(folder);
        ASSERT_NE(simulation, -1);
        ASSERT_EQ(SimulationManager()->getSimulation(simulation)->getTimeCodeCount(), 2);
        if (c.damage)
            c.damage(folder + "/later.cgns");

        const QTableWidget* table = fluxTable(simulation, 0.1);
        ASSERT_TRUE(table);
        auto* flux = qobject_cast<CFluxDataFilter*>(DataFilterManager()->getDataFilterList().last());
        ASSERT_TRUE(flux);
        flux->setPropertyValue("BindToCurrentTime", false);
        QCoreApplication::processEvents();
        ASSERT_EQ(table->rowCount(), 2);
        EXPECT_EQ(tableText(table, 0, "Time Index"), "1");
        EXPECT_NEAR(tableText(table, 0, "Int(S * Nx)").toDouble(), 4.0 * 1.1, 1e-5);
        EXPECT_NEAR(tableText(table, 0, "Flux").toDouble(), 2.0 * 4.0 * 1.1, 1e-5);
        EXPECT_EQ(tableText(table, 1, "Time Index"), "2");
        if (!c.damage) {
            EXPECT_NEAR(tableText(table, 1, "Int(S * Nx)").toDouble(), 4.0 * 10.1, 1e-5);
            EXPECT_NEAR(tableText(table, 1, "Flux").toDouble(), 2.0 * 4.0 * 10.1, 1e-5);
            continue;
        }
        for (const char* column : {"Int(S * Nx)", "Flux"}) {
            const QTableWidgetItem* cell = tableCell(table, 1, column);
            ASSERT_TRUE(cell) << column;
            EXPECT_EQ(cell->text(), "-") << column;
            EXPECT_FALSE(cell->toolTip().isEmpty()) << column;
        }
    }
}

TEST_F(CPelmoCutWindowTest, MovedBlocksAreCutWhereTheyLie)
{
    struct SCase
    {
        const char* name;
        const char* command;
        MainWindowDock_e dock;
        std::function<void(QWidget*)> fill;
        double x;    // the plane x = x
        double area; // of the cut, with Int(S * Nx) and the flux of U = 2 through it
        double integral;
        double flux;
    } cases[] = {
        // The block's x = 0.1, with R = 1.1.
        {"translated by 3 0 0", "Translate...", DockTranslate,
         [](QWidget* dock) { typeInto(dock, "m_pOffsetE", "3 0 0"); }, 3.1, 4.0, 4.4, 8.8},
        {"translated by 0 -3 0", "Translate...", DockTranslate,
         [](QWidget* dock) { typeInto(dock, "m_pOffsetE", "0 -3 0"); }, 0.1, 4.0, 4.4, 8.8},
        // The block's node plane y = -0.5, over which R = 1 + x averages 1.
        {"rotated by 90 degrees about z", "Rotate...", DockRotate,
         [](QWidget* dock) {
             dock->findChild<QComboBox*>("m_pRotationAxisE")->setCurrentIndex(2);
             typeInto(dock, "m_pRotateAngleE", "90");
         },
         0.5, 4.0, 4.0, 8.0},
        // The block's x = 0.1, twice as far in y and z.
        {"scaled by 2", "Scale...", DockScale, [](QWidget* dock) { typeInto(dock, "m_pScaleFactorE", "2"); }, 0.2,
         16.0, 17.6, 35.2},
        // The block's x = -0.1, with R = 0.9.
        {"mirrored in x", "Mirror...", DockMirror,
         [](QWidget* dock) { dock->findChild<QComboBox*>("m_pMirrorPlaneCB")->setCurrentIndex(0); }, 0.1, 4.0, 3.6,
         7.2},
    };
    showWindow();
    int made = 0;
    for (const SCase& c : cases) {
        const qint64 simulation = analyse(writeRun(QString("run%1").arg(made++), {boxZone(-1.0, 5, false)}));
        ASSERT_NE(simulation, -1) << c.name;
        moveBlock(simulation, c.command, c.dock, c.fill);
        const QTableWidget* table = fluxTable(simulation, c.x);
        ASSERT_TRUE(table) << c.name;
        ASSERT_EQ(table->rowCount(), 1) << c.name;
        EXPECT_NEAR(tableText(table, 0, "Area").toDouble(), c.area, 1e-5) << c.name;
        EXPECT_NEAR(tableText(table, 0, "Int(S * Nx)").toDouble(), c.integral, 1e-5) << c.name;
        EXPECT_NEAR(tableText(table, 0, "Int(S * Ny)").toDouble(), 0.0, 1e-5) << c.name;
        EXPECT_NEAR(tableText(table, 0, "Int(S * Nz)").toDouble(), 0.0, 1e-5) << c.name;
        EXPECT_NEAR(tableText(table, 0, "Flux").toDouble(), c.flux, 1e-5) << c.name;

        const qint64 view = m_pWindow->getActiveViewId();
        const auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(
            SelectableManager()->getSelectableList(view, simulation, 4, false).value(0));
        ASSERT_TRUE(surface) << c.name;
        const CPlaneIntersector* cut = surface->getPlaneIntersector();
        ASSERT_EQ(cut->getExaminedIdList().size(), 1) << c.name;
        const QVector<DVector3D> points = cut->getPointCloudList().value(0);
        const QVector<SCloudTriangle> triangles = cut->getTriangleList().value(0);
        // A layer of 16 of the block's 64 cells cut, each into a quadrilateral of two triangles.
        ASSERT_EQ(triangles.size(), 32) << c.name;
        for (const DVector3D& point : points)
            EXPECT_NEAR(point.x, c.x, 1e-9) << c.name;
        for (const SCloudTriangle& t : triangles) {
            const DVector3D normal = DVector3D::crossProduct(points.at(int(t.j)) - points.at(int(t.i)),
                                                             points.at(int(t.k)) - points.at(int(t.i)));
            EXPECT_GT(normal.x, 0.0) << c.name;
        }
    }
}

// A block whose grid is read without cells (a STAR-CD grid: its vertices and boundary faces)
// has no cut to measure: where the plane crosses it, no column shows a number, each says why.
TEST_F(CPelmoCutWindowTest, ABlockReadWithoutCellsShowsNoCutAndSaysWhy)
{
    ASSERT_TRUE(openWindow());
    const CItem* block = addStarCDBlock("square");
    ASSERT_TRUE(block);
    // The square x, y in [0, 1] at z = 0.
    const QTableWidget* table = fluxTable(m_nSimulationId, 0.5);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rowCount(), 1);
    const QString why = block->getFullName() + " has no cells to cut: its grid is read without them";
    for (const char* column : {"Area", "Int(S * Nx)", "Int(S * Ny)", "Int(S * Nz)", "Flux"}) {
        const QTableWidgetItem* cell = tableCell(table, 0, column);
        ASSERT_TRUE(cell) << column;
        EXPECT_EQ(cell->text(), "-") << column;
        EXPECT_EQ(cell->toolTip(), why) << column;
    }
}

// Hexahedra on x in [-8, -5] and a block read without cells (a STAR-CD cube) among the Items of one
// cut: a plane that misses the cube keeps the row's numbers; one that crosses it, with or without
// the hexahedra, shows no number and says why.
TEST_F(CPelmoCutWindowTest, OnlyABlockThePlaneCrossesAndCannotCutTakesTheNumbers)
{
    struct SCase
    {
        const char* name;
        double cube; // the cube's x in [cube, cube + 2]
        double x;    // the plane x = x
        bool numbers;
    } cases[] = {
        {"the plane misses the cube", 0.0, -6.3, true},
        {"the plane crosses the cube alone", 0.0, 1.0, false},
        {"the plane crosses both", -7.0, -6.3, false},
    };
    showWindow();
    int made = 0;
    for (const SCase& c : cases) {
        const qint64 simulation = analyse(writeRun(QString("run%1").arg(made), {boxZone(-8.0, 7, false)}));
        ASSERT_NE(simulation, -1) << c.name;
        auto* pelmo = dynamic_cast<CPelmoSimulation*>(SimulationManager()->getSimulation(simulation));
        ASSERT_TRUE(pelmo) << c.name;
        const CItem* cube = addStarCDCube(*pelmo, QString("cube%1").arg(made++), c.cube);
        ASSERT_TRUE(cube) << c.name;
        const QTableWidget* table = fluxTable(simulation, c.x);
        ASSERT_TRUE(table) << c.name;
        ASSERT_EQ(table->rowCount(), 1) << c.name;
        if (c.numbers) {
            // The face y in [-1, 1], z in [0, 2] with R = 1 + x on it, and U = 2 through it.
            EXPECT_NEAR(tableText(table, 0, "Area").toDouble(), 4.0, 1e-5) << c.name;
            EXPECT_NEAR(tableText(table, 0, "Int(S * Nx)").toDouble(), 4.0 * (1.0 + c.x), 1e-5) << c.name;
            EXPECT_NEAR(tableText(table, 0, "Flux").toDouble(), 8.0 * (1.0 + c.x), 1e-5) << c.name;
            continue;
        }
        const QString why = cube->getFullName() + " has no cells to cut: its grid is read without them";
        for (const char* column : {"Area", "Int(S * Nx)", "Int(S * Ny)", "Int(S * Nz)", "Flux"}) {
            const QTableWidgetItem* cell = tableCell(table, 0, column);
            ASSERT_TRUE(cell) << c.name << column;
            EXPECT_EQ(cell->text(), "-") << c.name << column;
            EXPECT_EQ(cell->toolTip(), why) << c.name << column;
        }
    }
}

// The hexahedra x in [-1, 1] with grids at the time codes 1 and 2, cut at 1.5 between them. One
// grid placed at x + 0 at 1 and x + 2 at 2 is shown, and cut, at x + 1; two different grid files
// are not cut there, and the row says why.
TEST_F(CPelmoCutWindowTest, ABlockBetweenTwoTimeCodesIsCutAsShownOrSaysWhy)
{
    struct SCase
    {
        const char* name;
        bool sameGrid;
    } cases[] = {{"one grid moving between the time codes", true}, {"two grid files", false}};
    showWindow();
    int made = 0;
    for (const SCase& c : cases) {
        const QString name = QString("run%1").arg(made++);
        const QString folder = writeRun(name, {boxZone(-1.0, 5, false)});
        const QString first = folder + "/" + name + "-t1.fvlayout";
        const QString second = folder + "/" + name + "-t2.fvlayout";
        ASSERT_TRUE(writeLayout(second, {"part1.cgns"})) << c.name;
        const qint64 simulation = analyse(folder);
        ASSERT_NE(simulation, -1) << c.name;
        const CItem* block = SimulationManager()->getSimulation(simulation)->getItemList(0).value(0);
        ASSERT_TRUE(block) << c.name;
        const auto gridAt = [&](const QString& file, double time) {
            return GridManager()->addUnsGrid(simulation, block->getId(), block->getInnerId(), file, IVector3D(1, 1, 1),
                                             IVector3D(1, 1, 1), time);
        };
        gridAt(first, 1.0);
        const qint64 later = gridAt(c.sameGrid ? first : second, 2.0);
        DMatrix4x4 shift;
        shift(0, 3) = 2.0;
        CTransform moved;
        moved.setMatrix(shift);
        GridManager()->setGridTransform(later, moved);
        const qint64 view = m_pWindow->getActiveViewId();
        SimulationManager()->setSimulationTimeCode(view, simulation, 1.5);
        ASSERT_EQ(SimulationManager()->getSimulationTimeCode(view, simulation, false), 1.5) << c.name;

        // The block's x = 0.1, with R = 1.1.
        const QTableWidget* table = fluxTable(simulation, 1.1);
        ASSERT_TRUE(table) << c.name;
        ASSERT_EQ(table->rowCount(), 1) << c.name;
        if (c.sameGrid) {
            EXPECT_NEAR(tableText(table, 0, "Area").toDouble(), 4.0, 1e-5) << c.name;
            EXPECT_NEAR(tableText(table, 0, "Int(S * Nx)").toDouble(), 4.4, 1e-5) << c.name;
            EXPECT_NEAR(tableText(table, 0, "Flux").toDouble(), 8.8, 1e-5) << c.name;
            continue;
        }
        const QString why = block->getFullName() + " is not cut between two time codes: its grids at them differ";
        for (const char* column : {"Area", "Int(S * Nx)", "Flux"}) {
            const QTableWidgetItem* cell = tableCell(table, 0, column);
            ASSERT_TRUE(cell) << c.name << column;
            EXPECT_EQ(cell->text(), "-") << c.name << column;
            EXPECT_EQ(cell->toolTip(), why) << c.name << column;
        }
    }
}

// A coordinate surface made over a just-analysed block x in [5, 8] starts in the middle of the range
// its block spans along the normal, shown in its dock; the range follows the normal's buttons and a
// Mirror of the block, the value kept inside, and the table reads the cut where the value now is.
TEST_F(CPelmoCutWindowTest, ACoordinateSurfaceTravelsOverWhereItsBlocksLie)
{
    showWindow();
    const qint64 simulation = analyse(writeRun("run", {boxZone(5.0, 7, false)}));
    ASSERT_NE(simulation, -1);
    const qint64 view = m_pWindow->getActiveViewId();
    QAction* coordinate = moduleAction("Coordinate Surface");
    ASSERT_TRUE(coordinate);
    coordinate->trigger();
    QCoreApplication::processEvents();
    auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(
        SelectableManager()->getSelectableList(view, simulation, 4, false).value(0));
    ASSERT_TRUE(surface);
    auto* dock = m_pWindow->findChild<CCoordinateSurfaceDataDock*>();
    ASSERT_TRUE(dock && dock->isVisible());
    const auto shown = [dock] {
        QStringList texts;
        for (const char* field : {"m_pPlaneMinE", "m_pPlaneCurE", "m_pPlaneMaxE"})
            texts.append(dock->findChild<QLineEdit*>(field)->text());
        return texts.join(' ');
    };
    const CPlaneIntersector* cut = surface->getPlaneIntersector();
    // The longest extent is x: 5 .. 8.
    EXPECT_EQ(cut->getPlaneNormal(), DVector3D(1, 0, 0));
    EXPECT_EQ(shown(), "5 6.5 8");
    EXPECT_EQ(cut->getPlaneValue(), 6.5);
    EXPECT_EQ(cut->getPlaneRange(), QPointF(5, 8));

    // The neighbour path: the normal's buttons bring the value into each range.
    dock->findChild<QPushButton*>("b_pCoordinateYButton")->click();
    EXPECT_EQ(shown(), "-1 1 1");
    dock->findChild<QPushButton*>("b_pCoordinateXButton")->click();
    EXPECT_EQ(shown(), "5 5 8");
    auto* current = dock->findChild<QLineEdit*>("m_pPlaneCurE");
    current->setText("6.5");
    emit current->editingFinished();
    ASSERT_EQ(cut->getPlaneValue(), 6.5);

    // Mirrored in x the block lies on [-8, -5]: the value 6.5 comes to -5, the block's face there.
    moveBlock(simulation, "Mirror...", DockMirror,
              [](QWidget* mirror) { mirror->findChild<QComboBox*>("m_pMirrorPlaneCB")->setCurrentIndex(0); });
    QCoreApplication::processEvents();
    EXPECT_EQ(cut->getPlaneRange(), QPointF(-8, -5));
    EXPECT_EQ(cut->getPlaneValue(), -5.0);
    // The Mirror dock closed the surface's: opened again, it shows where the surface now is.
    emit SelectableManager()->SignalSelectableDoubleClicked(surface);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), "-8 -5 -5");
}

TEST_F(CPelmoCutWindowTest, ANewCoordinateSurfaceCutsTheBlocksWhenOnlyPostSurfacesAreSelected)
{
    showWindow();
    const qint64 simulation = analyse(writeRun("run", {boxZone(5.0, 7, false)}));
    ASSERT_NE(simulation, -1);
    const qint64 view = m_pWindow->getActiveViewId();
    const CItem* block = SimulationManager()->getSimulation(simulation)->getItemList(0).value(0);
    ASSERT_TRUE(block);
    const QVector<ISelectable*> volume = SelectableManager()->getItemSelectableList(view, simulation, block->getId(), 1);
    ASSERT_FALSE(volume.isEmpty());
    QAction* coordinate = moduleAction("Coordinate Surface");
    ASSERT_TRUE(coordinate);
    auto* dock = m_pWindow->findChild<CCoordinateSurfaceDataDock*>();
    ASSERT_TRUE(dock);

    // Each made through the module's action over what is selected then; every surface made is
    // selected alone. Each cuts the block: the range of x over it, its middle, in the dock.
    const struct
    {
        const char* selected;
        std::function<void()> select;
    } cases[] = {
        {"nothing", [&] { SelectableManager()->selectOnly(view, simulation, QVector<ISelectable*>()); }},
        {"the coordinate surface just made", [] {}},
        {"two coordinate surfaces",
         [&] {
             for (ISelectable* surface : SelectableManager()->getSelectableList(view, simulation, 4, false))
                 surface->setIsSelected(true);
         }},
        // Made through the module's action, the iso-surface is selected alone.
        {"an iso-surface", [&] { moduleAction("ISO Surface")->trigger(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        c.select();
        const QVector<ISelectable*> before = SelectableManager()->getSelectableList(view, simulation, 4, false);
        coordinate->trigger();
        QCoreApplication::processEvents();
        CCoordinateSurfaceSelectable* made = nullptr;
        for (ISelectable* surface : SelectableManager()->getSelectableList(view, simulation, 4, false))
            if (!before.contains(surface))
                made = dynamic_cast<CCoordinateSurfaceSelectable*>(surface);
        ASSERT_TRUE(made);
        const CPlaneIntersector* cut = made->getPlaneIntersector();
        EXPECT_EQ(cut->getSubjectIdList(), QVector<qint64>{volume.first()->getSelectableId()});
        EXPECT_EQ(cut->getPlaneNormal(), DVector3D(1, 0, 0));
        EXPECT_EQ(cut->getPlaneRange(), QPointF(5, 8));
        ASSERT_TRUE(dock->isVisible());
        QStringList shown;
        for (const char* field : {"m_pPlaneMinE", "m_pPlaneCurE", "m_pPlaneMaxE"})
            shown.append(dock->findChild<QLineEdit*>(field)->text());
        EXPECT_EQ(shown, QStringList({"5", "6.5", "8"}));
    }
}

// A grid file whose boundary surfaces form a second base beside the volume's (eight hexahedra on
// [0, 2]^3 with node values, eight triangles without), analysed in Pelmo: the block is the volume,
// cut with its values.
TEST_F(CPelmoCutWindowTest, AGridWithASurfaceBaseBesideTheVolumeIsAnalysedAndCut)
{
    SCGNSZone volume = cgnsHexaAndTetraZones().first();
    QVector<double> r;
    for (double x : qAsConst(volume.x))
        r.append(1.0 + x);
    const int nodes = volume.x.size();
    volume.fields = {{"R", r},
                     {"U", QVector<double>(nodes, 2.0)},
                     {"V", QVector<double>(nodes, 1.0)},
                     {"W", QVector<double>(nodes, 3.0)}};
    const QString folder = writeRun("run", {volume});
    ASSERT_TRUE(addCGNSBase(folder + "/part1.cgns", "Surfaces", 2, {cgnsBottomTriangles()}));
    showWindow();
    const qint64 simulation = analyse(folder);
    ASSERT_NE(simulation, -1);
    const QTableWidget* table = fluxTable(simulation, 0.5);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rowCount(), 1);
    // The face y, z in [0, 2] with R = 1.5 on it, and U = 2 through it.
    EXPECT_NEAR(tableText(table, 0, "Area").toDouble(), 4.0, 1e-5);
    EXPECT_NEAR(tableText(table, 0, "Int(S * Nx)").toDouble(), 6.0, 1e-5);
    EXPECT_NEAR(tableText(table, 0, "Flux").toDouble(), 12.0, 1e-5);
}
