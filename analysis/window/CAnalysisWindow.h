#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QVector>

class CAnalysisDataDock;
class CAnalyzeItemPropertyDock;
class CMdiSubWindow;
class QAction;
class QDockWidget;
class QMdiSubWindow;

namespace Ui
{
class CAnalysisWindow;
}

// The second top-level window: one sub-window per opened analysis item in an
// MDI area, the explorer of all items on the left, the item property dock on
// the right and menus that create and delete items. It holds no model data;
// the sub-windows follow the analysis item manager's signals.
class CAnalysisWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit CAnalysisWindow(QWidget* parent = nullptr);
    // Gives every item widget back to its item before the sub-windows go.
    ~CAnalysisWindow() override;

    // Docks, lists, connections, registration and the "Create" menu.
    void initializeData();
    // What "Tile" and "Cascade" do.
    void tileWindows();
    void cascadeWindows();
    // Removes the selected item without a question; nothing without one.
    void deleteSelected();
    // The item of the last listed sub-window that is the active window; -1 when none.
    qint64 getActiveAnalyzeItemId() const;

    // Asks whether to delete the item (a work table stands for its chart) and removes it on Yes.
    static void askDeleteAnalyzeItem(QWidget* parent, qint64 itemId);

    CAnalysisDataDock* getDataDock() const { return m_pDataDock; }
    CAnalyzeItemPropertyDock* getPropertyDock() const { return m_pPropertyDock; }
    // The create actions; position k creates kind k.
    const QList<QAction*>& getCreateActionList() const { return m_pCreateActionList; }
    // The open sub-windows and their item ids, in order of opening.
    const QList<CMdiSubWindow*>& getSubWindowList() const { return m_pSubWindowList; }
    const QVector<qint64>& getSubWindowItemIdList() const { return m_nItemIdList; }

public slots:
    void SlotSubWindowActivated(QMdiSubWindow* subWindow);
    void SlotCreateAnalyzeItem();
    void SlotAnalyzeItemDeleted(qint64 itemId);
    void SlotAnalyzeItemSelected(qint64 itemId);
    void SlotAnalyzeItemActivated(qint64 itemId);
    void SlotAnalyzeItemNameChanged(qint64 itemId);
    void on_actionTile_triggered();
    void on_actionCascade_triggered();
    void on_actionDelete_triggered();
    // Exports the selected item's data to a file, as an analysis pane does.
    void on_actionExport_triggered();

protected:
    // With a main window, closing only hides the window and unchecks its action.
    void closeEvent(QCloseEvent* event) override;
    // A floated dock is a window of its own: it hides with this window and comes back with it.
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Ui::CAnalysisWindow* ui;
    QList<QAction*> m_pCreateActionList;
    CAnalysisDataDock* m_pDataDock = nullptr;
    CAnalyzeItemPropertyDock* m_pPropertyDock = nullptr;
    QList<CMdiSubWindow*> m_pSubWindowList;
    QVector<qint64> m_nItemIdList;
    bool m_bIsActivating = false;
    // The floated docks this window hid with itself, to show again with it.
    QVector<QPointer<QDockWidget>> m_pHiddenFloatingDockList;
};
