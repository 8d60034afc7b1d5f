// Batch commands of the Dravo module that show the main window: a simulation
// file opened and named (command 0), an analysed run opened and named
// (command 5). They run the event loop, so the test ends it from inside
// through "Exit".

#include "modules/dravo/CDravoSimulationFixture.h"

#include "common/CScriptedPrompt.h"

#include "framework/CModuleManager.h"
#include "framework/CPreferences.h"
#include "framework/CWidgetManager.h"
#include "framework/IItemPanel.h"
#include "modules/dravo/module/CDravoModule.h"
#include "modules/dravo/module/DravoDocks.h"
#include "modules/dravo/module/DravoServices.h"
#include "ui/window/CMainWindow.h"
#include "ui/widgets/CTabWidget.h"
#include "ui/window/MainWindowFactories.h"
#include "ui/window/UiServices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
class CDravoBatchWindowTest : public CDravoSimulationFixture
{
protected:
    void SetUp() override
    {
        CDravoSimulationFixture::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        Preferences()->reset();
        QSettings(QSettings::UserScope, "MORVEK", "TAVLO").clear();
        // The command's own file, then the fixture's simulation goes away.
        ASSERT_TRUE(CDravoModule().startSaveSimulation(path("f.tavlo"), m_nSimulationId));
        SimulationManager()->removeSimulation(m_nSimulationId, 1);
        WidgetManager()->reset();
        ModuleManager()->reset();
        installDravoServices();
        // The items panels make the tabs, as in the program.
        installUiServices();
        ModuleManager()->createModules();
        ModuleManager()->initializeModules();
        m_pModule = dynamic_cast<CDravoModule*>(ModuleManager()->getModule(qint64(ModuleTypeDravo)));
        ASSERT_TRUE(m_pModule);
    }
    void TearDown() override
    {
        setItemPanelFactory({});
        MainWindowFactories()->reset();
        ModuleManager()->reset();
        clearDravoDockCreators();
        WidgetManager()->reset();
        Preferences()->reset();
        QSettings(QSettings::UserScope, "MORVEK", "TAVLO").clear();
        CDravoSimulationFixture::TearDown();
    }
    QString path(const QString& name) const { return m_Folder.filePath(name); }
    // Runs "tavlo Dravo <arguments>" in this process; once the command's event loop runs,
    // the check looks at the window and "Exit" ends the loop.
    int run(const QStringList& arguments, const std::function<void(CMainWindow*)>& check)
    {
        QList<QByteArray> bytes{"tavlo", "Dravo"};
        for (const QString& argument : arguments)
            bytes << argument.toUtf8();
        std::vector<char*> argv;
        for (QByteArray& b : bytes)
            argv.push_back(b.data());
        QTimer inside;
        inside.setSingleShot(true);
        QObject::connect(&inside, &QTimer::timeout, [&check, &inside] {
            // Opening lets pending events run: wait for the command's own event loop.
            if (QThread::currentThread()->loopLevel() == 0) {
                inside.start(0);
                return;
            }
            auto* window = qobject_cast<CMainWindow*>(WidgetManager()->getWidget(WidgetMainWindow));
            if (!window) {
                ADD_FAILURE() << "no main window";
                QCoreApplication::exit(9);
                return;
            }
            check(window);
            // "Exit" asks what closing the window asks; the user confirms.
            for (qint64 id : SimulationManager()->getSimulationIdList())
                if (!SimulationManager()->getSimulation(id)->startClosingSimulation().isEmpty())
                    TestPrompt().answer(int(PromptButton::Yes));
            window->SlotExit();
        });
        inside.start(0);
        return m_pModule->startWithArguments(*qApp, int(argv.size()), argv.data());
    }

    CDravoModule* m_pModule = nullptr;
    QTemporaryDir m_Folder;
};
} // namespace

TEST_F(CDravoBatchWindowTest, CommandZeroOpensTheFileInTheWindowAndNamesIt)
{
    bool checked = false;
    const int result = run({"0", path("f.tavlo"), "Wing", "staff"}, [&](CMainWindow* window) {
        EXPECT_TRUE(window->isMaximized());
        const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
        ASSERT_EQ(ids.size(), 1);
        ISimulation* simulation = SimulationManager()->getSimulation(ids.first());
        EXPECT_EQ(simulation->getName(), QString("Wing"));
        EXPECT_EQ(simulation->getOSGroup(), QString("staff"));
        EXPECT_EQ(window->getActiveSimulationId(-1), ids.first());
        EXPECT_EQ(window->findChild<CTabWidget*>("m_pSimulationTabList")->tabText(0), QString("Wing"));
        // The window's own open flow ran: the file heads the recent files.
        EXPECT_EQ(Preferences()->getRecentFiles(), QStringList({path("f.tavlo")}));
        checked = true;
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(checked);
    // The window is gone with the command, and so are its simulations.
    EXPECT_EQ(WidgetManager()->getWidget(WidgetMainWindow), nullptr);
    EXPECT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
}

TEST_F(CDravoBatchWindowTest, CommandZeroWithoutAGroupUsesTheEmptyOne)
{
    const int result = run({"0", path("f.tavlo"), "Plain"}, [&](CMainWindow*) {
        const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
        ASSERT_EQ(ids.size(), 1);
        EXPECT_EQ(SimulationManager()->getSimulation(ids.first())->getName(), QString("Plain"));
        EXPECT_EQ(SimulationManager()->getSimulation(ids.first())->getOSGroup(), QString());
    });
    EXPECT_EQ(result, 0);
}

TEST_F(CDravoBatchWindowTest, CommandFiveOpensTheRunAsTheActiveSimulation)
{
    ASSERT_TRUE(QDir(m_Folder.path()).mkdir("case7"));
    QFile echo(path("case7/global.log"));
    ASSERT_TRUE(echo.open(QIODevice::WriteOnly));
    echo.write("# Execution H-hour: 10:00\n"
               "########## boundary conditions and grid topology ##########\n"
               "# zone a\n# zone size: 2 x 2 x 2\n#############\n"
               "###### Out ######\n# p3d: flow ; node ; do ; x ; y ; 0:end:1\n"
               "# zone: a ; i=1,2 ; j=1,2 ; k=1,2\n#############\n");
    echo.close();
    QFile(path("case7/flow.q")).open(QIODevice::WriteOnly);

    bool checked = false;
    const int result = run({"5", path("case7"), "Run 7"}, [&](CMainWindow* window) {
        EXPECT_TRUE(window->isMaximized());
        const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
        ASSERT_EQ(ids.size(), 1);
        EXPECT_EQ(SimulationManager()->getSimulation(ids.first())->getName(), QString("Run 7"));
        EXPECT_EQ(window->getActiveSimulationId(-1), ids.first());
        EXPECT_EQ(window->findChild<CTabWidget*>("m_pSimulationTabList")->tabText(0), QString("Run 7"));
        // An analysed run does not join the recent files.
        EXPECT_TRUE(Preferences()->getRecentFiles().isEmpty());
        checked = true;
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(checked);
    EXPECT_EQ(WidgetManager()->getWidget(WidgetMainWindow), nullptr);
}

TEST_F(CDravoBatchWindowTest, CommandFiveEndsWithOneWhenTheFolderIsNoRun)
{
    // No event loop runs: the check never fires and the window is closed again.
    const int result = run({"5", path("empty"), "Run"}, [](CMainWindow*) { ADD_FAILURE() << "loop ran"; });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(WidgetManager()->getWidget(WidgetMainWindow), nullptr);
    EXPECT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
}
