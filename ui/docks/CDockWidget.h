#pragma once

#include "ui/window/IMouseClickReceiver.h"

#include <QDockWidget>
#include <QVector>

class ISelectable;

// Base of every dock of the main window, its own and the modules'. The window
// places the dock in its area, relays requests to close the other docks,
// hands it picked points while it is the mouse-click receiver and, for a
// selectable receiver, tells it about deleted and double-clicked selectables
// and about the selection of the active view. Select All typed in one of its
// lists selects the list's rows. The dock's fields write by the one rule of
// CFieldWriteRule: a refresh is never written back. A dock whose object is
// removed closes.
class CDockWidget : public QDockWidget, public IMouseClickReceiver
{
    Q_OBJECT

public:
    // A dock in the right area, not in batch mode, available.
    explicit CDockWidget(QWidget* parent = nullptr);
    ~CDockWidget() override;

    virtual void setDockArea(Qt::DockWidgetArea area);
    // The area the window places the dock in.
    virtual Qt::DockWidgetArea getDockArea() const;
    virtual void setIsBatchMode(bool batch);
    virtual bool getIsBatchMode() const;
    // Hides the dock.
    virtual void hideDock();
    // Whether the dock hears about deleted and double-clicked selectables.
    virtual bool getIsSelectableReceiver() const;
    // Tells the dock the active view and simulation; hides it when either is -1.
    virtual void setViewSimulationId(qint64 viewId, qint64 simulationId);
    virtual void setIsAvailable(bool available);
    // The selectables a transform dock works on; the base keeps none.
    virtual void setSelectableList(const QVector<ISelectable*>& selectables);
    virtual bool getIsAvailable() const;
    // A point picked in the view while the dock is the receiver; the base ignores it.
    void handleMouseClick(DVector3D point, IVector3D ijk) override;
    // Fits the dock to its widest page and to its share of the window before the window shows it.
    void setVisible(bool visible) override;

signals:
    // Asks every other dock to close.
    void SignalCloseExcept(QWidget* keep);
    // Asks for the points picked in the view (null releases them).
    void SignalMouseClickReceiver(IMouseClickReceiver* receiver);

public slots:
    // Hides the dock unless it is the given widget.
    virtual void SlotCloseExcept(QWidget* keep);
    // Refreshes the dock's contents from the model; the base has none.
    virtual void SlotRefreshAll();
    virtual void SlotSelectableDeleted(ISelectable* selectable);
    virtual void SlotSelectableDoubleClicked(ISelectable* selectable);
    // The selection handed over for editing (Modify, Return): the base opens as a double click
    // on its first object does; a dock that edits several objects at once takes them all.
    virtual void SlotSelectableDoubleClicked(QVector<ISelectable*> selectables);
    // The selection of the active simulation in the active view changed; the base does nothing.
    virtual void SlotSelectionChanged(QVector<ISelectable*> selection);

protected:
    // Shows the title that names what the dock edits, marked while that is not the selection.
    void setEditTitle(const QString& title);
    // Whether the dock edits something other than what is selected; the title says so.
    void setEditsOtherThanSelection(bool other);
    bool getEditsOtherThanSelection() const { return m_bEditsOtherThanSelection; }
    // Puts the title on show; the base makes it the window title.
    virtual void showEditTitle(const QString& text);
    // The one rule for a dock whose object (an item, a surface, a point) is removed, deleted or
    // gone with its run: a shown dock closes as its own Close does.
    void closeForRemovedObject();
    // Enables or disables the dock's fields as it has an object to edit or none; the Close
    // button given (and the title bar) stays usable. Fields disabled on their own stay so.
    void setFieldsEnabled(bool enabled, QWidget* close);
    // The simulation of that id is closed: a dock that keeps its id (or a selection of it)
    // lets it go, so that a new simulation given the same id is shown anew. The base keeps none.
    virtual void forgetSimulation(qint64 simulationId);

protected:
    // Fits the dock again once shown.
    void showEvent(QShowEvent* event) override;
    // Select All typed in a list of the dock that takes several rows selects its rows: the
    // window's own Select All (the objects of the view) does not take the key from it.
    bool event(QEvent* event) override;

private:
    Qt::DockWidgetArea m_eDockArea = Qt::RightDockWidgetArea;
    bool m_bBatchMode = false;
    bool m_bAvailable = true;
    QString m_sEditTitle;
    bool m_bEditsOtherThanSelection = false;
};
