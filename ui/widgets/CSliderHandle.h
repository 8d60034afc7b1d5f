#pragma once

#include <QLabel>

class CEventFilter;
class CMultipleHandleSlider;

// One 16 x 16 handle of a multiple-handle slider, carrying a real value.
class CSliderHandle : public QLabel
{
public:
    CSliderHandle(CMultipleHandleSlider* slider, qint64 index);

    // Pulls the value into the slider's range (NaN gives the minimum), moves
    // the handle there and shows the value as its tool tip.
    void setValue(double value);
    // Places the handle at its own value again.
    void refreshHandle();

    CMultipleHandleSlider* m_pSlider;
    qint64 m_nIndex;
    double m_dValue;
    bool m_bActive = false;
    CEventFilter* m_pEventFilter;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
