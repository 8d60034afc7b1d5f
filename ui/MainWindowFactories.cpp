/*
 * Keeps the functions that create the docks and the analysis window in one process-wide registry.
 * Asking for a widget whose function is not set, or was cleared by reset(), gives null.
 */
#include "ui/MainWindowFactories.h"

#include "ui/CDockWidget.h"

void CMainWindowFactories::setDockFactory(MainWindowDock_e dock, DockFactory factory)
{
    if (dock >= 0 && dock < MainWindowDockCount)
        m_DockFactories[dock] = std::move(factory);
}

CDockWidget* CMainWindowFactories::createDock(MainWindowDock_e dock, QWidget* parent) const
{
    // The range test comes first because dock indexes the array.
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

void CMainWindowFactories::reset()
{
    for (DockFactory& factory : m_DockFactories)
        factory = nullptr;
    m_AnalysisWindowFactory = nullptr;
}

CMainWindowFactories* MainWindowFactories()
{
    // Built on the first call; callers share it and must not delete it.
    static CMainWindowFactories factories;
    return &factories;
}
