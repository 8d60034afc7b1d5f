#pragma once

#include "modules/dravo/CDravoSimulationFixture.h"

#include "common/CFakeMainWindow.h"
#include "common/CScriptedPrompt.h"
#include "common/CTestSelectable.h"
#include "framework/CSelectableManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IProcess.h"
#include "modules/dravo/module/CDravoModule.h"
#include "modules/dravo/module/DravoDocks.h"

#include <QAction>
#include <QTemporaryDir>

#include <memory>

// A solver process that records how it was started and reports the states a test sets.
class CRecordingProcess : public IProcess
{
public:
    QByteArray readAllStandardOutput() override { return {}; }
    QByteArray readAllStandardError() override { return {}; }
    void kill() override { ++m_nKills; }
    void start(const QString& program, const QStringList& arguments, bool inTerminal) override
    {
        m_sProgram = program;
        m_sArguments = arguments;
        m_bInTerminal = inTerminal;
        ++m_nStarts;
    }
    void start(const QString& commandLine, bool) override { m_sCommandLine = commandLine; }
    void setRemoteServerId(qint64 id) override { m_nRemoteServerId = id; }
    qint64 getRemoteServerId() const override { return m_nRemoteServerId; }
    void setRunDirectory(const QString& directory) override { m_sRunDirectory = directory; }
    QString getRunDirectory() const override { return m_sRunDirectory; }
    void setProcessWorkingDirectory(const QString& directory) override { m_sWorkingDirectory = directory; }
    // Reports a state for a simulation as the local process would.
    void setState(qint64 simulationId, QProcess::ProcessState state) { reportState(simulationId, state); }

    QString m_sProgram;
    QStringList m_sArguments;
    QString m_sCommandLine;
    bool m_bInTerminal = true;
    int m_nStarts = 0;
    int m_nKills = 0;
    qint64 m_nRemoteServerId = 5;
    QString m_sRunDirectory;
    QString m_sWorkingDirectory;
};

// An initialised Dravo module, a fake main window whose active view 1 shows the
// fixture's simulation, recording solver processes and a scratch folder.
class CDravoShellFixture : public CDravoSimulationFixture
{
protected:
    void SetUp() override
    {
        setProcessFactory([] { return new CRecordingProcess; });
        CDravoSimulationFixture::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        // The module alone: docks another test installed are not made.
        for (int slot = 0; slot < DravoDockCount; ++slot)
            setDravoDockCreator(DravoDock_e(slot), {});
        m_Module.initializeData();
        m_Window.m_nActiveViewId = 1;
        m_Window.m_nActiveSimulationId = m_nSimulationId;
        WidgetManager()->addWidget(&m_Window, WidgetMainWindow);
    }
    void TearDown() override
    {
        for (auto& selectable : m_Selectables)
            SelectableManager()->removeSelectable(selectable.get(), false);
        m_Selectables.clear();
        WidgetManager()->removeWidget(&m_Window);
        CDravoSimulationFixture::TearDown();
        setProcessFactory({});
    }

    // The first action of the module with that text.
    QAction* action(const QString& text) const
    {
        for (QAction* a : m_Module.getActionList())
            if (a->text() == text)
                return a;
        ADD_FAILURE() << "no action " << text.toStdString();
        return nullptr;
    }
    // Registers selected selectables of the masks in view 1 of the simulation.
    void select(const QVector<qint64>& masks)
    {
        for (qint64 mask : masks) {
            auto selectable = std::make_unique<CTestSelectable>(100 + m_Selectables.size(), 1, m_nSimulationId,
                                                                -1, mask);
            selectable->setIsSelected(true);
            SelectableManager()->addSelectable(selectable.get());
            m_Selectables.push_back(std::move(selectable));
        }
    }
    CRecordingProcess* process() const { return static_cast<CRecordingProcess*>(m_pSimulation->getProcess()); }
    QString path(const QString& name) const { return m_Folder.filePath(name); }

    CDravoModule m_Module;
    CFakeMainWindow m_Window;
    QTemporaryDir m_Folder;
    std::vector<std::unique_ptr<CTestSelectable>> m_Selectables;
};
