// Item, cell-pack and polygon-pack selectables: their texts, counts,
// duplicates, and the item selectables items make through the installed maker.

#include "common/Plot3DFixtures.h"
#include "common/QtPrinters.h"
#include "selection/CSelectionTest.h"

#include "data/io/CFileCaches.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CPreferences.h"
#include "framework/CTestSimulation.h"
#include "selection/CCellPackSelectable.h"
#include "selection/CItemSelectable.h"
#include "selection/CPolygonPackSelectable.h"
#include "view/CCellPackDrawable.h"

#include <QTemporaryDir>

#include <algorithm>
#include <tuple>

namespace
{
// A simulation of the naming module in view 1 with one item named "Wing" @ "Left" of type 2.
class ItemAndPackTest : public CSelectionTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and the naming module installed before the simulation
        // and its item exist. The "Type2" in the expected status bar texts depends on that module:
        // tests that reset the module manager get the bare name instead.
        CSelectionTest::SetUp();
        installNamingModule();
        m_pSimulation = std::make_unique<SRegisteredSimulation>(1);
        m_pItem = (*m_pSimulation)->add(2);
        // The two name parts are joined as "Wing @ Left", the form the tests below expect.
        m_pItem->setName("Wing", 0);
        m_pItem->setName("Left", 1);
        m_pItem->setOccurrenceCount(2);
    }
    void TearDown() override
    {
        // The simulation goes before the base fixture is torn down, the reverse of the order in
        // SetUp.
        m_pSimulation.reset();
        CSelectionTest::TearDown();
    }
    qint64 simulation() const { return m_pSimulation->id; }
    qint64 item() const { return m_pItem->getId(); }

    std::unique_ptr<SRegisteredSimulation> m_pSimulation;
    // Handed out by the simulation and not freed here. item() reads through it, so tests that
    // remove the item must not call item() afterwards.
    CTestItem* m_pItem = nullptr;
};

const QVector<IVector3D> g_Cells = {IVector3D(1, 1, 1), IVector3D(2, 1, 1), IVector3D(1, 2, 1)};
} // namespace

TEST_F(ItemAndPackTest, ItemSelectableShowsTheItemsNameAndDescription)
{
    CItemSelectable selectable(4, simulation(), 1, item(), false);
    EXPECT_EQ(selectable.getColumnCount(), 2);
    EXPECT_EQ(selectable.getStatusbarString(), "Type2: Wing @ Left");
    EXPECT_EQ(selectable.getColumnText(0), "Wing @ Left");
    EXPECT_EQ(selectable.getColumnText(1), "");
    // Column 2 lies past the two columns and gives a single space, while the empty description in
    // column 1 gives an empty string.
    EXPECT_EQ(selectable.getColumnText(2), " ");
    // Set after the selectable was built: the text is looked up on each call, not kept from
    // construction.
    m_pItem->setDescription("Main wing");
    EXPECT_EQ(selectable.getColumnText(1), "Main wing");
    // With one column left, column 1 is out of range and turns blank although the item still has
    // its description.
    selectable.setColumnCount(1);
    EXPECT_EQ(selectable.getColumnText(1), " ");

    // The item removed: nothing to show.
    (*m_pSimulation)->removeItem(item(), 0);
    EXPECT_EQ(selectable.getStatusbarString(), "");
    EXPECT_EQ(selectable.getColumnText(0), " ");
}

TEST_F(ItemAndPackTest, WithoutAModuleTheStatusBarShowsTheFullName)
{
    ModuleManager()->reset();
    EXPECT_EQ(CItemSelectable::getItemStatusbarString(simulation(), item()), "Wing @ Left");
    // An id one past the fixture's simulation stands for one that is not there; the result is an
    // empty text, not a failure.
    EXPECT_EQ(CItemSelectable::getItemStatusbarString(simulation() + 1, item()), "");
}

TEST_F(ItemAndPackTest, ItemsMakeRegisteredItemSelectables)
{
    m_pItem->createSelectable(1);
    auto* made = dynamic_cast<CItemSelectable*>(m_pItem->getMainSelectable(1));
    // Asserted rather than expected, because the lines below dereference the pointer.
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(SelectableManager()->isFound(made));
    EXPECT_TRUE(made->getIsMainSelectable());
    EXPECT_EQ(made->getItemId(), item());
    EXPECT_EQ(made->getMask(), m_pItem->getMask());

    // A duplicate for another view: new id, same mask and simulation, the main flag copied.
    ISelectable* duplicate = made->createDuplicate(2, item());
    // Ids are handed out in sequence, so this holds only while no other selectable is created
    // between the two.
    EXPECT_EQ(duplicate->getSelectableId(), made->getSelectableId() + 1);
    EXPECT_EQ(duplicate->getViewId(), 2);
    EXPECT_EQ(duplicate->getSimulationId(), simulation());
    EXPECT_TRUE(duplicate->getIsMainSelectable());
    EXPECT_TRUE(SelectableManager()->isFound(duplicate));
    SelectableManager()->removeSelectable(duplicate, true);
}

TEST_F(ItemAndPackTest, CellPackTakesTheCountOfCellsAsked)
{
    struct SCase
    {
        qint64 count;
        qint64 cells;
    };
    // A negative count takes all three cells, 0 takes none, and a count above the list's size is
    // cut down to it: 10 gives 3.
    const SCase cases[] = {{0, 0}, {-1, 3}, {2, 2}, {3, 3}, {10, 3}, {-5, 3}};
    for (const SCase& entry : cases) {
        CCellPackSelectable pack(1, simulation(), 1, item(), g_Cells, entry.count, "flagged");
        EXPECT_EQ(pack.getCellCount(), entry.cells) << entry.count;
        // Construction registers the pack even when it holds no cells, as for count 0.
        EXPECT_TRUE(SelectableManager()->isFound(&pack));
    }
}

TEST_F(ItemAndPackTest, CellPackTextsAndDuplicate)
{
    // Owned through the registry: the item removes it when it goes.
    auto* pack = new CCellPackSelectable(8, simulation(), 1, item(), g_Cells, -1, "negative volume");
    // The text is built from the mask 8, the item's type and name, the pack's own description and
    // the cell count in brackets.
    EXPECT_EQ(pack->getStatusbarString(), "Mask8: Type2 Wing @ Left negative volume[3]");
    EXPECT_EQ(pack->getColumnText(0), "Wing @ Left");
    EXPECT_EQ(pack->getColumnText(1), "3 negative volume");
    EXPECT_EQ(pack->getColumnText(2), " ");

    // Thickness and colour are changed before duplicating, so that the copy's values must come
    // from this pack.
    pack->setLineThickness(6.0, false);
    pack->setWireframeColor(Qt::magenta, false);
    auto* copy = static_cast<CCellPackSelectable*>(pack->createDuplicate(2, item()));
    EXPECT_EQ(copy->getViewId(), 2);
    EXPECT_EQ(copy->getMask(), 8);
    EXPECT_EQ(copy->getCellCount(), 3);
    EXPECT_EQ(copy->getColumnText(1), "3 negative volume");
    EXPECT_EQ(copy->getLineThickness(), 6.0);
    EXPECT_EQ(copy->getWireframeColor(), QColor(Qt::magenta));
    SelectableManager()->removeSelectable(copy, true);

    ModuleManager()->reset();
    // Without the naming module the description and count go too, not just the mask and type.
    EXPECT_EQ(pack->getStatusbarString(), "Wing @ Left");
    (*m_pSimulation)->removeItem(item(), 0);
    EXPECT_FALSE(SelectableManager()->isFound(pack));
    EXPECT_EQ(pack->getStatusbarString(), "");
}

TEST_F(ItemAndPackTest, CellPackOfAValueRangeHoldsTheCellsInRange)
{
    // Variables, solutions and cached files are shared between tests, so they are emptied before
    // this one registers its own.
    VariableManager()->reset();
    SolutionManager()->reset();
    FileCaches().clear();
    QTemporaryDir dir;
    const QString path = dir.filePath("block.q");
    const IVector3D dimension(3, 2, 1);
    ASSERT_TRUE(plot3dSolution(SPlot3DLayout(), 0, {dimension}).write(path));
    auto* variable = new IVariable(simulation(), true);
    variable->setIsFileVariable(true);
    SolutionManager()->addSolution(simulation(), item(), variable->getVariableId(), path, 0, 0, -1, dimension,
                                   IVector3D(1, 1, 1), false);

    // The first variable of the fixture is n at point n.
    CCellPackSelectable inRange(1, simulation(), 1, item(), variable->getVariableId(), QPointF(1, 3));
    // Values count from 0 with i running fastest: (1, 1, 1) has 0, (2, 1, 1) has 1, (3, 1, 1) has
    // 2, (1, 2, 1) has 3 and (2, 2, 1) has 4. The range 1 to 3 includes both ends, so three cells
    // are left.
    QVector<IVector3D> cells = static_cast<CCellPackDrawable*>(inRange.getDrawableList(false).first())->getIJKList();
    // Sorted by k, then j, then i, so the check does not depend on the order in which the drawable
    // lists its cells.
    std::sort(cells.begin(), cells.end(),
              [](const IVector3D& a, const IVector3D& b) { return std::tie(a.k, a.j, a.i) < std::tie(b.k, b.j, b.i); });
    EXPECT_EQ(cells, (QVector<IVector3D>{IVector3D(2, 1, 1), IVector3D(3, 1, 1), IVector3D(1, 2, 1)}));
    // This constructor takes no description, so the count is followed by the separating space
    // alone.
    EXPECT_EQ(inRange.getColumnText(1), "3 ");

    // The six points reach only 5, so nothing falls within 50 to 60; the empty pack is registered
    // all the same.
    CCellPackSelectable unreached(1, simulation(), 1, item(), variable->getVariableId(), QPointF(50, 60));
    EXPECT_EQ(unreached.getCellCount(), 0);
    EXPECT_TRUE(SelectableManager()->isFound(&unreached));
    CCellPackSelectable noVariable(1, simulation(), 1, item(), -1, QPointF(0, 10));
    EXPECT_EQ(noVariable.getCellCount(), 0);

    SolutionManager()->reset();
    VariableManager()->reset();
}

TEST_F(ItemAndPackTest, PolygonPackIsGrayAndShowsItsPolygons)
{
    const QVector<QVector<DVector3D>> polygons = {
        {DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(0, 1, 0)},
        {DVector3D(0, 0, 1), DVector3D(1, 0, 1), DVector3D(1, 1, 1), DVector3D(0, 1, 1)}};
    // Indices count from 0 within each polygon, three to a triangle: the square is split into (0,
    // 1, 2) and (0, 2, 3).
    const QVector<QVector<long long>> triangles = {{0, 1, 2}, {0, 1, 2, 0, 2, 3}};
    Preferences()->m_dLineThickness = 1.1;
    CPolygonPackSelectable pack(2, simulation(), 1, item(), polygons, triangles, {"a", "b"});
    // Changed after construction to show that the pack keeps the thickness it was built with.
    Preferences()->m_dLineThickness = 2.0;
    EXPECT_EQ(pack.getPolygonCount(), 2);
    EXPECT_EQ(pack.getWireframeColor(), QColor(Qt::gray));
    EXPECT_EQ(pack.getShadeColor(), QColor(Qt::gray));
    // The thickness has passed through a float, and 1.1f widened to double is not equal to 1.1, so
    // an exact comparison needs the same conversion.
    EXPECT_EQ(pack.getLineThickness(), double(1.1f));
    EXPECT_TRUE(SelectableManager()->isFound(&pack));

    // The detail appears in both the status bar text and column 1, and the duplicate below carries
    // it over.
    pack.setParameter("StatusbarDetail", QString("cut 4"), QString());
    EXPECT_EQ(pack.getStatusbarString(), "Polygons: Type2 Wing @ Left cut 4[2]");
    EXPECT_EQ(pack.getColumnText(1), "2 Polygons cut 4");
    EXPECT_EQ(pack.getColumnText(2), " ");

    // Moved away from the gray every polygon pack starts with; otherwise the copy's colour would
    // prove nothing.
    pack.setShadeColor(Qt::yellow, false);
    auto* copy = static_cast<CPolygonPackSelectable*>(pack.createDuplicate(3, item()));
    EXPECT_EQ(copy->getPolygonCount(), 2);
    EXPECT_EQ(copy->getViewId(), 3);
    EXPECT_EQ(copy->getColumnText(1), "2 Polygons cut 4");
    EXPECT_EQ(copy->getShadeColor(), QColor(Qt::yellow));
    SelectableManager()->removeSelectable(copy, true);
}
