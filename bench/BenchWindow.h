#pragma once

// The application, the program's services with one module's, and a main window, for benches
// that drive the window; closing questions are answered Yes, other boxes as closed.

#include "analysis/AnalysisServices.h"
#include "data/DataServices.h"
#include "data/io/DataIOServices.h"
#include "data/memory/CMemoryManager.h"
#include "framework/CConsolePrompt.h"
#include "framework/CSimulationManager.h"
#include "selection/SelectionServices.h"
#include "ui/window/CMainWindow.h"
#include "ui/window/UiServices.h"

#include <QApplication>
#include <QTabWidget>

#include <functional>
#include <memory>

class CBenchPrompt : public CConsolePrompt
{
public:
    int message(QWidget*, PromptIcon_e, const QString&, const QString&, int buttons, int, const QString&) override
    {
        return (buttons & PromptButton::Yes) ? int(PromptButton::Yes) : int(PromptButton::Ok);
    }
};

class CBenchWindow
{
public:
    // The allocator's arenas shared as the program shares them, the application named as given, the
    // services, the module's (installModule), the prompt, then the window.
    CBenchWindow(const char* name, IPrompt* prompt, const std::function<void()>& installModule)
    {
        static int argc = 1;
        static char* argv[] = {const_cast<char*>(name), nullptr};
        CMemoryManager::shareAllocatorArenas();
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        m_pApplication = std::make_unique<QApplication>(argc, argv);
        installDataServices();
        installDataIOServices();
        installSelectionServices();
        installUiServices();
        installAnalysisServices();
        installModule();
        setPrompt(prompt);
        m_pWindow = std::make_unique<CMainWindow>();
    }
    ~CBenchWindow()
    {
        closeAll();
        m_pWindow.reset();
        shutdownServices();
        setPrompt(nullptr);
    }
    CBenchWindow(const CBenchWindow&) = delete;
    CBenchWindow& operator=(const CBenchWindow&) = delete;

    CMainWindow* window() const { return m_pWindow.get(); }
    // Closes the window's simulations through their tabs, as a user does.
    void closeAll()
    {
        auto* tabs = m_pWindow->findChild<QTabWidget*>("m_pSimulationTabList");
        while (tabs && !SimulationManager()->getSimulationIdList().isEmpty())
            emit tabs->tabCloseRequested(0);
    }

private:
    std::unique_ptr<QApplication> m_pApplication;
    std::unique_ptr<CMainWindow> m_pWindow;
};
