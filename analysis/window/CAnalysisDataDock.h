#pragma once

#include "ui/panel/IMimeDataSupplier.h"

#include <QDockWidget>
#include <QVector>

class QTreeWidgetItem;

namespace Ui
{
class CAnalysisDataDock;
}

// The "Analysis Data" explorer of the analysis window: every analysis item
// under its category row ("Table" above "Plot"), kept in step with the item
// manager. Clicks and activations become the items' own signals; a drag
// carries the dragged items' ids in the analysis layout of the drag data.
class CAnalysisDataDock : public QDockWidget, public IMimeDataSupplier
{
    Q_OBJECT

public:
    explicit CAnalysisDataDock(QWidget* parent = nullptr);
    // Stops following the manager before the rows go.
    ~CAnalysisDataDock() override;

    // Empties the tree and connects the tree and the manager.
    void initializeData();
    // The analysis layout with one id per dragged row (-1 for a row that is no item row).
    QMimeData* supplyTreeMimeData(qint64 id, QList<QTreeWidgetItem*> items) const override;
    // Forgets a row and every row below it (the rows stay in the tree).
    void clearItemChildren(QTreeWidgetItem* node);

    // The row of an item; null when it has none.
    QTreeWidgetItem* getItemNode(qint64 itemId) const;
    // The row of a category; null when it has none.
    QTreeWidgetItem* getCategoryNode(qint64 category) const;

public slots:
    void SlotAnalyzeItemCreated(qint64 itemId);
    void SlotAnalyzeItemDeleted(qint64 itemId);
    void SlotAnalyzeItemSelected(qint64 itemId);
    void SlotAnalyzeItemNameChanged(qint64 itemId);
    // Builds the item's row anew.
    void SlotAnalyzeItemRunChanged(qint64 itemId);
    void SlotCustomContextMenuRequested(const QPoint& point);
    void on_m_pExplorerTree_itemActivated(QTreeWidgetItem* node, int column);
    void on_m_pExplorerTree_itemSelectionChanged();

private:
    // The category of a row; 2 for a row that is no category row.
    qint64 nodeCategory(QTreeWidgetItem* node) const;

    Ui::CAnalysisDataDock* ui;
    bool m_bIsSelecting = false;
    QVector<qint64> m_nItemIdList;
    QVector<QTreeWidgetItem*> m_pItemNodeList;
    QVector<qint64> m_nCategoryIdList;
    QVector<QTreeWidgetItem*> m_pCategoryNodeList;
};
