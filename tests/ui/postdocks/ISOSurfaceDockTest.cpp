// The iso-surface dock: opening writes nothing, the value bounded by the
// dock's own edits (variable, drop, row removal), typed values widening the
// slider, drops and deletion.

#include "ui/postdocks/CPostDockFixture.h"

#include "common/CScriptedPrompt.h"
#include "selection/CISOSurfaceSelectable.h"
#include "ui/postdocks/CISOSurfaceDataDock.h"
#include "ui/widgets/CSingleSlider.h"
#include "ui/widgets/CTableWidget.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace
{
// Combines one block, an iso-surface without a variable or items, and the dock that edits it. The
// tests contrast two kinds of change: opening shows a stored value even outside the range, while a
// chosen variable, a drop or a removed row bounds it.
class ISOSurfaceDockTest : public CPostDockFixture
{
protected:
    void SetUp() override
    {
        CPostDockFixture::SetUp();
        m_pShape = addShape(IVector3D(2, 2, 2));
        m_pSurface = std::make_unique<CISOSurfaceSelectable>(3, simulation(), 1, -1, true);
        m_pDock = std::make_unique<CISOSurfaceDataDock>();
        connectDeletions(m_pDock.get());
    }
    void TearDown() override
    {
        // Destroyed before the surface and the block, whose deletion signals would otherwise reach
        // it.
        m_pDock.reset();
        m_pSurface.reset();
        CPostDockFixture::TearDown();
    }
    QString text(const char* name) const { return m_pDock->findChild<QLineEdit*>(name)->text(); }
    // In the order minimum, current value, maximum.
    QStringList range() const { return {text("m_pValueMinE"), text("m_pValueCurE"), text("m_pValueMaxE")}; }
    CTableWidget* table() const { return m_pDock->findChild<CTableWidget*>("m_pItemList"); }
    void type(const QString& value)
    {
        auto* field = m_pDock->findChild<QLineEdit*>("m_pValueCurE");
        // Setting the text does not finish the edit; the signal below makes the dock read it.
        field->setText(value);
        emit field->editingFinished();
    }
    void open() { m_pDock->SlotSelectableDoubleClicked(m_pSurface.get()); }
    // Picks the variable of the name in the variables dialog.
    static void pick(const QString& name)
    {
        // Captures the name by value, because the answer runs later, when pick() has already
        // returned.
        TestPrompt().answerDialog([name](QDialog* dialog) {
            auto* tree = dialog->findChild<QTreeWidget*>("m_pVariableTree");
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                (*it)->setSelected((*it)->text(0) == name);
            dialog->findChild<QPushButton*>("m_pOKB")->click();
            return dialog->result();
        });
    }

    CPlainSelectable* m_pShape = nullptr;
    std::unique_ptr<CISOSurfaceSelectable> m_pSurface;
    std::unique_ptr<CISOSurfaceDataDock> m_pDock;
};
} // namespace

TEST_F(ISOSurfaceDockTest, WithoutAVariableTheRangeIsZeroToOneAndOpeningWritesNothing)
{
    // 5 lies outside the default range of 0 to 1, so bounding it on opening would show.
    m_pSurface->setISOValue(5.0);
    QSignalSpy updates(SelectableManager(), &CSelectableManager::SignalUpdateSelectable);
    open();
    EXPECT_EQ(m_pDock->windowTitle(), "Modify ISO Surface");
    EXPECT_EQ(text("m_pVariableE"), "");
    EXPECT_EQ(range(), QStringList({"0", "5", "1"}));
    EXPECT_EQ(m_pSurface->getISOValue(), 5.0);
    EXPECT_EQ(updates.count(), 0);

    // The dock's own edit bounds the value into the range: here a drop of the block.
    m_pDock->handleMimeData(-1, drop(simulation(), {m_pShape->getSelectableId(), m_pShape->getSelectableId()}).get());
    // The block is dropped twice in one go but listed once. The drop carries selectable ids, while
    // the surface keeps item ids.
    EXPECT_EQ(m_pSurface->getChosenItemIdList(), QVector<qint64>{m_pShape->getItemId()});
    // Bounding 5 into 0 to 1 gives the upper limit, 1.
    EXPECT_EQ(m_pSurface->getISOValue(), 1.0);
    EXPECT_EQ(range(), QStringList({"0", "1", "1"}));
    ASSERT_EQ(table()->rowCount(), 1);
    // Not the selectable's column text, which would carry the block's id behind "Block".
    EXPECT_EQ(table()->item(0, 0)->text(), "Block");
}

TEST_F(ISOSurfaceDockTest, AChosenVariableBoundsTheValueAndTypedValuesWidenTheSlider)
{
    const qint64 mach = (new CRangeVariable(simulation(), "Mach", QPointF(0.5, 3)))->getVariableId();
    // Below the variable's minimum of 0.5, so choosing the variable has to raise it to 0.5.
    m_pSurface->setISOValue(0.25);
    open();
    pick("Mach");
    m_pDock->findChild<QPushButton*>("m_pVariableB")->click();
    EXPECT_EQ(m_pSurface->getISOVariable(), mach);
    EXPECT_EQ(text("m_pVariableE"), "Mach");
    EXPECT_EQ(m_pSurface->getISOValue(), 0.5);
    EXPECT_EQ(range(), QStringList({"0.5", "0.5", "3"}));

    type("4.5");
    EXPECT_EQ(m_pSurface->getISOValue(), 4.5);
    // 4.5 is above the variable's maximum of 3, so the slider's upper end grows to it, and the
    // maximum field follows.
    EXPECT_EQ(m_pDock->findChild<CSingleSlider*>("m_pValueSlider")->m_dMax, 4.5);
    EXPECT_EQ(range(), QStringList({"0.5", "4.5", "4.5"}));
    // "1e999" is a well-formed number but too large for a double, so it must be refused like the
    // infinite ones.
    for (const char* refused : {"nan", "inf", "", "1e999"}) {
        type(refused);
        EXPECT_EQ(m_pSurface->getISOValue(), 4.5) << refused;
    }
    emit m_pDock->findChild<CSingleSlider*>("m_pValueSlider")->Changed(2.0);
    EXPECT_EQ(m_pSurface->getISOValue(), 2.0);
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(ISOSurfaceDockTest, RemovingRowsIsOneUndoStepAndDeletingTheSurfaceClearsTheDock)
{
    CPlainSelectable* other = addShape(IVector3D(2, 2, 2));
    // Takes item ids here, not the selectable ids that drops use.
    m_pSurface->setItemIdList({m_pShape->getItemId(), other->getItemId()});
    // Below the range of 0 to 1 that holds without a variable; opening leaves it, and only the
    // removal below bounds it to 0.
    m_pSurface->setISOValue(-2.0);
    open();
    ASSERT_EQ(table()->rowCount(), 2);
    m_pDock->SlotDeleteItem({table()->item(0, 0), table()->item(1, 0)}, -1);
    // Two rows removed in one call count as a single step.
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_TRUE(m_pSurface->getChosenItemIdList().isEmpty());
    EXPECT_EQ(table()->rowCount(), 0);
    EXPECT_EQ(m_pSurface->getISOValue(), 0.0);

    // Drops of another simulation or source add nothing.
    m_pDock->handleMimeData(-1, drop(simulation() + 1, {m_pShape->getSelectableId()}).get());
    m_pDock->handleMimeData(-1, drop(simulation(), {m_pShape->getSelectableId()}, 2).get());
    EXPECT_TRUE(m_pSurface->getChosenItemIdList().isEmpty());

    // Deleting the surface closes the dock.
    EXPECT_FALSE(m_pDock->isHidden());
    // Deletes the surface while it is open; the check above makes sure that the dock was not
    // hidden before.
    m_pSurface.reset();
    EXPECT_EQ(m_pDock->windowTitle(), "ISO Surface: Not Selected");
    EXPECT_TRUE(m_pDock->isHidden());
}
