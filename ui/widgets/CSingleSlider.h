#pragma once

#include "ui/widgets/CMultipleHandleSlider.h"

// A one-handle slider over a real range.
class CSingleSlider : public CMultipleHandleSlider
{
    Q_OBJECT

public:
    explicit CSingleSlider(QWidget* parent);

signals:
    // The handle's new value.
    void Changed(double dValue);

private slots:
    void HandleChangedIn(qint64 nHandleIndex, double dValue);
};
