/*
 * Paints the whole button itself from the checked state, without the base class, so no text or
 * icon appears.
 */
#include "ui/widgets/CSwitchButton.h"

#include <QPainter>
#include <QRadialGradient>

CSwitchButton::CSwitchButton(QWidget* parent) : QPushButton(parent)
{}

void CSwitchButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int width = this->width();
    const int height = this->height();

    QBrush track = painter.brush();
    // A fresh painter's brush has no fill pattern and would leave the track empty.
    track.setStyle(Qt::SolidPattern);
    track.setColor(isChecked() ? QColor(30, 144, 255) : QColor(200, 200, 200));
    painter.setBrush(track);
    painter.drawRect(0, 0, width - 4, height - 4);

    QRadialGradient gradient(0.5, 0.5, 1.0, 0.5, 0.5);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0.0, QColor(250, 250, 250));
    gradient.setColorAt(0.4, QColor(230, 230, 230));
    gradient.setColorAt(0.8, QColor(220, 220, 220));
    painter.setBrush(gradient);

    const int trackWidth = width - 4;
    const int right = width - 5;
    const int left = isChecked() ? right / 2 : 2;
    // At width 60 the knob spans 2 to 28 when off and 27 to 53 when on.
    const int knobRight = left + trackWidth / 2 - 2;
    const int bottom = height - 7;
    painter.drawRect(QRect(QPoint(left, 2), QPoint(knobRight, bottom)));
}
