/*
 * Keeps one real value and shows it as a 16-pixel label on its slider. setValue clamps, moves and
 * stores in one step, and refreshHandle repeats that step after the slider's range or length has
 * changed. A press only marks the handle active and records the cursor; the slider computes the
 * drag.
 */
#include "ui/widgets/CSliderHandle.h"

#include "framework/TavloResources.h"
#include "ui/widgets/CEventFilter.h"
#include "ui/widgets/CMultipleHandleSlider.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace
{
// The handle picture; a plain disc when the icon is not among the resources.
QPixmap handlePicture()
{
    initTavloResources();
    QPixmap picture(":/Icons/handle.png");
    if (!picture.isNull())
        return picture.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPixmap disc(16, 16);
    // A new pixmap's pixels are undefined until filled.
    disc.fill(Qt::transparent);
    QPainter painter(&disc);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(92, 92, 92));
    painter.setBrush(QColor(235, 235, 235));
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return disc;
}
}

// The handle is not placed here, as its position needs the slider's full handle list.
CSliderHandle::CSliderHandle(CMultipleHandleSlider* slider, qint64 index)
    : QLabel(slider), m_pSlider(slider), m_nIndex(index), m_dValue(slider->m_dMin),
      m_pEventFilter(new CEventFilter(slider, this))
{
    setPixmap(handlePicture());
    setFixedSize(16, 16);
    setAcceptDrops(true);
}

void CSliderHandle::setValue(double value)
{
    // NaN fails both comparisons and would slip through the clamp without its own test.
    if (std::isnan(value) || value < m_pSlider->m_dMin)
        value = m_pSlider->m_dMin;
    if (value > m_pSlider->m_dMax)
        value = m_pSlider->m_dMax;
    const int position = m_pSlider->getHandlePosition(m_nIndex, value);
    move(m_pSlider->orientation() == Qt::Horizontal ? QPoint(position, 0) : QPoint(0, position));
    m_dValue = value;
    // The tip rounds, so 12.3456789 shows as 12.3457; the stored value keeps full precision.
    setToolTip(QString::number(value, 'g', 6));
}

void CSliderHandle::refreshHandle()
{
    setValue(m_dValue);
}

void CSliderHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    qApp->installEventFilter(m_pEventFilter);
    m_pSlider->setDragPosition(event->globalPos());
    m_pSlider->activeHandle(m_nIndex);
    m_pSlider->clearFocus();
}

void CSliderHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_bActive = false;
}

void CSliderHandle::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pSlider->shrinkRange();
}
