#pragma once

#include "ui/widgets/CMultipleHandleSlider.h"

// A three-handle slider: minimum, current value and maximum of a real range.
class CRangeCurrentSlider : public CMultipleHandleSlider
{
    Q_OBJECT

public:
    explicit CRangeCurrentSlider(QWidget* parent);

signals:
    // The minimum handle's new value.
    void MinValueChanged(double dValue);
    // The maximum handle's new value.
    void MaxValueChanged(double dValue);
    // The current-value handle's new value.
    void CurValueChanged(double dValue);

private slots:
    void HandleChangedIn(qint64 nHandleIndex, double dValue);
};
