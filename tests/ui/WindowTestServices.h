#pragma once

// The fresh start and the clean end of a main window test: empty registries
// and factories, installed services, default preferences and an empty
// settings store.

#include "ui/CUiSelectionTest.h"

#include "framework/CPreferences.h"
#include "framework/CWidgetManager.h"
#include "selection/SelectionServices.h"
#include "ui/MainWindowFactories.h"
#include "ui/UiServices.h"

#include <QSettings>

// Before a window is built.
inline void startWindowTest()
{
    qRegisterMetaType<ISelectable*>();
    resetSelectionRegistries();
    WidgetManager()->reset();
    MainWindowFactories()->reset();
    installSelectionServices();
    installUiServices();
    Preferences()->reset();
    QSettings(QSettings::UserScope, "MORVEK", "TAVLO").clear();
}

// After the window is gone.
inline void endWindowTest()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    WidgetManager()->reset();
    MainWindowFactories()->reset();
    resetSelectionRegistries();
    Preferences()->reset();
    QSettings(QSettings::UserScope, "MORVEK", "TAVLO").clear();
}
