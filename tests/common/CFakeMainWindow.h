/*
 * Stands in for the main window in tests. Forwarded commands do no work: they append one line of
 * text to m_Calls in the order they arrive, while the id getters answer from public fields the
 * test sets first.
 */
#pragma once

#include "framework/IMainWindow.h"

#include <QStringList>
#include <QWidget>

// Test double of the main window: records what the widget manager forwards.
class CFakeMainWindow : public QWidget, public IMainWindow
{
public:
    qint64 getActiveViewId() const override { return m_nActiveViewId; }
    qint64 getActiveSimulationId(qint64 viewId) const override
    {
        // A view other than the active one has no simulation here.
        return viewId == m_nActiveViewId ? m_nActiveSimulationId : -1;
    }
    void refreshView(qint64 viewId, bool immediate, bool updateActions) override
    {
        // Booleans print as 1 or 0: view 3 with true and false gives "refreshView 3 1 0".
        m_Calls << QString("refreshView %1 %2 %3").arg(viewId).arg(immediate).arg(updateActions);
    }
    void setBlockViewDrawing(qint64 viewId, bool block) override
    {
        m_Calls << QString("block %1 %2").arg(viewId).arg(block);
    }
    void setStatusbarText(const QString& text) override { m_Calls << "status " + text; }
    void refreshDockWidgets() override { m_Calls << "docks"; }
    void SlotTerminalRun() override { m_Calls << "terminal"; }
    void setOglMouseMode(int mode) override { m_Calls << QString("mouse %1").arg(mode); }
    void startExit() override { m_Calls << "exit"; }

    qint64 m_nActiveViewId = -1;
    qint64 m_nActiveSimulationId = -1;
    QStringList m_Calls;
};
