#pragma once

#include "analysis/widgets/CAnalyzeItemWidget.h"

class CScatter2DChart;

namespace Ui
{
class CScatter2DWidget;
}

// Shows a scatter item: one chart view with one scatter chart, to which it
// passes every change of the item's sources and properties.
class CScatter2DWidget : public CAnalyzeItemWidget
{
    Q_OBJECT

public:
    CScatter2DWidget(qint64 itemId, QWidget* parent);
    ~CScatter2DWidget() override;

    // The widget's and the chart's item.
    void setItemId(qint64 itemId) override;
    qint64 getItemId() const override { return m_nItemId; }
    // Axis settings from the item, then every source, keeping the stored ranges.
    void initialize() override;
    void addDataSourceDisplay(qint64 index) override;
    void removeDataSourceDisplay(qint64 index) override;
    // Rebuilds the source and fits the axes.
    void updateDataSourceDisplay(qint64 index) override;
    void updateDataSourceSampleCount(qint64 index, qint64 count) override;
    void updateDataSourceData(qint64 index) override;
    void updateDataSourceSelection(qint64 index, qint64 sampleIndex, qint64 senderId) override;
    void updateDataSourceSelection(qint64 index, QVector<qint64> sampleIndices, qint64 senderId) override;
    void updateDataSourceVisibility(qint64 index, qint64 value) override;
    void updateDataSourceVisibility(qint64 index, QVector<qint64> sampleIndices) override;

    CScatter2DChart* getChart() const { return m_pChart; }

public slots:
    void SlotAnalyzeItemPropertyParameterChanged(qint64 nId, QString sPropertyName, QString sParameterName);
    void SlotAnalyzeItemDataSourceCountChanged(qint64 nId);
    void SlotDataSourcePropertyParameterChanged(qint64 nId, qint64 nIndex, QString sPropertyName,
                                                QString sParameterName);
    // The chart has no context menu.
    void SlotCustomContextMenuRequested(const QPoint& position);

private:
    Ui::CScatter2DWidget* ui;
    CScatter2DChart* m_pChart = nullptr;
};
