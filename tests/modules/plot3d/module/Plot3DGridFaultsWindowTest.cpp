// Walls and cuts of grids as meshers make them, analysed from PLOT3D files in
// the real main window: a wall of darts warped by 1e-5 of their diagonal reads
// its own area, force and moment in the Flux and Force / Moment Integration
// tables; a block with a folded layer and one with a face crossing itself,
// cut by a coordinate surface or integrated as a wall, tell it once with the
// block and the cell, and the tables mark the figures such cells reach and
// no others.

#include "modules/plot3d/CPlot3DWindowFixture.h"

#include "analysis/filter/CDataFilterManager.h"
#include "analysis/filter/CFluxDataFilter.h"
#include "analysis/filter/CForceDistributionDataFilter.h"
#include "analysis/filter/CForceIntegrationDataFilter.h"
#include "common/CScriptedPrompt.h"
#include "common/DartLayer.h"
#include "data/variable/CVariableManager.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "modules/plot3d/model/Plot3DMasks.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "ui/AnalysisItemsInWindow.h"

#include <cmath>

namespace
{
class CPlot3DGridFaultsWindowTest : public CPlot3DAnalysisWindowFixture
{
protected:
    // Analyses the block from its own files, shows the window; the block's item.
    CItem* analyseBlock(const SBlock& block)
    {
        build();
        showWindow(1200, 800);
        writeFiles("block", {block});
        m_nSimulation = analyseFiles("block", 1);
        const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulation);
        return simulation ? simulation->getItemList(0).value(0) : nullptr;
    }
    qint64 view() const { return m_pWindow->getActiveViewId(); }
    qint64 variable(const char* name) const
    {
        return VariableManager()->searchVariable(m_nSimulation, name, VariablePosition_Nodes);
    }
    // Create > Surface on the selected block: its K = 1 face.
    ISelectable* wallOf(CItem* block) const
    {
        SelectableManager()->selectOnly(view(), m_nSimulation, block->getMainSelectable(view()));
        m_pWindow->updatePossibleActions();
        moduleAction("Surface")->trigger();
        return SelectableManager()->getSelectableList(view(), m_nSimulation, Plot3DMask::Surfaces, false).value(0);
    }
    // Create > Coordinate Surface with the block selected, its plane set.
    CPlaneIntersector* cutOf(CItem* block, const DVector3D& normal, double value) const
    {
        SelectableManager()->selectOnly(view(), m_nSimulation, block->getMainSelectable(view()));
        m_pWindow->updatePossibleActions();
        moduleAction("Coordinate Surface")->trigger();
        auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(
            SelectableManager()->getSelectableList(view(), m_nSimulation, 2, false).value(0));
        if (!surface)
            return nullptr;
        surface->getPlaneIntersector()->setPlane(normal, value);
        return surface->getPlaneIntersector();
    }
    // A Flux Integration table of R and (RU, RV, RW) over the subject, showing ten digits.
    const QTableWidget* fluxTable(const ISelectable* subject) const
    {
        CAnalyzeItem* item = fluxTableOver(m_pWindow.get(), view(), m_nSimulation, subject, {"R", "RU", "RV", "RW"});
        if (!item)
            return nullptr;
        item->setPropertyValue("Digits", 10LL);
        return shownAnalyzeTable(m_pWindow.get(), item);
    }
    // A force table of the kind over the subject, the pressure taken from R, showing ten digits; its filter.
    template <class Filter>
    Filter* forceTable(const ISelectable* subject, const QString& entry, AnalyzeItem_e kind,
                       const QTableWidget*& table) const
    {
        CAnalyzeItem* item = createAnalyzeItem(m_pWindow.get(), "Table", entry, kind);
        const std::unique_ptr<QMimeData> drag = item ? itemPanelDrag(view(), m_nSimulation, subject) : nullptr;
        if (!drag || !item->dragEnterEvent(drag.get()))
            return nullptr;
        item->dropEvent(drag.get());
        auto* filter =
            qobject_cast<Filter*>(DataFilterManager()->getDataFilter(item->getDataSource(0).getDataFilterId()));
        if (filter)
            filter->setForceDataIdList({variable("R")});
        item->setPropertyValue("Digits", 10LL);
        table = shownAnalyzeTable(m_pWindow.get(), item);
        return filter;
    }
    // Whether a cell is marked: its tool tip says why (as the note begins) and a sign stands beside it.
    static ::testing::AssertionResult marked(const QTableWidget* table, int row, const QString& column,
                                             const QString& note)
    {
        const QTableWidgetItem* cell = table ? tableCell(table, row, column) : nullptr;
        if (!cell)
            return ::testing::AssertionFailure() << "no cell " << column.toStdString();
        if (!cell->toolTip().startsWith(note) || cell->icon().isNull())
            return ::testing::AssertionFailure()
                   << column.toStdString() << " row " << row << " tip \"" << cell->toolTip().toStdString() << "\"";
        return ::testing::AssertionSuccess();
    }
    static ::testing::AssertionResult plain(const QTableWidget* table, int row, const QString& column)
    {
        const QTableWidgetItem* cell = table ? tableCell(table, row, column) : nullptr;
        if (!cell)
            return ::testing::AssertionFailure() << "no cell " << column.toStdString();
        if (!cell->toolTip().isEmpty() || !cell->icon().isNull())
            return ::testing::AssertionFailure()
                   << column.toStdString() << " row " << row << " tip \"" << cell->toolTip().toStdString() << "\"";
        return ::testing::AssertionSuccess();
    }

    qint64 m_nSimulation = -1;
};

// Nodes in x 20, 21, 20.5, 22, 23 along I over y and z in [0, 1]: the second cell
// turns back over the first and the third, so [20.5, 21] lies in three cells.
const CPlot3DWindowFixture::SBlock g_Folded{IVector3D(5, 2, 2), [](qint64 i, qint64 j, qint64 k) {
                                                const double x[5] = {20, 21, 20.5, 22, 23};
                                                return DVector3D(x[i - 1], double(j - 1), double(k - 1));
                                            }};

// Three cells along x from 20 to 23 whose face (2, 1) on K = 1 crosses itself:
// its nodes (2, 2, 1) and (3, 2, 1) swapped.
const CPlot3DWindowFixture::SBlock g_BowTie{IVector3D(4, 2, 2), [](qint64 i, qint64 j, qint64 k) {
                                                const qint64 at = k == 1 && j == 2 && (i == 2 || i == 3) ? 5 - i : i;
                                                return DVector3D(19.0 + double(at), double(j - 1), double(k - 1));
                                            }};

double turnOf(const DVector3D& a, const DVector3D& b, const DVector3D& c)
{
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

// Half the length of a cross product, in long double.
long double halfCross(const DVector3D& u, const DVector3D& v)
{
    const long double x = (long double)u.y * v.z - (long double)u.z * v.y;
    const long double y = (long double)u.z * v.x - (long double)u.x * v.z;
    const long double z = (long double)u.x * v.y - (long double)u.y * v.x;
    return 0.5L * std::sqrt(x * x + y * y + z * z);
}
} // namespace

// The dart layer (12 of its 64 faces darts) on the K = 1 face, every node moved
// off its plane by up to 1e-5 of a face's diagonal: the Flux table reads the
// area of the faces' inner triangles, the Force / Moment Integration table
// their lift and pitch under R, to ten digits, none of it marked, and nothing is told.
TEST_F(CPlot3DGridFaultsWindowTest, AWarpedWallOfDartsReadsItsOwnAreaForceAndMoment)
{
    const double diagonal = 0.25 * std::sqrt(2.0);
    const auto warp = [diagonal](qint64 i, qint64 j) {
        return 1e-5 * diagonal * double((i * 7 + j * 3) % 5 - 2) / 2.0;
    };
    const SBlock darts{IVector3D(9, 9, 3), [warp](qint64 i, qint64 j, qint64 k) {
                           return dartNode(i, j) + DVector3D(10.0, 0.0, -0.5 * double(k - 1) + warp(i, j));
                       }};
    CItem* block = analyseBlock(darts);
    ASSERT_TRUE(block);
    ISelectable* wall = wallOf(block);
    ASSERT_TRUE(wall);

    // Each face by itself: the two triangles on the diagonal through its reflex corner (seen from
    // above), the pressure R = 1 against its normal into the block (down), the moment about the origin.
    long double area = 0.0L;
    DVector3D force;
    DVector3D moment;
    for (qint64 i = 1; i < 9; ++i) {
        for (qint64 j = 1; j < 9; ++j) {
            const DVector3D p[4] = {darts.node(i, j, 1), darts.node(i + 1, j, 1), darts.node(i + 1, j + 1, 1),
                                    darts.node(i, j + 1, 1)};
            int r = 0;
            for (int c = 0; c < 4; ++c)
                if (turnOf(p[(c + 3) % 4], p[c], p[(c + 1) % 4]) < 0.0)
                    r = c;
            const long double a = halfCross(p[(r + 1) % 4] - p[r], p[(r + 2) % 4] - p[r]) +
                                  halfCross(p[(r + 2) % 4] - p[r], p[(r + 3) % 4] - p[r]);
            DVector3D normal = DVector3D::crossProduct(p[1] - p[3], p[2] - p[0]);
            normal = normal * (1.0 / normal.length());
            const DVector3D faceForce = normal * (-double(a));
            area += a;
            force = force + faceForce;
            moment = moment + DVector3D::crossProduct((p[0] + p[1] + p[2] + p[3]) * 0.25, faceForce);
        }
    }
    EXPECT_NEAR(double(area), 4.0, 1e-8);

    const QTableWidget* flux = fluxTable(wall);
    ASSERT_TRUE(flux);
    ASSERT_EQ(flux->rowCount(), 1);
    EXPECT_NEAR(tableText(flux, 0, "Area").toDouble(), double(area), 1e-9) << tableText(flux, 0, "Area").toStdString();
    EXPECT_TRUE(plain(flux, 0, "Area"));
    const QTableWidget* forces = nullptr;
    ASSERT_TRUE(forceTable<CForceIntegrationDataFilter>(wall, "Force / Moment Integration",
                                                        AnalyzeItem_ForceIntegrationTable, forces));
    ASSERT_TRUE(forces);
    ASSERT_EQ(forces->rowCount(), 1);
    EXPECT_NEAR(tableText(forces, 0, "Area").toDouble(), double(area), 1e-9);
    EXPECT_NEAR(tableText(forces, 0, "Lift Force [Total]").toDouble(), force.z, 1e-9 * std::fabs(force.z))
        << tableText(forces, 0, "Lift Force [Total]").toStdString();
    EXPECT_NEAR(tableText(forces, 0, "Pitch Moment [Total]").toDouble(), moment.y, 1e-9 * std::fabs(moment.y))
        << tableText(forces, 0, "Pitch Moment [Total]").toStdString();
    EXPECT_TRUE(plain(forces, 0, "Lift Force [Total]"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(TestPrompt().messages().isEmpty()) << TestPrompt().messages().join("\n").toStdString();
}

// A coordinate surface over a block with a folded layer, across its layers and
// through the overlap: the Flux table reads every section (4 where 3 is
// covered, 3 for 1) with its figures marked, the folded cell is told once with
// the block and the cell, and a plane through sound cells alone marks nothing.
// The block's wall in a Force / Moment Distribution table marks the segment
// holding the folded face and no other.
TEST_F(CPlot3DGridFaultsWindowTest, AFoldedBlockIsToldOnceAndTheFiguresItReachesMarked)
{
    CItem* block = analyseBlock(g_Folded);
    ASSERT_TRUE(block);
    const QString name = block->getFullName();
    CPlaneIntersector* cut = cutOf(block, DVector3D(0, 0, 1), 0.5);
    ASSERT_TRUE(cut);
    auto* surface = SelectableManager()->getSelectableList(view(), m_nSimulation, 2, false).value(0);
    const QTableWidget* table = fluxTable(surface);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rowCount(), 1);
    const QString note = QStringLiteral("Counts folded cells of %1 (the first at cell (2, 1, 1))").arg(name);
    EXPECT_EQ(tableText(table, 0, "Area"), "4");
    // R (RU, RV, RW) = (2, 1, 3) through z: 3 a unit area.
    EXPECT_EQ(tableText(table, 0, "Flux"), "12");
    for (const char* column : {"Area", "Flux", "Int(S * Nz)"})
        EXPECT_TRUE(marked(table, 0, column, note));
    QCoreApplication::processEvents();
    const QString told = QStringLiteral("Grid Cells: %1: cell (2, 1, 1) is folded, turned against the cells beside "
                                        "it so that they overlap. The figures that count such cells are marked "
                                        "in the tables.")
                             .arg(name);
    EXPECT_EQ(TestPrompt().messages(), QStringList{told});

    // Through the overlap: three sections of one place, still marked, told no more.
    cut->setPlane(DVector3D(1, 0, 0), 20.75);
    QCoreApplication::processEvents();
    EXPECT_EQ(tableText(table, 0, "Area"), "3");
    EXPECT_TRUE(marked(table, 0, "Area", note));
    // Through the last cell alone: sound.
    cut->setPlane(DVector3D(1, 0, 0), 22.5);
    QCoreApplication::processEvents();
    EXPECT_EQ(tableText(table, 0, "Area"), "1");
    EXPECT_TRUE(plain(table, 0, "Area"));
    EXPECT_TRUE(plain(table, 0, "Flux"));
    EXPECT_EQ(TestPrompt().messages(), QStringList{told});

    // The wall K = 1 in three segments along x from 20 to 23: only the first holds the folded face.
    ISelectable* wall = wallOf(block);
    ASSERT_TRUE(wall);
    const QTableWidget* segments = nullptr;
    CForceDistributionDataFilter* distribution = forceTable<CForceDistributionDataFilter>(
        wall, "Force / Moment Distribution", AnalyzeItem_ForceDistributionTable, segments);
    ASSERT_TRUE(distribution);
    distribution->setPropertyValue("SegmentStart", "20, 0, 0");
    distribution->setPropertyValue("SegmentEnd", "23, 0, 0");
    distribution->setPropertyValue("SegmentCount", "3");
    QCoreApplication::processEvents();
    ASSERT_TRUE(segments);
    ASSERT_EQ(segments->rowCount(), 3);
    // The segments from x = 23 back: [20, 21] holds the first face, the folded one and half the
    // third; the others one face each.
    EXPECT_EQ(tableText(segments, 0, "Area"), "1");
    EXPECT_EQ(tableText(segments, 1, "Area"), "1");
    EXPECT_EQ(tableText(segments, 2, "Area"), "2");
    EXPECT_TRUE(marked(segments, 2, "Area", note));
    EXPECT_TRUE(marked(segments, 2, "Force [Total]", note));
    for (int row : {0, 1}) {
        EXPECT_TRUE(plain(segments, row, "Area"));
        EXPECT_TRUE(plain(segments, row, "Force [Total]"));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(TestPrompt().messages(), QStringList{told});
}

// A wall with a face crossing itself (its area counts 4 where 3 is covered) is
// marked and told once; a cut through the cells beside that face, whose section
// crosses itself too, is marked and not told again.
TEST_F(CPlot3DGridFaultsWindowTest, AFaceCrossingItselfIsToldOnceWallOrCut)
{
    CItem* block = analyseBlock(g_BowTie);
    ASSERT_TRUE(block);
    const QString name = block->getFullName();
    ISelectable* wall = wallOf(block);
    ASSERT_TRUE(wall);
    const QTableWidget* table = fluxTable(wall);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rowCount(), 1);
    const QString note =
        QStringLiteral("Counts cells of %1 whose faces cross themselves (the first at cell (2, 1, 1))").arg(name);
    EXPECT_EQ(tableText(table, 0, "Area"), "4");
    EXPECT_TRUE(marked(table, 0, "Area", note));
    QCoreApplication::processEvents();
    const QString told = QStringLiteral("Grid Cells: %1: a face of cell (2, 1, 1) crosses itself. The figures that "
                                        "count such cells are marked in the tables.")
                             .arg(name);
    EXPECT_EQ(TestPrompt().messages(), QStringList{told});

    CPlaneIntersector* cut = cutOf(block, DVector3D(0, 0, 1), 0.25);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->getExaminedIdList(), QVector<qint64>{block->getMainSelectable(view())->getSelectableId()});
    ASSERT_TRUE(cut);
    auto* surface = SelectableManager()->getSelectableList(view(), m_nSimulation, 2, false).value(0);
    const QTableWidget* cutTable = fluxTable(surface);
    ASSERT_TRUE(cutTable);
    EXPECT_TRUE(marked(cutTable, 0, "Area", note));
    QCoreApplication::processEvents();
    EXPECT_EQ(TestPrompt().messages(), QStringList{told});
}
