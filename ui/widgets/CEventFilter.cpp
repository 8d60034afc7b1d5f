/*
 * Passes global cursor positions to the slider and consumes moves and the release, so widgets
 * under the cursor miss them.
 */
#include "ui/widgets/CEventFilter.h"

#include "ui/widgets/CMultipleHandleSlider.h"

#include <QApplication>
#include <QMouseEvent>

CEventFilter::CEventFilter(CMultipleHandleSlider* slider, QObject* parent) : QObject(parent), m_pSlider(slider)
{
}

bool CEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        // Stored first because eventHandleMoved() takes no argument.
        m_pSlider->setDragPosition(static_cast<QMouseEvent*>(event)->globalPos());
        m_pSlider->eventHandleMoved();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // Any button's release ends the drag, before mouseReleased() runs.
        qApp->removeEventFilter(this);
        m_pSlider->mouseReleased();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
