/*
 * Checks how updateFont applies the stored increment "Data.FontInc" to widgets and to the items of
 * trees, tables and lists. Each test puts an increment into a fresh preferences object, gives
 * fonts of known size to a widget or item, calls updateFont and reads the size back. The result is
 * the old size plus the increment, held between 1 and INT_MAX.
 */
#include "framework/CPreferences.h"

#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace
{
// Only the point size is set; the rest comes from the application's default font.
QFont sized(int points)
{
    QFont font;
    font.setPointSize(points);
    return font;
}

CPreferences withIncrement(long long increment)
{
    CPreferences preferences;
    preferences.setParameter("Data.FontInc", increment, 0LL);
    return preferences;
}
}

TEST(CPreferencesFont, WidgetsGrowWithTheirChildren)
{
    struct SCase
    {
        long long increment;
        bool apply;
        int before, after;
    };
    // 13 + 3 gives 16, while 13 - 20 would be -7 and stops at 1, the smallest size. -12 lands on 1
    // exactly and -11 gives 2, so the limit does not reach sizes above it. With apply false the
    // fonts stay as they are, whatever the increment.
    const SCase cases[] = {{3, true, 13, 16}, {-20, true, 13, 1}, {3, false, 13, 13}, {-12, true, 13, 1},
                           {-11, true, 13, 2}, {std::numeric_limits<long long>::min(), true, 13, 1}};
    for (const SCase& c : cases) {
        CPreferences preferences = withIncrement(c.increment);
        QWidget parent;
        parent.setFont(sized(c.before));
        auto* layout = new QVBoxLayout(&parent);
        auto* child = new QLabel("child", &parent);
        layout->addWidget(child);
        // With a font size of its own the child no longer inherits the parent's, so updateFont has
        // to visit it. It must also grow just once, to 16 and not 19.
        child->setFont(sized(c.before));
        preferences.updateFont(&parent, c.apply);
        EXPECT_EQ(parent.font().pointSize(), c.after) << c.increment;
        EXPECT_EQ(child->font().pointSize(), c.after) << c.increment;
    }

    CPreferences preferences = withIncrement(3);
    QWidget twice;
    twice.setFont(sized(13));
    preferences.updateFont(&twice, true);
    preferences.updateFont(&twice, true);
    // The increment is added to the current size, so each call counts: 13 + 3 + 3. Callers must
    // not update the same widget twice if they want one step.
    EXPECT_EQ(twice.font().pointSize(), 19);

    QWidget pixels;
    QFont pixelFont;
    pixelFont.setPixelSize(20);
    pixels.setFont(pixelFont);
    preferences.updateFont(&pixels, true);
    // A font set in pixels has no point size, Qt reports -1 for it, so there is nothing to add to
    // and it keeps its 20 pixels.
    EXPECT_EQ(pixels.font().pixelSize(), 20);
}

TEST(CPreferencesFont, NoIncrementOverflowsTheSize)
{
    // Sizes past the int range stop at its end; the sum never overflows.
    struct SCase
    {
        long long increment;
        int after;
    };
    // Adding 13 to the largest long long would overflow even in 64 bits, so the limit has to be
    // applied without forming that sum. INT_MAX fits in 64 bits but leaves the int range once 13
    // is added.
    const SCase cases[] = {{std::numeric_limits<long long>::max(), INT_MAX},
                           {std::numeric_limits<long long>::min(), 1},
                           {INT_MAX, INT_MAX},
                           {-(long long)INT_MAX, 1}};
    for (const SCase& c : cases) {
        QTableWidgetItem item;
        item.setData(Qt::FontRole, sized(13));
        withIncrement(c.increment).updateFont(&item, true);
        EXPECT_EQ(item.data(Qt::FontRole).value<QFont>().pointSize(), c.after) << c.increment;
    }
}

TEST(CPreferencesFont, TreesTablesAndLists)
{
    CPreferences preferences = withIncrement(2);
    QTreeWidget tree;
    tree.setColumnCount(2);
    tree.headerItem()->setData(0, Qt::FontRole, sized(10));
    auto* top = new QTreeWidgetItem(&tree);
    top->setData(1, Qt::FontRole, sized(10));
    // Puts an item without a font between the top item and this one, two levels below the top.
    auto* grandchild = new QTreeWidgetItem(new QTreeWidgetItem(top));
    grandchild->setData(0, Qt::FontRole, sized(10));
    const int treeFont = tree.font().pointSize();
    preferences.updateFont(&tree, true);
    EXPECT_EQ(tree.headerItem()->data(0, Qt::FontRole).value<QFont>().pointSize(), 12);
    EXPECT_EQ(top->data(1, Qt::FontRole).value<QFont>().pointSize(), 12);
    // Column 0 had no font, so it starts from the default font and gets the increment too.
    EXPECT_EQ(top->data(0, Qt::FontRole).value<QFont>().pointSize(), QFont().pointSize() + 2);
    // The update does not go down this far: the item keeps its 10.
    EXPECT_EQ(grandchild->data(0, Qt::FontRole).value<QFont>().pointSize(), 10);
    EXPECT_EQ(tree.font().pointSize(), treeFont);

    QTableWidget table(2, 2);
    table.setItem(0, 1, new QTableWidgetItem("x"));
    table.item(0, 1)->setData(Qt::FontRole, sized(9));
    preferences.updateFont(&table, true);
    EXPECT_EQ(table.item(0, 1)->data(Qt::FontRole).value<QFont>().pointSize(), 11);
    EXPECT_EQ(table.item(1, 1), nullptr);
    table.setItem(1, 1, new QTableWidgetItem("later"));
    // An empty cell stays empty during the update, so an item added later starts without a font.
    EXPECT_FALSE(table.item(1, 1)->data(Qt::FontRole).isValid());

    QListWidget list;
    list.addItem("a");
    list.item(0)->setData(Qt::FontRole, sized(8));
    preferences.updateFont(&list, true);
    EXPECT_EQ(list.item(0)->data(Qt::FontRole).value<QFont>().pointSize(), 10);
}
