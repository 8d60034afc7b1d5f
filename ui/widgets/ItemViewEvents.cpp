/*
 * Decides for the item views what a released key or a drop means.
 */
#include "ui/widgets/ItemViewEvents.h"

#include <QDropEvent>
#include <QKeyEvent>

ReleasedKey_e getReleasedKey(const QKeyEvent* event, bool editing)
{
    // During editing, Delete and Return belong to the editor's text.
    if (editing)
        return ReleasedKeyNone;
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return ReleasedKeyDelete;
    case Qt::Key_Return:
        return ReleasedKeyReturn;
    default:
        return ReleasedKeyNone;
    }
}

bool getIsDropFromThisProcess(const QDropEvent* event)
{
    return event->source() != nullptr;
}
