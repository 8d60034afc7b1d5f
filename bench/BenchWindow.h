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
#include <QDialog>
#include <QEventLoop>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>

// Runs the event loop for that many milliseconds.
inline void pauseWindow(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Lets the window paint and every load and deferred deletion finish.
inline void settleWindow()
{
    for (int round = 0; round < 3; ++round) {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pauseWindow(50);
    }
}

// Handles what the last action posted, as the window's event loop does before it answers the next
// click: posted events, the deletions they asked for and the repaints, until a zero timer comes
// round twice with nothing left.
inline void settle()
{
    for (int round = 0; round < 2; ++round) {
        bool fired = false;
        QTimer::singleShot(0, [&fired] { fired = true; });
        while (!fired)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class CBenchPrompt : public CConsolePrompt
{
public:
    int message(QWidget*, PromptIcon_e, const QString&, const QString&, int buttons, int, const QString&) override
    {
        return (buttons & PromptButton::Yes) ? int(PromptButton::Yes) : int(PromptButton::Ok);
    }
};

// Answers as a user who goes along: the file names queued, Yes (or Ok) to every message, every
// dialog through its OK button or accepted.
class CFilePrompt : public CBenchPrompt
{
public:
    int message(QWidget* parent, PromptIcon_e icon, const QString& title, const QString& text, int buttons,
                int defaultButton, const QString& detail) override
    {
        m_Messages << title + ": " + text;
        return CBenchPrompt::message(parent, icon, title, text, buttons, defaultButton, detail);
    }
    int choice(QWidget*, PromptIcon_e, const QString&, const QString&, const QStringList&, int defaultIndex) override
    {
        return defaultIndex;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&, QString*, int) override
    {
        return m_Files.isEmpty() ? QString() : m_Files.takeFirst();
    }
    QStringList openFileNames(QWidget*, const QString&, const QString&, const QString&, QString*, int) override
    {
        return m_Files.isEmpty() ? QStringList() : QStringList{m_Files.takeFirst()};
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, QString*, int) override
    {
        return m_Files.isEmpty() ? QString() : m_Files.takeFirst();
    }
    int dialog(QDialog* dialog) override
    {
        if (auto* ok = dialog->findChild<QPushButton*>("m_pOKB")) {
            ok->click();
            return dialog->result();
        }
        return QDialog::Accepted;
    }
    bool isInteractive() const override { return true; }

    QStringList m_Files;
    QStringList m_Messages;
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
