#pragma once

#include <QtCharts/QChart>

class CChartView;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

// The base of the analysis charts: a cartesian chart that knows the view
// showing it and, when it says so, sees the view's input events first.
class CChart : public QtCharts::QChart
{
    Q_OBJECT

public:
    CChart(QGraphicsItem* parent, Qt::WindowFlags flags);
    ~CChart() override;

    // Whether the view hands its events to the handlers below.
    virtual bool isEventHandler() const { return false; }
    virtual void handleMousePressEvent(QMouseEvent* event);
    virtual void handleMouseDoubleClickEvent(QMouseEvent* event);
    virtual void handleMouseMoveEvent(QMouseEvent* event);
    virtual void handleMouseReleaseEvent(QMouseEvent* event);
    virtual void handleKeyPressEvent(QKeyEvent* event);
    virtual void handleKeyReleaseEvent(QKeyEvent* event);
    virtual void handleWheelEvent(QWheelEvent* event);
    // Keeps the view that shows the chart.
    virtual void setChartView(CChartView* view) { m_pChartView = view; }
    CChartView* getChartView() const { return m_pChartView; }

protected:
    CChartView* m_pChartView = nullptr;
};
