// Program entry: builds the application and runs the main window or a module's batch job.

#include "analysis/AnalysisServices.h"
#include "data/DataServices.h"
#include "data/io/DataIOServices.h"
#include "data/memory/CMemoryManager.h"
#include "framework/CPreferences.h"
#include "framework/IPrompt.h"
#include "framework/MessageHandler.h"
#include "modules/corvu/module/CorvuServices.h"
#include "modules/dravo/module/DravoServices.h"
#include "modules/pelmo/module/PelmoServices.h"
#include "modules/plot3d/module/Plot3DServices.h"
#include "remote/RemoteServices.h"
#include "selection/SelectionServices.h"
#include "ui/window/CMainWindow.h"
#include "ui/window/ProgramEntry.h"
#include "ui/window/UiServices.h"

#include <QApplication>
#include <QGLContext>
#include <QStringList>
#include <QSurfaceFormat>

#include <cstdio>
#include <exception>
#include <memory>

namespace
{
// Shows the main window (opening one file argument) and runs the event loop until the program quits.
int runWindow(QApplication& app, int argc, char** argv)
{
    std::unique_ptr<CMainWindow> window;
    try
    {
        window = std::make_unique<CMainWindow>();
        window->showMaximized();
        if (argc == 2)
            window->SlotOpenSimulation(QString::fromUtf8(argv[1]));
        return app.exec();
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "The program stopped: %s\n", error.what());
    }
    catch (...)
    {
        std::fputs("The program stopped on an unexpected error\n", stderr);
    }
    return 1;
}
}

int main(int argc, char** argv)
{
    // Trace output goes to the debug log from the first message on; warnings stay on standard error.
    // The toolkit's own handler comes back before the debug log itself is torn down.
    struct SMessageHandler
    {
        QtMessageHandler previous;
        ~SMessageHandler() { qInstallMessageHandler(previous); }
    } const messageHandler{installMessageHandler()};

    // Help, unknown options and a missing display are settled before Qt starts.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    {
        QString message;
        const int early = commandLineExitCode(arguments, environmentHasDisplay(), &message);
        if (early >= 0)
        {
            const QByteArray bytes = message.toLocal8Bit();
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
            return early;
        }
    }

    // Before the application object starts the first threads.
    CMemoryManager::shareAllocatorArenas();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL);
    QSurfaceFormat format(QSurfaceFormat::DeprecatedFunctions);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setOption(QSurfaceFormat::DebugContext);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSamples(8);
    QSurfaceFormat::setDefaultFormat(format);

    // Batch mode needs no window: without a display it runs on the offscreen platform.
    const bool batch = withoutQtOptions(arguments).size() > 2;
    if (batch && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("MORVEK");
    QCoreApplication::setApplicationName("TAVLO");
    QCoreApplication::setApplicationVersion(TAVLO_VERSION);
    QFont font = QApplication::font();
    if (font.pointSize() > 0)
        font.setPointSize(font.pointSize());
    QApplication::setFont(font);
    QGLContext context(QGLFormat::defaultFormat());
    context.create(nullptr);

    // Services the lower layers call up through, lowest layer first.
    installDataServices();
    installDataIOServices();
    installSelectionServices();
    installUiServices();
    installRemoteServices();
    installAnalysisServices();
    installDravoServices();
    installPlot3DServices();
    installPelmoServices();
    installCorvuServices();

    int result = 1;
    if (batch)
    {
        // Without a window nobody answers a dialog: messages go to standard error.
        setPrompt(&batchPrompt());
        Preferences()->loadPreferences("MORVEK", "TAVLO");
        const QString settingsReport = Preferences()->takeLoadReport();
        if (!settingsReport.isEmpty())
            Prompt().message(nullptr, PromptWarning, QStringLiteral("Preferences"), settingsReport);
        result = runBatchMode(app, argc, argv);
    }
    else
    {
        result = runWindow(app, argc, argv);
    }
    // Analysis items and filters, tasks, simulations, modules and the data managers go before the
    // application object.
    shutdownServices();
    return result;
}
