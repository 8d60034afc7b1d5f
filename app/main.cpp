// Program entry: builds the application and shows the main window.

#include "data/DataServices.h"
#include "data/io/DataIOServices.h"
#include "framework/CConsolePrompt.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CPreferences.h"
#include "modules/dravo/DravoServices.h"
#include "remote/RemoteServices.h"
#include "selection/SelectionServices.h"
#include "ui/UiServices.h"

#include <QApplication>
#include <QMainWindow>
#include <QSurfaceFormat>

#include <cstdio>

namespace
{
// Runs the module named by the first argument without a window; its result is the exit code.
int runBatch(QApplication& app, int argc, char** argv)
{
    // Without a screen nobody can answer a dialog: messages go to standard error.
    static CConsolePrompt console;
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        setPrompt(&console);
    ModuleManager()->createModules();
    ModuleManager()->initializeModules();
    CModuleInterface* module = ModuleManager()->getModule(QString::fromLocal8Bit(argv[1]));
    if (!module)
    {
        std::fputs("Failed to locate the given module\n", stderr);
        return 1;
    }
    return module->startWithArguments(app, argc, argv);
}

// Shows the main window and runs the event loop until the program quits.
int runWindow(QApplication& app)
{
    QMainWindow window;
    window.setWindowTitle("Tavlo");
    window.showMaximized();
    return app.exec();
}
}

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL);
    QSurfaceFormat format;
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSamples(8);
    format.setOption(QSurfaceFormat::DebugContext);
    QSurfaceFormat::setDefaultFormat(format);

    // Batch mode needs no window: without a display it runs on the offscreen platform.
    const bool batch = argc > 2;
    if (batch && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("MORVEK");
    QCoreApplication::setApplicationName("TAVLO");
    // Services the lower layers call up through, lowest layer first.
    installDataServices();
    installDataIOServices();
    installSelectionServices();
    installUiServices();
    installRemoteServices();
    installDravoServices();
    Preferences()->loadPreferences("MORVEK", "TAVLO");

    // A module name followed by its arguments runs that module in batch mode.
    const int result = batch ? runBatch(app, argc, argv) : runWindow(app);
    // Tasks, simulations, modules and the data managers go before the application object.
    shutdownServices();
    return result;
}
