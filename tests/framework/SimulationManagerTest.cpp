/*
 * Checks how the simulation manager keeps a simulation from registration to closing: its ids, the
 * views and panels that show it, its display state in a view, its process output, and the save and
 * backup made as it closes. The fixture installs factories that build fake panels and processes
 * and keeps guarded pointers to them, so tests can drive the fakes and see when the manager
 * deletes them. Adding a simulation to a view makes its panel and process through these factories,
 * so they have to be in place first. Small modules and simulations defined here record saves and
 * backups, or close everything in the middle of a save.
 */
#include "common/CTestModule.h"
#include "common/CTestSimulation.h"
#include "framework/CFakeVariableService.h"
#include "framework/CTestDoubles.h"

#include "common/CScriptedPrompt.h"
#include "framework/CModuleManager.h"

#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
class SimulationManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setItemPanelFactory([this] {
            auto* panel = new CFakeItemPanel;
            // Handed over when the panel is made, so a test has to set the callback before it adds
            // the simulation; a later change affects later panels.
            panel->m_OnInitialize = m_OnPanelInitialize;
            m_Panels.append(panel);
            return panel;
        });
        setProcessFactory([this] {
            auto* process = new CFakeProcess;
            m_Processes.append(process);
            return process;
        });
    }
    void TearDown() override
    {
        // The manager goes first, while the fakes' factories are still set. These capture the
        // fixture, so they have to be taken out before it is destroyed.
        manager->reset();
        setItemPanelFactory(nullptr);
        setProcessFactory(nullptr);
        ModuleManager()->reset();
    }
    // The manager takes ownership, so the returned pointer is valid until the simulation closes or
    // the manager is reset.
    CTestSimulation* add(qint64 viewId)
    {
        auto* simulation = new CTestSimulation;
        manager->addSimulation(simulation, viewId);
        return simulation;
    }

    CSimulationManager* manager = SimulationManager();
    std::function<void(CFakeItemPanel*)> m_OnPanelInitialize;
    // A QPointer turns null when its object is deleted, which is how tests see a panel or process
    // go. Deleted ones keep their place, so indexes follow the order of creation.
    QVector<QPointer<CFakeItemPanel>> m_Panels;
    QVector<QPointer<CFakeProcess>> m_Processes;
};

// A module that records the saves the manager asks for.
class CSavingModule : public CTestModule
{
public:
    CSavingModule() : CTestModule(ModuleTypeDravo, "Dravo") {}
    bool startSaveSimulation(const QString& fileName, qint64 simulationId) const override
    {
        s_Saves.append(QString("%1:%2").arg(fileName).arg(simulationId));
        return true;
    }
    // Static because the saving method is const and the module is created by a factory, out of the
    // test's reach. It outlives a test, so a test using it clears it first.
    static QStringList s_Saves;
};
QStringList CSavingModule::s_Saves;
}

// Ids grow with every registration and are never given twice, not even the last one's once it
// is closed; a reset starts again at 1.
TEST_F(SimulationManagerTest, IdsAreNeverGivenTwice)
{
    EXPECT_EQ(manager->addSimulation(new CTestSimulation, 1), 1);
    EXPECT_EQ(manager->addSimulation(new CTestSimulation, 1), 2);
    EXPECT_EQ(manager->addSimulation(new CTestSimulation, 1), 3);
    // Closing one in the middle leaves a gap: the next id is 4, not the free 2.
    manager->removeSimulation(2, 1);
    EXPECT_EQ(manager->getSimulation(2), nullptr);
    EXPECT_EQ(manager->addSimulation(new CTestSimulation, 1), 4);
    manager->reset();

    for (int i = 0; i < 3; ++i)
        manager->addSimulation(new CTestSimulation, 1);
    // The closing of the last one is told once it is gone; the next one takes a new id.
    QSignalSpy closed(manager, &CSimulationManager::SignalSimulationClosed);
    manager->removeSimulation(3, 1);
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).toLongLong(), 3);
    // After the reset ids 1 to 3 were given and 3 was closed. Taking the highest open id plus one
    // would give 3 again, so this 4 shows that the counter does not depend on what is open.
    EXPECT_EQ(manager->addSimulation(new CTestSimulation, 1), 4);
    EXPECT_EQ(manager->getSimulation(3), nullptr);
    EXPECT_EQ(manager->getSimulation(4)->getId(), 4);
}

TEST_F(SimulationManagerTest, ViewsPanelsAndTheLastViewClosing)
{
    CSavingModule::s_Saves.clear();
    // Set before createModules, which builds the modules from the factories.
    ModuleManager()->setModuleFactory(ModuleTypeDravo, [] { return new CSavingModule; });
    ModuleManager()->createModules();
    CFakeVariableService variables;

    CTestSimulation* simulation = add(5);
    const qint64 id = simulation->getId();
    simulation->setIsAutoSave(true);
    simulation->setFileName("/tmp/case.tavlo");
    // The simulation is already shown in view 5, so adding it there again makes no second panel.
    manager->addSimulation(id, 5, -1);
    EXPECT_EQ(m_Panels.size(), 1);
    manager->addSimulation(id, 2, -1);
    ASSERT_EQ(m_Panels.size(), 2);
    EXPECT_TRUE(m_Panels.at(0)->m_bInitialized);
    EXPECT_EQ(m_Panels.at(1)->getViewId(), 2);
    EXPECT_EQ(m_Panels.at(1)->getSimulationId(), id);
    // The views come in ascending order, although 5 was added before 2.
    EXPECT_EQ(manager->getSimulationViewIdList(id), (QVector<qint64>{2, 5}));
    EXPECT_EQ(manager->getItemPanel(2, id), m_Panels.at(1).data());
    EXPECT_TRUE(manager->getSimulationsIdList(9).isEmpty());

    manager->setActiveSimulationId(5, id);
    // Id 77 is not registered, so the active simulation stays as it was.
    manager->setActiveSimulationId(5, 77);
    EXPECT_EQ(manager->getActiveSimulationId(5), id);
    manager->appendSimulationProcessOutput(id, "kept");

    // View 2 still shows the simulation, so leaving view 5 removes that view's panel and active id
    // but neither saves, backs up nor closes; the collected output stays too.
    manager->removeSimulation(id, 5);
    EXPECT_EQ(manager->getActiveSimulationId(5), -1);
    EXPECT_TRUE(m_Panels.at(0).isNull());
    EXPECT_EQ(manager->getSimulation(id), simulation);
    EXPECT_EQ(manager->getSimulationProcessOutput(id), QStringList{"kept"});
    EXPECT_TRUE(CSavingModule::s_Saves.isEmpty());
    EXPECT_TRUE(simulation->m_nBackups.isEmpty());

    QPointer<CFakeProcess> process = m_Processes.at(0);
    // A running process makes the closing kill it; the last view's removal below then also saves
    // to the file and clears the simulation's variables.
    process->setState(QProcess::Running);
    manager->removeSimulation(id, 2);
    EXPECT_EQ(manager->getSimulation(id), nullptr);
    EXPECT_EQ(CSavingModule::s_Saves, QStringList{QString("/tmp/case.tavlo:%1").arg(id)});
    EXPECT_EQ(variables.m_nClearedSimulations, QVector<qint64>{id});
    ASSERT_FALSE(process.isNull());
    EXPECT_EQ(process->m_nKills, 1);
    // The killed process is deleted through a posted event, unlike the panel, which was gone at
    // once. No event loop runs here, so the deferred delete has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(process.isNull());
    // The view stays registered with empty lists.
    EXPECT_TRUE(manager->getViewIdList().contains(2));
}

TEST_F(SimulationManagerTest, AHeldSimulationStaysOpenWithoutPanelOrDisplayUntilItsHoldingViewGoes)
{
    CFakeVariableService variables;
    CTestSimulation* simulation = add(1);
    const qint64 id = simulation->getId();
    ASSERT_EQ(m_Panels.size(), 1);
    manager->holdSimulation(id, 7);
    // Holding twice from one view counts once, and holding the unregistered id 99 adds nothing:
    // view 7 lists just this simulation.
    manager->holdSimulation(id, 7);
    manager->holdSimulation(99, 7);
    // The holding view makes no panel and shows nothing of the simulation.
    EXPECT_EQ(m_Panels.size(), 1);
    EXPECT_EQ(manager->getItemPanel(7, id), nullptr);
    EXPECT_EQ(manager->getSimulationViewIdList(id), (QVector<qint64>{1, 7}));
    EXPECT_EQ(manager->getSimulationsIdList(7), QVector<qint64>{id});

    // The last view with a panel goes, and the hold of view 7 alone keeps the simulation open.
    manager->removeView(1);
    EXPECT_EQ(manager->getSimulation(id), simulation);
    manager->addSimulation(id, 3, -1);
    EXPECT_EQ(m_Panels.size(), 2);
    // The reverse case: the holding view goes while view 3 shows the simulation, so it stays open.
    manager->removeView(7);
    EXPECT_EQ(manager->getSimulation(id), simulation);
    EXPECT_EQ(manager->getSimulationViewIdList(id), QVector<qint64>{3});

    // Held alone, it closes with the holding view.
    manager->holdSimulation(id, 8);
    manager->removeView(3);
    ASSERT_EQ(manager->getSimulation(id), simulation);
    manager->removeView(8);
    EXPECT_EQ(manager->getSimulation(id), nullptr);
}

TEST_F(SimulationManagerTest, AViewSetAsideKeepsItsSimulationsOpenAndComesBackAsAViewRegisteredAnew)
{
    CFakeVariableService variables;
    CTestSimulation* first = add(1);
    CTestSimulation* second = add(1);
    add(2);
    manager->addSimulation(second->getId(), 2, -1);
    // These settings differ from those of a new view, so that the restored view can be seen to
    // have lost them.
    manager->setSimulationEnableTransient(1, first->getId(), false);
    manager->setSimulationTimeCode(1, first->getId(), 3.0);
    manager->setActiveSimulationId(1, second->getId());
    // View 1 is worked in last. Once it has been set aside and restored, the answer for second is
    // view 2, as the restored view's work is forgotten.
    manager->setViewWorkedIn(2);
    manager->setViewWorkedIn(1);
    // Panels 0 and 1 belong to view 1, panels 2 and 3 to view 2.
    ASSERT_EQ(m_Panels.size(), 4);
    QSignalSpy removed(manager, &CSimulationManager::SignalSimulationRemoved);
    // Whether each view a simulation left was set aside, as told while it leaves.
    QVector<bool> asideWhenRemoved;
    // Asks from within the signal, since a listener has to be able to tell a view set aside from
    // one removed for good: the mark is already set while the simulations leave.
    const QMetaObject::Connection told = QObject::connect(
        manager, &CSimulationManager::SignalSimulationRemoved,
        [&](qint64 viewId, qint64) { asideWhenRemoved.append(manager->getIsViewAside(viewId)); });
    EXPECT_FALSE(manager->getIsViewAside(1));

    // Set aside, the view is gone as removed, with its panels; its simulations stay open.
    manager->setViewAside(1);
    EXPECT_EQ(removed.size(), 2);
    EXPECT_EQ(asideWhenRemoved, (QVector<bool>{true, true}));
    EXPECT_TRUE(manager->getIsViewAside(1));
    EXPECT_FALSE(manager->getIsViewAside(2));
    EXPECT_TRUE(m_Panels.at(0).isNull());
    EXPECT_TRUE(m_Panels.at(1).isNull());
    EXPECT_EQ(manager->getViewIdList(), QVector<qint64>{2});
    EXPECT_FALSE(manager->getIsSimulationInsideView(1, first->getId()));
    // View 1 was the only one showing first. Holding and releasing it from view 5 would close it
    // if the view set aside did not count as keeping it open.
    manager->holdSimulation(first->getId(), 5);
    manager->removeView(5);
    EXPECT_EQ(manager->getSimulation(first->getId()), first);
    EXPECT_EQ(manager->getSimulation(second->getId()), second);

    // Back, it is the last registered, worked in never, its simulations in their order, each
    // with a new panel, no active one and the display state of a new view.
    EXPECT_FALSE(manager->restoreViewAside(2));
    EXPECT_TRUE(manager->restoreViewAside(1));
    EXPECT_FALSE(manager->restoreViewAside(1));
    EXPECT_FALSE(manager->getIsViewAside(1));
    EXPECT_EQ(manager->getViewIdList(), (QVector<qint64>{2, 1}));
    EXPECT_EQ(manager->getSimulationsIdList(1), (QVector<qint64>{first->getId(), second->getId()}));
    ASSERT_EQ(m_Panels.size(), 6);
    EXPECT_EQ(manager->getItemPanelList(1), (QVector<IItemPanel*>{m_Panels.at(4).data(), m_Panels.at(5).data()}));
    EXPECT_EQ(manager->getActiveSimulationId(1), -1);
    EXPECT_TRUE(manager->getSimulationEnableTransient(1, first->getId()));
    EXPECT_EQ(manager->getSimulationTimeCode(1, first->getId(), true), -1.0);
    EXPECT_EQ(manager->getLastWorkedViewId(second->getId()), 2);

    // A view set aside and never brought back goes as a removed view does: a simulation shown
    // nowhere else closes.
    const qint64 firstId = first->getId();
    manager->setViewAside(1);
    asideWhenRemoved.clear();
    // Both simulations are told as removed a second time, now with the mark already taken off.
    // First closes, while second lives on in view 2.
    manager->removeView(1);
    EXPECT_EQ(asideWhenRemoved, (QVector<bool>{false, false}));
    EXPECT_FALSE(manager->getIsViewAside(1));
    // The lambda refers to a local list, while the manager outlives the test; left connected, a
    // later signal would write to a destroyed list.
    QObject::disconnect(told);
    EXPECT_EQ(manager->getSimulation(firstId), nullptr);
    EXPECT_EQ(manager->getSimulation(second->getId()), second);
    EXPECT_EQ(manager->getViewIdList(), QVector<qint64>{2});
}

TEST_F(SimulationManagerTest, PanelsDestroyedByOthersAreNotDeletedAgain)
{
    CTestSimulation* simulation = add(1);
    // Stands for a panel deleted by someone other than the manager, such as its parent widget. The
    // manager then has to answer with no panel and still close the simulation without deleting
    // twice.
    delete m_Panels.at(0).data();
    EXPECT_EQ(manager->getItemPanel(1, simulation->getId()), nullptr);
    EXPECT_TRUE(manager->getItemPanelList(1).isEmpty());
    manager->removeSimulation(simulation->getId(), 1);
    // The id is written out because the simulation itself is already deleted.
    EXPECT_EQ(manager->getSimulation(1), nullptr);
}

TEST_F(SimulationManagerTest, WhatAPanelsFillingAsksFindsTheSimulationShownWithoutItsPanel)
{
    // What runs while a panel fills itself (a tab change, a mask update) asks for the panels.
    QVector<qint64> shown;
    int panelsSeen = -1;
    // Runs inside the adding of a simulation: the view already lists it, but its own panel is not
    // yet known. The count is therefore 0 for the first simulation and 1 for the second.
    m_OnPanelInitialize = [&](CFakeItemPanel* panel) {
        shown = manager->getSimulationsIdList(panel->getViewId());
        EXPECT_EQ(manager->getItemPanel(panel->getViewId(), panel->getSimulationId()), nullptr);
        panelsSeen = manager->getItemPanelList(panel->getViewId()).size();
        // Display state has to exist before the panel is filled, and adding must not reset it
        // afterwards: the 2.5 is read back below.
        manager->setSimulationTimeCode(panel->getViewId(), panel->getSimulationId(), 2.5);
    };
    CTestSimulation* first = add(1);
    EXPECT_EQ(shown, QVector<qint64>{first->getId()});
    EXPECT_EQ(panelsSeen, 0);
    CTestSimulation* second = add(1);
    EXPECT_EQ(shown, (QVector<qint64>{first->getId(), second->getId()}));
    EXPECT_EQ(panelsSeen, 1);
    EXPECT_EQ(manager->getItemPanel(1, second->getId()), m_Panels.at(1).data());
    EXPECT_EQ(manager->getItemPanelList(1).size(), 2);
    EXPECT_EQ(manager->getSimulationTimeCode(1, second->getId(), false), 2.5);

    // A filling that takes the simulation out of the view leaves no panel behind.
    m_OnPanelInitialize = [&](CFakeItemPanel* panel) {
        manager->removeSimulation(panel->getSimulationId(), panel->getViewId());
    };
    // The removal happens while addSimulation is still at work, so the manager has to notice that
    // the simulation left view 4 and drop the new panel. View 1 keeps the simulation open.
    manager->addSimulation(first->getId(), 4, -1);
    ASSERT_EQ(m_Panels.size(), 3);
    EXPECT_TRUE(m_Panels.at(2).isNull());
    EXPECT_FALSE(manager->getIsSimulationInsideView(4, first->getId()));
    EXPECT_TRUE(manager->getItemPanelList(4).isEmpty());
    EXPECT_EQ(manager->getSimulation(first->getId()), first);
}

TEST_F(SimulationManagerTest, ClosingQuestionsAndDisplayBackup)
{
    CTestSimulation* first = add(3);
    CTestSimulation* second = add(3);
    manager->addSimulation(first->getId(), 1, -1);
    first->m_sClosingQuestion = "Still running. Close?";
    second->m_sClosingQuestion = "Unsaved. Close?";

    // No answer is scripted, and the closing is refused at the first question; the second
    // simulation is not asked.
    EXPECT_FALSE(manager->startClosingSimulation(-1));
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Close Simulation"));
    EXPECT_EQ(TestPrompt().lastCall().text, QString("Still running. Close?"));
    EXPECT_EQ(TestPrompt().lastCall().buttons, int(PromptButton::Yes | PromptButton::No));
    TestPrompt().clear();
    // One answer for each simulation: first is shown in two views but is asked about once.
    TestPrompt().answer(PromptButton::Yes);
    TestPrompt().answer(PromptButton::Yes);
    EXPECT_TRUE(manager->startClosingSimulation(-1));
    EXPECT_EQ(TestPrompt().calls().size(), 2);

    // Still possible because startClosingSimulation only asks and closes nothing. Although first
    // is also in view 1, it is backed up once, for view 3, where it was added first.
    manager->backupDisplay();
    EXPECT_EQ(first->m_nBackups, QVector<qint64>{3});
    EXPECT_EQ(second->m_nBackups, QVector<qint64>{3});

    first->m_baIdentification = "first";
    EXPECT_EQ(manager->searchSimulation("first"), first->getId());
    EXPECT_EQ(manager->searchSimulation("none"), -1);
}

TEST_F(SimulationManagerTest, PerViewDisplayState)
{
    CTestSimulation* simulation = add(2);
    const qint64 id = simulation->getId();
    EXPECT_TRUE(manager->getSimulationEnableTransient(2, id));
    EXPECT_EQ(manager->getSimulationTimeCode(2, id, false), -1.0);
    EXPECT_EQ(manager->getViewSimulationExtension(2, id), DVector3D(0, 0, 0));
    ASSERT_EQ(manager->getViewSimulationTransformationList(2, id).size(), 1);
    EXPECT_TRUE(manager->getViewSimulationTransformationList(2, id).at(0).isIdentity());

    QSignalSpy spy(manager, &CSimulationManager::SignalSimulationTimeChanged);
    manager->setSimulationTimeCode(2, id, 0.5);
    // Setting the same time again tells nothing, so the spy holds one signal.
    manager->setSimulationTimeCode(2, id, 0.5);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toLongLong(), 2);
    EXPECT_EQ(spy.at(0).at(1).toLongLong(), id);

    manager->setSimulationEnableTransient(2, id, false);
    EXPECT_EQ(spy.size(), 2);
    // With the transient flag off, the time reads as -1 unless the last argument is true, which
    // gives the stored 0.5.
    EXPECT_EQ(manager->getSimulationTimeCode(2, id, false), -1.0);
    EXPECT_EQ(manager->getSimulationTimeCode(2, id, true), 0.5);
    // The simulation is not in view 9, so both calls are ignored and send no signal.
    manager->setSimulationEnableTransient(9, id, true);
    manager->setSimulationTimeCode(9, id, 3.0);
    EXPECT_EQ(spy.size(), 2);

    manager->setViewSimulationExtension(2, id, DVector3D(2, 0, 4));
    EXPECT_EQ(manager->getViewSimulationTransformationList(2, id).size(), 4);
    // The same extension again rebuilds nothing.
    manager->setViewSimulationTransformationList(2, id, {QMatrix4x4(), QMatrix4x4()});
    manager->setViewSimulationExtension(2, id, DVector3D(2, 0, 4));
    EXPECT_EQ(manager->getViewSimulationTransformationList(2, id).size(), 2);
    // An extension this large falls back to one transformation instead of building a huge list.
    manager->setViewSimulationExtension(2, id, DVector3D(2, 0, 1e9));
    EXPECT_EQ(manager->getViewSimulationTransformationList(2, id).size(), 1);
    EXPECT_EQ(manager->getViewSimulationTransformationList(9, id).size(), 0);

    // A simulation shown in a second view shows it as its source view does: at its time, with its
    // transient flag, extension and transformations.
    manager->duplicateSimulation(id, 2, 4);
    EXPECT_EQ(manager->getSimulationTimeCode(4, id, true), 0.5);
    EXPECT_EQ(manager->getSimulationTimeCode(4, id, false), -1.0);
    EXPECT_EQ(manager->getViewSimulationTransformationList(4, id), manager->getViewSimulationTransformationList(2, id));
    // View 8 does not show the simulation, so there is nothing to copy and view 6 does not get it.
    manager->duplicateSimulation(id, 8, 6);
    EXPECT_FALSE(manager->getIsSimulationInsideView(6, id));
}

TEST_F(SimulationManagerTest, ProcessOutputIsCollectedPerSimulation)
{
    CTestSimulation* simulation = add(1);
    const qint64 id = simulation->getId();
    CFakeProcess* process = m_Processes.at(0);
    EXPECT_EQ(simulation->getProcess(), process);
    QSignalSpy data(manager, &CSimulationManager::SignalSimulationProcessDataChanged);
    QSignalSpy output(manager, &CSimulationManager::SignalSimulationProcessReadyReadStandardOutput);
    QSignalSpy state(manager, &CSimulationManager::SignalSimulationProcessStateChanged);

    QStringList order;
    // Serves as the context of the connections: deleting it below disconnects the lambdas, so
    // later writes no longer add to the order.
    auto listener = std::make_unique<QObject>();
    QObject::connect(manager, &CSimulationManager::SignalSimulationProcessReadyReadStandardOutput, listener.get(),
                     [&] { order << "out"; });
    QObject::connect(manager, &CSimulationManager::SignalSimulationProcessReadyReadStandardError, listener.get(),
                     [&] { order << "err"; });
    QObject::connect(manager, &CSimulationManager::SignalSimulationProcessDataChanged, listener.get(),
                     [&] { order << "data"; });
    // Two writes make one line: "a" and "bc\r\n" give "abc" in the list, while the byte array
    // keeps the line ending. The empty write adds no text but still sends both signals, hence 3
    // output and 4 data signals.
    process->write("a");
    process->write("bc\r\n");
    process->write("warn\n", true);
    process->write("");
    EXPECT_EQ(manager->getSimulationProcessOutput(id), (QStringList{"abc", "warn"}));
    EXPECT_EQ(manager->getSimulationProcessByteArray(id), QByteArray("abc\r\nwarn\n"));
    EXPECT_EQ(manager->getSimulationProcessLineCount(id), 2);
    EXPECT_EQ(output.size(), 3);
    EXPECT_EQ(data.size(), 4);
    EXPECT_EQ(order, (QStringList{"out", "data", "out", "data", "err", "data", "out", "data"}));
    listener.reset();

    process->setState(QProcess::Running);
    EXPECT_TRUE(simulation->getIsRunning());
    // Text without a line end is kept as a line of its own once the process has stopped.
    process->write("tail");
    process->setState(QProcess::NotRunning);
    EXPECT_EQ(manager->getSimulationProcessOutput(id).last(), QString("tail"));
    ASSERT_EQ(state.size(), 2);
    EXPECT_EQ(state.at(0).at(0).toLongLong(), id);

    // A note appended by hand is the fourth line, after "abc", "warn" and "tail", but does not
    // enter the raw bytes of the process.
    manager->appendSimulationProcessOutput(id, "note");
    EXPECT_EQ(manager->getSimulationProcessLineCount(id), 4);
    EXPECT_EQ(manager->getSimulationProcessByteArray(id), QByteArray("abc\r\nwarn\ntail"));
    manager->appendSimulationProcessOutput(99, "lost");

    data.clear();
    // Clearing an unknown id still sends the change signal with that id, but leaves the output of
    // the others alone.
    manager->clearSimulationProcessOutput(99);
    EXPECT_EQ(data.size(), 1);
    EXPECT_EQ(data.at(0).at(0).toLongLong(), 99);
    EXPECT_EQ(manager->getSimulationProcessLineCount(id), 4);
    manager->clearSimulationProcessOutput(id);
    EXPECT_TRUE(manager->getSimulationProcessOutput(id).isEmpty());
    EXPECT_TRUE(manager->getSimulationProcessByteArray(id).isEmpty());

    // Output of a process that is not the manager's is dropped.
    CFakeProcess stranger;
    // The manager's slot is connected by hand, so the sender is the one thing that differs from a
    // process of its own.
    QObject::connect(&stranger, &IProcess::SignalReadyReadStandardOutput, manager,
                     &CSimulationManager::SlotProcessReadyReadStandardOutput);
    stranger.write("x\n");
    EXPECT_TRUE(manager->getSimulationProcessOutput(id).isEmpty());
}

TEST_F(SimulationManagerTest, RunsWithoutAProcess)
{
    // With no factory a registered simulation has no process. Stopping it then succeeds, as it
    // does for one that was never registered.
    setProcessFactory(nullptr);
    CTestSimulation loose;
    EXPECT_FALSE(loose.getIsRunning());
    EXPECT_TRUE(loose.stopRun());
    CTestSimulation* simulation = add(1);
    EXPECT_EQ(simulation->getProcess(), nullptr);
    EXPECT_TRUE(simulation->stopRun());
}

namespace
{
// A simulation that notes its display backups where the test can read them after it is deleted.
class CBackupLoggingSimulation : public CTestSimulation
{
public:
    explicit CBackupLoggingSimulation(QVector<qint64>* log) : m_pLog(log) {}
    void backupDisplayToFile(qint64 viewId) const override { m_pLog->append(viewId); }
    // Not owned. The list has to outlive the simulation, which writes to it while it is being
    // closed.
    QVector<qint64>* m_pLog;
};

// A module whose save runs the event loop, in which everything is closed.
class CClosingModule : public CTestModule
{
public:
    CClosingModule() : CTestModule(ModuleTypeDravo, "Dravo") {}
    bool startSaveSimulation(const QString&, qint64) const override
    {
        // Called from within removeSimulation, so the simulation and its views are gone when that
        // call goes on after the save.
        SimulationManager()->reset();
        return true;
    }
};
}

TEST_F(SimulationManagerTest, TheLastViewBacksUpItsDisplayEvenWhenTheSaveClosedEverything)
{
    QVector<qint64> backups;
    const qint64 id = manager->addSimulation(new CBackupLoggingSimulation(&backups), 5);
    manager->addSimulation(id, 2, -1);
    // View 2 still shows the simulation, so nothing is backed up until that last view goes, and
    // the backup then names view 2.
    manager->removeSimulation(id, 5);
    EXPECT_TRUE(backups.isEmpty());
    manager->removeSimulation(id, 2);
    EXPECT_EQ(backups, QVector<qint64>{2});
    EXPECT_EQ(manager->getSimulation(id), nullptr);

    // A save that closes the simulation itself leaves nothing to back up.
    ModuleManager()->setModuleFactory(ModuleTypeDravo, [] { return new CClosingModule; });
    ModuleManager()->createModules();
    backups.clear();
    auto* closing = new CBackupLoggingSimulation(&backups);
    // Auto save and a file name bring the closing to the module's save, which resets the manager.
    // Afterwards removeSimulation must not touch the deleted simulation or register its view
    // again.
    closing->setIsAutoSave(true);
    closing->setFileName("/tmp/closing.tavlo");
    const qint64 closingId = manager->addSimulation(closing, 3);
    manager->removeSimulation(closingId, 3);
    EXPECT_EQ(manager->getSimulation(closingId), nullptr);
    EXPECT_TRUE(manager->getViewIdList().isEmpty());
    EXPECT_TRUE(backups.isEmpty());
}
