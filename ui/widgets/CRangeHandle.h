#pragma once

#include <QLabel>

class CEventFilter;
class CMultipleHandleSlider;

// The band between two handles of a multiple-handle slider; dragging it moves both.
class CRangeHandle : public QLabel
{
public:
    CRangeHandle(CMultipleHandleSlider* slider, qint64 first, qint64 second);

    // Places the band between the inner edges of its two handles.
    void refreshHandle();
    // Sets the two handles (x first, y second) and places the band.
    void setHandles(const QPoint& ends);

    CMultipleHandleSlider* m_pSlider;
    qint64 m_nFirst;
    qint64 m_nSecond;
    bool m_bActive = false;
    QPoint m_PressPosition;
    double m_dStartValue = 0.0;
    CEventFilter* m_pEventFilter;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
