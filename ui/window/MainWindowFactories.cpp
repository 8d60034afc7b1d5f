/*
 * Holds the callbacks that build the main window's docks and windows: a setter moves a callback
 * into its slot, the matching create call runs it on the spot, and an empty slot gives null.
 */
#include "ui/window/MainWindowFactories.h"

#include "ui/docks/CDockWidget.h"

void CMainWindowFactories::setDockFactory(MainWindowDock_e dock, DockFactory factory)
{
    // The array has exactly MainWindowDockCount slots, so that value itself is refused too; a
    // factory for a dock out of range is dropped without notice.
    if (dock >= 0 && dock < MainWindowDockCount)
        m_DockFactories[dock] = std::move(factory);
}

CDockWidget* CMainWindowFactories::createDock(MainWindowDock_e dock, QWidget* parent) const
{
    if (dock < 0 || dock >= MainWindowDockCount || !m_DockFactories[dock])
        return nullptr;
    return m_DockFactories[dock](parent);
}

void CMainWindowFactories::setAnalysisWindowFactory(WindowFactory factory)
{
    m_AnalysisWindowFactory = std::move(factory);
}

QWidget* CMainWindowFactories::createAnalysisWindow() const
{
    return m_AnalysisWindowFactory ? m_AnalysisWindowFactory() : nullptr;
}

void CMainWindowFactories::setAnalyzeItemViewerFactory(AnalyzeItemViewerFactory factory)
{
    m_AnalyzeItemViewerFactory = std::move(factory);
}

IAnalyzeItemViewer* CMainWindowFactories::createAnalyzeItemViewer(qint64 viewId, qint64 paneId, qint64 itemKind) const
{
    return m_AnalyzeItemViewerFactory ? m_AnalyzeItemViewerFactory(viewId, paneId, itemKind) : nullptr;
}

void CMainWindowFactories::reset()
{
    for (DockFactory& factory : m_DockFactories)
        factory = nullptr;
    m_AnalysisWindowFactory = nullptr;
    m_AnalyzeItemViewerFactory = nullptr;
}

CMainWindowFactories* MainWindowFactories()
{
    // Made on the first call, so a factory registered during another file's static initialisation
    // already finds it.
    static CMainWindowFactories factories;
    return &factories;
}
