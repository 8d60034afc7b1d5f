#pragma once

// A test of the real main window with the real analysis services installed:
// the window is built in SetUp and destroyed in the event loop in TearDown.

#include "analysis/AnalysisServices.h"
#include "analysis/CAnalysisTest.h"
#include "analysis/widgets/CAnalyzeItemViewer.h"
#include "ui/WindowMenus.h"
#include "ui/WindowTestServices.h"
#include "ui/window/CMainWindow.h"
#include "view/COglViewer.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

class CAnalysisWindowTest : public CAnalysisTest
{
protected:
    void SetUp() override
    {
        CAnalysisTest::SetUp();
        startWindowTest();
        installAnalysisServices();
        m_pWindow = std::make_unique<CMainWindow>();
    }
    void TearDown() override
    {
        EXPECT_EQ(destroyInEventLoop(m_pWindow), 0);
        clearAnalysis();
        endWindowTest();
        installAnalysisServices();
        CAnalysisTest::TearDown();
    }
    // Shows the window at 1000 x 700 and waits for it; false without a display.
    bool showWindow()
    {
        if (QGuiApplication::platformName() == "offscreen")
            return false;
        m_pWindow->resize(1000, 700);
        m_pWindow->show();
        return QTest::qWaitForWindowExposed(m_pWindow.get());
    }
    // The first analysis pane, after a split of the first 3-D pane through the entry of its
    // "Split horizontally" menu; null when there is no such entry or pane.
    CAnalyzeItemViewer* splitOff(const QString& entry) const
    {
        COglViewer* view = m_pWindow->getOglViewerList().first();
        QAction* split = menuAction(view->findChild<QToolButton*>("m_pSplitHB")->menu(), entry);
        if (!split)
            return nullptr;
        split->trigger();
        return dynamic_cast<CAnalyzeItemViewer*>(m_pWindow->getAnalyzeItemViewerList().value(0));
    }

    std::unique_ptr<CMainWindow> m_pWindow;
    QTemporaryDir m_Folder;
};
