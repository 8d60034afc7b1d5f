#pragma once

#include <QSlider>

// A plain slider that shows its integer value in a tool tip below its handle while it moves.
class CSliderWithValue : public QSlider
{
    Q_OBJECT

public:
    explicit CSliderWithValue(QWidget* parent = nullptr);
    CSliderWithValue(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
};
