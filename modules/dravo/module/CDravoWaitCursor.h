#pragma once

#include <QApplication>

// The wait cursor (with a window system) and one round of pending events
// while the module reads a file or a run; the cursor is restored at the end.
class CDravoWaitCursor
{
public:
    CDravoWaitCursor() : m_bCursor(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_bCursor)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        QCoreApplication::processEvents();
    }
    ~CDravoWaitCursor()
    {
        if (m_bCursor)
            QApplication::restoreOverrideCursor();
    }
    CDravoWaitCursor(const CDravoWaitCursor&) = delete;
    CDravoWaitCursor& operator=(const CDravoWaitCursor&) = delete;

private:
    bool m_bCursor;
};
