/*
 * Ties a sub-window to one analysis item: a close request becomes a question about deleting the
 * item, a mouse press selects it, and changeEvent saves the state that restoreShow later applies.
 */
#include "analysis/window/CMdiSubWindow.h"

#include "analysis/item/CAnalyzeItem.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "analysis/window/CAnalysisWindow.h"

#include <QCloseEvent>

CMdiSubWindow::CMdiSubWindow(QWidget* parent, Qt::WindowFlags flags) : QMdiSubWindow(parent, flags)
{
}

void CMdiSubWindow::restoreShow()
{
    if (m_eShowState == Qt::WindowFullScreen)
        showFullScreen();
    else if (m_eShowState == Qt::WindowMaximized)
        showMaximized();
    else
        showNormal();
}

void CMdiSubWindow::closeEvent(QCloseEvent* event)
{
    // Ignored before the lookup, so the sub-window stays open even when its item no longer exists.
    event->ignore();
    if (!AnalyzeItemManager()->getAnalyzeItem(m_nItemId))
        return;
    CAnalysisWindow::askDeleteAnalyzeItem(this, m_nItemId);
}

void CMdiSubWindow::changeEvent(QEvent* event)
{
    // Minimising is not saved: a maximised window that gets minimised keeps Qt::WindowMaximized,
    // and restoreShow maximises it again.
    if (event->type() == QEvent::WindowStateChange && !(windowState() & Qt::WindowMinimized))
    {
        // With both flags set, maximised wins; Qt::WindowActive stands for neither and leads
        // restoreShow to showNormal.
        if (windowState() & Qt::WindowMaximized)
            m_eShowState = Qt::WindowMaximized;
        else if (windowState() & Qt::WindowFullScreen)
            m_eShowState = Qt::WindowFullScreen;
        else
            m_eShowState = Qt::WindowActive;
    }
    QMdiSubWindow::changeEvent(event);
}

void CMdiSubWindow::mousePressEvent(QMouseEvent* event)
{
    if (CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nItemId))
        emit item->SignalItemSelected(m_nItemId);
    QMdiSubWindow::mousePressEvent(event);
}
