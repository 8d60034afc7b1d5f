/*
 * Turns mouse, wheel, key and paint events into panning, zooming and fitting of the chart on show.
 * An input event goes first to the chart if handler() returns one, then through the view's own
 * handling whatever the chart did with it. A pan, a wheel zoom or a shortcut key ends there
 * instead of going on to the Qt base class. Panning spans several events: the press stores the
 * cursor position, each move scrolls by the difference and stores it anew, and the release
 * restores the cursor.
 */
#include "analysis/widgets/CChartView.h"

#include "analysis/widgets/CChart.h"
#include "analysis/widgets/CScatter2DChart.h"

#include <QtCharts/QValueAxis>

#include <QGraphicsItem>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>

CChartView::CChartView(QWidget* parent) : QtCharts::QChartView(parent)
{
    setRubberBand(QtCharts::QChartView::RectangleRubberBand);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
}

CChartView::~CChartView() = default;

void CChartView::SetChart(CChart* chart)
{
    if (!chart)
        return;
    // The toolkit lets go of the chart it replaces without deleting it.
    QtCharts::QChart* previous = QtCharts::QChartView::chart();
    m_pChart = chart;
    setChart(chart);
    // The old chart was read before setChart, after which chart() returns the new one. Setting the
    // chart already on show must not delete it.
    if (previous && previous != chart)
        delete previous;
    chart->setAnimationOptions(QtCharts::QChart::NoAnimation);
    // The chart reaches back through this pointer, for instance to suspend painting during a batch
    // of changes.
    chart->setChartView(this);
}

// Finds the items by trial: flips the axis's visibility, notes which scene items flip with it and
// flips it back. An item whose visibility does not follow the axis is not returned, and a null
// axis gives an empty list.
QVector<QGraphicsItem*> CChartView::AxisGraphicsItems(QtCharts::QAbstractAxis* axis)
{
    QVector<QGraphicsItem*> found;
    if (!axis)
        return found;
    // One snapshot serves both passes, so index i means the same item in both lists.
    const QList<QGraphicsItem*> all = items();
    QVector<bool> before;
    for (QGraphicsItem* item : all)
        before.append(item->isVisible());
    const bool visible = axis->isVisible();
    axis->setVisible(!visible);
    for (int i = 0; i < all.size(); ++i)
        if (all.at(i)->isVisible() != before.at(i))
            found.append(all.at(i));
    axis->setVisible(visible);
    return found;
}

// Null both without a chart and for a chart that declines, so callers need one test. The chart is
// asked anew at each event.
CChart* CChartView::handler() const
{
    return m_pChart && m_pChart->isEventHandler() ? m_pChart : nullptr;
}

void CChartView::mousePressEvent(QMouseEvent* event)
{
    if (CChart* chart = handler())
        chart->handleMousePressEvent(event);
    // Returns before the base class, which would start a rubber band with the same button.
    if ((event->buttons() & Qt::LeftButton) && (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier))
    {
        setCursor(Qt::ClosedHandCursor);
        m_LastMousePos = event->localPos().toPoint();
        return;
    }
    QtCharts::QChartView::mousePressEvent(event);
}

void CChartView::mouseMoveEvent(QMouseEvent* event)
{
    if (CChart* chart = handler())
        chart->handleMouseMoveEvent(event);
    if ((event->buttons() & Qt::LeftButton) && (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) &&
        m_pChart)
    {
        const QPoint position = event->localPos().toPoint();
        // A move of 10 right and 5 down gives scroll(-10, 5): the visible range goes left and up,
        // so the points follow the cursor. The y term is turned round because widget y grows
        // downwards.
        m_pChart->scroll(m_LastMousePos.x() - position.x(), position.y() - m_LastMousePos.y());
        m_LastMousePos = position;
        return;
    }
    QtCharts::QChartView::mouseMoveEvent(event);
}

void CChartView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (CChart* chart = handler())
        chart->handleMouseDoubleClickEvent(event);
    QGraphicsView::mouseDoubleClickEvent(event);
}

void CChartView::mouseReleaseEvent(QMouseEvent* event)
{
    if (CChart* chart = handler())
        chart->handleMouseReleaseEvent(event);
    unsetCursor();
    if (event->button() == Qt::MiddleButton)
    {
        // Only a scatter chart knows how to fit itself.
        if (auto* scatter = dynamic_cast<CScatter2DChart*>(m_pChart))
            scatter->zoomToFit();
    }
    QtCharts::QChartView::mouseReleaseEvent(event);
}

void CChartView::wheelEvent(QWheelEvent* event)
{
    if (CChart* chart = handler())
        chart->handleWheelEvent(event);
    const QPoint position = event->position().toPoint();
    // With a factor of 0.9 one step narrows the span to 90 % and a step back divides by 0.9, which
    // restores it.
    const double factor = event->angleDelta().y() >= 0 ? m_dZoomFactor : 1.0 / m_dZoomFactor;
    if (m_pChart)
    {
        // The plot area is in chart coordinates, so the cursor goes from viewport to scene to
        // chart before the two are compared.
        const QRectF area = m_pChart->plotArea();
        auto* axisX = qobject_cast<QtCharts::QValueAxis*>(m_pChart->axes(Qt::Horizontal).value(0));
        auto* axisY = qobject_cast<QtCharts::QValueAxis*>(m_pChart->axes(Qt::Vertical).value(0));
        const QPointF scenePosition = mapToScene(position);
        const QPointF inChart = m_pChart->mapFromScene(scenePosition);
        if (axisX && axisY && area.width() > 0 && area.height() > 0 && area.contains(inChart))
        {
            const double fx = (inChart.x() - area.left()) / area.width();
            // Pixels grow downwards and values upwards: the top edge gives 1, the bottom edge 0.
            const double fy = 1.0 - (inChart.y() - area.top()) / area.height();
            // The data point under the cursor stays under it.
            const auto zoom = [factor](QtCharts::QValueAxis* axis, double f) {
                // For a range of 0 to 100, f = 0.25 and factor 0.9, newMin is 0 + 25 - 22.5 = 2.5
                // and the range becomes 2.5 to 92.5; the value 25 is still a quarter of the way
                // along.
                const double span = axis->max() - axis->min();
                const double newSpan = span * factor;
                const double newMin = axis->min() + f * span - f * newSpan;
                axis->setRange(newMin, newMin + newSpan);
            };
            zoom(axisX, fx);
            zoom(axisY, fy);
            event->accept();
            return;
        }
    }
    QtCharts::QChartView::wheelEvent(event);
}

void CChartView::keyPressEvent(QKeyEvent* event)
{
    if (CChart* chart = handler())
        chart->handleKeyPressEvent(event);
    if (!m_pChart)
    {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    switch (event->key())
    {
    case Qt::Key_Plus:
        m_pChart->zoomIn();
        break;
    case Qt::Key_Minus:
        m_pChart->zoomOut();
        break;
    case Qt::Key_Left:
        m_pChart->scroll(-10, 0);
        break;
    case Qt::Key_Right:
        m_pChart->scroll(10, 0);
        break;
    case Qt::Key_Up:
        m_pChart->scroll(0, 10);
        break;
    case Qt::Key_Down:
        m_pChart->scroll(0, -10);
        break;
    default:
        QGraphicsView::keyPressEvent(event);
        break;
    }
}

void CChartView::keyReleaseEvent(QKeyEvent* event)
{
    if (CChart* chart = handler())
        chart->handleKeyReleaseEvent(event);
}

void CChartView::paintEvent(QPaintEvent* event)
{
    if (m_bPaintingSuspended)
    {
        event->ignore();
        return;
    }
    QtCharts::QChartView::paintEvent(event);
}
