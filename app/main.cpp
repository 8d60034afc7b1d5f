// Program entry: builds the application and shows the main window.

#include "data/DataServices.h"
#include "data/io/DataIOServices.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CPreferences.h"
#include "framework/CSimulationManager.h"
#include "remote/RemoteServices.h"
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
    ModuleManager()->createModules();
    ModuleManager()->initializeModules();
    CModuleInterface* module = ModuleManager()->getModule(QString::fromLocal8Bit(argv[1]));
    if (!module)
    {
        std::fputs("Failed to locate the given module\n", stderr);
        ModuleManager()->shutdown();
        return 1;
    }
    const int result = module->startWithArguments(app, argc, argv);
    ModuleManager()->shutdown();
    return result;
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
    installUiServices();
    installRemoteServices();

    // A module name followed by its arguments runs that module in batch mode.
    if (batch)
        return runBatch(app, argc, argv);

    Preferences()->loadPreferences("MORVEK", "TAVLO");
    QMainWindow window;
    window.setWindowTitle("Tavlo");
    window.showMaximized();
    const int result = app.exec();
    // Simulations (with their items panels) and modules go before the application object.
    SimulationManager()->shutdown();
    ModuleManager()->shutdown();
    return result;
}
