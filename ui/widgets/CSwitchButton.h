#pragma once

#include <QPushButton>

// A checkable push button drawn as an on/off switch: a track with its knob on
// the left when off and on the right when on.
class CSwitchButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CSwitchButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
