// The zone dock in the real main window: a double-click on a zone opens it,
// a typed tolerance reaches the zone and the input file, and the window's
// Undo takes it back. While it is open it edits the zone selected alone in
// the items panel, or the zones selected together; while its zones are
// selected with other objects its title says so.

#include "modules/dravo/CDravoItemDockWindowFixture.h"

#include "framework/CSelectableManager.h"
#include "modules/dravo/docks/CBCDataDock.h"
#include "modules/dravo/docks/CZoneDataDock.h"
#include "selection/CSelectable.h"
#include "ui/panel/CItemPanel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace
{
class CZoneDataDockWindowTest : public CDravoItemDockWindowFixture
{
protected:
    // The row of an item's main selectable in the items panel's category tree; null when none.
    QTreeWidgetItem* panelRow(const CItem* item, QTreeWidget** tree) const
    {
        auto* panel = dynamic_cast<CItemPanel*>(SimulationManager()->getItemPanel(m_nViewId, m_pSimulation->getId()));
        *tree = panel ? panel->findChild<QTreeWidget*>("m_pCategoryTreeList") : nullptr;
        const auto* main = dynamic_cast<const CSelectable*>(item->getMainSelectable(m_nViewId));
        if (!*tree || !main)
            return nullptr;
        const QList<QTreeWidgetItem*> rows =
            (*tree)->findItems(main->getColumnText(0), Qt::MatchExactly | Qt::MatchRecursive, 0);
        return rows.value(0);
    }
    // Makes an item's row the panel's only selected and current row, as a click on it does.
    void clickInPanel(const CItem* item) const
    {
        QTreeWidget* tree = nullptr;
        QTreeWidgetItem* row = panelRow(item, &tree);
        ASSERT_TRUE(row);
        tree->setCurrentItem(row);
    }
    // Adds an item's row to the panel's selection.
    void addInPanel(const CItem* item) const
    {
        QTreeWidget* tree = nullptr;
        QTreeWidgetItem* row = panelRow(item, &tree);
        ASSERT_TRUE(row);
        row->setSelected(true);
    }
    // Types a name into the field and presses Return.
    static void typeName(QLineEdit* edit, const QString& name)
    {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};
} // namespace

TEST_F(CZoneDataDockWindowTest, ATypedToleranceIsWrittenAndUndoneThroughTheWindow)
{
    CZone* wing = addZone("wing");
    CZone* tail = addZone("tail");
    m_pWindow->show();
    doubleClick(wing);
    auto* zoneDock = dock<CZoneDataDock>();
    ASSERT_TRUE(zoneDock);
    EXPECT_TRUE(zoneDock->isVisible());
    EXPECT_EQ(zoneDock->windowTitle(), QString("Zone: wing"));

    auto* edit = zoneDock->findChild<QLineEdit*>("m_pToleranceE");
    ASSERT_TRUE(edit);
    QTest::keyClicks(edit, "0.5");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(wing->getTolerance(), 0.5);
    EXPECT_EQ(tail->getTolerance(), 999999.0);
    EXPECT_TRUE(exportInputFile().contains("-zone detect.tolerance 0.5\n"));

    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(wing->getTolerance(), 999999.0);
    EXPECT_FALSE(exportInputFile().contains("-zone detect.tolerance"));
    // The window's refresh reloads the shown dock from the restored zone.
    EXPECT_EQ(edit->text(), QString());
}

TEST_F(CZoneDataDockWindowTest, TheOpenDockEditsTheZoneSelectedAloneInTheItemsPanel)
{
    CZone* wing = addZone("wing");
    CZone* tail = addZone("tail");
    CZone* fin = addZone("fin");
    m_pWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
    QApplication::setActiveWindow(m_pWindow.get());
    doubleClick(wing);
    auto* zoneDock = dock<CZoneDataDock>();
    ASSERT_TRUE(zoneDock);
    ASSERT_TRUE(zoneDock->isVisible());
    auto* name = zoneDock->findChild<QLineEdit*>("m_pNameE");
    ASSERT_TRUE(name);

    // A single click on tail selects it in the panel and the view; the dock now edits tail.
    clickInPanel(tail);
    EXPECT_TRUE(tail->getMainSelectable(m_nViewId)->getIsSelected());
    EXPECT_FALSE(wing->getMainSelectable(m_nViewId)->getIsSelected());
    EXPECT_EQ(zoneDock->windowTitle(), QString("Zone: tail"));
    for (const QString& typed : {QString("rudder"), QString("stabiliser"), QString("tailplane")}) {
        typeName(name, typed);
        EXPECT_EQ(tail->getName(0), typed);
        EXPECT_EQ(wing->getName(0), QString("wing"));
    }
    EXPECT_EQ(zoneDock->windowTitle(), QString("Zone: tailplane"));

    // Two zones selected: the dock takes both, merged.
    addInPanel(fin);
    EXPECT_TRUE(fin->getMainSelectable(m_nViewId)->getIsSelected());
    EXPECT_EQ(zoneDock->windowTitle(), QString("Zone: Multiple Selection"));
    EXPECT_EQ(zoneDock->getSelection().size(), 2);
    EXPECT_EQ(name->text(), QString("-Multiple-"));

    // Other zones selected with another kind of object: the dock keeps the zones it edits, and its
    // title says they are not the selection.
    const qint64 wall = wing->createBC(Face_Imin, DravoBCWall, true);
    SelectableManager()->selectOnly(
        m_nViewId, m_pSimulation->getId(),
        QVector<ISelectable*>{tail->getMainSelectable(m_nViewId), wing->getMainSelectable(m_nViewId),
                              wing->getBCSelectable(m_nViewId, wall).value(0)});
    EXPECT_EQ(zoneDock->windowTitle(), QString("Zone: Multiple Selection (not the selection)"));
    ASSERT_EQ(zoneDock->getSelection().size(), 2);
    EXPECT_EQ(zoneDock->getSelection().at(1).itemId, fin->getId());

    // Selecting one zone alone takes the mark away; a hidden dock follows nothing.
    clickInPanel(tail);
    EXPECT_EQ(zoneDock->windowTitle(), QString("Zone: tailplane"));
    zoneDock->hideDock();
    clickInPanel(fin);
    EXPECT_FALSE(zoneDock->isVisible());
    EXPECT_TRUE(zoneDock->getSelection().isEmpty());
}

TEST_F(CZoneDataDockWindowTest, TheOpenConditionDockEditsTheConditionSelectedAlone)
{
    CZone* wing = addZone("wing");
    CZone* tail = addZone("tail");
    m_pWindow->show();
    const qint64 wingWall = wing->createBC(Face_Imin, DravoBCWall, true);
    const qint64 tailWall = tail->createBC(Face_Imin, DravoBCWall, true);
    ISelectable* wingCondition = wing->getBCSelectable(m_nViewId, wingWall).value(0);
    ISelectable* tailCondition = tail->getBCSelectable(m_nViewId, tailWall).value(0);
    ASSERT_TRUE(wingCondition && tailCondition);
    const qint64 simulationId = m_pSimulation->getId();
    // A double-click selects the condition, then opens the dock on the selection.
    SelectableManager()->selectOnly(m_nViewId, simulationId, QVector<ISelectable*>{wingCondition});
    wingCondition->doubleClicked();
    auto* bcDock = dock<CBCDataDock>();
    ASSERT_TRUE(bcDock && bcDock->isVisible());
    auto* title = bcDock->findChild<QLabel*>("m_pViewSelectedT");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QString("Boundary: [Zone wing]"));

    SelectableManager()->selectOnly(m_nViewId, simulationId, QVector<ISelectable*>{tailCondition});
    EXPECT_EQ(title->text(), QString("Boundary: [Zone tail]"));
    ASSERT_EQ(bcDock->getSelection().size(), 1);
    EXPECT_EQ(bcDock->getSelection().first().itemId, tail->getId());
    EXPECT_EQ(bcDock->getSelection().first().partId, tailWall);

    // Both conditions selected: the dock takes both, merged.
    const QString multiple("Boundary: <a href='show'>Multiple Selection</a>");
    SelectableManager()->selectOnly(m_nViewId, simulationId, QVector<ISelectable*>{wingCondition, tailCondition});
    EXPECT_EQ(title->text(), multiple);
    ASSERT_EQ(bcDock->getSelection().size(), 2);
    // Other conditions with a zone among them: the dock keeps the two and says they are not the
    // selection.
    ISelectable* wingZone = wing->getMainSelectable(m_nViewId);
    ISelectable* wingOther = wing->getBCSelectable(m_nViewId, wing->createBC(Face_Imax, DravoBCWall, true)).value(0);
    ASSERT_TRUE(wingOther);
    SelectableManager()->selectOnly(m_nViewId, simulationId, QVector<ISelectable*>{wingOther, wingZone, wingCondition});
    EXPECT_EQ(title->text(), multiple + " (not the selection)");
    ASSERT_EQ(bcDock->getSelection().size(), 2);
    EXPECT_EQ(bcDock->getSelection().at(1).partId, tailWall);
    // A zone alone, or nothing, is not taken for a condition: no mark.
    SelectableManager()->selectOnly(m_nViewId, simulationId, QVector<ISelectable*>{wingZone});
    EXPECT_EQ(title->text(), multiple);
    SelectableManager()->deselectAll(m_nViewId, simulationId);
    EXPECT_EQ(title->text(), multiple);
    // A single condition among other objects is taken.
    SelectableManager()->selectOnly(m_nViewId, simulationId, QVector<ISelectable*>{wingZone, tailCondition});
    EXPECT_EQ(title->text(), QString("Boundary: [Zone tail]"));
    ASSERT_EQ(bcDock->getSelection().size(), 1);
    EXPECT_EQ(bcDock->getSelection().first().partId, tailWall);
}
