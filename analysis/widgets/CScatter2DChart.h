#pragma once

#include "analysis/widgets/CChart.h"

#include <QPen>
#include <QPointF>
#include <QVector>

class CAnalyzeItem;
class CDataFilter;
class CDataSource;

namespace QtCharts
{
class QScatterSeries;
class QValueAxis;
} // namespace QtCharts

// Draws one scatter item: every data source is one scatter series of its
// visible samples (first data id across, second up) and a second series of
// hollow rings over its selected samples. Settings are read from the item by
// id on each use; the chart owns its two value axes, steps their ticks, fits
// them to the points and writes their ranges back into the item. The axes are
// category axes (value axes whose ticks are given as values) so that every tick
// label is the text of its own multiple of the step.
class CScatter2DChart : public CChart
{
    Q_OBJECT

public:
    CScatter2DChart(qint64 itemId, QGraphicsItem* parent, Qt::WindowFlags flags);
    ~CScatter2DChart() override;

    // A step of 1, 2 or 5 times a power of ten near the value: the nearest (true)
    // or the next not below it (false); 0.25 for values of 0 or less.
    static double getNiceNumber(double value, bool round);

    bool isEventHandler() const override { return true; }
    // Reports the item's activation.
    void handleMouseDoubleClickEvent(QMouseEvent* event) override;

    void setItemId(qint64 itemId) { m_nItemId = itemId; }
    qint64 getItemId() const { return m_nItemId; }
    QtCharts::QValueAxis* getAxisX() const { return m_pAxisX; }
    QtCharts::QValueAxis* getAxisY() const { return m_pAxisY; }
    // The main (false) or selection (true) series of a source slot; null when it has none.
    QtCharts::QScatterSeries* getSeries(qint64 index, bool selection) const;
    // The sample each point of the main (false) or selection (true) series shows.
    QVector<qint64> getPointSamples(qint64 index, bool selection) const;
    // How many of the filter's samples the slot has examined.
    qint64 getShownSampleCount(qint64 index) const { return m_nShownCountList.value(int(index), 0); }
    qint64 getSlotCount() const { return m_nShownCountList.size(); }
    // While cleared, fitting does nothing (the widget's first filling keeps the stored ranges).
    void setFitAllowed(bool allowed) { m_bFitAllowed = allowed; }

    // Direction, label formats and theme from the item, then the typed ranges.
    void initializeData();
    virtual void addDataSourceDisplay(qint64 index);
    virtual void removeDataSourceDisplay(qint64 index);
    // Empties a slot: no samples shown, no series.
    void clearDataSourceSeries(qint64 index);
    // Rebuilds a source from sample 0; fits the axes when asked.
    virtual void updateDataSourceDisplay(qint64 index, bool fit);
    // Draws the samples from the shown count up to the new count; a smaller count rebuilds.
    virtual void updateDataSourceSampleCount(qint64 index, qint64 count);
    // Rings follow the filter's selection of one sample (-1: every shown sample).
    virtual void updateDataSourceSelection(qint64 index, qint64 sampleIndex);
    virtual void updateDataSourceSelection(qint64 index, QVector<qint64> sampleIndices);
    // Points follow the filter's visibility of one sample (-1: every shown sample), then the axes fit.
    virtual void updateDataSourceVisibility(qint64 index, qint64 sampleIndex);
    virtual void updateDataSourceVisibility(qint64 index, QVector<qint64> sampleIndices);
    // Chart title and axis titles.
    void updateLabels();

    // Sets the axis range with ticks on about five round steps.
    void applyNiceRange(QtCharts::QValueAxis* axis, double min, double max);
    // Re-steps the ticks of one axis (null: both) for its current range.
    void applyNiceNumbers(QtCharts::QValueAxis* axis);
    // Applies the item's typed ranges to the unlocked axes (to every axis when asked).
    void updateAxesRange(bool lockedToo = false);
    // Fits the unlocked axes to the drawn points and writes the ranges into the item.
    void zoomToFit();

public slots:
    void SlotAnalyzeItemPropertyParameterChanged(qint64 nId, QString sPropertyName, QString sParameterName);
    // The titles follow the item's first source, or say there is none.
    void SlotAnalyzeItemDataSourceCountChanged(qint64 nId);
    void SlotDataSourcePropertyParameterChanged(qint64 nId, qint64 nIndex, QString sPropertyName,
                                                QString sParameterName);
    // The clicked points' samples become the selection of their filters.
    void SlotPointClicked(const QPointF& dXY);
    // Steps the ticks of the axis that moved and writes its range into the item.
    void SlotRangeChanged(qreal dMin, qreal dMax);

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;

private:
    // What a bulk update reads once: colours, pen, marker size, normalisation.
    struct SStyle
    {
        QColor color;
        QColor selectColor;
        QPen selectPen;
        qint64 markerSize = 999999;
        double offsetX = 0;
        double scaleX = 1;
        double offsetY = 0;
        double scaleY = 1;
    };

    CAnalyzeItem* item() const;
    // The filter of a source of the item; null when the item, source or filter is missing.
    CDataFilter* filter(qint64 index) const;
    // The style of a source; normalisation only when asked.
    SStyle style(qint64 index, bool normalize) const;
    // The series of a slot, made with its style on first use.
    QtCharts::QScatterSeries* mainSeries(qint64 index, const SStyle& style);
    QtCharts::QScatterSeries* selectionSeries(qint64 index, const SStyle& style);
    // Suspends or resumes the view's painting.
    void suspendPainting(bool suspend);
    // A value axis whose tick labels the chart writes itself (on the ticks' values).
    QtCharts::QValueAxis* createValueAxis();
    // Puts the axis's ticks and their labels on the multiples of its tick interval
    // inside its range, each value computed from its multiple rather than summed
    // up step by step, so that a tick at zero reads 0.
    void updateTickLabels(QtCharts::QValueAxis* axis);
    // Label formats of both axes from the item.
    void updateLabelFormats();
    // Reverse direction of one axis from the item.
    void updateDirection(bool xAxis);

    bool m_bBusy = false;
    bool m_bFitAllowed = true;
    qint64 m_nItemId = -1;
    QVector<qint64> m_nShownCountList;
    QVector<QVector<qint64>> m_MainSampleList;
    QVector<QtCharts::QScatterSeries*> m_pMainSeriesList;
    QVector<QVector<qint64>> m_SelectSampleList;
    QVector<QtCharts::QScatterSeries*> m_pSelectSeriesList;
    QtCharts::QValueAxis* m_pAxisX = nullptr;
    QtCharts::QValueAxis* m_pAxisY = nullptr;
    // The ranges of the X and Y axes of a chart without points, as the chart is made.
    QPointF m_EmptyRange[2];
};
