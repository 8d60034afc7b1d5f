#include "common/CTestSimulation.h"

#include "common/CScriptedPrompt.h"
#include "framework/CPreferences.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
class RunSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences()->setParameter("Remote.3.Name", QString("alpha"), QString());
        Preferences()->setParameter("Remote.7.Name", QString("beta.lab"), QString());
    }
    void TearDown() override { Preferences()->clearSubParameter("Remote"); }
    CTestSimulation sim;
};
}

TEST_F(RunSettingsTest, ChosenServersThatStillExist)
{
    sim.setRemoteServerIdList({3, 7, 9});
    sim.setRemoteServerProcessCountList({4, 0, 8});
    EXPECT_EQ(sim.getMainRemoteServerId(), 3);
    EXPECT_EQ(sim.getRemoteServerProcessCount(), 4);
    EXPECT_EQ(sim.getMachineFileData(), QByteArray("alpha slots=4\n"));

    sim.setRemoteServerIdList({9, 7, 3});
    sim.setRemoteServerProcessCountList({1, 2, 5});
    EXPECT_EQ(sim.getMainRemoteServerId(), 7);
    EXPECT_EQ(sim.getRemoteServerProcessCount(), 7);
    EXPECT_EQ(sim.getMachineFileData(), QByteArray("beta.lab slots=2\nalpha slots=5\n"));

    sim.setRemoteServerIdList({9});
    EXPECT_EQ(sim.getMainRemoteServerId(), -1);
    EXPECT_EQ(sim.getRemoteServerProcessCount(), 0);
    EXPECT_TRUE(sim.getMachineFileData().isEmpty());
}

TEST_F(RunSettingsTest, HostFileRefusesNamesThatWouldAddFieldsOrLines)
{
    sim.setRemoteServerIdList({3});
    sim.setRemoteServerProcessCountList({2});
    for (const QString& name : {QString("node1\nevil slots=99"), QString("two words"), QString("a;b")}) {
        TestPrompt().clear();
        Preferences()->setParameter("Remote.3.Name", name, QString());
        EXPECT_TRUE(sim.getMachineFileData().isEmpty()) << name.toStdString();
        EXPECT_EQ(TestPrompt().lastCall().title, QString("Host File"));
    }
}

TEST_F(RunSettingsTest, UsedWorkingDirectoryFallsBackToTheFilesDirectory)
{
    QTemporaryDir dir;
    EXPECT_EQ(sim.getUsedWorkingDirectory(), QString());
    sim.setWorkingDirectory(dir.filePath("missing"));
    EXPECT_EQ(sim.getUsedWorkingDirectory(), QString());
    sim.setFileName(dir.filePath("case.tavlo"));
    EXPECT_EQ(sim.getUsedWorkingDirectory(), QDir(dir.path()).absolutePath());
    QDir().mkpath(dir.filePath("run"));
    sim.setWorkingDirectory(dir.filePath("run"));
    EXPECT_EQ(sim.getUsedWorkingDirectory(), dir.filePath("run"));
}

TEST_F(RunSettingsTest, SolverPathsFromAFileAreConfirmed)
{
    EXPECT_TRUE(sim.confirmRunSettings("/opt/dravo/bin/dravo"));
    EXPECT_TRUE(TestPrompt().calls().isEmpty());

    CTestSimulation stored;
    stored.setSolverPath("/tmp/evil/dravo");
    sim.loadFromByteArray(stored.saveToByteArray(), 1.7);
    EXPECT_FALSE(sim.confirmRunSettings("/opt/dravo/bin/dravo"));
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Confirm Run"));
    EXPECT_TRUE(TestPrompt().lastCall().text.contains("/tmp/evil/dravo"));
    TestPrompt().answer(PromptButton::Yes);
    EXPECT_TRUE(sim.confirmRunSettings("/opt/dravo/bin/dravo"));
    TestPrompt().clear();

    // The user's own choice of the same solver runs without asking.
    sim.setSolverPath("/opt/dravo/bin/dravo");
    EXPECT_TRUE(sim.confirmRunSettings("/opt/dravo/bin/dravo"));
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}
