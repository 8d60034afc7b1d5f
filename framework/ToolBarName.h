#pragma once

#include <QString>

// The object name of a tool bar made with a title: the title without blanks. The window
// state stores and finds tool bars under it, the window's and the modules' alike.
inline QString toolBarObjectName(const QString& title)
{
    return QString(title).remove(QLatin1Char(' '));
}
