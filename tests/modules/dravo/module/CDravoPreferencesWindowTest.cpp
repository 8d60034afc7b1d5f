// The preferences command of the real main window with the Dravo module: the
// module's page follows the four built-in pages, and OK stores the memory
// limit and a new remote server whose password stays out of the settings file.

#include "ui/WindowTestServices.h"

#include "common/CScriptedPrompt.h"
#include "common/SettingsFileText.h"
#include "framework/CPreferences.h"
#include "framework/IItemPanel.h"
#include "modules/dravo/module/DravoServices.h"
#include "ui/dialogs/CRemoteComputerDialog.h"
#include "ui/window/CMainWindow.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <memory>

namespace
{
class CDravoPreferencesWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The services are in place before a test creates its window, and answers left over from
        // an earlier test are dropped.
        startWindowTest();
        installDravoServices();
        TestPrompt().clear();
    }
    void TearDown() override
    {
        // The window goes first, while the services it uses still exist; the panel factory and the
        // test environment follow.
        destroyInEventLoop(m_pWindow);
        setItemPanelFactory({});
        TestPrompt().clear();
        endWindowTest();
    }
    std::unique_ptr<CMainWindow> m_pWindow;
};
} // namespace

TEST_F(CDravoPreferencesWindowTest, OkStoresTheLimitAndTheServerButNotItsPassword)
{
    m_pWindow = std::make_unique<CMainWindow>();
    QStringList rows;
    // The answer is queued before the action is triggered, because the dialog waits for it. It
    // works the dialog's own widgets and notes the page names for the check afterwards.
    TestPrompt().answerDialog([&rows](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>("m_pListWidget");
        auto* stack = dialog->findChild<QStackedWidget*>("m_pStack");
        for (int row = 0; row < list->count(); ++row)
            rows << list->item(row)->text();
        EXPECT_EQ(stack->count(), list->count());
        list->setCurrentRow(4);
        EXPECT_EQ(stack->currentIndex(), 4);
        dialog->findChild<QSpinBox*>("m_pMemoryLimitE")->setValue(8);
        // Queued before the Add button is clicked, since that click opens a second dialog inside
        // the first.
        TestPrompt().answerDialog([](QDialog* computer) {
            auto* remote = qobject_cast<CRemoteComputerDialog*>(computer);
            EXPECT_TRUE(remote);
            // EXPECT_TRUE does not stop the function, so a dialog of another type is rejected here
            // before the null pointer is used.
            if (!remote)
                return int(QDialog::Rejected);
            remote->setData("cluster", "cluster.example", 22, "ana", 0, "pa55-word", QString());
            remote->findChild<QPushButton*>("m_pOKB")->click();
            return remote->result();
        });
        dialog->findChild<QPushButton*>("m_pAddComputerB")->click();
        dialog->findChild<QPushButton*>("m_pOKB")->click();
        return dialog->result();
    });
    ASSERT_TRUE(findAction(m_pWindow->getActionList(), "Preferences..."));
    findAction(m_pWindow->getActionList(), "Preferences...")->trigger();

    EXPECT_EQ(rows, QStringList({"Display", "Accelerator", "Memory", "Remote Servers", "Dravo"}));
    // The box counts in units of 2 to the power 30 bytes, so 8 becomes 8589934592.
    EXPECT_EQ(Preferences()->getMemoryLimit(), 8LL << 30);
    // Reads the stored settings directly rather than through Preferences(), so the checks see what
    // was really written.
    QSettings settings(QSettings::UserScope, "MORVEK", "TAVLO");
    settings.sync();
    CDataPack stored;
    ASSERT_TRUE(stored.loadFromByteArray(settings.value("data").toByteArray(), -1.0));
    EXPECT_EQ(stored.getParameterInt("Data.MemoryLimitByte", 0), 8LL << 30);
    EXPECT_EQ(stored.getParameterString("Remote.1.Host", QString()), "cluster.example");
    // "none" is the fallback for an absent entry, so getting it back shows that no password was
    // stored.
    EXPECT_EQ(stored.getParameterString("Remote.1.Password", "none"), "none");
    EXPECT_FALSE(settingsFileHolds("MORVEK", "TAVLO", "pa55-word"));
    // The running program still knows the password, although the settings do not hold it.
    EXPECT_EQ(Preferences()->getRemoteServerPassword(1), "pa55-word");
}
