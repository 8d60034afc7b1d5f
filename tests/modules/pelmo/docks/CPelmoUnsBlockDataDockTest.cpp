// The Pelmo block dock follows blocks of Pelmo simulations only.

#include "modules/pelmo/CPelmoSimulationFixture.h"

#include "common/CTestSelectable.h"
#include "common/CTestSimulation.h"
#include "modules/pelmo/docks/CPelmoUnsBlockDataDock.h"
#include "modules/pelmo/model/CUnsBlock.h"

#include <QLineEdit>
#include <QSignalSpy>

namespace
{
class CPelmoUnsBlockDataDockTest : public CPelmoSimulationFixture
{};
} // namespace

TEST_F(CPelmoUnsBlockDataDockTest, OpensOnPelmoBlocksAndIgnoresCorvuOnes)
{
    CPelmoUnsBlockDataDock dock;
    // The spy keeps a running total over both double-clicks: 0 after the refused one, 1 after the
    // accepted one, so the close request goes out only when the dock really opens.
    QSignalSpy closes(&dock, &CDockWidget::SignalCloseExcept);
    auto* block =
        dynamic_cast<CUnsBlock*>(m_pSimulation->getItem(m_pSimulation->createItem(0, 0, false, -1, -1, 0), 0));
    ASSERT_TRUE(block);
    // Name and scale are set before the dock opens, so the title "Block: wing" and the field text
    // "2.5" show that it read this block.
    block->setName("wing", 0);
    block->setScale(2.5);

    // The other simulation is registered with the manager, so the selectable below carries the id
    // of an existing simulation, not an unknown one.
    const qint64 corvuId = SimulationManager()->addSimulation(new CTestSimulation(3), 1);
    CTestSelectable corvuBlock(900, 1, corvuId, 1, 1);
    dock.SlotSelectableDoubleClicked(&corvuBlock);
    EXPECT_EQ(closes.count(), 0);
    EXPECT_FALSE(dock.isVisible());

    CTestSelectable pelmoBlock(901, 1, m_nSimulationId, block->getId(), 1);
    dock.SlotSelectableDoubleClicked(&pelmoBlock);
    EXPECT_EQ(closes.count(), 1);
    EXPECT_TRUE(dock.isVisible());
    EXPECT_EQ(dock.windowTitle(), QString("Block: wing"));
    EXPECT_EQ(dock.findChild<QLineEdit*>("m_pScaleE")->text(), QString("2.5"));

    // No double-click here: switching the view's simulation must by itself hide the open dock and
    // make it unavailable.
    dock.setViewSimulationId(1, corvuId);
    EXPECT_FALSE(dock.isVisible());
    EXPECT_FALSE(dock.getIsAvailable());
}
