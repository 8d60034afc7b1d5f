#pragma once

// Shared fixture of the tests of the window's edit, camera and picture
// commands: a window with fresh registries, panes added beside the first one,
// and a simulation whose edits are model changes the undo stack sees.

#include "common/CScriptedPrompt.h"
#include "common/CTestSimulation.h"
#include "selection/CSelectionTest.h"
#include "ui/CUiSelectionTest.h"
#include "ui/WindowTestServices.h"

#include "framework/CPreferences.h"
#include "framework/CWidgetManager.h"
#include "selection/SelectionServices.h"
#include "ui/window/CMainWindow.h"
#include "ui/window/MainWindowFactories.h"
#include "ui/window/UiServices.h"
#include "view/COglViewer.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSettings>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A simulation that records the edit calls it gets; transforms set each item's
// "Placement" to the transform's identification, once per item.
class CEditSimulation : public CTestSimulation
{
public:
    struct STransformCall
    {
        int selectables;
        bool identity;
        bool append;
    };
    void transformSelected(const QVector<ISelectable*>& selectables, const CTransform& transform,
                           bool append) override
    {
        m_Transforms.append({int(selectables.size()), transform.m_bIsIdentity, append});
        QVector<qint64> done;
        for (const ISelectable* selectable : selectables)
        {
            CItem* item = getItem(selectable->getItemId(), 0);
            if (!item || done.contains(item->getId()))
                continue;
            done.append(item->getId());
            item->setParameter("Placement", transform.getIdentification(), QString());
        }
    }
    void duplicateSelected(qint64 viewId) override
    {
        m_Calls.append(QString("duplicate %1").arg(viewId));
        add();
    }
    void deleteSelected(qint64 viewId) override { m_Calls.append(QString("delete %1").arg(viewId)); }

    QVector<STransformCall> m_Transforms;
    QStringList m_Calls;
};

// The window's action with the text (the given occurrence of it), or null.
inline QAction* windowAction(const CMainWindow* window, const QString& text, int occurrence = 0)
{
    return findAction(window->getActionList(), text, occurrence);
}


class CWindowCommandTest : public ::testing::Test
{
protected:
    void SetUp() override { startWindowTest(); }
    void TearDown() override
    {
        m_Selectables.clear();
        destroyInEventLoop(m_pWindow);
        endWindowTest();
    }
    CMainWindow* build()
    {
        m_pWindow = std::make_unique<CMainWindow>();
        return m_pWindow.get();
    }
    QAction* action(const QString& text, int occurrence = 0) const
    {
        return windowAction(m_pWindow.get(), text, occurrence);
    }
    // A further 3-D pane on a view of its own, split off the last pane to its right.
    COglViewer* addPane()
    {
        const QList<COglViewer*>& panes = m_pWindow->getOglViewerList();
        COglViewer* last = panes.last();
        emit last->SignalSplit(last->getPaneId(), Qt::Horizontal, ViewSplitEmpty, -1);
        return panes.last() == last ? nullptr : panes.last();
    }
    // Shows the window at a size; false (the test skips) without a display.
    bool showWindow(int width, int height)
    {
        if (QGuiApplication::platformName() == "offscreen")
            return false;
        m_pWindow->resize(width, height);
        m_pWindow->show();
        return QTest::qWaitForWindowExposed(m_pWindow.get());
    }
    // A simulation in view 1, active there, with one item and n selected selectables of it.
    CEditSimulation* simulationWithItem(int n)
    {
        auto* simulation = new CEditSimulation;
        const qint64 id = SimulationManager()->addSimulation(simulation, 1);
        SimulationManager()->setActiveSimulationId(1, id);
        CTestItem* item = simulation->add();
        for (int i = 0; i < n; ++i)
        {
            auto selectable = std::make_unique<CPlainSelectable>(1, id, 1, item->getId(), true);
            selectable->addDrawable();
            selectable->setIsSelected(true);
            m_Selectables.push_back(std::move(selectable));
        }
        return simulation;
    }

    std::unique_ptr<CMainWindow> m_pWindow;
    std::vector<std::unique_ptr<CPlainSelectable>> m_Selectables;
};
