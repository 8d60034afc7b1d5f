/*
 * Drives CCheckList through its child widgets, found by object name, and reads the outcome from
 * getResultIds after a click on the OK button. The fixture rebuilds the registries for each test
 * with one module and one simulation, and add() makes the selectables that a list then finds
 * through the manager or is handed directly. In each case a list is filled by one of its
 * initialize calls first, then rows are checked, selected or filtered, and the header texts and
 * result ids must agree with that.
 */
#include "common/QtPrinters.h"
#include "common/CTestModule.h"
#include "common/CTestSimulation.h"
#include "ui/CUiSelectionTest.h"

#include "framework/CModuleManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "selection/CSelectable.h"
#include "ui/panel/CCheckList.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace
{
class CCheckModule : public CTestModule
{
public:
    // The headers the tests expect take their names from getMaskName, so mask 4 must read "Mask4".
    CCheckModule() : CTestModule(ModuleTypeDravo, "Check") {}
    QString getMaskName(qint64 mask) const override { return QString("Mask%1").arg(mask); }
    // Mask 4 is absent here, yet tests that pass masks or selectables themselves still expect a
    // "Mask4" header.
    QVector<qint64> getCategoryMaskList(qint64) const override { return {1, 2}; }
};

class CheckListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears what an earlier test left behind. The factory has to be set before createModules,
        // and the simulation is registered once the module exists.
        resetSelectionRegistries();
        ModuleManager()->setModuleFactory(ModuleTypeDravo, [] { return new CCheckModule; });
        ModuleManager()->createModules();
        m_pSimulation = std::make_unique<SRegisteredSimulation>(1);
    }
    void TearDown() override
    {
        // The selectables go before the registries are reset; m_pSimulation outlives both, as it
        // is destroyed with the fixture.
        m_Selectables.clear();
        resetSelectionRegistries();
    }
    // The fixture owns the selectable, and the returned pointer stays valid until TearDown even
    // when the vector grows. With registered false the manager is not told of it, so a list has to
    // be given it directly.
    CTextSelectable* add(const QString& text, qint64 mask, qint64 order = 0, bool registered = true)
    {
        m_Selectables.push_back(std::make_unique<CTextSelectable>(text, mask, m_pSimulation->id, 1, order));
        if (registered)
            SelectableManager()->addSelectable(m_Selectables.back().get());
        return m_Selectables.back().get();
    }
    // The object names must stay in step with CCheckList: findChild returns null for an unknown
    // name, and the callers use the result at once.
    static QTreeWidget* tree(CCheckList& list) { return list.findChild<QTreeWidget*>("m_pTreeWidget"); }
    static void click(CCheckList& list, const char* button) { list.findChild<QPushButton*>(button)->click(); }

    std::unique_ptr<SRegisteredSimulation> m_pSimulation;
    std::vector<std::unique_ptr<CTextSelectable>> m_Selectables;
};
} // namespace

TEST_F(CheckListTest, PlainListMissingStatesAreChecked)
{
    CCheckList list;
    // One state for three entries: it applies to "a", while "b" and "c" have none and start
    // checked.
    list.initializeList(true, {"a", "b", "c"}, {false}, "Pick");
    ASSERT_EQ(tree(list)->topLevelItemCount(), 3);
    EXPECT_EQ(tree(list)->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(tree(list)->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(tree(list)->topLevelItem(2)->checkState(0), Qt::Checked);
    EXPECT_EQ(list.findChild<QLabel*>("m_pHeadlineT")->text(), "Pick");
    // A plain text format keeps QLabel from reading markup in a caption.
    EXPECT_EQ(list.findChild<QLabel*>("m_pHeadlineT")->textFormat(), Qt::PlainText);
    click(list, "m_pOKB");
    // The ids of a plain list are zero-based positions: "a" at 0 is unchecked, which leaves 1 and
    // 2.
    EXPECT_EQ(list.getResultIds(), (QVector<qint64>{1, 2}));

    // Without check boxes plain entries cannot be chosen, and the check buttons are hidden.
    CCheckList plain;
    plain.initializeList(false, {"a", "b"}, {}, "Pick");
    // isHidden is asked because the dialog is not shown here, so isVisible would be false for any
    // button.
    EXPECT_TRUE(plain.findChild<QPushButton*>("m_pCheckB")->isHidden());
    EXPECT_FALSE(tree(plain)->topLevelItem(0)->flags() & Qt::ItemIsSelectable);
    click(plain, "m_pOKB");
    EXPECT_TRUE(plain.getResultIds().isEmpty());
}

TEST_F(CheckListTest, HeadersCountCheckedEntriesAndCheckHiddenAndDisabledOnes)
{
    // The item orders 3, 1, 2, 4 differ from the order of creation, so the rows must come out as
    // b, c, a, d.
    CTextSelectable* a = add("a", 1, 3);
    CTextSelectable* b = add("b", 1, 1);
    CTextSelectable* c = add("c", 1, 2);
    CTextSelectable* d = add("d", 1, 4);
    // Mask 3 is not listed under mask 1 either, which is why that header counts four entries and
    // not five.
    add("two bits", 3);
    CTextSelectable* e = add("e", 4);
    CCheckList list;
    list.initializeList(true, m_pSimulation->id, 1, "Items", {1, 2, 4},
                        {a->getSelectableId(), b->getSelectableId(), c->getSelectableId(), 999},
                        {d->getSelectableId()});
    // Mask 2 has no selectable of its own (3 has a bit outside it): no header.
    ASSERT_EQ(tree(list)->topLevelItemCount(), 2);
    QTreeWidgetItem* header = tree(list)->topLevelItem(0);
    // a, b and c are checked and d is not, hence 3 of 4 and a partial check; the id 999 adds
    // nothing to the count.
    EXPECT_EQ(header->text(0), "Mask1 (3 / 4)");
    EXPECT_EQ(header->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(tree(list)->topLevelItem(1)->text(0), "Mask4 (0 / 1)");
    QStringList order;
    for (int child = 0; child < header->childCount(); ++child)
        order << header->child(child)->text(0);
    EXPECT_EQ(order, (QStringList{"b", "c", "a", "d"}));
    // The disabled entry shows but cannot be toggled.
    EXPECT_FALSE(header->child(3)->flags() & Qt::ItemIsEnabled);

    // The upper case "A" still matches "a" at row 2, while "b" at row 0 is hidden. The header
    // stays because it has a visible child.
    list.findChild<QLineEdit*>("m_pFilterE")->setText("A");
    EXPECT_TRUE(header->child(0)->isHidden());
    EXPECT_FALSE(header->child(2)->isHidden());
    EXPECT_FALSE(header->isHidden());

    // The filter is still set and d is disabled, so this shows that a header's check reaches rows
    // the user cannot see or toggle.
    header->setCheckState(0, Qt::Checked);
    for (int child = 0; child < header->childCount(); ++child)
        EXPECT_EQ(header->child(child)->checkState(0), Qt::Checked) << child;
    EXPECT_EQ(header->text(0), "Mask1 (4 / 4)");
    // The check button acts on the selected row, taking this header from 0 to 1 of 1.
    tree(list)->topLevelItem(1)->child(0)->setSelected(true);
    click(list, "m_pCheckB");
    EXPECT_EQ(tree(list)->topLevelItem(1)->text(0), "Mask4 (1 / 1)");
    click(list, "m_pOKB");
    // Results follow the rows from top to bottom, not the order of checking, and include the
    // disabled d.
    EXPECT_EQ(list.getResultIds(), (QVector<qint64>{b->getSelectableId(), c->getSelectableId(), a->getSelectableId(),
                                                    d->getSelectableId(), e->getSelectableId()}));
}

TEST_F(CheckListTest, GivenSelectablesGroupByAscendingMaskWithoutMaskZero)
{
    // None of these is registered, so the list can take them only from the vector. Braced
    // initialisers run left to right, which makes given.at(3) "also four".
    QVector<ISelectable*> given{add("four", 4, 0, false), add("none", 0, 0, false), add("one", 1, 0, false),
                                add("also four", 4, 0, false)};
    CCheckList list;
    list.initializeList(false, m_pSimulation->id, 1, "Given", given, {}, {});
    ASSERT_EQ(tree(list)->topLevelItemCount(), 2);
    // Without check boxes the headers carry no count.
    EXPECT_EQ(tree(list)->topLevelItem(0)->text(0), "Mask1");
    EXPECT_EQ(tree(list)->topLevelItem(1)->text(0), "Mask4");
    EXPECT_EQ(tree(list)->topLevelItem(1)->childCount(), 2);
    // Without check boxes the selected rows are the result.
    tree(list)->topLevelItem(1)->child(1)->setSelected(true);
    click(list, "m_pOKB");
    // Row 1 under mask 4 is the second selectable given with that mask, at index 3.
    EXPECT_EQ(list.getResultIds(), QVector<qint64>{given.at(3)->getSelectableId()});
}

TEST_F(CheckListTest, WidthsAndGeometryPersist)
{
    // Settings outlast a test run, and this test leaves 222 behind, so the old values must go
    // before the default width can be seen.
    QSettings().remove("checklistcolumn0");
    QSettings().remove("checklistwindowgeometry");
    {
        // The inner scope destroys the list, and the settings must hold its width and geometry
        // after that.
        CCheckList list;
        EXPECT_EQ(tree(list)->columnWidth(0), 150);
    }
    EXPECT_EQ(QSettings().value("checklistcolumn0").toInt(), 150);
    EXPECT_FALSE(QSettings().value("checklistwindowgeometry").toByteArray().isEmpty());
    {
        CCheckList list;
        // 222 differs from the default of 150, so the next list can only have it from the
        // settings.
        tree(list)->setColumnWidth(0, 222);
    }
    CCheckList again;
    EXPECT_EQ(tree(again)->columnWidth(0), 222);
}

TEST_F(CheckListTest, CoordinateSurfaceListOffersWhatCanBeCutWithItsSubjectsChecked)
{
    CTextSelectable* wing = add("wing", 1, 2);
    CTextSelectable* body = add("body", 1, 1);
    // Left out of the loop below, "label" cannot be cut and must not be offered: mask 1 then lists
    // two entries, not three.
    add("label", 1);
    CTextSelectable* tail = add("tail", 2);
    for (CTextSelectable* s : {wing, body, tail})
        s->setCanCalculatePlaneIntersection(true);
    CCoordinateSurfaceSelectable surface(8, m_pSimulation->id, 1, -1, true);
    // The surface's present subjects decide which rows start checked, here wing alone.
    surface.getPlaneIntersector()->setSubjectIdList({wing->getSelectableId()});

    CCheckList list;
    list.initializeCoordinateSurfaceList(&surface);
    EXPECT_EQ(list.windowTitle(), "Modify Coordinate Surface");
    EXPECT_EQ(list.findChild<QLabel*>("m_pHeadlineT")->text(), "Select items to intersect");
    ASSERT_EQ(tree(list)->topLevelItemCount(), 2);
    QTreeWidgetItem* header = tree(list)->topLevelItem(0);
    EXPECT_EQ(header->text(0), "Mask1 (1 / 2)");
    ASSERT_EQ(header->childCount(), 2);
    // body has item order 1 and wing 2, so body comes first although it was made second.
    EXPECT_EQ(header->child(0)->text(0), "body");
    EXPECT_EQ(header->child(1)->checkState(0), Qt::Checked);
    EXPECT_TRUE(header->child(0)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(tree(list)->topLevelItem(1)->text(0), "Mask2 (0 / 1)");
    header->child(0)->setCheckState(0, Qt::Checked);
    click(list, "m_pOKB");
    EXPECT_EQ(list.getResultIds(), (QVector<qint64>{body->getSelectableId(), wing->getSelectableId()}));
    // The surface is a local that m_Selectables does not own, so it is taken out of the manager
    // before its scope ends.
    SelectableManager()->removeSelectable(&surface, false);

    // Without a surface the list stays empty.
    CCheckList empty;
    empty.initializeCoordinateSurfaceList(nullptr);
    EXPECT_EQ(tree(empty)->topLevelItemCount(), 0);
}

TEST_F(CheckListTest, EntriesCanBeNamedAsTablesAndChartsNameThem)
{
    // Faces of two blocks, as the computational line's chooser lists them.
    QVector<qint64> faces;
    for (const char* block : {"Block 1", "Block 2"})
        for (const char* face : {"Imin", "Imax"}) {
            // Column 0 holds the block and column 1 the face, so two faces of one block differ
            // only in column 1.
            CTextSelectable* selectable = add(block, 1);
            selectable->setColumnCount(2);
            selectable->setColumnText(1, face);
            faces.append(selectable->getSelectableId());
        }
    add("alone", 1);
    CCheckList plain;
    plain.initializeList(true, m_pSimulation->id, 1, "Items", QVector<long long>{1}, QVector<long long>(),
                         QVector<long long>());
    // By default a row shows column 0 alone, which reads the same for both faces of a block.
    EXPECT_EQ(tree(plain)->topLevelItem(0)->child(0)->text(0), "Block 1");
    CCheckList list;
    // Set before initializeList fills the rows.
    list.setNamedAsCharts(true);
    list.initializeList(true, m_pSimulation->id, 1, "Select desired items", QVector<long long>{1},
                        QVector<long long>(), QVector<long long>());
    ASSERT_EQ(tree(list)->topLevelItemCount(), 1);
    QStringList names;
    for (int child = 0; child < tree(list)->topLevelItem(0)->childCount(); ++child)
        names << tree(list)->topLevelItem(0)->child(child)->text(0);
    EXPECT_EQ(names, (QStringList{"Block 1 Imin", "Block 1 Imax", "Block 2 Imin", "Block 2 Imax", "alone"}));
    // The item orders are all 0, so rows keep the order of registration and a face's index in
    // faces is also its row. Each row's name must equal the selectable's own label.
    for (qint64 id : faces)
        EXPECT_EQ(names.at(faces.indexOf(id)),
                  dynamic_cast<const CSelectable*>(SelectableManager()->getSelectable(1, m_pSimulation->id, id))->getLabel());
}
