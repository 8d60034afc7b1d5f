#pragma once

#include "framework/IItemPanel.h"
#include "framework/IProcess.h"

#include <functional>
#include <utility>

// An items panel that records what the manager asks of it.
class CFakeItemPanel : public IItemPanel
{
    Q_OBJECT

public:
    void initializeData() override
    {
        m_bInitialized = true;
        if (m_OnInitialize)
            m_OnInitialize(this);
    }
    void updateSelectable(ISelectable*) override { ++m_nUpdates; }
    void updateHighlight(ISelectable*) override {}
    void updateSelection() override {}
    void SlotSelectableCreated(ISelectable*) override { ++m_nCreated; }
    void SlotSelectableDeleted(ISelectable*) override { ++m_nDeleted; }

    // Run while the panel fills itself, as a real panel's filling may run the event loop.
    std::function<void(CFakeItemPanel*)> m_OnInitialize;
    bool m_bInitialized = false;
    int m_nUpdates = 0;
    int m_nCreated = 0;
    int m_nDeleted = 0;
};

// A solver process driven by the test: queued chunks per channel, states on demand.
class CFakeProcess : public IProcess
{
    Q_OBJECT

public:
    QByteArray readAllStandardOutput() override { return std::exchange(m_Output, QByteArray()); }
    QByteArray readAllStandardError() override { return std::exchange(m_Error, QByteArray()); }
    void kill() override { ++m_nKills; }

    // Delivers a chunk on a channel as a real process would.
    void write(const QByteArray& chunk, bool error = false)
    {
        if (error) {
            m_Error += chunk;
            emit SignalReadyReadStandardError(7);
        } else {
            m_Output += chunk;
            emit SignalReadyReadStandardOutput(7);
        }
    }
    void setState(QProcess::ProcessState state) { reportState(7, state); }

    QByteArray m_Output;
    QByteArray m_Error;
    int m_nKills = 0;
};
