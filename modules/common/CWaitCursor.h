#pragma once

#include <QApplication>

// The wait cursor (with a window system) and one round of pending events
// while the module reads a file or a run; the cursor is restored at the end.
class CWaitCursor
{
public:
    CWaitCursor() : m_bCursor(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_bCursor)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        QCoreApplication::processEvents();
    }
    ~CWaitCursor()
    {
        if (m_bCursor)
            QApplication::restoreOverrideCursor();
    }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    bool m_bCursor;
};
