#pragma once

#include "analysis/widgets/CAnalyzeItemWidget.h"

#include <QItemSelectionModel>

class QTableWidgetItem;

namespace Ui
{
class CTableItemWidget;
}

// Shows a table item: one row per sample of every data source, a coloured
// bullet naming the source in column 0 and one column per chosen data id.
// Keeps the table's selection and hidden rows in step with the filters'
// selected and visible flags both ways; a change that this item started
// (sender = its id) is not taken back from the filters.
class CTableItemWidget : public CAnalyzeItemWidget
{
    Q_OBJECT

public:
    CTableItemWidget(qint64 itemId, QWidget* parent);
    ~CTableItemWidget() override;

    void initialize() override;
    void addDataSourceDisplay(qint64 index) override;
    void removeDataSourceDisplay(qint64 index) override;
    void updateDataSourceDisplay(qint64 index) override;
    void updateDataSourceSampleCount(qint64 index, qint64 count) override;
    void updateDataSourceData(qint64 index) override;
    void updateDataSourceSelection(qint64 index, qint64 sampleIndex, qint64 senderId) override;
    void updateDataSourceSelection(qint64 index, QVector<qint64> sampleIndices, qint64 senderId) override;
    void updateDataSourceVisibility(qint64 index, qint64 value) override;
    void updateDataSourceVisibility(qint64 index, QVector<qint64> sampleIndices) override;

    // Column count and headers from the item.
    void updateColumnNames();
    // Rebuilds the rows of one data source.
    void updateDataSourceLines(qint64 index);
    // Removes the rows of one data source.
    void clearDataSourceLines(qint64 index);
    // The status line under the table: why the subjects of its rows cannot be measured, hidden when
    // every one can.
    void updateStatus();
    // Selects the rows of the listed samples that the filter marks selected, with the flags.
    void updateDataSourceSelectionWithFlags(qint64 index, QVector<qint64> sampleIndices, qint64 senderId,
                                            QItemSelectionModel::SelectionFlags flags);

public slots:
    // The context menu: copy, resize, show only selected.
    void SlotCustomContextMenuRequested(const QPoint& position);
    void SlotAnalyzeItemPropertyParameterChanged(qint64 itemId, QString name, QString key);
    void SlotDataSourcePropertyParameterChanged(qint64 itemId, qint64 sourceIndex, QString name, QString key);
    void SlotDoubleClicked();

private slots:
    void on_m_pTable_itemSelectionChanged();

private:
    // The table font of the item's "Font".
    QFont itemFont() const;
    // Whether the table follows a selection by scrolling.
    bool autoScroll() const;
    // The rows as ranges of consecutive rows over every column.
    QItemSelection rowRanges(QVector<int> rows) const;
    // Selects the rows (merged into ranges) with the flags; scrolls to the first when asked.
    void selectRows(QVector<int> rows, QItemSelectionModel::SelectionFlags flags);
    // Updates off or on for the widget and the table.
    void setUpdates(bool enabled);

    Ui::CTableItemWidget* ui;
    bool m_bIsUpdating = false;
    // Per data source, per sample: the cells of its row in column order.
    QVector<QVector<QVector<QTableWidgetItem*>>> m_LineList;
};
