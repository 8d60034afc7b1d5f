// The Corvu block dock on blocks of registered simulations: the scale shown
// and stored, the texts it refuses, the block kept per simulation, and the
// double-clicks and deletions it follows.

#include "modules/corvu/CCorvuBlockFixture.h"

#include "common/CTestSelectable.h"
#include "modules/corvu/docks/CCorvuUnsBlockDataDock.h"
#include "ui/widgets/CLineEdit.h"

#include <QLabel>
#include <QSignalSpy>

namespace
{
// Drives the block dock through its own slots, without a main window or a view. The base fixture
// sets up the simulation, a test adds named blocks to it, and open() hands the dock a selectable
// carrying the simulation and block ids that bind it. Edits then go through the scale field's
// signals, and the tests compare what the field, the title and the visibility show with the scale
// the block holds and the simulation's undo count. Blocks must exist before open(), and
// updateData() is called after a scale changes behind the dock's back.
class CCorvuUnsBlockDataDockTest : public CCorvuBlockFixture
{
protected:
    void SetUp() override
    {
        CCorvuBlockFixture::SetUp();
        m_pDock = new CCorvuUnsBlockDataDock;
    }
    // Runs in the reverse order of SetUp, so the dock is gone before the base fixture takes down
    // what it set up.
    void TearDown() override
    {
        delete m_pDock;
        CCorvuBlockFixture::TearDown();
    }
    CCorvuUnsBlock* namedBlock(const QString& name)
    {
        CCorvuUnsBlock* block = addBlock();
        block->setName(name, 0);
        return block;
    }
    // Double-clicks a block's own selectable (mask 1) in a simulation.
    void open(const CCorvuUnsBlock* block, qint64 simulationId = -1)
    {
        // The selectable lives only for this call, so whatever the dock shows afterwards must rest
        // on the ids it took from it.
        CTestSelectable selectable(700 + block->getId(), 1, simulationId == -1 ? m_nSimulationId : simulationId,
                                   block->getId(), 1);
        m_pDock->SlotSelectableDoubleClicked(&selectable);
    }
    CLineEdit* scale() const { return m_pDock->findChild<CLineEdit*>("m_pScaleE"); }
    // Emitting the signal directly needs no focus and passes by any validator on the field, so
    // texts such as "abc" reach the dock's handler too.
    void type(const QString& text)
    {
        scale()->setText(text);
        emit scale()->editingFinished();
    }

    CCorvuUnsBlockDataDock* m_pDock = nullptr;
};
} // namespace

TEST_F(CCorvuUnsBlockDataDockTest, ScaleIsShownWithSixDigitsAndRefreshingWritesNothing)
{
    CCorvuUnsBlock* block = namedBlock("wing");
    EXPECT_EQ(m_pDock->windowTitle(), QString("DockWidget"));
    open(block);
    EXPECT_TRUE(m_pDock->isVisible());
    EXPECT_EQ(m_pDock->windowTitle(), QString("Block: wing"));
    // A block without a scale of its own leaves the field empty, and the 1 appears only as a
    // placeholder.
    EXPECT_TRUE(scale()->text().isEmpty());
    EXPECT_EQ(scale()->placeholderText(), QString("1"));

    const struct
    {
        double value;
        const char* text;
    } cases[] = {{2.5, "2.5"}, {0.000123456789, "0.000123457"}, {1234567, "1.23457e+06"}};
    for (const auto& c : cases) {
        block->setScale(c.value);
        m_pDock->updateData();
        EXPECT_EQ(scale()->text(), QString(c.text));
        // The exact comparison catches a refresh that writes the rounded text back: 1234567 is
        // shown as 1.23457e+06, which would return as 1234570.
        EXPECT_EQ(block->getScale(), c.value);
    }
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);
}

TEST_F(CCorvuUnsBlockDataDockTest, PositiveNumbersAreStoredInOneStepAndOthersAreIgnored)
{
    CCorvuUnsBlock* block = namedBlock("wing");
    CCorvuUnsBlock* other = namedBlock("tail");
    other->setScale(3);
    block->setScale(2);
    open(block);

    type("0.5");
    EXPECT_EQ(block->getScale(), 0.5);
    EXPECT_EQ(other->getScale(), 3);
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);
    // The last text is valid but equals the stored scale, so it must not add a second undo step;
    // 1e999 is beyond the range of a double.
    for (const char* text : {"0", "-1", "abc", "nan", "1e999", "0.5"}) {
        type(text);
        EXPECT_EQ(block->getScale(), 0.5) << text;
        EXPECT_EQ(m_pSimulation->getUndoCount(), 1) << text;
    }
    m_pSimulation->undoAction();
    block = dynamic_cast<CCorvuUnsBlock*>(m_pSimulation->getItem(block->getId(), -1));
    EXPECT_EQ(block->getScale(), 2);

    m_pDock->updateData();
    // Empty text is not refused like the others: it removes the stored scale, so the read yields
    // its fallback of -5, and that counts as an undo step.
    type("");
    EXPECT_EQ(block->getParameterDouble("Grid.Scale", -5), -5);
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);
}

TEST_F(CCorvuUnsBlockDataDockTest, OnlyOneBlockOfACorvuSimulationOpensTheDock)
{
    CCorvuUnsBlock* block = namedBlock("wing");
    QSignalSpy closes(m_pDock, &CDockWidget::SignalCloseExcept);
    CTestSelectable face(801, 1, m_nSimulationId, block->getId(), 2);
    CTestSelectable first(802, 1, m_nSimulationId, block->getId(), 1);
    CTestSelectable second(803, 1, m_nSimulationId, block->getId(), 1);
    const qint64 pelmoId = SimulationManager()->addSimulation(new CTestSimulation(2), 1);
    CTestSelectable pelmoBlock(804, 1, pelmoId, 1, 1);
    // In turn: a selectable with mask 2 instead of 1, two selectables at once even though both
    // name the same block, a block of another module's simulation, and an empty list.
    const QVector<QVector<ISelectable*>> ignored = {{&face}, {&first, &second}, {&pelmoBlock}, {}};
    for (const QVector<ISelectable*>& list : ignored)
        m_pDock->SlotSelectableDoubleClicked(list);
    EXPECT_EQ(closes.count(), 0);
    EXPECT_FALSE(m_pDock->isVisible());
    EXPECT_EQ(m_pDock->getItemId(), -1);
}

TEST_F(CCorvuUnsBlockDataDockTest, EachSimulationKeepsItsBlockUntilTheDockHides)
{
    CCorvuUnsBlock* wing = namedBlock("wing");
    auto* other = new CCorvuBlockSimulation;
    const qint64 otherId = SimulationManager()->addSimulation(other, 1);
    auto* tail = dynamic_cast<CCorvuUnsBlock*>(other->getItem(other->createItem(0, 0, false, -1, -1, 0), 0));
    ASSERT_TRUE(tail);
    tail->setName("tail", 0);

    open(wing);
    open(tail, otherId);
    EXPECT_EQ(m_pDock->windowTitle(), QString("Block: tail"));
    // No double-click is needed here: the dock stayed visible, so wing is still remembered for its
    // simulation.
    m_pDock->setViewSimulationId(-1, m_nSimulationId);
    EXPECT_EQ(m_pDock->windowTitle(), QString("Block: wing"));
    EXPECT_TRUE(m_pDock->isVisible());
    m_pDock->setViewSimulationId(1, otherId);
    EXPECT_EQ(m_pDock->windowTitle(), QString("Block: tail"));

    // The current block's selectable deleted: unbound and closed, bound again by a double-click.
    CTestSelectable tailSelectable(900, 1, otherId, tail->getId(), 1);
    // Its id 900 differs from the one open() used, so unbinding does not depend on receiving the
    // very selectable that was double-clicked.
    m_pDock->SlotSelectableDeleted(&tailSelectable);
    EXPECT_FALSE(m_pDock->isVisible());
    EXPECT_EQ(m_pDock->windowTitle(), QString("Block: Not Selected"));
    EXPECT_FALSE(scale()->isEnabled());
    type("4");
    // Tail never had a scale set, and this is what getScale() returns then; a 4 here would mean
    // the unbound dock still wrote to it.
    EXPECT_EQ(tail->getScale(), 999999.0);
    open(tail, otherId);
    EXPECT_EQ(m_pDock->windowTitle(), QString("Block: tail"));
    EXPECT_TRUE(scale()->isEnabled());

    // A simulation of another module hides the dock and forgets both blocks.
    const qint64 pelmoId = SimulationManager()->addSimulation(new CTestSimulation(2), 1);
    m_pDock->setViewSimulationId(1, pelmoId);
    EXPECT_FALSE(m_pDock->isVisible());
    // Wing was bound in this simulation, but after the hide a return neither restores it nor shows
    // the dock again.
    m_pDock->setViewSimulationId(1, m_nSimulationId);
    EXPECT_EQ(m_pDock->windowTitle(), QString("Block: Not Selected"));
    EXPECT_FALSE(m_pDock->isVisible());
}
