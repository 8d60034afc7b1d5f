// The Corvu boundary-condition and block docks in the real main window: a
// double-click in the items panel opens the dock on the selected
// conditions, a typed pressure reaches both conditions in one step, and the
// window's Undo brings the old values back into the model and the dock; at
// the docks' narrowest width every number field shows whole values. Modify
// opens the dock of the one selected block or condition, as a double-click does.

#include "modules/corvu/CCorvuWindowFixture.h"

#include "modules/common/NumberFieldWidths.h"

#include "framework/CSelectableManager.h"
#include "modules/corvu/docks/CCorvuBCDataDock.h"
#include "modules/corvu/docks/CCorvuUnsBlockDataDock.h"
#include "selection/CSelectable.h"
#include "ui/panel/CItemPanel.h"
#include "ui/widgets/CLineEdit.h"
#include "ui/widgets/CTreeWidget.h"

#include <QLabel>
#include <QTest>

namespace
{
// The helpers find a dock by its class, raise the items panel's double-click signal for an object,
// and type text as key events, so each test can compare the model, the dock's widgets and the undo
// count after one user action. A test calls openWindow() first, adds a block and calls
// SlotActiveSimulationChanged() before it looks for an entry in the panel.
class CCorvuBCDataDockWindowTest : public CCorvuWindowFixture
{
protected:
    // Goes through the window's own dock list and returns the first one that casts to Dock, or
    // null when none does.
    template <class Dock> Dock* dock() const
    {
        for (CDockWidget* candidate : m_pWindow->getDockList())
            if (auto* found = qobject_cast<Dock*>(candidate))
                return found;
        return nullptr;
    }
    // Double-clicks the entry of a selectable in the items panel of the active view; false without one.
    bool doubleClickInPanel(ISelectable* selectable) const
    {
        const qint64 viewId = m_pWindow->getActiveViewId();
        auto* panel = dynamic_cast<CItemPanel*>(SimulationManager()->getItemPanel(viewId, m_nSimulationId));
        auto* tree = panel ? panel->findChild<QTreeWidget*>("m_pCategoryTreeList") : nullptr;
        if (!tree)
            return false;
        // getColumnText() is reached through CSelectable, not the interface, hence the cast; a
        // null selectable ends here too, since the cast of null gives null.
        const auto* full = dynamic_cast<const CSelectable*>(selectable);
        if (!full)
            return false;
        const QString text = full->getColumnText(0);
        // The entry is found by its exact text in column 0 at any depth, and the loop returns on
        // the first match, so objects under test need distinct names.
        for (QTreeWidgetItem* entry : tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0)) {
            // Emitting the signal runs the connected slots without a mouse event, and the emit by
            // itself selects nothing, so a test sets the selection it needs beforehand.
            emit tree->itemDoubleClicked(entry, 0);
            return true;
        }
        return false;
    }
    // Types text into a field with the keyboard and presses Return.
    static void typeInto(CLineEdit* field, const QString& text)
    {
        field->setFocus();
        // With the old text selected, the first key replaces it; otherwise the digits would be
        // inserted into a text such as "-Multiple-".
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
};
} // namespace

TEST_F(CCorvuBCDataDockWindowTest, PressureTypedForTwoSelectedWallsIsOneStepThatUndoRestores)
{
    ASSERT_TRUE(openWindow());
    CCorvuUnsBlock* block = addBlock();
    ASSERT_TRUE(block);
    const qint64 wall = block->getBCIdAt(0);
    const qint64 inlet = block->getBCIdAt(1);
    block->setBCType(inlet, 0);
    // The two pressures differ on purpose: the dock then has no common value to show, and after
    // the undo each condition must get its own number back, which equal values could not prove.
    block->setBCParameter(wall, "Pressure", 300);
    block->setBCParameter(inlet, "Pressure", 400);
    m_pWindow->SlotActiveSimulationChanged();
    const qint64 viewId = m_pWindow->getActiveViewId();
    ISelectable* wallSelectable = block->getBCSelectable(viewId, wall).value(0);
    ISelectable* inletSelectable = block->getBCSelectable(viewId, inlet).value(0);
    ASSERT_TRUE(wallSelectable && inletSelectable);
    // Both conditions are selected before the double-click on the first one, and the dock must
    // show the whole selection, not just the entry that was clicked.
    wallSelectable->setIsSelected(true);
    inletSelectable->setIsSelected(true);

    auto* bcDock = dock<CCorvuBCDataDock>();
    ASSERT_TRUE(bcDock);
    EXPECT_FALSE(bcDock->isVisible());
    ASSERT_TRUE(doubleClickInPanel(wallSelectable));
    EXPECT_TRUE(bcDock->isVisible());
    EXPECT_EQ(m_pWindow->dockWidgetArea(bcDock), Qt::RightDockWidgetArea);
    EXPECT_EQ(bcDock->findChild<QLabel*>("m_pViewSelectedT")->text(),
              QString("Boundary: <a href='show'>Multiple Selection</a>"));
    auto* pressure = bcDock->findChild<CLineEdit*>("m_pPressureE");
    ASSERT_TRUE(pressure);
    EXPECT_EQ(pressure->text(), QString("-Multiple-"));

    // Counted after the setup, so the difference below comes from the typed pressure alone: two
    // conditions change, one step is added.
    const qint64 steps = m_pSimulation->getUndoCount();
    typeInto(pressure, "500");
    EXPECT_EQ(block->getBCParameter(wall, "Pressure"), 500);
    EXPECT_EQ(block->getBCParameter(inlet, "Pressure"), 500);
    EXPECT_EQ(m_pSimulation->getUndoCount(), steps + 1);

    QAction* undo = findAction(m_pWindow->getActionList(), "Undo");
    ASSERT_TRUE(undo);
    undo->trigger();
    block = dynamic_cast<CCorvuUnsBlock*>(m_pSimulation->getItem(block->getId(), -1));
    ASSERT_TRUE(block);
    EXPECT_EQ(block->getBCParameter(wall, "Pressure"), 300);
    EXPECT_EQ(block->getBCParameter(inlet, "Pressure"), 400);
    // The field showed 500 for both conditions before the undo; it reads "-Multiple-" again only
    // if the dock was refreshed with 300 and 400.
    EXPECT_EQ(pressure->text(), QString("-Multiple-"));
}

TEST_F(CCorvuBCDataDockWindowTest, DoubleClickedBlockOpensTheBlockDockThatStoresItsScale)
{
    ASSERT_TRUE(openWindow());
    CCorvuUnsBlock* block = addBlock();
    ASSERT_TRUE(block);
    m_pWindow->SlotActiveSimulationChanged();
    ISelectable* main = block->getMainSelectable(m_pWindow->getActiveViewId());
    ASSERT_TRUE(main);
    ASSERT_TRUE(doubleClickInPanel(main));
    auto* blockDock = dock<CCorvuUnsBlockDataDock>();
    ASSERT_TRUE(blockDock);
    EXPECT_TRUE(blockDock->isVisible());
    EXPECT_EQ(blockDock->windowTitle(), QString("Block: wing"));
    // The kind of the double-clicked object decides which dock opens, so the condition dock has to
    // stay hidden for a block.
    EXPECT_FALSE(dock<CCorvuBCDataDock>()->isVisible());

    const qint64 steps = m_pSimulation->getUndoCount();
    typeInto(blockDock->findChild<CLineEdit*>("m_pScaleE"), "2.5");
    // 2.5 has an exact binary form, so the stored double can be compared for equality.
    EXPECT_EQ(block->getParameterDouble("Grid.Scale", 0), 2.5);
    EXPECT_EQ(m_pSimulation->getUndoCount(), steps + 1);
}

TEST_F(CCorvuBCDataDockWindowTest, NumberFieldsShowWholeValuesAtTheDocksNarrowestWidth)
{
    ASSERT_TRUE(openWindow());
    // A fixed size keeps the measured layout independent of the size the window opens with.
    m_pWindow->resize(1600, 1000);
    CCorvuUnsBlock* block = addBlock();
    ASSERT_TRUE(block);
    m_pWindow->SlotActiveSimulationChanged();
    const qint64 viewId = m_pWindow->getActiveViewId();
    // A wall of the convection kind: the parameters page holds its widest set of fields.
    const qint64 wall = block->getBCIdAt(0);
    block->setBCSubType(wall, 3);
    ISelectable* condition = block->getBCSelectable(viewId, wall).value(0);
    ASSERT_TRUE(condition);
    // The condition is made the only selected object, so the dock fills its fields from one
    // condition.
    SelectableManager()->selectOnly(viewId, m_nSimulationId, QVector<ISelectable*>{condition});
    ASSERT_TRUE(doubleClickInPanel(condition));
    auto* bcDock = dock<CCorvuBCDataDock>();
    ASSERT_TRUE(bcDock && bcDock->isVisible());
    expectNumberFieldsWholeAtNarrowestWidth(m_pWindow.get(), bcDock);

    ISelectable* main = block->getMainSelectable(viewId);
    // The selection moves to the block before its double-click, because the helper's signal does
    // not move it.
    SelectableManager()->selectOnly(viewId, m_nSimulationId, QVector<ISelectable*>{main});
    ASSERT_TRUE(doubleClickInPanel(main));
    auto* blockDock = dock<CCorvuUnsBlockDataDock>();
    ASSERT_TRUE(blockDock && blockDock->isVisible());
    expectNumberFieldsWholeAtNarrowestWidth(m_pWindow.get(), blockDock);
}

TEST_F(CCorvuBCDataDockWindowTest, ModifyOpensTheDockOfTheOneSelectedBlockOrConditionAsADoubleClickDoes)
{
    ASSERT_TRUE(openWindow());
    CCorvuUnsBlock* wing = addBlock();
    ASSERT_TRUE(wing);
    m_pWindow->SlotActiveSimulationChanged();
    // The dock classes are passed as text: first the one expected for the block, then the one for
    // its conditions.
    expectModifyOpensTheDockOfEachObject(wing, "CCorvuUnsBlockDataDock", "CCorvuBCDataDock");
}
