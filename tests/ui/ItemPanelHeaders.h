#pragma once

// The category headers of a simulation's items panel, clicked as a user
// selects all the entries of a category.

#include "framework/CSimulationManager.h"
#include "framework/IItemPanel.h"

#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

// The category tree of the simulation's items panel in the view, or null.
inline QTreeWidget* categoryTree(qint64 viewId, qint64 simulationId)
{
    QWidget* panel = SimulationManager()->getItemPanel(viewId, simulationId);
    return panel ? panel->findChild<QTreeWidget*>("m_pCategoryTreeList") : nullptr;
}

// The header of a category by its name (the text before its counts), or null.
inline QTreeWidgetItem* categoryHeader(const QTreeWidget* tree, const QString& name)
{
    for (int row = 0; tree && row < tree->topLevelItemCount(); ++row)
        if (tree->topLevelItem(row)->text(0).section(" (", 0, 0) == name)
            return tree->topLevelItem(row);
    return nullptr;
}

// A click on a category's header.
inline void clickCategoryHeader(QTreeWidget* tree, const QString& name)
{
    QTreeWidgetItem* row = categoryHeader(tree, name);
    ASSERT_TRUE(tree && row) << name.toStdString();
    tree->scrollToItem(row);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());
}
