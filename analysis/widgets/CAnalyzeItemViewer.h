#pragma once

#include "analysis/item/AnalyzeItemType.h"
#include "ui/window/IAnalyzeItemViewer.h"

#include <QList>

class QAction;
class QMenu;

namespace Ui
{
class CAnalyzeItemViewer;
}

// A pane of the main window's view layout that shows one analysis item: a
// headline with the item's name and buttons to split, expand, swap to the
// item's work table, export and close, and below it the item's widget of
// slot 0 (owned by the item, never by the pane). The pane only reports what
// the user asked for; the main window acts on it.
class CAnalyzeItemViewer : public IAnalyzeItemViewer
{
    Q_OBJECT

public:
    // A pane with a new item of the kind, which it shows and activates.
    CAnalyzeItemViewer(qint64 viewId, qint64 paneId, AnalyzeItem_e kind, QWidget* parent);
    // An empty pane; the window gives it an item afterwards.
    CAnalyzeItemViewer(qint64 viewId, qint64 paneId, QWidget* parent);
    // Hands the shown widget back to its item.
    ~CAnalyzeItemViewer() override;

    qint64 getId() const override { return m_nViewId; }
    qint64 getPaneId() const override { return m_nPaneId; }
    void setPaneId(qint64 paneId) override { m_nPaneId = paneId; }
    bool getExpanded() const override { return m_bExpanded; }
    qint64 getAnalyzeItemId() const override { return m_nItemId; }
    // Shows another item: the old widget is detached when asked, the new one loaded when asked.
    void setAnalyzeItemId(qint64 itemId, bool detach, bool load) override;
    QWidget* getAnalyzeItemWidget() const override { return m_pWidget; }

    // Headline, menus, swap button and widget.
    void initializeData();
    // Name and widget of the current item.
    void loadAnalyzeItemWidget();
    // Flips the expanded state and announces it.
    void toggleExpand();
    // Announces the pane's activation.
    void Activate();
    // Exports the item's data to a file the user chooses (nothing for an item without data).
    static void exportAnalyzeItem(qint64 itemId);

public slots:
    void SlotPlotterSplit();
    void SlotAnalyzeItemNameChanged(qint64 itemId);
    void SlotAnalyzeItemDeleted(qint64 itemId);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Whether a drag comes from a widget of this program; drags of others are never read.
    virtual bool getIsLocalDrop(const QDropEvent* event) const;

private slots:
    void on_actionHEmpty_triggered();
    void on_actionVEmpty_triggered();
    void on_actionVPlotter_triggered();
    void on_actionHPlotter_triggered();
    void on_m_pCloseViewB_clicked();
    void on_m_pExpandViewB_clicked();
    void on_m_pSwapB_clicked();
    void on_m_pExportB_clicked();

private:
    // Form, font, sizes and the connections to the item manager.
    void construct();
    // One split menu with its "Empty" action and the item kinds.
    QMenu* buildSplitMenu(QAction* empty, QList<QAction*>* kinds);
    // Takes the shown widget out of the layout and gives it back to its item.
    void detachWidget();
    // Writes the text to the file; false, with the user told, when that fails.
    static bool writeExport(const QString& path, const QString& text);

    Ui::CAnalyzeItemViewer* ui;
    qint64 m_nViewId = -1;
    qint64 m_nPaneId = -1;
    bool m_bExpanded = false;
    qint64 m_nItemId = -1;
    QWidget* m_pWidget = nullptr;
    QMenu* m_pHorizontalMenu = nullptr;
    QMenu* m_pVerticalMenu = nullptr;
    QList<QAction*> m_pHorizontalPlotterList;
    QList<QAction*> m_pVerticalPlotterList;
};
