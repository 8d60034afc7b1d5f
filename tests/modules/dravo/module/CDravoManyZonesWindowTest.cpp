// The zones of a case, all or many at once, in the real main window: imported from one
// grid file, selected by a click on "Zones" in the items panel, given surfaces
// and walls, deleted, and brought back by Undo and gone again by Redo, with
// every zone, condition and surface in its place and order.

#include "modules/dravo/CDravoWindowFixture.h"
#include "modules/dravo/ZoneGridFiles.h"
#include "ui/ItemPanelHeaders.h"

#include "framework/CSelectableManager.h"
#include "framework/IItemPanel.h"
#include "modules/dravo/module/DravoMasks.h"
#include "selection/CSelectable.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace
{
class CDravoManyZonesWindowTest : public CDravoWindowFixture
{
protected:
    QTreeWidget* categoryTree() const { return ::categoryTree(m_pWindow->getActiveViewId(), m_pSimulation->getId()); }
    QTreeWidgetItem* header(const QString& name) const { return categoryHeader(categoryTree(), name); }
    // The header's text, then the texts of its entries in order.
    QStringList rows(const QString& name) const
    {
        const QTreeWidgetItem* category = header(name);
        if (!category)
            return {};
        QStringList texts{category->text(0)};
        for (int child = 0; child < category->childCount(); ++child)
            texts << category->child(child)->text(0);
        return texts;
    }
    // A click on a category's header, as a user selects all its entries.
    void clickHeader(const QString& name) { clickCategoryHeader(categoryTree(), name); }
    // Shows the window and imports 40 blocks, in pairs that overlap across their Kmin faces, as
    // zones; false without a display.
    bool showAndImportPairs()
    {
        QVector<SGridBlock> blocks;
        for (int b = 0; b < 40; ++b)
            blocks.append({IVector3D(3, 3, 2), [b](qint64 i, qint64 j, qint64 k) {
                               return DVector3D(10.0 * (b / 2) + 0.5 * (b % 2) + double(i - 1), double(j - 1),
                                                double(k - 1));
                           }});
        const QString grid = m_Folder.filePath("pairs.x");
        EXPECT_TRUE(writeGridBlocks(grid, blocks));
        m_pWindow->resize(1200, 800);
        m_pWindow->show();
        if (!QTest::qWaitForWindowExposed(m_pWindow.get()))
            return false;
        TestPrompt().answer(QStringList{grid});
        TestPrompt().answerDialog([](QDialog* list) {
            list->findChild<QPushButton*>("m_pOKB")->click();
            return list->result();
        });
        EXPECT_TRUE(trigger({"File", "Import", "Plot3D..."}));
        return true;
    }
    int selected(qint64 mask) const
    {
        return SelectableManager()
            ->getSelectedSelectableList(m_pWindow->getActiveViewId(), m_pSimulation->getId(), mask)
            .size();
    }
    int count(qint64 mask) const
    {
        return SelectableManager()->getSelectableList(-1, m_pSimulation->getId(), mask, false).size();
    }
};
} // namespace

TEST_F(CDravoManyZonesWindowTest, AllZonesAreSelectedEditedDeletedAndBroughtBackInTheirOrder)
{
    if (!showAndImportPairs())
        GTEST_SKIP() << "no display";
    ASSERT_EQ(count(DravoMask::Zones), 40);

    clickHeader("Zones");
    EXPECT_EQ(selected(DravoMask::Zones), 40);
    EXPECT_EQ(header("Zones")->text(0), "Zones (40 / 40)");
    EXPECT_EQ(categoryTree()->selectedItems().size(), 40);
    ASSERT_TRUE(trigger({"Create", "Surface"}));
    clickHeader("Zones");
    ASSERT_TRUE(trigger({"Create", "Boundary Condition", "Wall"}));
    EXPECT_EQ(count(DravoMask::Surfaces), 40);
    EXPECT_EQ(count(DravoMask::BoundaryConditions), 40);
    const QStringList zones = rows("Zones");
    const QStringList walls = rows("Boundary Conditions");
    const QStringList surfaces = rows("Surfaces");
    ASSERT_EQ(zones.size(), 41);
    ASSERT_EQ(walls.size(), 41);
    ASSERT_EQ(surfaces.size(), 41);
    const QStringList input = inputFile();

    clickHeader("Zones");
    TestPrompt().answer(int(PromptButton::Yes));
    ASSERT_TRUE(trigger({"Edit", "Delete"}));
    EXPECT_EQ(count(DravoMask::Zones), 0);
    EXPECT_EQ(count(DravoMask::BoundaryConditions), 0);
    EXPECT_EQ(count(DravoMask::Surfaces), 0);
    EXPECT_EQ(rows("Zones"), QStringList{"Zones"});

    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    EXPECT_EQ(rows("Zones").mid(1), zones.mid(1));
    EXPECT_EQ(rows("Boundary Conditions").mid(1), walls.mid(1));
    EXPECT_EQ(rows("Surfaces").mid(1), surfaces.mid(1));
    EXPECT_EQ(inputFile(), input);
    // Zones brought back from their bytes keep their grid file's stored path as well.
    const QByteArray model = m_pSimulation->saveToByteArray();

    ASSERT_TRUE(trigger({"Edit", "Redo"}));
    EXPECT_EQ(count(DravoMask::Zones), 0);
    EXPECT_EQ(count(DravoMask::Surfaces), 0);
    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    EXPECT_EQ(rows("Zones").mid(1), zones.mid(1));
    EXPECT_EQ(m_pSimulation->saveToByteArray(), model);
    EXPECT_EQ(inputFile(), input);
}

TEST_F(CDravoManyZonesWindowTest, SomeOrAllZonesDeletedLeaveTheRestInOrderThroughUndoAndRedo)
{
    if (!showAndImportPairs())
        GTEST_SKIP() << "no display";
    ASSERT_EQ(count(DravoMask::Zones), 40);
    clickHeader("Zones");
    ASSERT_TRUE(trigger({"Create", "Surface"}));
    clickHeader("Zones");
    ASSERT_TRUE(trigger({"Create", "Boundary Condition", "Wall"}));
    const QStringList zones = rows("Zones");
    const QStringList walls = rows("Boundary Conditions");
    const QStringList surfaces = rows("Surfaces");
    ASSERT_EQ(zones.size(), 41);
    const qint64 view = m_pWindow->getActiveViewId();
    const QVector<ISelectable*> all =
        SelectableManager()->getSelectableList(view, m_pSimulation->getId(), DravoMask::Zones, false);
    ASSERT_EQ(all.size(), 40);

    struct SCase
    {
        const char* name;
        std::function<bool(int)> deleted;
    };
    const std::vector<SCase> cases = {
        {"every other", [](int n) { return n % 2 == 1; }},
        {"first half", [](int n) { return n < 20; }},
        {"all", [](int) { return true; }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        QVector<ISelectable*> chosen;
        QStringList left;
        const QVector<ISelectable*> now =
            SelectableManager()->getSelectableList(view, m_pSimulation->getId(), DravoMask::Zones, false);
        ASSERT_EQ(now.size(), 40);
        for (int n = 0; n < now.size(); ++n) {
            if (c.deleted(n))
                chosen.append(now.at(n));
            else
                left << dynamic_cast<CSelectable*>(now.at(n))->getColumnText(0);
        }
        SelectableManager()->selectOnly(view, m_pSimulation->getId(), chosen);
        EXPECT_EQ(header("Zones")->text(0), QString("Zones (%1 / 40)").arg(chosen.size()));
        TestPrompt().answer(int(PromptButton::Yes));
        ASSERT_TRUE(trigger({"Edit", "Delete"}));
        const int kept = 40 - chosen.size();
        EXPECT_EQ(count(DravoMask::Zones), kept);
        EXPECT_EQ(count(DravoMask::Surfaces), kept);
        EXPECT_EQ(count(DravoMask::BoundaryConditions), kept);
        // The rest keep their rows in order; the header counts them, none selected.
        const QStringList after = rows("Zones");
        EXPECT_EQ(after.mid(1), left);
        EXPECT_EQ(after.value(0), kept ? QString("Zones (0 / %1)").arg(kept) : QString("Zones"));
        EXPECT_EQ(rows("Boundary Conditions").size(), kept + 1);
        EXPECT_EQ(rows("Surfaces").size(), kept + 1);
        EXPECT_EQ(categoryTree()->selectedItems().size(), 0);

        ASSERT_TRUE(trigger({"Edit", "Undo"}));
        EXPECT_EQ(rows("Zones").mid(1), zones.mid(1));
        EXPECT_EQ(rows("Boundary Conditions").mid(1), walls.mid(1));
        EXPECT_EQ(rows("Surfaces").mid(1), surfaces.mid(1));
        EXPECT_EQ(count(DravoMask::Zones), 40);
        EXPECT_TRUE(rows("Zones").value(0).endsWith(" / 40)")) << rows("Zones").value(0).toStdString();

        ASSERT_TRUE(trigger({"Edit", "Redo"}));
        EXPECT_EQ(rows("Zones"), after);
        EXPECT_EQ(count(DravoMask::Surfaces), kept);
        ASSERT_TRUE(trigger({"Edit", "Undo"}));
        EXPECT_EQ(rows("Zones").mid(1), zones.mid(1));
        EXPECT_EQ(count(DravoMask::BoundaryConditions), 40);
    }
}
