/*
 * Gives the chart base its cartesian QChart and empty input handlers, so that a derived chart
 * overrides just the events it wants and the rest do nothing.
 */
#include "analysis/widgets/CChart.h"

CChart::CChart(QGraphicsItem* parent, Qt::WindowFlags flags)
    : QtCharts::QChart(QtCharts::QChart::ChartTypeCartesian, parent, flags)
{
}

CChart::~CChart() = default;

void CChart::handleMousePressEvent(QMouseEvent*) {}
void CChart::handleMouseDoubleClickEvent(QMouseEvent*) {}
void CChart::handleMouseMoveEvent(QMouseEvent*) {}
void CChart::handleMouseReleaseEvent(QMouseEvent*) {}
void CChart::handleKeyPressEvent(QKeyEvent*) {}
void CChart::handleKeyReleaseEvent(QKeyEvent*) {}
void CChart::handleWheelEvent(QWheelEvent*) {}
