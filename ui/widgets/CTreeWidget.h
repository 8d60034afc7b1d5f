#pragma once

#include "ui/panel/CItemDelegate.h"

#include <QTreeWidget>

#include <functional>

class IMimeDataHandler;
class IMimeDataSupplier;

// A tree that re-emits its mouse, hover and key events with the id its owner
// gave it, leaves the data of a drag to a supplier and hands a drop to a
// handler instead of moving rows itself.
class CTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit CTreeWidget(QWidget* parent = nullptr);

    // Moves a row with its subtree under a new parent row, or to the top level for null.
    void changeParent(QTreeWidgetItem* item, QTreeWidgetItem* newParent);
    // Makes exactly the rows for which selected answers true the tree's selection, in one change
    // (rows selected one at a time cost a merge with every range selected before them).
    void selectRows(const std::function<bool(QTreeWidgetItem*)>& selected);

    // The object building drag data (not owned); null uses the tree's own encoding.
    void setMimeDataSupplier(IMimeDataSupplier* supplier) { m_pMimeDataSupplier = supplier; }
    IMimeDataSupplier* getMimeDataSupplier() const { return m_pMimeDataSupplier; }
    // The object receiving drops (not owned); null lets the tree move rows itself.
    void setMimeDataHandler(IMimeDataHandler* handler) { m_pMimeDataHandler = handler; }
    IMimeDataHandler* getMimeDataHandler() const { return m_pMimeDataHandler; }
    // The id passed with the signals and to the supplier and handler.
    void setTreeId(qint64 id) { m_nTreeId = id; }
    qint64 getTreeId() const { return m_nTreeId; }
    // The row under the cursor at the last drop, null over empty space.
    QTreeWidgetItem* getDropItem() const { return m_pDropItem; }
    // The delegate of all columns.
    CItemDelegate& getItemDelegate() { return m_ItemDelegate; }

signals:
    void SignalMousePress(Qt::MouseButton button, qint64 id);
    void SignalMouseRelease(Qt::MouseButton button, qint64 id);
    void SignalItemsMoved(QList<QTreeWidgetItem*> items, qint64 id);
    void SignalDeleteItem(QList<QTreeWidgetItem*> items, qint64 id);
    void SignalItemHover(QTreeWidgetItem* item, qint64 id);
    void SignalEnterPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*> items) const override;
    // Whether a drop comes from a widget of this process; drops from elsewhere never reach the handler.
    virtual bool getIsLocalDrop(const QDropEvent* event) const;

private:
    IMimeDataSupplier* m_pMimeDataSupplier = nullptr;
    IMimeDataHandler* m_pMimeDataHandler = nullptr;
    QTreeWidgetItem* m_pDropItem = nullptr;
    CItemDelegate m_ItemDelegate;
    qint64 m_nTreeId = -1;
};
