// Modify in the PLOT3D module of the real main window opens the editor of the
// one selected object, as its double-click does; for a block, which has no
// editor, it is grey.

#include "modules/plot3d/CPlot3DWindowFixture.h"

#include "common/Plot3DFixtures.h"
#include "framework/CItem.h"
#include "modules/plot3d/model/Plot3DItemTypes.h"
#include "modules/plot3d/model/Plot3DMasks.h"
#include "ui/ShownDocks.h"

namespace
{
using CPlot3DModifyWindowTest = CPlot3DWindowFixture;
} // namespace

// Makes one object of each kind over the first block through the module's own actions, then
// selects each object alone in turn. For each, the docks opened by Modify and by the double-click
// are compared with one expected list, so the two ways cannot drift apart.
TEST_F(CPlot3DModifyWindowTest, ModifyOpensTheDockOfTheOneSelectedObject)
{
    SPlot3DLayout layout;
    layout.unformatted = true;
    const QString gridFile = m_Dir.filePath("mesh.x");
    ASSERT_TRUE(plot3dGrid(layout, {IVector3D(3, 3, 3), IVector3D(4, 3, 2)}).write(gridFile));
    build();
    if (!showWindow(1600, 1000))
        GTEST_SKIP() << "no display";
    analyse(gridFile, 2);
    ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 1);
    const qint64 simulationId = SimulationManager()->getSimulationIdList().first();
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    const qint64 viewId = m_pWindow->getActiveViewId();
    // Pending events are run before it returns, so that the checks that follow read the actions as
    // the event loop leaves them.
    const auto selectAlone = [&](ISelectable* selectable) {
        SelectableManager()->selectOnly(viewId, simulationId, QVector<ISelectable*>{selectable});
        QCoreApplication::processEvents();
    };
    // Null unless exactly one object has the mask, so a creation that made none or two stops the
    // test at the assertion on the object.
    const auto only = [&](qint64 mask) {
        const QVector<ISelectable*> list = SelectableManager()->getSelectableList(viewId, simulationId, mask, false);
        return list.size() == 1 ? list.first() : nullptr;
    };
    ISelectable* block =
        simulation->getItem(simulation->getItemIdList(PLOT3DItemTypeBlock).value(0, -1), -1)->getMainSelectable(viewId);
    ASSERT_TRUE(block);
    // The objects, each made over the block.
    for (const char* create : {"Surface", "Coordinate Surface", "Extreme Point"}) {
        // Selected again on each pass, so that every action starts from the block alone, whatever
        // the previous one left selected.
        selectAlone(block);
        QAction* make = moduleAction(create);
        ASSERT_TRUE(make && make->isEnabled()) << create;
        make->trigger();
    }

    const struct
    {
        const char* name;
        qint64 mask;
        QStringList docks; // none: Modify is grey
    } cases[] = {
        {"an IJK surface", Plot3DMask::Surfaces, {"CSurfaceDataDock"}},
        {"a coordinate surface", Plot3DMask::CoordinateSurfaces, {"CCoordinateSurfaceDataDock"}},
        {"an extreme point", Plot3DMask::ExtremePoints, {"CExtremeDataDock"}},
        {"a block", Plot3DMask::Blocks, {}},
    };
    QAction* modify = moduleAction("Modify");
    ASSERT_TRUE(modify);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The grid holds two blocks, for which only() would give null, so the block found earlier
        // is used.
        ISelectable* object = c.mask == Plot3DMask::Blocks ? block : only(c.mask);
        ASSERT_TRUE(object);
        selectAlone(object);
        // The dock list serves as the expected state too: an empty one means Modify must be grey,
        // and then only the double-click is tried, which must open nothing.
        EXPECT_EQ(modify->isEnabled(), !c.docks.isEmpty());
        if (modify->isEnabled())
            EXPECT_EQ(docksAfter(m_pWindow.get(), [modify] { modify->trigger(); }), c.docks);
        // The double-click opens the same.
        EXPECT_EQ(docksAfter(m_pWindow.get(), [object] { object->doubleClicked(); }), c.docks);
    }
}
