#pragma once

// A test of the real main window with the real analysis services installed:
// the window is built in SetUp and destroyed in the event loop in TearDown.

#include "analysis/AnalysisServices.h"
#include "analysis/CAnalysisTest.h"
#include "ui/WindowTestServices.h"
#include "ui/window/CMainWindow.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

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

    std::unique_ptr<CMainWindow> m_pWindow;
    QTemporaryDir m_Folder;
};
