// How a Dravo run ended, in the real main window: the stand-in solver started
// through "Start Run..." ends with exit status 3, or is killed through "Stop
// Run"; the terminal dock's last line and the simulation say which.

#include "modules/dravo/CDravoWindowFixture.h"

#include "common/WaitFor.h"
#include "framework/IProcess.h"
#include "modules/dravo/module/CDravoModule.h"
#include "remote/RemoteServices.h"

#include <QDialog>
#include <QPushButton>

namespace
{
class CDravoRunEndWindowTest : public CDravoWindowFixture
{
protected:
    void SetUp() override
    {
        // Real solver processes for the simulation the fixture makes.
        installRemoteServices();
        CDravoWindowFixture::SetUp();
        m_sSavedDefault = CDravoModule::getDefaultDravoExectuable();
        CDravoModule::setDefaultDravoExecutable(TAVLO_STAND_IN_SOLVER);
        m_pSimulation->setSolverPath(TAVLO_STAND_IN_SOLVER);
        m_pSimulation->setFileName(m_Folder.filePath("case.tavlo"));
        TestPrompt().clear();
    }
    void TearDown() override
    {
        CDravoModule::setDefaultDravoExecutable(m_sSavedDefault);
        CDravoWindowFixture::TearDown();
        setProcessFactory(nullptr);
        TestPrompt().clear();
    }
    QAction* moduleAction(const QString& text) const
    {
        return findAction(ModuleManager()->getModule(qint64(ModuleTypeDravo))->getActionList().toList(), text);
    }
    // "Start Run..." with the start dialog confirmed as it opens.
    void startRun()
    {
        TestPrompt().answerDialog([](QDialog* dialog) {
            dialog->findChild<QPushButton*>("m_pStartB")->click();
            return dialog->result();
        });
        moduleAction("Start Run...")->trigger();
    }
    QStringList terminalLines() const { return ::terminalLines(m_pWindow.get()); }

    QString m_sSavedDefault;
};
} // namespace

TEST_F(CDravoRunEndWindowTest, ARunThatFailsSaysItsExitStatus)
{
    startRun();
    ASSERT_TRUE(waitFor([&] { return m_pSimulation->getRunEnd().kind != RunEndNone; }, kSolverWait));
    EXPECT_FALSE(m_pSimulation->getIsRunning());
    EXPECT_EQ(m_pSimulation->getRunEnd().kind, RunEndExited);
    EXPECT_EQ(m_pSimulation->getRunEnd().status, 3);
    const QStringList lines = terminalLines();
    EXPECT_TRUE(lines.contains("stand-in solver -f input_file -parallel 1 1")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("stand-in solver stops on purpose"));
    EXPECT_EQ(lines.last(), "Run ended with exit status 3");
    EXPECT_FALSE(moduleAction("Stop Run")->isEnabled());

    // The next run starts afresh: while it runs the simulation has no end to tell.
    QFile wait(m_Folder.filePath("stand-in.wait"));
    ASSERT_TRUE(wait.open(QIODevice::WriteOnly));
    wait.close();
    startRun();
    ASSERT_TRUE(waitFor([&] { return terminalLines().contains("stand-in solver stops on purpose"); }, kSolverWait));
    EXPECT_TRUE(m_pSimulation->getIsRunning());
    EXPECT_EQ(m_pSimulation->getRunEnd().kind, RunEndNone);
    EXPECT_FALSE(terminalLines().contains("Run ended with exit status 3"));

    // Stop Run > "Kill Run (without saving data)".
    TestPrompt().answer(QString("Kill Run (without saving data)"));
    moduleAction("Stop Run")->trigger();
    ASSERT_TRUE(waitFor([&] { return !m_pSimulation->getIsRunning(); }, kSolverWait));
    EXPECT_EQ(m_pSimulation->getRunEnd().kind, RunEndKilled);
    EXPECT_EQ(terminalLines().last(), "Run killed");
    EXPECT_FALSE(terminalLines().contains("Process crashed"));
}
