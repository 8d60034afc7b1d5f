/*
 * Runs the selectable, drawable, widget, module and simulation registries against each other,
 * using fake windows, panels and modules. The managers are global, so the fixture resets them
 * around the tests and the tests register what they need. Much of the checking follows one path: a
 * mask of -2 is resolved through the simulation to its module, and the result then filters
 * selectables or is handed to drawables. The rest covers panel notifications, finding selectables
 * again after a reopen, and the exit sequence.
 */
#include "common/CFakeMainWindow.h"
#include "common/CTestDrawable.h"
#include "common/CTestModule.h"
#include "common/CTestSelectable.h"
#include "common/CTestSimulation.h"
#include "framework/CTestDoubles.h"

#include "core/CByteReader.h"
#include "framework/CDrawableManager.h"
#include "framework/CModuleManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IAnalyzeItemService.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The registries together with open simulations, their modules and items panels.
namespace
{
// Counts clear requests, so a test can tell that an exit reached the analysis service and how
// often.
class CCountingAnalyzeItemService : public IAnalyzeItemService
{
public:
    void clearItems() override { ++m_nCleared; }
    int m_nCleared = 0;
};

// Owns the test selectables and observes the item panels that the factory makes. The selectables
// are members, so they are still alive when TearDown empties the registry that refers to them.
class RegistrySimulationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SelectableManager()->reset();
        WidgetManager()->reset();
        ModuleManager()->reset();
        // The factory hands each new panel to its caller and keeps just a QPointer, which turns
        // null if the panel is deleted. It has to be installed before a test opens a simulation,
        // since that is when a panel is requested.
        setItemPanelFactory([this] {
            auto* panel = new CFakeItemPanel;
            m_Panels.append(panel);
            return panel;
        });
    }
    void TearDown() override
    {
        SelectableManager()->reset();
        DrawableManager()->reset();
        WidgetManager()->reset();
        SimulationManager()->reset();
        ModuleManager()->reset();
        // The installed factory captures this fixture, so it has to go before the fixture is
        // destroyed.
        setItemPanelFactory(nullptr);
    }

    // A Dravo test module whose current mask is 12.
    void createModule()
    {
        // Setting the factory creates nothing by itself; createModules() below does. Tests can
        // therefore look at the state without a module first and call this helper later.
        ModuleManager()->setModuleFactory(ModuleTypeDravo, [] {
            auto* module = new CTestModule(ModuleTypeDravo, "Dravo");
            module->m_nMask = 12;
            return module;
        });
        ModuleManager()->createModules();
    }
    // Registers a selectable and returns a pointer that stays valid as the vector grows, because
    // the vector holds owning pointers, not the objects. An item of -1 means that the selectable
    // belongs to no item.
    CTestSelectable* add(qint64 id, qint64 view, qint64 simulation, qint64 item, qint64 mask, const char* ident)
    {
        m_Selectables.push_back(std::make_unique<CTestSelectable>(id, view, simulation, item, mask));
        m_Selectables.back()->m_Identification = ident;
        SelectableManager()->addSelectable(m_Selectables.back().get());
        return m_Selectables.back().get();
    }

    QVector<QPointer<CFakeItemPanel>> m_Panels;
    std::vector<std::unique_ptr<CTestSelectable>> m_Selectables;
};
}

TEST_F(RegistrySimulationTest, CurrentMaskComesFromTheSimulationsModule)
{
    SRegisteredSimulation simulation(1);
    // The masks are chosen around the module's 12, which is 8 + 4: 4 shares a bit with it, 16
    // shares none.
    add(1, 1, simulation.id, -1, 4, "");
    add(2, 1, simulation.id, -1, 16, "");
    // -2 asks for the current mask. Without a module or an open simulation the answer is -1, which
    // has all bits set and so excludes nothing.
    EXPECT_EQ(SelectableManager()->getUsedMask(simulation.id, -2), -1);  // no module
    EXPECT_EQ(SelectableManager()->getUsedMask(simulation.id + 100, -2), -1);  // not open

    createModule();
    EXPECT_EQ(SelectableManager()->getUsedMask(simulation.id, -2), 12);
    // An explicit mask is returned as given; the module's 12 does not replace or narrow it.
    EXPECT_EQ(SelectableManager()->getUsedMask(simulation.id, 8), 8);
    // Of the masks 4 and 16, the resolved 12 lets just the first through.
    ASSERT_EQ(SelectableManager()->getSelectableList(1, simulation.id, -2, false).size(), 1);
    EXPECT_EQ(SelectableManager()->getSelectableList(1, simulation.id, -2, false).first()->getMask(), 4);

    // The widget manager answers 0 where the registry answers -1.
    EXPECT_EQ(WidgetManager()->getMask(), 0);
    CFakeMainWindow window;
    WidgetManager()->addWidget(&window, WidgetMainWindow);
    // A registered main window is not enough: the mask stays 0 until the window names an active
    // simulation.
    EXPECT_EQ(WidgetManager()->getMask(), 0);
    window.m_nActiveViewId = 1;
    window.m_nActiveSimulationId = simulation.id;
    EXPECT_EQ(WidgetManager()->getMask(), 12);

    CModuleInterface* module = ModuleManager()->getModule(qint64(ModuleTypeDravo));
    // The module takes its active simulation from the main window, so changing the window's id to
    // -1 below is enough to make it null.
    EXPECT_EQ(module->getActiveSimulation(), simulation.simulation);
    window.m_nActiveSimulationId = -1;
    EXPECT_EQ(module->getActiveSimulation(), nullptr);
}

TEST_F(RegistrySimulationTest, SelectAllAndToggleAskTheDrawablesWithTheModulesMask)
{
    SRegisteredSimulation simulation(1);
    createModule();
    CTestSelectable* selectable = add(1, 1, simulation.id, -1, 4, "");
    // The drawable records the mask and force flag it is asked with, which shows what the registry
    // passed on and not just which selectables changed.
    CTestDrawable drawable({selectable}, true);
    drawable.setDrawableId(1);
    DrawableManager()->addDrawable(1, simulation.id, &drawable);

    SelectableManager()->selectAll(1, simulation.id);
    EXPECT_EQ(drawable.m_nLastMask, 12);
    EXPECT_TRUE(drawable.m_bLastForce);
    EXPECT_TRUE(selectable->m_bSelected);
    // Overwrites the recorded 12, so the next check proves that toggleAll passed the mask itself.
    drawable.m_nLastMask = 0;
    SelectableManager()->toggleAll(1, simulation.id);
    EXPECT_EQ(drawable.m_nLastMask, 12);
    // selectAll left the selectable selected, so toggling has to deselect it.
    EXPECT_FALSE(selectable->m_bSelected);
    // For a simulation that is not open the mask does not filter.
    CTestDrawable closed({selectable}, true);
    closed.setDrawableId(2);
    DrawableManager()->addDrawable(1, simulation.id + 100, &closed);
    // No simulation has this id, so -2 resolves to -1, and that is what the drawable receives.
    SelectableManager()->getVisibleSelectableList(1, simulation.id + 100, -2);
    EXPECT_EQ(closed.m_nLastMask, -1);
}

TEST_F(RegistrySimulationTest, ItemsPanelFollowsTheRegistry)
{
    SRegisteredSimulation simulation(1);
    // Opening the simulation requested exactly one panel. The assertion also guards the first()
    // calls below, which need a non-empty list.
    ASSERT_EQ(m_Panels.size(), 1);
    CTestSelectable* selectable = add(1, 1, simulation.id, -1, 4, "");
    SelectableManager()->updateSelectable(selectable);
    SelectableManager()->removeSelectable(selectable, false);
    // Adding, updating and removing the selectable leave one update and one deletion on the panel
    // of its simulation.
    EXPECT_EQ(m_Panels.first()->m_nUpdates, 1);
    EXPECT_EQ(m_Panels.first()->m_nDeleted, 1);
}

TEST_F(RegistrySimulationTest, IdentificationFindsTheSameSelectablesAfterAReopen)
{
    // Both byte arrays outlive the block below, whose end closes the original simulation. From
    // there on, the saved bytes are all that links the old selectables to the new ones.
    QByteArray bytes;
    QByteArray itemBytes;
    {
        SRegisteredSimulation original(1);
        CTestItem* item = original->add(3, 40);
        itemBytes = item->saveIdentification();
        add(1, 1, original.id, 40, 4, "S1");
        add(2, 1, original.id, -1, 4, "S2");
        bytes = SelectableManager()->saveSelectableIdentification({1, 2});
        SelectableManager()->reset();
        SimulationManager()->reset();
    }
    // The first entry carries the item's identification bytes.
    CByteReader reader(bytes);
    qint64 count = 0;
    qint64 mask = 0;
    qint64 view = 0;
    QByteArray simulationPart;
    QByteArray itemPart;
    // The reads have to follow the stored order: the entry count, then for the first entry its
    // mask, view, simulation part and item part. The && chain stops at the first failed read.
    ASSERT_TRUE(reader.read(count) && reader.read(mask) && reader.read(view) && reader.read(simulationPart) &&
                reader.read(itemPart));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(mask, 4);
    EXPECT_EQ(view, 1);
    EXPECT_EQ(itemPart, itemBytes);

    // Reopened in view 2 with new selectable ids; the item keeps its id.
    SRegisteredSimulation reopened(2);
    reopened->add(3, 40);
    add(11, 2, reopened.id, 40, 4, "S1");
    add(12, 2, reopened.id, -1, 4, "S2");
    // Its text equals that of selectable 11, so the item is all that tells the two apart.
    add(13, 2, reopened.id, -1, 4, "S1");  // a decoy of no item with the first entry's bytes
    // With the simulation given, the first entry resolves to item 40 and finds 11, not 13. The
    // second has no item and finds 12.
    EXPECT_EQ(SelectableManager()->getSelectableFromIdentification(bytes, 2, reopened.id), (QVector<qint64>{11, 12}));
    // By the views alone, the closed simulation's identity names the one whose bytes are read;
    // outside of that, no simulation: only selectables of no item.
    EXPECT_EQ(SelectableManager()->getSelectableFromIdentification(bytes, QVector<qint64>{5, 1},
                                                                   QVector<qint64>{6, 2}),
              (QVector<qint64>{13, 12}));
    {
        // While this scope is active, the reopened simulation counts as the one being read. The
        // same call now resolves item 40 and returns 11 instead of 13.
        const ISimulation::CReadScope scope(reopened.id);
        EXPECT_EQ(SelectableManager()->getSelectableFromIdentification(bytes, QVector<qint64>{5, 1},
                                                                       QVector<qint64>{6, 2}),
                  (QVector<qint64>{11, 12}));
    }
    // A view that maps beyond the new list searches every view with no simulation: only selectables of no item.
    EXPECT_EQ(SelectableManager()->getSelectableFromIdentification(bytes, QVector<qint64>{1}, QVector<qint64>{}),
              (QVector<qint64>{13, 12}));
}

TEST_F(RegistrySimulationTest, WidgetManagerDrawingAndExit)
{
    SRegisteredSimulation simulation(1);
    // Gives the simulation a second view, 3, next to view 1, so blocking by simulation has two
    // views to reach.
    SimulationManager()->addSimulation(simulation.id, 3, -1);
    SRegisteredSimulation other(2);

    // Batch mode: nothing is blocked, exit clears the analysis items and every view.
    CCountingAnalyzeItemService analysis;
    setAnalyzeItemService(&analysis);
    // No main window is registered yet, so there is nothing to forward this call to.
    WidgetManager()->blockSimulationViewDrawing(simulation.id, true);
    WidgetManager()->startExit(false);
    EXPECT_EQ(analysis.m_nCleared, 1);
    EXPECT_TRUE(SimulationManager()->getViewIdList().isEmpty());

    // The batch exit removed the earlier views, so views 1 and 3 have to be registered anew for
    // the part with a window.
    SRegisteredSimulation again(1);
    SimulationManager()->addSimulation(again.id, 3, -1);
    CFakeMainWindow window;
    window.m_nActiveViewId = 1;
    WidgetManager()->addWidget(&window, WidgetMainWindow);
    WidgetManager()->blockSimulationViewDrawing(again.id, true);
    WidgetManager()->startExit(false);
    // The service is a local object, so it is unregistered before it goes out of scope; its
    // counter can still be read below.
    setAnalyzeItemService(nullptr);
    // Blocking by simulation reaches the window once per view, as view id and flag, and the exit
    // request comes after both.
    EXPECT_EQ(window.m_Calls, (QStringList{"block 1 1", "block 3 1", "exit"}));
    // One clear from the batch exit and one from this exit.
    EXPECT_EQ(analysis.m_nCleared, 2);
    // Exit also unregisters the main window. The active view therefore reads -1, even though the
    // window object still holds 1.
    EXPECT_EQ(WidgetManager()->getWidget(WidgetMainWindow), nullptr);
    EXPECT_EQ(WidgetManager()->getActiveViewId(), -1);
    // The two views left are 1 and 3.
    EXPECT_EQ(SimulationManager()->getViewIdList().size(), 2);  // the main window closes its own
}
