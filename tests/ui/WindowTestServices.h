#pragma once

// The fresh start and the clean end of a main window test: empty registries
// and factories, installed services, default preferences and an empty
// settings store.

#include "ui/CUiSelectionTest.h"

#include "common/CScriptedPrompt.h"
#include "framework/CPreferences.h"
#include "framework/CWidgetManager.h"
#include "framework/SettingsStore.h"
#include "selection/SelectionServices.h"
#include "ui/window/MainWindowFactories.h"
#include "ui/docks/CTerminalDockWidget.h"
#include "ui/window/UiServices.h"
#include "ui/widgets/CTabWidget.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <memory>

// Empties the program's settings store (left alone while its file is no file).
inline void clearSettingsStore()
{
    if (const std::unique_ptr<QSettings> settings = SettingsStore::open("MORVEK", "TAVLO"))
        settings->clear();
}

// Before a window is built; the settings store is emptied unless it is kept, as it is for a new
// run of the program.
inline void startWindowTest(bool clearStore = true)
{
    qRegisterMetaType<ISelectable*>();
    resetSelectionRegistries();
    WidgetManager()->reset();
    MainWindowFactories()->reset();
    installSelectionServices();
    installUiServices();
    Preferences()->reset();
    if (clearStore)
        clearSettingsStore();
}

// After the window is gone; the settings store is emptied unless it is kept.
inline void endWindowTest(bool clearStore = true)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    WidgetManager()->reset();
    MainWindowFactories()->reset();
    resetSelectionRegistries();
    Preferences()->reset();
    if (clearStore)
        clearSettingsStore();
}

// Destroys a window inside an event loop and gives the loop's code: the window's
// destruction ends the application's loop with 0, which must not leave a quit
// pending for later tests.
template <class Window> int destroyInEventLoop(std::unique_ptr<Window>& window)
{
    if (!window)
        return 0;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    QTimer::singleShot(0, [&window] { window.reset(); });
    return QCoreApplication::exec();
}

// The lines the window's terminal dock shows (a run's output and how it ended).
inline QStringList terminalLines(const QWidget* window)
{
    const auto* terminal = window->findChild<CTerminalDockWidget*>();
    const auto* box = terminal ? terminal->findChild<QPlainTextEdit*>("m_pTextBox") : nullptr;
    return box ? box->toPlainText().split('\n') : QStringList();
}

// Closes the window's first simulation tab as its close button does, the questions taking the
// answers scripted before; what the close deletes is gone on return.
inline void closeFirstSimulationTab(QWidget* window)
{
    emit window->findChild<CTabWidget*>("m_pSimulationTabList")->tabCloseRequested(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// In the open Variables dialog: Create > Vertex Variable, the expression dialog given the name and
// formula and its OK pressed.
inline void createVertexVariable(QDialog* variables, const QString& name, const QString& formula)
{
    TestPrompt().answer(QString("Vertex Variable"));
    TestPrompt().answerDialog([name, formula](QDialog* expression) {
        expression->findChild<QLineEdit*>("m_pVariableNameE")->setText(name);
        expression->findChild<QPlainTextEdit*>("m_pExpressionT")->setPlainText(formula);
        expression->findChild<QPushButton*>("m_pOKB")->click();
        return expression->result();
    });
    variables->findChild<QPushButton*>("m_pCreateB")->click();
}
