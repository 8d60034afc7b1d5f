/*
 * Draws a four-pixel band between two handles and starts the drag that moves both. The band keeps
 * only the indices and reads values and positions from the slider, so refreshHandle must run
 * whenever a joined handle moves. The start data taken on a press serves the slider's
 * eventRangeHandleMoved for the whole drag.
 */
#include "ui/widgets/CRangeHandle.h"

#include "ui/widgets/CEventFilter.h"
#include "ui/widgets/CMultipleHandleSlider.h"

#include <QApplication>
#include <QMouseEvent>

#include <cstdlib>

CRangeHandle::CRangeHandle(CMultipleHandleSlider* slider, qint64 first, qint64 second)
    : QLabel(slider), m_pSlider(slider), m_nFirst(first), m_nSecond(second),
      m_pEventFilter(new CEventFilter(slider, this))
{
    setStyleSheet("QLabel { background-color : lightblue; color : blue; }");
    setAcceptDrops(true);
    refreshHandle();
    // A child created after its parent is on screen stays hidden until shown.
    show();
}

void CRangeHandle::refreshHandle()
{
    const double first = m_pSlider->getHandleValue(m_nFirst);
    const double second = m_pSlider->getHandleValue(m_nSecond);
    if (m_pSlider->getLength() - 16 * m_pSlider->getHandleCount() < 0)
        return;
    const int a = m_pSlider->getHandlePosition(m_nFirst, first);
    const int b = m_pSlider->getHandlePosition(m_nSecond, second);
    // Slots at 20 and 100 give a band from 36 with extent 64, ending where the second handle
    // begins.
    const int low = qMin(a, b) + 16;
    const int extent = std::abs(a - b) - 16;
    if (m_pSlider->orientation() == Qt::Horizontal) {
        move(low, m_pSlider->height() / 2 - 2);
        resize(extent, 4);
    } else {
        move(m_pSlider->width() / 2 - 2, low);
        resize(4, extent);
    }
}

void CRangeHandle::setHandles(const QPoint& ends)
{
    m_nFirst = ends.x();
    m_nSecond = ends.y();
    refreshHandle();
}

void CRangeHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Installed on the application, the filter also sees mouse events outside the band.
    qApp->installEventFilter(m_pEventFilter);
    m_pSlider->activeRangeHandle();
    m_pSlider->clearFocus();
    m_PressPosition = event->globalPos();
    m_pSlider->setDragPosition(m_PressPosition);
    m_dStartValue = m_pSlider->getHandleValue(m_nFirst);
}

void CRangeHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_bActive = false;
}

void CRangeHandle::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pSlider->shrinkRange();
}
