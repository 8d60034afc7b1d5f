// The Pelmo block dock in the real main window: a double-click on the block
// in the items panel opens it, a typed scale is stored in one step. The open
// block and condition docks edit what is selected alone (the condition dock
// also the conditions selected together), show whole values in
// every number field at their narrowest width, and mark a number their field
// cannot take, storing none of it.

#include "modules/pelmo/CPelmoWindowFixture.h"

#include "modules/common/NumberFieldWidths.h"

#include "framework/CSelectableManager.h"
#include "modules/pelmo/docks/CPelmoBCDataDock.h"
#include "modules/pelmo/docks/CPelmoUnsBlockDataDock.h"
#include "modules/pelmo/solver/PelmoTables.h"
#include "selection/CSelectable.h"
#include "ui/panel/CItemPanel.h"
#include "ui/widgets/CLineEdit.h"

#include <QLabel>
#include <QTest>
#include <QTreeWidget>

namespace
{
class CPelmoUnsBlockDataDockWindowTest : public CPelmoWindowFixture
{
protected:
    template <class Dock> Dock* dock() const
    {
        for (CDockWidget* candidate : m_pWindow->getDockList())
            if (auto* found = qobject_cast<Dock*>(candidate))
                return found;
        return nullptr;
    }
    // Selects the selectable alone and double-clicks it, as in the view.
    void openOn(ISelectable* selectable) const
    {
        SelectableManager()->selectOnly(m_pWindow->getActiveViewId(), m_nSimulationId,
                                        QVector<ISelectable*>{selectable});
        selectable->doubleClicked();
    }
};
} // namespace

TEST_F(CPelmoUnsBlockDataDockWindowTest, DoubleClickedBlockOpensTheDockThatStoresItsScale)
{
    ASSERT_TRUE(openWindow());
    CUnsBlock* block = addBlock();
    ASSERT_TRUE(block);
    m_pWindow->SlotActiveSimulationChanged();
    const qint64 viewId = m_pWindow->getActiveViewId();
    ISelectable* main = block->getMainSelectable(viewId);
    ASSERT_TRUE(main);
    auto* panel = dynamic_cast<CItemPanel*>(SimulationManager()->getItemPanel(viewId, m_nSimulationId));
    auto* tree = panel ? panel->findChild<QTreeWidget*>("m_pCategoryTreeList") : nullptr;
    ASSERT_TRUE(tree);
    const QList<QTreeWidgetItem*> entries =
        tree->findItems(dynamic_cast<CSelectable*>(main)->getColumnText(0), Qt::MatchExactly | Qt::MatchRecursive, 0);
    ASSERT_FALSE(entries.isEmpty());
    emit tree->itemDoubleClicked(entries.first(), 0);

    CPelmoUnsBlockDataDock* blockDock = nullptr;
    for (CDockWidget* candidate : m_pWindow->getDockList())
        if (auto* found = qobject_cast<CPelmoUnsBlockDataDock*>(candidate))
            blockDock = found;
    ASSERT_TRUE(blockDock);
    EXPECT_TRUE(blockDock->isVisible());
    EXPECT_EQ(blockDock->windowTitle(), QString("Block: wing"));
    auto* scale = blockDock->findChild<CLineEdit*>("m_pScaleE");
    ASSERT_TRUE(scale);
    EXPECT_TRUE(scale->text().isEmpty());
    EXPECT_EQ(scale->placeholderText(), QString("1"));

    const qint64 steps = m_pSimulation->getUndoCount();
    scale->setFocus();
    QTest::keyClicks(scale, "2.5");
    QTest::keyClick(scale, Qt::Key_Return);
    EXPECT_EQ(block->getScale(), 2.5);
    EXPECT_EQ(m_pSimulation->getUndoCount(), steps + 1);
}

TEST_F(CPelmoUnsBlockDataDockWindowTest, OpenBlockAndConditionDocksEditWhatIsSelected)
{
    ASSERT_TRUE(openWindow());
    CUnsBlock* wing = addBlock();
    CUnsBlock* tail = addBlock();
    ASSERT_TRUE(wing && tail);
    tail->setName("tail", 0);
    m_pWindow->SlotActiveSimulationChanged();
    const qint64 viewId = m_pWindow->getActiveViewId();
    CPelmoUnsBlockDataDock* blockDock = nullptr;
    CPelmoBCDataDock* bcDock = nullptr;
    for (CDockWidget* candidate : m_pWindow->getDockList()) {
        if (auto* found = qobject_cast<CPelmoUnsBlockDataDock*>(candidate))
            blockDock = found;
        if (auto* found = qobject_cast<CPelmoBCDataDock*>(candidate))
            bcDock = found;
    }
    ASSERT_TRUE(blockDock && bcDock);
    const auto selectAlone = [this, viewId](ISelectable* selectable) {
        SelectableManager()->selectOnly(viewId, m_nSimulationId, QVector<ISelectable*>{selectable});
    };

    // The block dock opened on wing follows tail selected alone; the scale typed goes to tail.
    wing->getMainSelectable(viewId)->doubleClicked();
    ASSERT_TRUE(blockDock->isVisible());
    selectAlone(tail->getMainSelectable(viewId));
    EXPECT_EQ(blockDock->windowTitle(), QString("Block: tail"));
    auto* scale = blockDock->findChild<CLineEdit*>("m_pScaleE");
    ASSERT_TRUE(scale);
    QTest::keyClicks(scale, "3");
    QTest::keyClick(scale, Qt::Key_Return);
    EXPECT_EQ(tail->getScale(), 3.0);
    EXPECT_EQ(wing->getScale(), 999999.0);
    // Both blocks selected: the dock keeps tail and says it is not the selection.
    SelectableManager()->selectOnly(viewId, m_nSimulationId,
                                    QVector<ISelectable*>{wing->getMainSelectable(viewId), tail->getMainSelectable(viewId)});
    EXPECT_EQ(blockDock->windowTitle(), QString("Block: tail (not the selection)"));
    EXPECT_EQ(blockDock->getItemId(), tail->getId());

    // The condition dock opened on wing's first condition follows wing's second one.
    const qint64 first = wing->getBCIdAt(0);
    const qint64 second = wing->getBCIdAt(1);
    // A double-click selects the condition, then opens the dock on the selection.
    selectAlone(wing->getBCSelectable(viewId, first).value(0));
    wing->getBCSelectable(viewId, first).value(0)->doubleClicked();
    ASSERT_TRUE(bcDock->isVisible());
    auto* title = bcDock->findChild<QLabel*>("m_pViewSelectedT");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QString("Boundary: %1").arg(wing->getBCName(first)));
    selectAlone(wing->getBCSelectable(viewId, second).value(0));
    ASSERT_EQ(bcDock->getSelection().size(), 1);
    EXPECT_EQ(bcDock->getSelection().first().bcId, second);
    EXPECT_EQ(title->text(), QString("Boundary: %1").arg(wing->getBCName(second)));
    // Both conditions selected: the dock takes both, merged; other conditions with a block among
    // them leave it with the two, marked as not the selection.
    ISelectable* firstCondition = wing->getBCSelectable(viewId, first).value(0);
    ISelectable* secondCondition = wing->getBCSelectable(viewId, second).value(0);
    SelectableManager()->selectOnly(viewId, m_nSimulationId, QVector<ISelectable*>{firstCondition, secondCondition});
    const QString multiple("Boundary: <a href='show'>Multiple Selection</a>");
    EXPECT_EQ(title->text(), multiple);
    EXPECT_EQ(bcDock->getSelection().size(), 2);
    ISelectable* tailCondition = tail->getBCSelectable(viewId, tail->getBCIdAt(0)).value(0);
    ASSERT_TRUE(tailCondition);
    SelectableManager()->selectOnly(
        viewId, m_nSimulationId,
        QVector<ISelectable*>{firstCondition, tail->getMainSelectable(viewId), tailCondition});
    EXPECT_EQ(title->text(), multiple + " (not the selection)");
    ASSERT_EQ(bcDock->getSelection().size(), 2);
    EXPECT_EQ(bcDock->getSelection().at(1).bcId, second);
}

TEST_F(CPelmoUnsBlockDataDockWindowTest, NumberFieldsShowWholeValuesAtTheDocksNarrowestWidth)
{
    ASSERT_TRUE(openWindow());
    m_pWindow->resize(1600, 1000);
    CUnsBlock* block = addBlock();
    ASSERT_TRUE(block);
    m_pWindow->SlotActiveSimulationChanged();
    const qint64 viewId = m_pWindow->getActiveViewId();
    openOn(block->getBCSelectable(viewId, block->getBCIdAt(0)).value(0));
    auto* bcDock = dock<CPelmoBCDataDock>();
    ASSERT_TRUE(bcDock && bcDock->isVisible());
    expectNumberFieldsWholeAtNarrowestWidth(m_pWindow.get(), bcDock);
    openOn(block->getMainSelectable(viewId));
    auto* blockDock = dock<CPelmoUnsBlockDataDock>();
    ASSERT_TRUE(blockDock && blockDock->isVisible());
    expectNumberFieldsWholeAtNarrowestWidth(m_pWindow.get(), blockDock);
}

TEST_F(CPelmoUnsBlockDataDockWindowTest, ANumberTheFieldCannotTakeIsMarkedAndStoresNothing)
{
    ASSERT_TRUE(openWindow());
    CUnsBlock* block = addBlock();
    ASSERT_TRUE(block);
    // An outlet of the far field with a mass flow of 12.5.
    const qint64 far = block->getBCIdAt(1);
    block->setBCType(far, PelmoBCFarfield);
    block->setBCSubType(far, PelmoBCSubTypeOutlet);
    block->setBCParameter(far, "MassFlowRate", 12.5);
    m_pWindow->SlotActiveSimulationChanged();
    const qint64 viewId = m_pWindow->getActiveViewId();
    openOn(block->getBCSelectable(viewId, far).value(0));
    auto* bcDock = dock<CPelmoBCDataDock>();
    ASSERT_TRUE(bcDock && bcDock->isVisible());
    ASSERT_TRUE(exportInputFile("kept").contains("\t-mass.flow 12.5 \n"));

    // The mass flow and a pressure with a comma; the block's scale not above 0.
    const struct
    {
        const char* field;
        const char* typed;
        const char* reason;
    } cases[] = {{"m_pMassFlowRateE", "7,5", "\"7,5\" is not a finite number."},
                 {"m_pPressureE", "1,5", "\"1,5\" is not a finite number."},
                 {"m_pScaleE", "-2", "\"-2\" is not a number greater than 0."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        if (QString(c.field) == "m_pScaleE")
            openOn(block->getMainSelectable(viewId));
        QDockWidget* open =
            QString(c.field) == "m_pScaleE" ? static_cast<QDockWidget*>(dock<CPelmoUnsBlockDataDock>()) : bcDock;
        auto* field = open->findChild<CLineEdit*>(c.field);
        ASSERT_TRUE(field && field->isEnabled());
        const QByteArray before = block->saveToByteArray();
        const qint64 steps = m_pSimulation->getUndoCount();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, c.typed);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(field->palette().color(QPalette::Text), QColor(Qt::red));
        EXPECT_EQ(field->toolTip(), c.reason);
        EXPECT_EQ(block->saveToByteArray(), before);
        EXPECT_EQ(m_pSimulation->getUndoCount(), steps);
    }
    EXPECT_TRUE(exportInputFile("refused").contains("\t-mass.flow 12.5 \n"));
}

TEST_F(CPelmoUnsBlockDataDockWindowTest, ModifyOpensTheDockOfTheOneSelectedBlockOrCondition)
{
    ASSERT_TRUE(openWindow());
    CUnsBlock* wing = addBlock();
    ASSERT_TRUE(wing);
    m_pWindow->SlotActiveSimulationChanged();
    expectModifyOpensTheDockOfEachObject(wing, "CPelmoUnsBlockDataDock", "CPelmoBCDataDock");
}
