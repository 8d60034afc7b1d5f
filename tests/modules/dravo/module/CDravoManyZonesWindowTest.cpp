// All the zones of a case at once in the real main window: imported from one
// grid file, selected by a click on "Zones" in the items panel, given surfaces
// and walls, deleted, and brought back by Undo and gone again by Redo, with
// every zone, condition and surface in its place and order.

#include "modules/dravo/CDravoWindowFixture.h"
#include "modules/dravo/ZoneGridFiles.h"
#include "ui/ItemPanelHeaders.h"

#include "framework/CSelectableManager.h"
#include "framework/IItemPanel.h"
#include "modules/dravo/module/DravoMasks.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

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
    // 40 blocks in pairs that overlap across their Kmin faces.
    QVector<SGridBlock> blocks;
    for (int b = 0; b < 40; ++b)
        blocks.append({IVector3D(3, 3, 2), [b](qint64 i, qint64 j, qint64 k) {
                           return DVector3D(10.0 * (b / 2) + 0.5 * (b % 2) + double(i - 1), double(j - 1),
                                            double(k - 1));
                       }});
    const QString grid = m_Folder.filePath("pairs.x");
    ASSERT_TRUE(writeGridBlocks(grid, blocks));
    m_pWindow->resize(1200, 800);
    m_pWindow->show();
    if (!QTest::qWaitForWindowExposed(m_pWindow.get()))
        GTEST_SKIP() << "no display";
    TestPrompt().answer(QStringList{grid});
    TestPrompt().answerDialog([](QDialog* list) {
        list->findChild<QPushButton*>("m_pOKB")->click();
        return list->result();
    });
    ASSERT_TRUE(trigger({"File", "Import", "Plot3D..."}));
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
