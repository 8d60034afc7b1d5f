// The Pelmo block dock in the real main window: a double-click on the block
// in the items panel opens it, a typed scale is stored in one step.

#include "modules/pelmo/CPelmoWindowFixture.h"

#include "modules/pelmo/docks/CPelmoUnsBlockDataDock.h"
#include "selection/CSelectable.h"
#include "ui/panel/CItemPanel.h"
#include "ui/widgets/CLineEdit.h"

#include <QTest>
#include <QTreeWidget>

namespace
{
class CPelmoUnsBlockDataDockWindowTest : public CPelmoWindowFixture
{};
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
