#pragma once

// Fixture of the tests of the window's commands on the selection: a window, a
// test simulation in view 1 whose display bytes include those of its selected
// selectables (each with one recording drawable), and the registries reset
// around every test.

#include "common/CScriptedPrompt.h"
#include "ui/CDisplaySimulation.h"
#include "selection/CSelectionTest.h"
#include "ui/WindowTestServices.h"

#include "data/variable/CVariableManager.h"
#include "ui/window/CMainWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class CSelectionCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startWindowTest();
        VariableManager()->reset();
    }
    // The window, built on first use (after the modules a test registers).
    CMainWindow* window()
    {
        if (!m_pWindow)
            m_pWindow = std::make_unique<CMainWindow>();
        return m_pWindow.get();
    }
    void TearDown() override
    {
        if (m_pSimulation)
            m_pSimulation->m_Selectables.clear();
        m_Selectables.clear();
        destroyInEventLoop(m_pWindow);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WidgetManager()->reset();
        MainWindowFactories()->reset();
        resetSelectionRegistries();
        VariableManager()->reset();
        Preferences()->reset();
        QSettings(QSettings::UserScope, "MORVEK", "TAVLO").clear();
    }
    // The active simulation of view 1 with n selected selectables, each with one drawable.
    CDisplaySimulation* simulationWithSelection(int n)
    {
        m_pSimulation = new CDisplaySimulation;
        const qint64 id = SimulationManager()->addSimulation(m_pSimulation, 1);
        SimulationManager()->setActiveSimulationId(1, id);
        for (int i = 0; i < n; ++i)
            m_pSimulation->m_Selectables.append(addSelectable(true));
        window()->SlotActiveSimulationChanged();
        return m_pSimulation;
    }
    // One more selectable of the simulation, with one drawable.
    CPlainSelectable* addSelectable(bool selected)
    {
        auto selectable = std::make_unique<CPlainSelectable>(1, m_pSimulation->getId(), 1, -1, true);
        selectable->addDrawable();
        selectable->setIsSelected(selected);
        m_Selectables.push_back(std::move(selectable));
        return m_Selectables.back().get();
    }
    QAction* action(const QString& text) const
    {
        for (QAction* a : m_pWindow ? m_pWindow->getActionList() : QList<QAction*>())
        {
            if (a->text() == text)
                return a;
        }
        return nullptr;
    }
    template <class T> T* child(const char* name) const { return m_pWindow->findChild<T*>(QString(name)); }

    std::unique_ptr<CMainWindow> m_pWindow;
    CDisplaySimulation* m_pSimulation = nullptr;
    std::vector<std::unique_ptr<CPlainSelectable>> m_Selectables;
};
