#pragma once

#include "ui/widgets/CMultipleHandleSlider.h"

// A two-handle slider: minimum and maximum of a real range.
class CRangeSlider : public CMultipleHandleSlider
{
    Q_OBJECT

public:
    explicit CRangeSlider(QWidget* parent);

signals:
    // The minimum handle's new value.
    void MinValueChanged(double dValue);
    // The maximum handle's new value.
    void MaxValueChanged(double dValue);

private slots:
    void HandleChangedIn(qint64 nHandleIndex, double dValue);
};
