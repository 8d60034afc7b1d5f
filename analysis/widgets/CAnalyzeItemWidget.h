#pragma once

#include <QVector>
#include <QWidget>

class CDataFilter;

// The base of the widgets that draw an analysis item (table, chart). The item
// (found by id through AnalyzeItemManager() on each use) tells its widgets of
// every change of its data sources; the base hands drags and drops on the
// widget to the item and reports a double click as the item's activation.
class CAnalyzeItemWidget : public QWidget
{
    Q_OBJECT

public:
    // A widget showing the item, taking whatever size its pane gives it.
    CAnalyzeItemWidget(qint64 itemId, QWidget* parent);
    ~CAnalyzeItemWidget() override;

    virtual void setItemId(qint64 itemId) { m_nItemId = itemId; }
    virtual qint64 getItemId() const { return m_nItemId; }
    // Builds the display of every current data source; once per widget.
    virtual void initialize() = 0;
    // A data source was appended at the index.
    virtual void addDataSourceDisplay(qint64 index) = 0;
    // The data source at the index is about to be removed.
    virtual void removeDataSourceDisplay(qint64 index) = 0;
    // The data source at the index was replaced or its data ids changed.
    virtual void updateDataSourceDisplay(qint64 index) = 0;
    // Its filter's sample count changed.
    virtual void updateDataSourceSampleCount(qint64 index, qint64 count) = 0;
    // Its filter's sample values changed.
    virtual void updateDataSourceData(qint64 index) = 0;
    // One sample's selection (-1: all) changed; senderId is the item that started it.
    virtual void updateDataSourceSelection(qint64 index, qint64 sampleIndex, qint64 senderId) = 0;
    // The selection became exactly these samples.
    virtual void updateDataSourceSelection(qint64 index, QVector<qint64> sampleIndices, qint64 senderId) = 0;
    // Visibility change with one value.
    virtual void updateDataSourceVisibility(qint64 index, qint64 value) = 0;
    // The visible samples changed.
    virtual void updateDataSourceVisibility(qint64 index, QVector<qint64> sampleIndices) = 0;

    // The filter of the item's data source at the index; null when the item, the source or the filter is missing.
    CDataFilter* getDataFilter(qint64 index) const;

protected:
    // Accepts a drag of this process that the item takes.
    void dragEnterEvent(QDragEnterEvent* event) override;
    // Hands a drop of this process to the item.
    void dropEvent(QDropEvent* event) override;
    // Reports the item's activation.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    qint64 m_nItemId = -1;
};
