#pragma once

// Shared set-up of the tests that drive a Dravo dock in the real main window:
// fresh registries, the Dravo module made and initialised, the window built
// and shown (a dock refreshes only while visible), a new Dravo simulation made
// through the window's own action, and the actions found by their texts.

#include "common/CScriptedPrompt.h"
#include "ui/CUiSelectionTest.h"
#include "ui/WindowTestServices.h"

#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IItemPanel.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/module/DravoDocks.h"
#include "modules/dravo/module/DravoServices.h"
#include "modules/dravo/solver/CInputFileWriter.h"
#include "modules/common/GasComponents.h"
#include "modules/dravo/solver/DravoHelpLists.h"
#include "ui/docks/CDockWidget.h"
#include "ui/window/CMainWindow.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class CDravoDockWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startWindowTest();
        ExtractYuVOComponents();
        ExtractP3DData();
        ExtractLogData();
        CInputFileWriter::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(7, 9, 41)); });
        CInputFileWriter::setProgramVersion("9.9");
        installDravoServices();
        ModuleManager()->createModules();
        ModuleManager()->initializeModules();
        TestPrompt().clear();
        ASSERT_TRUE(m_Folder.isValid());
    }
    void TearDown() override
    {
        destroyInEventLoop(m_pWindow);
        // The window took the module's docks with it; the modules go next.
        ModuleManager()->reset();
        clearDravoDockCreators();
        setItemPanelFactory({});
        endWindowTest();
        CInputFileWriter::setClock({});
        CInputFileWriter::setProgramVersion(QString());
        TestPrompt().clear();
    }

    // Builds and shows the window; false (the test skips) without a display.
    bool showWindow(int width = 1400, int height = 1000)
    {
        m_pWindow = std::make_unique<CMainWindow>();
        if (QGuiApplication::platformName() == "offscreen")
            return false;
        m_pWindow->resize(width, height);
        m_pWindow->show();
        return QTest::qWaitForWindowExposed(m_pWindow.get());
    }
    // The window's action with the text (the given occurrence of it), else the Dravo
    // module's (its menus, import and export entries); null when there is none.
    QAction* action(const QString& text, int occurrence = 0) const
    {
        if (QAction* found = findAction(m_pWindow->getActionList(), text, occurrence))
            return found;
        CModuleInterface* module = ModuleManager()->getModule(qint64(ModuleTypeDravo));
        return module ? findAction(module->getActionList().toList(), text, occurrence) : nullptr;
    }
    // Triggers an action of the window; false when it does not exist.
    bool trigger(const QString& text, int occurrence = 0) const
    {
        QAction* found = action(text, occurrence);
        if (!found)
            return false;
        found->trigger();
        return true;
    }
    // File > New Simulation... > Dravo (the first "Dravo" of the window; the second is Analyze),
    // and the simulation it made, active in the window; null when none was made.
    CDravoSimulation* newSimulation()
    {
        if (!trigger("Dravo"))
            return nullptr;
        return dynamic_cast<CDravoSimulation*>(
            SimulationManager()->getSimulation(m_pWindow->getActiveSimulationId(-1)));
    }
    // The module dock of a class among the window's docks, or null.
    template <class Dock> Dock* findDock() const
    {
        for (CDockWidget* dock : m_pWindow->getDockList())
            if (auto* found = dynamic_cast<Dock*>(dock))
                return found;
        return nullptr;
    }
    // File > Export > Input File... with the path scripted; the name of the solver part
    // ("_solver" under the default split preference).
    QString exportInputFile(const QString& name)
    {
        const QString path = m_Folder.filePath(name);
        TestPrompt().answer(path);
        EXPECT_TRUE(trigger("Input File..."));
        return path;
    }
    // The whole text of a file; empty when it does not open.
    static QString readFile(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return QString();
        return QString::fromUtf8(file.readAll());
    }
    // The undo steps of a simulation.
    static qint64 undoCount(const ISimulation* simulation) { return simulation->getUndoCount(); }

    std::unique_ptr<CMainWindow> m_pWindow;
    QTemporaryDir m_Folder;
};
