#pragma once

#include <QWidget>

#include <functional>

class CDockWidget;
class IAnalyzeItemViewer;

// The main window's own docks, in the order the window makes them.
enum MainWindowDock_e : int
{
    DockTranslate = 0,
    DockRotate,
    DockScale,
    DockMirror,
    DockTime,
    DockAnalyzeItemProperty,
    DockSurface,
    DockCoordinateSurface,
    DockStreamline,
    DockExtreme,
    DockISOSurface,
    DockTerminal,
    MainWindowDockCount
};

// Where the layers above the widgets (post-processing, analysis, remote) hand
// the main window the docks and windows it builds. A dock or window without a
// factory is not made; the window checks for it wherever it uses one.
class CMainWindowFactories
{
public:
    using DockFactory = std::function<CDockWidget*(QWidget* parent)>;
    using WindowFactory = std::function<QWidget*()>;
    // An analysis pane on a view id with a view index; a new item of the kind, or none for -1.
    using AnalyzeItemViewerFactory = std::function<IAnalyzeItemViewer*(qint64 viewId, qint64 paneId, qint64 itemKind)>;

    // Registers the factory of one own dock, replacing an earlier one.
    void setDockFactory(MainWindowDock_e dock, DockFactory factory);
    // Makes the dock with the window as parent; null without a factory.
    CDockWidget* createDock(MainWindowDock_e dock, QWidget* parent) const;
    // Registers the factory of the parentless analysis window.
    void setAnalysisWindowFactory(WindowFactory factory);
    // Makes the analysis window; null without a factory.
    QWidget* createAnalysisWindow() const;

    // Registers the factory of the analysis panes.
    void setAnalyzeItemViewerFactory(AnalyzeItemViewerFactory factory);
    // Makes an analysis pane without parent; null without a factory.
    IAnalyzeItemViewer* createAnalyzeItemViewer(qint64 viewId, qint64 paneId, qint64 itemKind) const;

    // Forgets every factory; for tests.
    void reset();

private:
    DockFactory m_DockFactories[MainWindowDockCount];
    WindowFactory m_AnalysisWindowFactory;
    AnalyzeItemViewerFactory m_AnalyzeItemViewerFactory;
};

// The program's factories of the main window's docks and windows.
CMainWindowFactories* MainWindowFactories();
