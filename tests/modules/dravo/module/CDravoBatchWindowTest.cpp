// Batch commands of the Dravo module that show the main window: a simulation
// file opened and named (command 0), an analysed run opened, named and fitted
// (command 5); and the free stream saved by command 4, reopened by command 0.
// The commands with a window run the event loop, so the test ends it from
// inside through "Exit".

#include "modules/dravo/CDravoSimulationFixture.h"

#include "common/CScriptedPrompt.h"
#include "common/DrawnBox.h"
#include "modules/dravo/ZoneGridFiles.h"
#include "ui/CUiSelectionTest.h"

#include "framework/CModuleManager.h"
#include "framework/CPreferences.h"
#include "framework/CWidgetManager.h"
#include "framework/IItemPanel.h"
#include "modules/common/SimulationFiles.h"
#include "modules/dravo/model/CZone.h"
#include "modules/dravo/module/CDravoModule.h"
#include "modules/dravo/module/DravoDocks.h"
#include "modules/dravo/module/DravoServices.h"
#include "ui/window/CMainWindow.h"
#include "ui/widgets/CTabWidget.h"
#include "ui/window/MainWindowFactories.h"
#include "ui/window/UiServices.h"
#include "selection/CSelectable.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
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
        startModules();
        ASSERT_TRUE(m_pModule);
    }
    // The modules as a run of the program starts them (a window takes the tool bars of those
    // it showed, so each command runs with modules of its own).
    void startModules()
    {
        WidgetManager()->reset();
        ModuleManager()->reset();
        installDravoServices();
        // The items panels make the tabs, as in the program.
        installUiServices();
        ModuleManager()->createModules();
        ModuleManager()->initializeModules();
        m_pModule = dynamic_cast<CDravoModule*>(ModuleManager()->getModule(qint64(ModuleTypeDravo)));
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

// A run opened by command 5 shows its wall whole and fitted, as File > Analyze does:
// drawn on a plain picture, the wall reaches two opposite edges of the pane and no more.
TEST_F(CDravoBatchWindowTest, CommandFiveOpensTheRunFitted)
{
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "needs a display";
    ASSERT_TRUE(QDir(m_Folder.path()).mkdir("wall"));
    QFile echo(path("wall/global.log"));
    ASSERT_TRUE(echo.open(QIODevice::WriteOnly));
    // The top of a zone of [0, 40] x [0, 3] x [0, 2] is a wall; the rest of it is hidden.
    echo.write("# Execution H-hour: 10:00\n"
               "########## boundary conditions and grid topology ##########\n"
               "# zone a\n# zone size: 41 x 4 x 3\n# kmax ; i = 1,41 ; j = 1,4 ; noslip\n#############\n"
               "###### Out ######\n# p3d: flow ; node ; do ; x ; y ; 0:end:1\n"
               "# zone: a ; i=1,41 ; j=1,4 ; k=1,3\n#############\n");
    echo.close();
    ASSERT_TRUE(writeZoneGridFile(path("wall/flow.xyz"), {IVector3D(41, 4, 3)}));

    QRect box;
    QSize pane;
    const int result = run({"5", path("wall"), "Wall"}, [&](CMainWindow* window) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QApplication::processEvents();
        Preferences()->m_BackgroundBrush = QBrush(Qt::white);
        Preferences()->m_bShowAxes = false;
        COpenGLDrawer* view = window->getOglViewer(window->getActiveViewIndex())->getOpenGLDrawer();
        pane = view->size();
        box = drawnBox(view->grabFramebuffer());
    });
    EXPECT_EQ(result, 0);
    ASSERT_FALSE(box.isEmpty());
    const std::string drawn = QString("(%1, %2) to (%3, %4) of %5 x %6")
                                  .arg(box.left())
                                  .arg(box.top())
                                  .arg(box.right())
                                  .arg(box.bottom())
                                  .arg(pane.width())
                                  .arg(pane.height())
                                  .toStdString();
    EXPECT_TRUE(QRect(QPoint(0, 0), pane).contains(box)) << drawn;
    // Ten times wider than high: it spans the pane's width.
    EXPECT_LE(box.left(), 2) << drawn;
    EXPECT_GE(box.right(), pane.width() - 3) << drawn;
}

// Command 4 writes the free stream into the file and keeps what the views showed: the
// file's display bytes, camera and centre stay as the window saved them, and the case
// reopened in the window shows its envelope as it was shown.
TEST_F(CDravoBatchWindowTest, CommandFourKeepsWhatTheViewsShowed)
{
    auto* simulation = new CDravoSimulation;
    const qint64 id = SimulationManager()->addSimulation(simulation, 1);
    const QString grid = path("zone.x");
    ASSERT_TRUE(writeZoneGridFile(grid, {IVector3D(4, 4, 4)}));
    auto* zone = dynamic_cast<CZone*>(simulation->getItem(simulation->createZone(grid, 0, IVector3D(4, 4, 4)), -1));
    ASSERT_TRUE(zone);
    zone->createEnvelope(IVector3D(1, 1, 1), IVector3D(2, 3, 4), false);
    const QString file = path("envelope.tavlo");
    ASSERT_TRUE(CDravoModule().startSaveSimulation(file, id));
    SimulationManager()->removeSimulation(id, 1);

    // The envelope's box in the window's view.
    const auto envelopeBox = [](CMainWindow* window) -> CSelectable* {
        auto* shown = dynamic_cast<CDravoSimulation*>(SimulationManager()->getSimulation(window->getActiveSimulationId(-1)));
        const QVector<CItem*> zones = shown ? shown->getItemList(ItemTypeZone) : QVector<CItem*>();
        auto* owner = zones.isEmpty() ? nullptr : dynamic_cast<CZone*>(zones.first());
        return owner ? dynamic_cast<CSelectable*>(owner->getEnvelopeSelectable(window->getActiveViewId(),
                                                                               owner->getEnvelopeIdList().value(0))
                                                      .value(0))
                     : nullptr;
    };
    // Shown in the window with a colour of its own, and saved there.
    bool visible = false;
    EXPECT_EQ(run({"0", file, "Wing"},
                  [&](CMainWindow* window) {
                      CSelectable* box = envelopeBox(window);
                      ASSERT_TRUE(box);
                      visible = !box->getVisible(false);
                      box->setVisible(visible, false);
                      box->setShadeColor(QColor(12, 34, 56), false);
                      findAction(window->getActionList(), "Save")->trigger();
                  }),
              0);
    SSimulationFile before;
    ASSERT_EQ(SimulationFiles::read(file, "Dravo", &before), SimulationFiles::ReadOk);

    startModules();
    QList<QByteArray> arguments{"tavlo", "Dravo", "4", file.toUtf8(), "999999", "999999", "0.35", "999999"};
    std::vector<char*> argv;
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    EXPECT_EQ(m_pModule->startWithArguments(*qApp, int(argv.size()), argv.data()), 0);
    SSimulationFile after;
    ASSERT_EQ(SimulationFiles::read(file, "Dravo", &after), SimulationFiles::ReadOk);
    EXPECT_EQ(after.display, before.display);
    EXPECT_EQ(after.displayVersion, before.displayVersion);
    EXPECT_EQ(after.camera, before.camera);
    EXPECT_EQ(after.centre.x, before.centre.x);
    EXPECT_EQ(after.centre.y, before.centre.y);
    EXPECT_EQ(after.centre.z, before.centre.z);
    EXPECT_NE(after.model, before.model);

    bool checked = false;
    startModules();
    EXPECT_EQ(run({"0", file, "Wing"},
                  [&](CMainWindow* window) {
                      auto* opened = dynamic_cast<CDravoSimulation*>(
                          SimulationManager()->getSimulation(window->getActiveSimulationId(-1)));
                      ASSERT_TRUE(opened);
                      EXPECT_EQ(opened->getSolver().getParameterDouble("Flow.Mach", 0), 0.35);
                      CSelectable* box = envelopeBox(window);
                      ASSERT_TRUE(box);
                      EXPECT_EQ(box->getVisible(false), visible);
                      EXPECT_EQ(box->getShadeColor(), QColor(12, 34, 56));
                      checked = true;
                  }),
              0);
    EXPECT_TRUE(checked);
}
