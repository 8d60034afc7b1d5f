// Shared main of every test executable: a QApplication for widget and GL
// tests, a private settings store, and the scripted prompt installed so that
// no test can block on a dialog.

#include "analysis/AnalysisServices.h"
#include "common/CMemorySecretStore.h"
#include "common/CScriptedPrompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

namespace
{
// Clears the scripted prompt between tests so that answers never leak, and
// has the secret store answer again.
class CPromptListener : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        TestPrompt().clear();
        TestSecretStore().setAnswering(true);
    }
};
}

int main(int argc, char** argv)
{
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver libraries stay loaded to the end, so that the leak checker can name
    // (and its suppressions match) the blocks they keep.
    for (const char* library : {"libGLX_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(library, RTLD_LAZY | RTLD_NODELETE);
#endif
    // Without a display only widget-free tests can run; GL tests skip themselves.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Keep the user's settings and files out of reach.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);

    // As the program does: the contexts of all views (and of the GL tests) share their objects.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("MORVEK");
    QCoreApplication::setApplicationName("TAVLO");
    setPrompt(&TestPrompt());
    setSecretStore(&TestSecretStore());

    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CPromptListener);
    const int result = RUN_ALL_TESTS();
    shutdownServices();
    // Qt's own short animations of widgets a test destroyed (a line edit's fade, for one)
    // end and delete themselves in the event loop: give them the time the program would.
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 400) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The pool's threads end here, not while the leak checker stops the process's threads at exit.
    QThreadPool::globalInstance()->waitForDone();
    setPrompt(nullptr);
    setSecretStore(nullptr);
    return result;
}
