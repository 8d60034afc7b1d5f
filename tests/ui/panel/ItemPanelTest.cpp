#include "common/CTestModule.h"
#include "common/CTestSimulation.h"
#include "ui/CUiSelectionTest.h"

#include "common/QtPrinters.h"
#include "data/task/ITaskProgress.h"
#include "framework/CModuleManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "selection/CSelectable.h"
#include "selection/SelectionServices.h"
#include "ui/panel/CDragData.h"
#include "ui/panel/CItemPanel.h"
#include "ui/widgets/CTreeWidget.h"
#include "ui/window/UiServices.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMap>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace
{
// A module with three categories: 1 "Zones", 2 "Bodies", 4 "Vertices".
class CPanelModule : public CTestModule
{
public:
    CPanelModule() : CTestModule(ModuleTypeDravo, "Panel") {}
    QVector<qint64> getCategoryMaskList(qint64) const override { return {1, 2, 4}; }
    QString getMaskName(qint64 mask) const override
    {
        return mask == 1 ? "Zones" : mask == 2 ? "Bodies" : mask == 4 ? "Vertices" : "Other";
    }
    bool canRefreshSimulation(qint64) const override { return m_bRefresh; }
    bool startRefreshSimulation(qint64 simulationId) const override
    {
        m_nRefreshed.append(simulationId);
        return true;
    }
    bool m_bRefresh = false;
    mutable QVector<qint64> m_nRefreshed;
};

class ItemPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qRegisterMetaType<ISelectable*>();
        resetSelectionRegistries();
        installSelectionServices();
        installUiServices();
        ModuleManager()->setModuleFactory(ModuleTypeDravo, [] { return new CPanelModule; });
        ModuleManager()->createModules();
        m_pSimulation = std::make_unique<SRegisteredSimulation>(1);
        m_pPanel = qobject_cast<CItemPanel*>(SimulationManager()->getItemPanel(1, simulationId()));
        ASSERT_NE(m_pPanel, nullptr);
    }
    void TearDown() override
    {
        m_Selectables.clear();
        resetSelectionRegistries();
        setItemPanelFactory({});
        setTaskProgressFactory({});
    }
    qint64 simulationId() const { return m_pSimulation->id; }
    CPanelModule* module() const { return static_cast<CPanelModule*>(ModuleManager()->getModule(ModuleTypeDravo)); }
    // Registers a selectable of the panel's simulation in view 1; the manager tells the panel.
    CTextSelectable* add(const QString& text, qint64 mask, qint64 order = 0, CSelectable* parent = nullptr)
    {
        auto* s = new CTextSelectable(text, mask, simulationId(), 1, order);
        if (parent)
            s->setParentSelectable(parent, false);
        m_Selectables.emplace_back(s);
        SelectableManager()->addSelectable(s);
        return s;
    }
    // Zones "a" and "b" and body "c", listed and enabled: the module's mask in force is -1.
    std::array<CTextSelectable*, 3> addTwoZonesAndABody()
    {
        std::array<CTextSelectable*, 3> added = {add("a", 1), add("b", 1), add("c", 2)};
        module()->m_nMask = -1;
        m_pPanel->updateMask();
        return added;
    }
    // Unregisters a selectable; it stays whole (with its links) until the test ends.
    static void remove(CSelectable* selectable) { SelectableManager()->removeSelectable(selectable, false); }
    // Adds a row to its tree's selection as a click would.
    static void select(QTreeWidgetItem* row)
    {
        row->treeWidget()->setCurrentItem(row, 0, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    CTreeWidget* categoryTree() const { return m_pPanel->findChild<CTreeWidget*>("m_pCategoryTreeList"); }
    CTreeWidget* hierarchyTree() const { return m_pPanel->findChild<CTreeWidget*>("m_pHierarchyTreeList"); }
    QTreeWidgetItem* header(int category) const { return categoryTree()->topLevelItem(category); }
    static QStringList childTexts(const QTreeWidgetItem* row)
    {
        QStringList texts;
        for (int child = 0; child < row->childCount(); ++child)
            texts << row->child(child)->text(0);
        return texts;
    }
    static QStringList topTexts(const QTreeWidget* tree)
    {
        QStringList texts;
        for (int row = 0; row < tree->topLevelItemCount(); ++row)
            texts << tree->topLevelItem(row)->text(0);
        return texts;
    }
    // The visible rows of a panel's hierarchy and category trees, then the selected rows of each.
    static QStringList shownAndSelectedRows(CItemPanel* panel)
    {
        const auto* category = panel->findChild<CTreeWidget*>("m_pCategoryTreeList");
        const auto* hierarchy = panel->findChild<CTreeWidget*>("m_pHierarchyTreeList");
        QStringList rows = visibleRows(hierarchy) + visibleRows(category);
        for (const QTreeWidget* tree : {category, hierarchy})
            for (const QTreeWidgetItem* row : tree->selectedItems())
                rows << "selected " + row->text(0);
        return rows;
    }
    // The texts of the visible rows of a tree, depth first, indented by level.
    static QStringList visibleRows(const QTreeWidget* tree)
    {
        QStringList rows;
        std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* row, int depth) {
            if (row->isHidden())
                return;
            rows << QString(depth, '-') + row->text(0);
            for (int child = 0; child < row->childCount(); ++child)
                walk(row->child(child), depth + 1);
        };
        for (int row = 0; row < tree->topLevelItemCount(); ++row)
            walk(tree->topLevelItem(row), 0);
        return rows;
    }

    std::unique_ptr<SRegisteredSimulation> m_pSimulation;
    CItemPanel* m_pPanel = nullptr;
    std::vector<std::unique_ptr<CTextSelectable>> m_Selectables;
};
} // namespace

TEST_F(ItemPanelTest, InitialisedPanelShowsHeadersAndTheCategoryPage)
{
    EXPECT_EQ(topTexts(categoryTree()), (QStringList{"Zones", "Bodies", "Vertices"}));
    EXPECT_EQ(categoryTree()->headerItem()->text(0), "Simulation Items");
    EXPECT_EQ(categoryTree()->getTreeId(), 1);
    EXPECT_EQ(hierarchyTree()->getTreeId(), 0);
    EXPECT_EQ(hierarchyTree()->dragDropMode(), QAbstractItemView::NoDragDrop);
    EXPECT_EQ(categoryTree()->getMimeDataSupplier(), m_pPanel);
    EXPECT_EQ(m_pPanel->findChild<QStackedWidget*>("m_pTreeStack")->currentIndex(), 0);
    EXPECT_TRUE(m_pPanel->findChild<QRadioButton*>("m_pCategoryViewCB")->isChecked());
    EXPECT_TRUE(m_pPanel->findChild<QPushButton*>("m_pRefreshSimulationB")->isHidden());
    EXPECT_TRUE(m_pPanel->getIsSrc(hierarchyTree()));
    EXPECT_FALSE(m_pPanel->getIsSrc(m_pPanel));

    m_pPanel->findChild<QRadioButton*>("m_pHierarchyViewCB")->click();
    EXPECT_EQ(m_pPanel->findChild<QStackedWidget*>("m_pTreeStack")->currentIndex(), 1);
    EXPECT_FALSE(m_pPanel->findChild<QRadioButton*>("m_pCategoryViewCB")->isChecked());
    EXPECT_EQ(m_pPanel->getItemListView(), ItemListHierarchy);
}

TEST_F(ItemPanelTest, ListsByCategoryAndItemOrderAndCountsSelected)
{
    add("b1", 1, 5);
    add("b2", 1, 5);
    add("a", 1, 2);
    add("c", 1, 9);
    CTextSelectable* body = add("body", 2);
    // Another view, another simulation, a mask that is no category: not listed.
    auto other = std::make_unique<CTextSelectable>("other view", 1, simulationId(), 2);
    auto foreign = std::make_unique<CTextSelectable>("other simulation", 1, simulationId() + 50, 1);
    auto uncategorised = std::make_unique<CTextSelectable>("late", 8, simulationId(), 1);
    for (CSelectable* s : {other.get(), foreign.get(), uncategorised.get()})
        m_pPanel->SlotSelectableCreated(s);

    EXPECT_EQ(childTexts(header(0)), (QStringList{"a", "b1", "b2", "c"}));
    EXPECT_EQ(childTexts(header(1)), QStringList{"body"});
    EXPECT_EQ(header(0)->text(0), "Zones (0 / 4)");
    EXPECT_EQ(header(2)->text(0), "Vertices");
    EXPECT_EQ(topTexts(hierarchyTree()), (QStringList{"b1", "b2", "a", "c", "body"}));

    // Listed once only, also when the mask-change signal repeats it.
    m_pPanel->SlotSelectableCreated(body);
    EXPECT_EQ(header(1)->childCount(), 1);

    // A selectable whose mask becomes a category mask is listed then.
    uncategorised->setMask(4);
    m_pPanel->SlotSelectableCreated(uncategorised.get());
    EXPECT_EQ(childTexts(header(2)), QStringList{"late"});

    m_Selectables.at(0)->setIsSelected(true);
    m_Selectables.at(3)->setIsSelected(true);
    m_pPanel->updateSelection();
    EXPECT_EQ(header(0)->text(0), "Zones (2 / 4)");
    EXPECT_TRUE(header(0)->child(1)->isSelected());
    EXPECT_TRUE(hierarchyTree()->topLevelItem(0)->isSelected());
    m_pPanel->SlotSelectableDeleted(uncategorised.get());
}

TEST_F(ItemPanelTest, HierarchyFollowsParentsAndRehomesChildrenLastFirst)
{
    auto* parent = new CTextSelectable("parent", 1, simulationId(), 1);
    m_Selectables.emplace_back(parent);
    CTextSelectable* first = add("first", 2, 0, parent);
    CTextSelectable* second = add("second", 2, 0, parent);
    // Children listed before their parent stand at the top level.
    EXPECT_EQ(visibleRows(hierarchyTree()), (QStringList{"first", "second"}));
    SelectableManager()->addSelectable(parent);
    EXPECT_EQ(visibleRows(hierarchyTree()), (QStringList{"parent", "-first", "-second"}));
    add("grandchild", 4, 0, first);
    EXPECT_EQ(visibleRows(hierarchyTree()), (QStringList{"parent", "-first", "--grandchild", "-second"}));

    // A changed parent moves the entry.
    second->setParentSelectable(first, false);
    m_pPanel->updateSelectable(second);
    EXPECT_EQ(visibleRows(hierarchyTree()), (QStringList{"parent", "-first", "--grandchild", "--second"}));

    remove(first);
    EXPECT_EQ(visibleRows(hierarchyTree()), (QStringList{"parent", "-second", "-grandchild"}));
    remove(parent);
    EXPECT_EQ(visibleRows(hierarchyTree()), (QStringList{"grandchild", "second"}));
    EXPECT_EQ(header(0)->childCount(), 0);
    EXPECT_EQ(header(0)->text(0), "Zones");
    EXPECT_EQ(header(1)->text(0), "Bodies (0 / 1)");
}

TEST_F(ItemPanelTest, MasksInTurnEnableAndDisableParentsAndChildrenInBothTrees)
{
    CTextSelectable* parent = add("parent", 1);
    CTextSelectable* child = add("child", 2, 0, parent);
    add("grandchild", 2, 0, child);
    ASSERT_EQ(visibleRows(hierarchyTree()), (QStringList{"parent", "-child", "--grandchild"}));
    // The rows of the one at the depth in the hierarchy: in its category, and in the hierarchy.
    const auto rows = [&](int depth) {
        QTreeWidgetItem* inHierarchy = hierarchyTree()->topLevelItem(0);
        for (int d = 0; d < depth; ++d)
            inHierarchy = inHierarchy->child(0);
        QTreeWidgetItem* inCategory = depth == 0 ? header(0)->child(0) : header(1)->child(depth - 1);
        EXPECT_EQ(inCategory->text(0), inHierarchy->text(0));
        return std::make_pair(inCategory, inHierarchy);
    };
    // Each mask in force after the one before it (some twice): which of parent, child and
    // grandchild are enabled. A child enabled of its own stays disabled under a disabled parent in
    // the hierarchy, and comes back with the parent.
    const struct
    {
        qint64 mask;
        bool parent, child, grandchild, childInHierarchy;
    } steps[] = {{-1, true, true, true, true},   {1, true, false, false, false},  {1, true, false, false, false},
                 {2, false, true, true, false},  {2, false, true, true, false},   {-1, true, true, true, true},
                 {2, false, true, true, false},  {0, false, false, false, false}, {0, false, false, false, false},
                 {3, true, true, true, true},    {3, true, true, true, true},     {1, true, false, false, false},
                 {-1, true, true, true, true}};
    for (const auto& step : steps) {
        module()->m_nMask = step.mask;
        m_pPanel->updateMask();
        SCOPED_TRACE(step.mask);
        EXPECT_EQ(rows(0).first->isDisabled(), !step.parent);
        EXPECT_EQ(rows(0).second->isDisabled(), !step.parent);
        EXPECT_EQ(rows(1).first->isDisabled(), !step.child);
        EXPECT_EQ(rows(1).second->isDisabled(), !step.childInHierarchy);
        EXPECT_EQ(rows(2).first->isDisabled(), !step.grandchild);
        EXPECT_EQ(rows(2).second->isDisabled(), !step.childInHierarchy);
        EXPECT_TRUE(rows(1).first->flags() & Qt::ItemIsSelectable);
    }
}

TEST_F(ItemPanelTest, RowsComeEnabledAsTheirSimulationsMaskSaysWhetherListedAloneOrHeldTogether)
{
    // No simulation is active: the mask in force is the panel's own simulation's.
    const struct
    {
        qint64 mask;
        bool zone, body;
    } cases[] = {{-1, true, true}, {1, true, false}, {2, false, true}, {0, false, false}};
    int made = 0;
    for (const auto& c : cases) {
        for (const bool held : {false, true}) {
            SCOPED_TRACE(QString("mask %1%2").arg(c.mask).arg(held ? ", held" : "").toStdString());
            module()->m_nMask = c.mask;
            const QString zone = QString("zone%1").arg(made);
            const QString body = QString("body%1").arg(made++);
            {
                std::unique_ptr<CSelectableManager::CEntryAdditions> together;
                if (held)
                    together = std::make_unique<CSelectableManager::CEntryAdditions>();
                add(zone, 1);
                add(body, 2);
            }
            // Both rows of each: the category's last and the hierarchy's.
            const auto disabled = [&](int category, const QString& text) {
                const QTreeWidgetItem* inCategory = header(category)->child(header(category)->childCount() - 1);
                const QList<QTreeWidgetItem*> inHierarchy = hierarchyTree()->findItems(text, Qt::MatchExactly);
                EXPECT_EQ(inCategory->text(0), text);
                EXPECT_EQ(inHierarchy.size(), 1);
                EXPECT_EQ(inHierarchy.value(0) && inHierarchy.value(0)->isDisabled(), inCategory->isDisabled());
                return inCategory->isDisabled();
            };
            EXPECT_EQ(disabled(0, zone), !c.zone);
            EXPECT_EQ(disabled(1, body), !c.body);
            // The mask's update finds them as it leaves them.
            m_pPanel->updateMask();
            EXPECT_EQ(disabled(0, zone), !c.zone);
            EXPECT_EQ(disabled(1, body), !c.body);
        }
    }
}

TEST_F(ItemPanelTest, FilterMatchesWithoutCaseAndKeepsAncestorsOfMatches)
{
    CTextSelectable* parent = add("Group", 1);
    add("item AB", 2, 0, parent);
    CTextSelectable* blank = add("", 1);
    add("ab below blank", 2, 0, blank);
    add("other", 4);
    m_pPanel->findChild<QLineEdit*>("m_pFilterE")->setText("ab");
    EXPECT_EQ(visibleRows(hierarchyTree()), (QStringList{"Group", "-item AB"}));
    EXPECT_EQ(visibleRows(categoryTree()),
              (QStringList{"Zones (0 / 2)", "Bodies (0 / 2)", "-item AB", "-ab below blank", "Vertices (0 / 1)"}));
    // A selectable listed while the filter is set follows it.
    add("late ab", 4);
    add("late", 4);
    EXPECT_EQ(childTexts(header(2)), (QStringList{"other", "late ab", "late"}));
    EXPECT_EQ(visibleRows(categoryTree()).filter("late"), QStringList{"-late ab"});
    m_pPanel->findChild<QLineEdit*>("m_pFilterE")->clear();
    EXPECT_EQ(visibleRows(hierarchyTree()).size(), 7);
}

TEST_F(ItemPanelTest, TreeSelectionDrivesTheModel)
{
    const auto [a, b, c] = addTwoZonesAndABody();
    // Registered in the view but not listed (no category): deselected by a tree selection.
    auto unlisted = std::make_unique<CTextSelectable>("unlisted", 8, simulationId(), 1);
    SelectableManager()->addSelectable(unlisted.get());
    unlisted->setIsSelected(true);
    c->setIsSelected(true);

    // Selecting a header chooses its whole category and leaves the header unselected.
    select(header(0));
    EXPECT_TRUE(a->getIsSelected());
    EXPECT_TRUE(b->getIsSelected());
    EXPECT_FALSE(c->getIsSelected());
    EXPECT_FALSE(unlisted->getIsSelected());
    EXPECT_FALSE(header(0)->isSelected());
    EXPECT_EQ(header(0)->text(0), "Zones (2 / 2)");
    EXPECT_TRUE(hierarchyTree()->topLevelItem(0)->isSelected());

    // A disabled entry is not chosen without the Control key.
    module()->m_nMask = 2;
    m_pPanel->updateMask();
    EXPECT_TRUE(header(0)->child(0)->isDisabled());
    EXPECT_FALSE(header(1)->child(0)->isDisabled());
    hierarchyTree()->clearSelection();
    EXPECT_FALSE(a->getIsSelected());
    select(hierarchyTree()->topLevelItem(0));
    EXPECT_FALSE(a->getIsSelected());
    select(hierarchyTree()->topLevelItem(2));
    EXPECT_TRUE(c->getIsSelected());
    EXPECT_EQ(header(1)->text(0), "Bodies (1 / 1)");
    SelectableManager()->removeSelectable(unlisted.get(), false);
}

TEST_F(ItemPanelTest, AClickOnAHeaderChoosesItsCategoryWhetherOrNotItsPressDidAlready)
{
    const auto [a, b, c] = addTwoZonesAndABody();
    // The press selects the header row, the click follows on the same header.
    select(header(0));
    emit categoryTree()->itemClicked(header(0), 0);
    EXPECT_TRUE(a->getIsSelected());
    EXPECT_TRUE(b->getIsSelected());
    EXPECT_FALSE(c->getIsSelected());
    EXPECT_TRUE(header(0)->child(0)->isSelected());
    EXPECT_TRUE(header(0)->child(1)->isSelected());
    EXPECT_EQ(header(0)->text(0), "Zones (2 / 2)");
    EXPECT_EQ(header(1)->text(0), "Bodies (0 / 1)");
    // A click alone, with one entry of the category unselected in the model.
    b->setIsSelected(false);
    emit categoryTree()->itemClicked(header(0), 0);
    EXPECT_TRUE(b->getIsSelected());
    EXPECT_TRUE(header(0)->child(1)->isSelected());
    EXPECT_EQ(header(0)->text(0), "Zones (2 / 2)");
    // After either, the trees drive the model again.
    hierarchyTree()->clearSelection();
    select(hierarchyTree()->topLevelItem(2));
    EXPECT_FALSE(a->getIsSelected());
    EXPECT_FALSE(b->getIsSelected());
    EXPECT_TRUE(c->getIsSelected());
    EXPECT_EQ(header(1)->text(0), "Bodies (1 / 1)");
}

// The click that follows a press on a header leaves the category as the press chose it, or
// selects what came between: a zone made or deselected since, one waiting to be listed.
TEST_F(ItemPanelTest, AClickOnAHeaderAfterItsPressSelectsEveryZoneOfTheCategoryWhateverCameBetween)
{
    const auto [a, b, c] = addTwoZonesAndABody();
    struct SCase
    {
        const char* name;
        std::function<void()> beforePress;
        std::function<void()> between;
    };
    CSelectable* held = nullptr;
    const QVector<SCase> cases = {
        {"nothing between", {}, {}},
        {"a zone deselected in the model", {}, [&] { b->setIsSelected(false); }},
        {"a zone made", {}, [&] { add("d", 1); }},
        {"a zone waiting to be listed", [&] {
             m_pPanel->holdEntryAdditions(true);
             held = add("e", 1);
         }, {}},
        {"its body selected in the model", {}, [&] { c->setIsSelected(true); }},
    };
    for (const SCase& each : cases) {
        hierarchyTree()->clearSelection();
        if (each.beforePress)
            each.beforePress();
        select(header(0));
        if (each.between)
            each.between();
        emit categoryTree()->itemClicked(header(0), 0);
        int zones = 0;
        for (ISelectable* s : SelectableManager()->getAllSimulationSelectableList(1, simulationId())) {
            EXPECT_EQ(s->getIsSelected(), s->getMask() == 1) << each.name;
            zones += s->getMask() == 1 ? 1 : 0;
        }
        // The header counts the listed zones.
        const int listed = zones - (held ? 1 : 0);
        EXPECT_EQ(header(0)->text(0), QString("Zones (%1 / %1)").arg(listed)) << each.name;
        EXPECT_EQ(header(1)->text(0), "Bodies (0 / 1)") << each.name;
        EXPECT_FALSE(header(0)->isSelected()) << each.name;
        m_pPanel->holdEntryAdditions(false);
        held = nullptr;
    }
}

TEST_F(ItemPanelTest, ASelectableSelectedBeforeItsRowIsListedShowsSelectedInBothTrees)
{
    const auto [a, b, c] = addTwoZonesAndABody();
    a->setIsSelected(true);
    m_pPanel->updateSelection();
    struct SCase
    {
        const char* name;
        bool held;
    };
    for (const SCase& each : {SCase{"listed at once", false}, SCase{"listed when additions are let go", true}}) {
        if (each.held)
            m_pPanel->holdEntryAdditions(true);
        auto* made = new CTextSelectable(each.name, 1, simulationId(), 1, 0);
        m_Selectables.emplace_back(made);
        // Selected before the manager announces it: no selection change reaches the panel after.
        made->setIsSelected(true);
        SelectableManager()->addSelectable(made);
        if (each.held)
            m_pPanel->holdEntryAdditions(false);
        QTreeWidgetItem* row = nullptr;
        for (int child = 0; child < header(0)->childCount(); ++child)
            if (header(0)->child(child)->text(0) == each.name)
                row = header(0)->child(child);
        ASSERT_TRUE(row) << each.name;
        EXPECT_TRUE(row->isSelected()) << each.name;
        EXPECT_TRUE(header(0)->child(0)->isSelected()) << each.name;
        EXPECT_FALSE(header(0)->child(1)->isSelected()) << each.name;
        const int zones = header(0)->childCount();
        EXPECT_EQ(header(0)->text(0), QString("Zones (%1 / %2)").arg(zones - 1).arg(zones)) << each.name;
        const QList<QTreeWidgetItem*> shown = hierarchyTree()->selectedItems();
        QStringList names;
        for (const QTreeWidgetItem* item : shown)
            names << item->text(0);
        names.sort();
        EXPECT_EQ(names.join(','), each.held ? QString("a,listed at once,listed when additions are let go")
                                              : QString("a,listed at once"))
            << each.name;
    }
}

TEST_F(ItemPanelTest, HighlightMaskDoubleClickAndKeys)
{
    CTextSelectable* a = add("a", 1);
    CTextSelectable* b = add("b", 2);
    module()->m_nMask = 1;
    m_pPanel->updateMask();
    EXPECT_FALSE(header(0)->child(0)->isDisabled());
    EXPECT_TRUE(hierarchyTree()->topLevelItem(1)->isDisabled());
    EXPECT_TRUE(header(0)->child(0)->flags() & Qt::ItemIsDragEnabled);

    a->setIsHighlighted(true);
    m_pPanel->updateHighlight(a);
    EXPECT_EQ(header(0)->child(0)->font(0).weight(), 75);
    EXPECT_EQ(hierarchyTree()->topLevelItem(0)->font(0).weight(), 75);
    a->setIsHighlighted(false);
    m_pPanel->updateHighlight(a);
    EXPECT_EQ(header(0)->child(0)->font(0).weight(), 50);

    emit categoryTree()->itemDoubleClicked(header(0)->child(0), 0);
    emit hierarchyTree()->itemDoubleClicked(hierarchyTree()->topLevelItem(1), 0);
    emit categoryTree()->itemDoubleClicked(header(0), 0);
    EXPECT_EQ(a->m_nDoubleClicks, 1);
    EXPECT_EQ(b->m_nDoubleClicks, 0);

    QSignalSpy popups(m_pPanel, &CItemPanel::SignalPopupMenu);
    emit categoryTree()->SignalMouseRelease(Qt::LeftButton, 1);
    emit hierarchyTree()->SignalMouseRelease(Qt::RightButton, 0);
    EXPECT_EQ(popups.count(), 1);
}

TEST_F(ItemPanelTest, DragDataOfEntriesInTheGivenOrder)
{
    CTextSelectable* a = add("a", 1);
    CTextSelectable* b = add("b", 2);
    std::unique_ptr<QMimeData> none(m_pPanel->supplyTreeMimeData(ItemTreeCategory, {header(0), header(1)}));
    EXPECT_EQ(none->data(CDragData::mimeType()).size(), 36);
    std::unique_ptr<QMimeData> mime(
        m_pPanel->supplyTreeMimeData(ItemTreeCategory, {header(1)->child(0), header(0), header(0)->child(0)}));
    SSelectionDragData data;
    ASSERT_TRUE(CDragData::readSelection(mime.get(), &data));
    EXPECT_EQ(mime->data(CDragData::mimeType()).size(), 36 + 24 * 2);
    EXPECT_EQ(data.source, -1);
    EXPECT_EQ(data.viewId, 1);
    EXPECT_EQ(data.simulationId, simulationId());
    EXPECT_EQ(data.itemIds, (QVector<qint64>{b->getItemId(), a->getItemId()}));
    EXPECT_EQ(data.masks, (QVector<qint64>{2, 1}));
    EXPECT_EQ(data.selectableIds, (QVector<qint64>{b->getSelectableId(), a->getSelectableId()}));
    // Hierarchy rows are looked up among the hierarchy entries.
    std::unique_ptr<QMimeData> hierarchy(
        m_pPanel->supplyTreeMimeData(ItemTreeHierarchy, {hierarchyTree()->topLevelItem(1)}));
    ASSERT_TRUE(CDragData::readSelection(hierarchy.get(), &data));
    EXPECT_EQ(data.selectableIds, QVector<qint64>{b->getSelectableId()});
}

TEST_F(ItemPanelTest, RefreshRowFollowsTheModule)
{
    module()->m_bRefresh = true;
    CItemPanel panel;
    panel.setViewId(1);
    panel.setSimulationId(simulationId());
    panel.initializeData();
    auto* button = panel.findChild<QPushButton*>("m_pRefreshSimulationB");
    EXPECT_FALSE(button->isHidden());
    button->click();
    EXPECT_EQ(module()->m_nRefreshed, QVector<qint64>{simulationId()});

    // An unbound panel has empty, unconnected trees.
    CItemPanel unbound;
    unbound.initializeData();
    EXPECT_EQ(unbound.findChild<CTreeWidget*>("m_pCategoryTreeList")->topLevelItemCount(), 0);
    EXPECT_EQ(unbound.findChild<CTreeWidget*>("m_pCategoryTreeList")->getMimeDataSupplier(), nullptr);
}

TEST_F(ItemPanelTest, ManagerPanelListsTheSelectablesItemsCreate)
{
    CTestItem* item = m_pSimulation->simulation->add(0);
    item->setMask(2);
    item->createSelectable(1);
    ASSERT_EQ(header(1)->childCount(), 1);
    EXPECT_EQ(header(1)->text(0), "Bodies (0 / 1)");
    // Removing the item's selectables through the registry removes the entry.
    item->deleteSelectable(1);
    EXPECT_EQ(header(1)->childCount(), 0);
}

TEST_F(ItemPanelTest, RemovalsAnywhereKeepTheOtherEntriesTheirCountsAndTheirRows)
{
    // Thirty zones and ten bodies in item order; every third zone selected.
    QVector<CTextSelectable*> zones;
    QVector<CTextSelectable*> bodies;
    for (int n = 0; n < 30; ++n)
        zones << add(QString("zone %1").arg(n, 2, 10, QChar('0')), 1, n);
    for (int n = 0; n < 10; ++n)
        bodies << add(QString("body %1").arg(n), 2, n);
    for (int n = 0; n < 30; n += 3)
        zones[n]->setIsSelected(true);
    m_pPanel->updateSelection();
    EXPECT_EQ(header(0)->text(0), "Zones (10 / 30)");

    // Removed out of order, selected and not, first and last.
    for (int n : {0, 29, 14, 15, 3, 7})
        remove(zones[n]);
    remove(bodies[9]);
    QStringList kept;
    for (int n = 0; n < 30; ++n)
        if (!QVector<int>({0, 29, 14, 15, 3, 7}).contains(n))
            kept << zones[n]->getColumnText(0);
    EXPECT_EQ(childTexts(header(0)), kept);
    EXPECT_EQ(header(0)->text(0), "Zones (7 / 24)");
    EXPECT_EQ(header(1)->text(0), "Bodies (0 / 9)");
    EXPECT_EQ(hierarchyTree()->topLevelItemCount(), 24 + 9);

    // Each remaining row still stands for its own selectable: a new zone lands in item
    // order, a highlight marks its own rows, and the drag data of a row names its selectable.
    CTextSelectable* late = add("zone 15b", 1, 15);
    EXPECT_EQ(header(0)->child(11)->text(0), "zone 15b");
    EXPECT_EQ(header(0)->text(0), "Zones (7 / 25)");
    zones[28]->setIsHighlighted(true);
    m_pPanel->updateHighlight(zones[28]);
    for (int child = 0; child < header(0)->childCount(); ++child)
        EXPECT_EQ(header(0)->child(child)->font(0).weight(), header(0)->child(child)->text(0) == "zone 28" ? 75 : 50);
    for (QTreeWidgetItem* row : {header(0)->child(11), header(0)->child(0), header(1)->child(8)}) {
        std::unique_ptr<QMimeData> mime(m_pPanel->supplyTreeMimeData(ItemTreeCategory, {row}));
        SSelectionDragData data;
        ASSERT_TRUE(CDragData::readSelection(mime.get(), &data));
        const CTextSelectable* expected = row == header(0)->child(11)  ? late
                                          : row == header(0)->child(0) ? zones[1]
                                                                       : bodies[8];
        EXPECT_EQ(data.selectableIds, QVector<qint64>{expected->getSelectableId()});
    }
}

// Removals held together (an item deletion of many) leave both trees, their rows' selection and
// the headers as removing each selectable in turn does, whatever levels and parents they take.
TEST_F(ItemPanelTest, EntriesRemovedTogetherLeaveBothTreesAsRemovedOneByOne)
{
    struct SCase
    {
        const char* name;
        QStringList removed;
    };
    const SCase cases[] = {
        {"all, parents first", {"p", "c1", "c2", "g", "q", "d", "r"}},
        {"all, children first", {"g", "d", "c2", "c1", "r", "q", "p"}},
        {"a parent and a child of another", {"p", "d"}},
        {"a middle level", {"c1", "q"}},
        {"every child of one parent", {"c1", "c2"}},
        {"every zone", {"p", "q", "r"}},
        {"leaves only", {"g", "c2", "d"}},
    };
    const auto readTrees = [](CItemPanel* panel) { return shownAndSelectedRows(panel); };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Zone "p" holds bodies "c1" and "c2", "c1" the vertex "g"; zone "q" holds body "d"; zone
        // "r" stands alone. Zone "p" and body "d" are selected.
        QMap<QString, CTextSelectable*> made;
        made["p"] = add("p", 1);
        made["c1"] = add("c1", 2, 0, made["p"]);
        made["c2"] = add("c2", 2, 0, made["p"]);
        made["g"] = add("g", 4, 0, made["c1"]);
        made["q"] = add("q", 1);
        made["d"] = add("d", 2, 0, made["q"]);
        made["r"] = add("r", 1);
        made["p"]->setIsSelected(true);
        made["d"]->setIsSelected(true);
        m_pPanel->updateSelection();
        // A second panel of the same view lists them in the same order and loses them one by one.
        CItemPanel oneByOne;
        oneByOne.setViewId(1);
        oneByOne.setSimulationId(simulationId());
        oneByOne.initializeData();
        for (const QString& name : {"p", "c1", "c2", "g", "q", "d", "r"})
            oneByOne.SlotSelectableCreated(made[name]);
        oneByOne.updateSelection();
        ASSERT_EQ(readTrees(&oneByOne), readTrees(m_pPanel));
        QVector<ISelectable*> removed;
        for (const QString& name : c.removed) {
            removed << made[name];
            oneByOne.SlotSelectableDeleted(made[name]);
        }
        {
            const CSelectableManager::CEntryRemovals together;
            for (ISelectable* selectable : removed)
                SelectableManager()->removeSelectables({selectable}, false);
            // The headers count what is left at once; the rows go when the removals end.
            EXPECT_EQ(visibleRows(categoryTree()).filter(QRegularExpression("^[A-Z]")),
                      visibleRows(oneByOne.findChild<CTreeWidget*>("m_pCategoryTreeList"))
                          .filter(QRegularExpression("^[A-Z]")));
        }
        EXPECT_EQ(readTrees(m_pPanel), readTrees(&oneByOne));
        for (CTextSelectable* selectable : made)
            remove(selectable);
        EXPECT_EQ(visibleRows(hierarchyTree()), QStringList());
        EXPECT_EQ(visibleRows(categoryTree()), (QStringList{"Zones", "Bodies", "Vertices"}));
    }
}

// Additions held together (a load of many) leave both trees, the headers, the filter's hidden rows
// and the selection as listing each selectable in turn does, whatever order they come in: parents
// after their children, item orders that go before rows listed already, one removed and one
// selected while they wait.
TEST_F(ItemPanelTest, EntriesAddedTogetherLeaveBothTreesAsAddedOneByOne)
{
    struct SCase
    {
        const char* name;
        QStringList order;
        QString filter;
    };
    const QStringList parentsFirst{"p", "c1", "c2", "g", "q", "d", "r"};
    const SCase cases[] = {
        {"parents first", parentsFirst, ""},
        {"children first", {"g", "d", "c2", "c1", "r", "q", "p"}, ""},
        {"a parent after its child", {"c1", "g", "p", "q", "d", "c2", "r"}, ""},
        {"item orders mixed", {"r", "q", "p", "d", "c1", "g", "c2"}, ""},
        {"filtered, parents first", parentsFirst, "g"},
        {"filtered, children first", {"g", "d", "c2", "c1", "r", "q", "p"}, "c"},
    };
    const auto readTrees = [](CItemPanel* panel) {
        const auto* category = panel->findChild<CTreeWidget*>("m_pCategoryTreeList");
        const auto* hierarchy = panel->findChild<CTreeWidget*>("m_pHierarchyTreeList");
        QStringList rows = shownAndSelectedRows(panel);
        // Every row, hidden or not, with its place.
        std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* row, int depth) {
            rows << QString(depth, '+') + row->text(0) + (row->isHidden() ? " hidden" : "");
            for (int child = 0; child < row->childCount(); ++child)
                walk(row->child(child), depth + 1);
        };
        for (const QTreeWidget* tree : {category, hierarchy})
            for (int row = 0; row < tree->topLevelItemCount(); ++row)
                walk(tree->topLevelItem(row), 0);
        return rows;
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Zone "z" (item order 4) is listed before. Zones "p" (order 5), "q" (2) and "r" (9); "p"
        // holds bodies "c1" and "c2", "c1" the vertex "g"; "q" holds body "d"; "x" is removed and
        // "q" selected while they wait.
        CTextSelectable* listed = add("z", 1, 4);
        QMap<QString, CTextSelectable*> made;
        const auto make = [&](const QString& name, qint64 mask, qint64 order, const QString& parent) {
            auto* s = new CTextSelectable(name, mask, simulationId(), 1, order);
            m_Selectables.emplace_back(s);
            made[name] = s;
            if (!parent.isEmpty())
                s->setParentSelectable(made[parent], false);
        };
        make("p", 1, 5, "");
        make("c1", 2, 0, "p");
        make("c2", 2, 0, "p");
        make("g", 4, 0, "c1");
        make("q", 1, 2, "");
        make("d", 2, 0, "q");
        make("r", 1, 9, "");
        make("x", 2, 1, "");
        // A second panel of the same view lists them one by one in the same order.
        CItemPanel oneByOne;
        oneByOne.setViewId(1);
        oneByOne.setSimulationId(simulationId());
        oneByOne.initializeData();
        oneByOne.SlotSelectableCreated(listed);
        for (CItemPanel* panel : {&oneByOne, m_pPanel})
            panel->findChild<QLineEdit*>("m_pFilterE")->setText(c.filter);
        {
            const CSelectableManager::CEntryAdditions together;
            // The registered panel waits; the other is told of each in turn.
            for (const QString& name : c.order)
                SelectableManager()->addSelectable(made[name]);
            SelectableManager()->addSelectable(made["x"]);
            for (const QString& name : c.order)
                oneByOne.SlotSelectableCreated(made[name]);
            oneByOne.SlotSelectableCreated(made["x"]);
            // Waiting: nothing of them is in the trees yet.
            EXPECT_EQ(categoryTree()->topLevelItem(0)->childCount(), 1);
            oneByOne.SlotSelectableDeleted(made["x"]);
            remove(made["x"]);
            made["q"]->setIsSelected(true);
            oneByOne.updateSelection();
            m_pPanel->updateSelection();
        }
        EXPECT_EQ(readTrees(m_pPanel), readTrees(&oneByOne));
        EXPECT_EQ(header(0)->text(0), "Zones (1 / 4)");
        made["q"]->setIsSelected(false);
        for (CTextSelectable* selectable : made)
            if (SelectableManager()->isFound(selectable))
                remove(selectable);
        remove(listed);
        m_pPanel->findChild<QLineEdit*>("m_pFilterE")->clear();
        EXPECT_EQ(visibleRows(hierarchyTree()), QStringList());
        EXPECT_EQ(visibleRows(categoryTree()), (QStringList{"Zones", "Bodies", "Vertices"}));
    }
}

// Nested holds of additions keep the selectables of every panel they reach waiting until the
// outermost ends; each panel then lists its own.
TEST_F(ItemPanelTest, NestedHoldsOfAdditionsListInEveryPanelWhenTheOutermostEnds)
{
    SRegisteredSimulation second(2);
    auto* other = qobject_cast<CItemPanel*>(SimulationManager()->getItemPanel(2, second.id));
    ASSERT_NE(other, nullptr);
    auto* mine = new CTextSelectable("mine", 1, simulationId(), 1, 0);
    auto* theirs = new CTextSelectable("theirs", 1, second.id, 2, 0);
    m_Selectables.emplace_back(mine);
    m_Selectables.emplace_back(theirs);
    const auto zones = [](CItemPanel* panel) {
        return childTexts(panel->findChild<CTreeWidget*>("m_pCategoryTreeList")->topLevelItem(0));
    };
    {
        const CSelectableManager::CEntryAdditions together;
        SelectableManager()->addSelectable(mine);
        {
            const CSelectableManager::CEntryAdditions inner;
            SelectableManager()->addSelectable(theirs);
        }
        EXPECT_EQ(zones(m_pPanel), QStringList());
        EXPECT_EQ(zones(other), QStringList());
    }
    EXPECT_EQ(zones(m_pPanel), QStringList{"mine"});
    EXPECT_EQ(zones(other), QStringList{"theirs"});
    remove(mine);
    remove(theirs);
}
