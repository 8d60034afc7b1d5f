#pragma once

#include <QMdiSubWindow>

// The sub-window of the analysis window that shows one analysis item's
// widget. It never closes by itself: a close asks to delete the item.
class CMdiSubWindow : public QMdiSubWindow
{
    Q_OBJECT

public:
    explicit CMdiSubWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void setItemId(qint64 itemId) { m_nItemId = itemId; }
    qint64 getItemId() const { return m_nItemId; }
    // How the sub-window was last shown when not minimised: 2 maximised, 4 full screen, 8 other.
    Qt::WindowState getSavedShowState() const { return m_eShowState; }
    // Shows the sub-window in its saved state.
    void restoreShow();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    qint64 m_nItemId = -1;
    Qt::WindowState m_eShowState = Qt::WindowActive;
};
