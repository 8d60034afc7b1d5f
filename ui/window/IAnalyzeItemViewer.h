#pragma once

#include "view/COglViewer.h"
#include "view/IViewer.h"

#include <QWidget>

// An analysis item pane of the main window's view area, as the window sees it:
// the analysis library builds the real one and hands it over through
// MainWindowFactories(). Like a 3-D pane it carries a view id and a view index
// (its own number among all panes) and asks the window to activate, split,
// close or expand it; it also shows one analysis item (-1 for none).
class IAnalyzeItemViewer : public QWidget, public IViewer
{
    Q_OBJECT

public:
    explicit IAnalyzeItemViewer(QWidget* parent = nullptr) : QWidget(parent) {}
    ~IAnalyzeItemViewer() override = default;

    int getViewerType() const override { return 1; }

    virtual qint64 getId() const = 0;
    virtual qint64 getPaneId() const = 0;
    // Gives the pane another view index; the window renumbers panes after a close.
    virtual void setPaneId(qint64 paneId) = 0;
    virtual bool getExpanded() const = 0;
    // The analysis item shown, -1 for none.
    virtual qint64 getAnalyzeItemId() const = 0;
    // Shows another item (-1: none); the flags say whether to redraw and whether to announce it.
    virtual void setAnalyzeItemId(qint64 itemId, bool redraw, bool announce) = 0;
    // The widget the shown item is drawn in; null while the pane shows none.
    virtual QWidget* getAnalyzeItemWidget() const = 0;

signals:
    void SignalActivated(qint64 paneId);
    void SignalSplit(qint64 paneId, Qt::Orientation orientation, ViewSplit_e kind, qint64 analyzeType);
    void SignalClose(qint64 paneId);
    void SignalExpand(qint64 paneId, bool expanded);
    // The pane now shows the item.
    void SignalAnalyzeItemLoaded(qint64 paneId, qint64 itemId);
};
