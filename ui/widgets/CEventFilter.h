#pragma once

#include <QObject>

class CMultipleHandleSlider;

// Follows the mouse over the whole application while a slider handle or band
// is dragged; removes itself at the button release.
class CEventFilter : public QObject
{
public:
    CEventFilter(CMultipleHandleSlider* slider, QObject* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

    CMultipleHandleSlider* m_pSlider;
};
