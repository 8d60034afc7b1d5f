#pragma once

#include <QString>

class QWidget;

// The operations of the main window that code below the user interface reaches
// through the widget manager. The main window implements it and registers
// itself with CWidgetManager::addWidget under WidgetMainWindow.
class IMainWindow
{
public:
    virtual ~IMainWindow() = default;

    // The id of the active view, -1 when there is none.
    virtual qint64 getActiveViewId() const = 0;
    // The id of the active simulation of a view, -1 when there is none.
    virtual qint64 getActiveSimulationId(qint64 viewId) const = 0;
    // Redraws a view (every view for -1): at once or scheduled; optionally updates
    // the window's actions when the view is the active one.
    virtual void refreshView(qint64 viewId, bool immediate, bool updateActions) = 0;
    // Suspends (true) or resumes (false) the drawing of a view.
    virtual void setBlockViewDrawing(qint64 viewId, bool block) = 0;
    // Shows a text in the status bar.
    virtual void setStatusbarText(const QString& text) = 0;
    // Emits the window's signal that makes the docks refresh themselves.
    virtual void refreshDockWidgets() = 0;
    // Shows the terminal dock for the active simulation.
    virtual void SlotTerminalRun() = 0;
    // Makes the view pane of the active view emit its mouse-mode signal with an OglMouseMode_e value.
    virtual void setOglMouseMode(int mode) = 0;
    // Saves the window state and the preferences and closes every simulation.
    virtual void startExit() = 0;
    // The 3-D view pane (a COglViewer) of a view, null when the window shows none.
    virtual QWidget* getOglViewer(qint64 viewId) const
    {
        (void)viewId;
        return nullptr;
    }
    // Updates the simulation widgets, actions and panels after the active simulation changed.
    virtual void SlotActiveSimulationChanged() {}
};
