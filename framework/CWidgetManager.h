#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class IMainWindow;
class QWidget;

// Role of a registered top-level window.
enum WidgetName_e : qint32
{
    WidgetMainWindow = 1,
    WidgetAnalysisWindow = 2
};

// Registry of the application's top-level windows by role, and a forwarder to
// the main window for code far from the user interface. Without a registered
// main window (batch mode) every forwarding operation does nothing or answers
// that there is none.
class CWidgetManager
{
public:
    CWidgetManager() = default;
    virtual ~CWidgetManager();
    CWidgetManager(const CWidgetManager&) = delete;
    CWidgetManager& operator=(const CWidgetManager&) = delete;

    // Registers a window under a role; a window already registered keeps its first role.
    // Entries of windows destroyed since they registered are dropped first.
    void addWidget(QWidget* widget, WidgetName_e role);
    // Unregisters a window; an unknown window changes nothing.
    void removeWidget(QWidget* widget);
    // The first window registered under a role, or null.
    QWidget* getWidget(WidgetName_e role) const;

    // Redraws a view (every view for -1) at once or scheduled; with updateActions the
    // main window also updates its actions when the view is the active one.
    void refreshView(qint64 viewId, bool immediate, bool updateActions);
    // Suspends (true) or resumes (false) the drawing of a view.
    void blockViewDrawing(qint64 viewId, bool block);
    // Suspends or resumes the drawing of every view that shows a simulation.
    void blockSimulationViewDrawing(qint64 simulationId, bool block);
    // The active view id, -1 without a main window or view.
    qint64 getActiveViewId() const;
    // The active simulation id of the active view, -1 without one.
    qint64 getActiveSimulationId() const;
    // Makes the docks refresh their titles and contents.
    void refreshDockTitle();
    // Shows the terminal dock for the active simulation.
    void showTerminal() const;
    // Shows a text in the main window's status bar.
    void setStatusBar(const QString& text);
    // Switches the mouse mode (an OglMouseMode_e value) of the active 3-D view.
    void setOGLMouseMode(int mode);
    // The current mask of the active simulation's module; 0 without an active simulation or module.
    qint64 getMask();
    // Clears the analysis items, closes the main window's simulations (or every view in batch
    // mode), empties the registry and, with quit, ends the event loop with code 0.
    void startExit(bool quit);

    // Empties the registry; for tests.
    void reset();

private:
    // The registered main window, or null.
    IMainWindow* mainWindow() const;

    QList<QPointer<QWidget>> m_pWidgetList;
    QList<WidgetName_e> m_nWidgetNameList;
};

// The program's widget registry.
CWidgetManager* WidgetManager();
