#pragma once

#include "ui/docks/CDockWidget.h"

#include <QFont>
#include <QPointF>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QVector>

class CCustomDataWidget;
class CDataProperty;
class CDataPropertyPack;
class QTableWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

namespace Ui
{
class CAnalyzeItemPropertyDock;
}

// Which property sheet of the property dock an editor edits.
enum PropertyPack_e : qint64
{
    PropertyPack_AnalyzeItem = 0,
    PropertyPack_DataFilter = 1,
    PropertyPack_DataSource = 2
};

// Draws the property rows of the property dock's trees with a thin frame and a fixed height.
class CDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    CDelegate(QTreeWidget* view, int rowHeight);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QTreeWidget* m_pView;
    int m_nRowHeight;
};

// Shows and edits one analysis item: its own properties, the table of its
// data sources with adding and removing, and the properties of the current
// data source's filter and of the source itself. Edits go straight into the
// item, filter or source; the rows follow the managers' signals. Refreshing a
// row never writes back to the model.
class CAnalyzeItemPropertyDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CAnalyzeItemPropertyDock(QWidget* parent = nullptr);
    ~CAnalyzeItemPropertyDock() override;

    // Releases the picked points, forgets the item and hides the dock.
    void hideDock() override;
    // The property dock is no selectable receiver.
    bool getIsSelectableReceiver() const override { return false; }
    // Refills everything for the shown item.
    virtual void updateData();

    // A copy of the row names of a pack; empty for another value.
    QStringList getPropertyNameList(PropertyPack_e pack) const;
    // The sheet a pack stands for; null when there is none.
    CDataPropertyPack* getDataPropertyPack(PropertyPack_e pack) const;
    void updateAnalyzeItemTree();
    void updateDataSourceTree();
    void updateDataSourceTable();
    // Keeps the collapsed top-level rows of a tree across rebuilds.
    void BackupCollapsedCategoryList(QTreeWidget* tree);
    void applyCollapsedCategoryList(QTreeWidget* tree);
    void connectCustomDataWidget(CCustomDataWidget* widget);
    // The filter id of the current data source; -1 when there is none.
    qint64 getDataFilterId() const;

    qint64 getAnalyzeItemId() const { return m_nAnalyzeItemId; }
    qint64 getDataSourceIndex() const { return m_nDataSourceIndex; }

public slots:
    void SlotAnalyzeItemActivated(qint64 itemId);
    void SlotRefreshAll() override;
    void SlotAnalyzeItemDeleted(qint64 itemId);
    void SlotAnalyzeItemDataSourceCountChanged(qint64 itemId);
    void SlotAnalyzeItemPropertyParameterChanged(qint64 itemId, QString name, QString key);
    void SlotDataSourcePropertyParameterChanged(qint64 itemId, qint64 sourceIndex, QString name, QString key);
    void SlotFilterPropertyParameterChanged(qint64 filterId, QString name, QString key);

    void SlotFontChanged(QPoint address, QFont font);
    void SlotColorChanged(QPoint address, QColor color);
    void SlotTextChanged(QPoint address, QString text);
    void SlotIntChanged(QPoint address, qint64 value);
    void SlotDoubleChanged(QPoint address, double value);
    void SlotQPointFChanged(QPoint address, QPointF value);
    void SlotCheckboxChanged(QPoint address, bool checked);
    void SlotButtonPressed(QPoint address);

    void on_m_pCloseB_clicked();
    void on_CAnalyzeItemPropertyDock_featuresChanged(QDockWidget::DockWidgetFeatures features);
    void on_CAnalyzeItemPropertyDock_visibilityChanged(bool visible);
    void on_m_pAddDataB_clicked();
    void on_m_pRemoveDataB_clicked();
    void on_m_pDataSourceTable_itemSelectionChanged();
    void on_m_pDataSourceTable_itemChanged(QTableWidgetItem* cell);
    void on_m_pDataSourceTable_itemClicked(QTableWidgetItem* cell);

private:
    // The name and the sheet an editor address stands for; false when either is missing.
    bool resolveAddress(const QPoint& address, QString* name, CDataPropertyPack** pack) const;
    // Adds the rows of a sheet to a tree under pack p.
    void buildPropertyTree(QTreeWidget* tree, const CDataPropertyPack& sheet, PropertyPack_e pack);
    // Keeps the tree at least as wide as its widest row's least width (its label whole), so that
    // the panel is never narrowed past its rows.
    static void fitTreeToRows(QTreeWidget* tree);
    // Shows a property copy in a row: its visibility for "IsVisible", else its editor, signals blocked.
    void refreshRow(QTreeWidget* tree, QTreeWidgetItem* row, const CDataProperty& property, const QString& key);
    // The filter id of the data source at the current index; -1 when out of range.
    qint64 currentSourceFilterId() const;
    // The name and row lists of a pack.
    QStringList* nameList(PropertyPack_e pack);
    QVector<QTreeWidgetItem*>* rowList(PropertyPack_e pack);

    Ui::CAnalyzeItemPropertyDock* ui;
    bool m_bIsUpdating = false;
    qint64 m_nAnalyzeItemId = -1;
    qint64 m_nDataSourceIndex = -1;
    QStringList m_sDataSourcePropertyNameList;
    QVector<QTreeWidgetItem*> m_pDataSourceTreeItemList;
    QStringList m_sDataFilterPropertyNameList;
    QVector<QTreeWidgetItem*> m_pDataFilterTreeItemList;
    QStringList m_sAnalyzeItemPropertyNameList;
    QVector<QTreeWidgetItem*> m_pAnalyzeItemTreeItemList;
    QStringList m_sCollapsedCategoryList;
};
