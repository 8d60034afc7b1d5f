#pragma once

#include <QtCharts/QChartView>

#include <QPoint>
#include <QVector>

class CChart;

namespace QtCharts
{
class QAbstractAxis;
}

// A chart view with the program's interaction: rubber-band zoom, panning with
// Shift and the left button, zoom about the cursor with the wheel, keys for
// zoom and scroll, a fit on the middle button, and painting the chart can
// suspend during bulk updates.
class CChartView : public QtCharts::QChartView
{
    Q_OBJECT

public:
    explicit CChartView(QWidget* parent = nullptr);
    ~CChartView() override;

    // Shows the chart (owned from now on) without animations and tells it its view.
    void SetChart(CChart* chart);
    CChart* getChart() const { return m_pChart; }
    // The scene's graphics items that belong to the axis.
    QVector<QGraphicsItem*> AxisGraphicsItems(QtCharts::QAbstractAxis* axis);
    // Paint events are ignored while suspended.
    void setPaintingSuspended(bool suspended) { m_bPaintingSuspended = suspended; }
    bool getPaintingSuspended() const { return m_bPaintingSuspended; }
    // The fraction of an axis span one wheel step inwards keeps.
    double getZoomFactor() const { return m_dZoomFactor; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The chart when it takes the view's events first.
    CChart* handler() const;

    QPoint m_LastMousePos;
    CChart* m_pChart = nullptr;
    double m_dZoomFactor = 0.9;
    bool m_bPaintingSuspended = false;
};
