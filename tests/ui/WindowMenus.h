#pragma once

// Finding the main window's menu entries by their texts, as a user does.

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

// The action with the text in a menu or in one of its sub-menus, or null.
inline QAction* menuAction(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
    {
        if (action->menu())
        {
            if (QAction* found = menuAction(action->menu(), text))
                return found;
        }
        else if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The menu of the window's menu bar with the title, or null.
inline QMenu* topMenu(QMainWindow* window, const QString& title)
{
    for (QAction* action : window->menuBar()->actions())
        if (action->menu() && action->text() == title)
            return action->menu();
    return nullptr;
}
