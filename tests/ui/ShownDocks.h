#pragma once

// The docks the main window shows, as a user sees them after an action.

#include <QCoreApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QStringList>

#include <functional>

// The class names of the window's docks on show, sorted.
inline QStringList shownDocks(const QMainWindow* window)
{
    QStringList names;
    for (const QDockWidget* dock : window->findChildren<QDockWidget*>())
        if (dock->isVisible())
            names << QString::fromLatin1(dock->metaObject()->className());
    names.sort();
    return names;
}

// Closes every dock of the window, does what the user does and gives the docks on show after it.
inline QStringList docksAfter(QMainWindow* window, const std::function<void()>& act)
{
    for (QDockWidget* dock : window->findChildren<QDockWidget*>())
        dock->hide();
    act();
    QCoreApplication::processEvents();
    return shownDocks(window);
}
