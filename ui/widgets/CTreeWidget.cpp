#include "ui/widgets/CTreeWidget.h"

#include "ui/panel/IMimeDataHandler.h"
#include "ui/panel/IMimeDataSupplier.h"
#include "ui/widgets/ItemViewEvents.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

CTreeWidget::CTreeWidget(QWidget* parent) : QTreeWidget(parent)
{
    setMouseTracking(true);
    setItemDelegate(&m_ItemDelegate);
}

void CTreeWidget::changeParent(QTreeWidgetItem* item, QTreeWidgetItem* newParent)
{
    if (!item || item->parent() == newParent)
        return;
    // The model's row of an item is found from its last place, or from the end: rows added last
    // are found at once.
    const int row = item->treeWidget() == this ? indexFromItem(item).row() : -1;
    if (QTreeWidgetItem* parent = item->parent()) {
        if (row >= 0 && parent->child(row) == item)
            parent->takeChild(row);
        else
            parent->removeChild(item);
    } else if (row >= 0 && topLevelItem(row) == item)
        takeTopLevelItem(row);
    else {
        const int index = indexOfTopLevelItem(item);
        if (index >= 0)
            takeTopLevelItem(index);
    }
    if (newParent)
        newParent->addChild(item);
    else
        addTopLevelItem(item);
}

void CTreeWidget::selectRows(const std::function<bool(QTreeWidgetItem*)>& selected)
{
    // Runs of neighbouring rows of one parent, each one range of the selection once it is known
    // to change.
    QVector<QPair<QTreeWidgetItem*, QTreeWidgetItem*>> runs;
    QVector<QPair<QTreeWidgetItem*, bool>> disabled;
    bool changed = false;
    const auto walk = [&](QTreeWidgetItem* parent, const auto& walkChildren) -> void {
        const int count = parent ? parent->childCount() : topLevelItemCount();
        QTreeWidgetItem* first = nullptr;
        QTreeWidgetItem* last = nullptr;
        for (int row = 0; row < count; ++row) {
            QTreeWidgetItem* item = parent ? parent->child(row) : topLevelItem(row);
            const bool wanted = selected(item);
            changed = changed || wanted != item->isSelected();
            if (wanted) {
                if (!first)
                    first = item;
                last = item;
            } else if (first) {
                runs.append(qMakePair(first, last));
                first = nullptr;
            }
            if (!(item->flags() & Qt::ItemIsEnabled))
                disabled.append(qMakePair(item, wanted));
            if (item->childCount() > 0)
                walkChildren(item, walkChildren);
        }
        if (first)
            runs.append(qMakePair(first, last));
    };
    walk(nullptr, walk);
    if (!changed)
        return;
    QItemSelection selection;
    selection.reserve(runs.size());
    const int lastColumn = qMax(columnCount() - 1, 0);
    for (const QPair<QTreeWidgetItem*, QTreeWidgetItem*>& run : qAsConst(runs))
        selection.append(QItemSelectionRange(indexFromItem(run.first, 0), indexFromItem(run.second, lastColumn)));
    // The selection model compares a new selection with the old one range by range, and merges a
    // range it is to widen to whole rows with every range before it: the selection goes empty
    // first, then takes the ranges, each spanning its rows already, in one change. Between a few
    // ranges and a few, the comparison tells the rows that change alone, in one step to the same
    // state. Nothing is painted and nobody is told meanwhile.
    QItemSelectionModel* model = selectionModel();
    {
        const QSignalBlocker blocker(this);
        const bool updates = updatesEnabled();
        setUpdatesEnabled(false);
        constexpr int FewRanges = 32;
        if (disabled.isEmpty() && selection.size() <= FewRanges && model->selection().size() <= FewRanges) {
            model->select(selection, QItemSelectionModel::ClearAndSelect);
        } else {
            model->select(QItemSelection(), QItemSelectionModel::Clear);
            // A change of the selection passes over disabled rows: each is told its state itself, on
            // an empty selection, which it leaves empty.
            for (const QPair<QTreeWidgetItem*, bool>& row : qAsConst(disabled)) {
                if (row.first->isSelected() == row.second)
                    continue;
                row.first->setSelected(row.second);
                model->select(QItemSelection(), QItemSelectionModel::Clear);
            }
            model->select(selection, QItemSelectionModel::Select);
        }
        setUpdatesEnabled(updates);
    }
    emit itemSelectionChanged();
}

void CTreeWidget::mousePressEvent(QMouseEvent* event)
{
    QTreeWidget::mousePressEvent(event);
    emit SignalMousePress(event->button(), m_nTreeId);
}

void CTreeWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    emit SignalMouseRelease(event->button(), m_nTreeId);
}

void CTreeWidget::mouseMoveEvent(QMouseEvent* event)
{
    QTreeWidget::mouseMoveEvent(event);
    emit SignalItemHover(itemAt(event->pos()), m_nTreeId);
}

void CTreeWidget::keyReleaseEvent(QKeyEvent* event)
{
    const ReleasedKey_e key = getReleasedKey(event, state() == QAbstractItemView::EditingState);
    const QList<QTreeWidgetItem*> items = key == ReleasedKeyDelete ? selectedItems() : QList<QTreeWidgetItem*>();
    if (!items.isEmpty())
        emit SignalDeleteItem(items, m_nTreeId);
    else if (key == ReleasedKeyReturn)
        emit SignalEnterPressed();
}

bool CTreeWidget::getIsLocalDrop(const QDropEvent* event) const
{
    return getIsDropFromThisProcess(event);
}

void CTreeWidget::dropEvent(QDropEvent* event)
{
    const QList<QTreeWidgetItem*> moved = selectedItems();
    m_pDropItem = itemAt(event->posF().toPoint());
    if (m_pMimeDataHandler) {
        if (!getIsLocalDrop(event)) {
            event->ignore();
            return;
        }
        m_pMimeDataHandler->handleMimeData(m_nTreeId, event->mimeData());
        event->acceptProposedAction();
        return;
    }
    QTreeWidget::dropEvent(event);
    emit SignalItemsMoved(moved, m_nTreeId);
}

QMimeData* CTreeWidget::mimeData(const QList<QTreeWidgetItem*> items) const
{
    if (m_pMimeDataSupplier)
        return m_pMimeDataSupplier->supplyTreeMimeData(m_nTreeId, items);
    return QTreeWidget::mimeData(items);
}
