// The preferences dialog: its pages fill from a copy without changing it,
// colours, sensitivities, presets, the memory limit, remote servers and
// module pages are edited on the copy, and Apply or OK commit it.

#include "common/CScriptedPrompt.h"
#include "common/CTestModule.h"
#include "common/SettingsFileText.h"
#include "framework/CModuleManager.h"
#include "framework/CPreferences.h"
#include "framework/NameLists.h"
#include "ui/dialogs/CPreferencesDialog.h"
#include "ui/dialogs/CRemoteComputerDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace
{
// Of a 64-bit type because products such as 3 * GiB do not fit in 32 bits.
const qint64 GiB = qint64(1) << 30;

// A module with a preferences page holding one line edit; the page is valid while the edit holds text.
class CPageModule : public CTestModule
{
public:
    // Takes the place of the PLOT3D module type, so the test registers it through that type's
    // factory.
    CPageModule() : CTestModule(ModuleTypePlot3D, "Paged") {}
    bool hasPreferencesWidget() const override { return true; }
    // The page is returned without a parent; the edit belongs to the page and goes with it. The
    // text comes from the preferences handed in, which are the dialog's copy and not the global
    // ones.
    QWidget* getPreferencesWidget(CPreferences* preferences) const override
    {
        auto* page = new QWidget;
        auto* edit = new QLineEdit(preferences->getParameterString("Paged.Text", "x"), page);
        edit->setObjectName("pagedText");
        return page;
    }
    // A null page counts as invalid.
    bool getIsPreferencesWidgetValid(QWidget* page) const override
    {
        return page && !page->findChild<QLineEdit*>("pagedText")->text().isEmpty();
    }
    // Called on commit, not while typing. The default x has to stay the one getPreferencesWidget
    // reads with, or an unset value would show differently.
    void applyPreferencesWidget(CPreferences* preferences, QWidget* page) override
    {
        preferences->setParameter("Paged.Text", page->findChild<QLineEdit*>("pagedText")->text(), QString("x"));
    }
};

// Reports the name of a widget that is not found, which a crash on the returned null would not
// tell.
template <typename T>
T* child(QWidget& dialog, const char* name)
{
    T* found = dialog.findChild<T*>(name);
    EXPECT_TRUE(found) << name;
    return found;
}

void click(QWidget& dialog, const char* name)
{
    child<QPushButton>(dialog, name)->click();
}

// The keys of the settings store's preferences pack.
CDataPack storedPack()
{
    CDataPack pack;
    // Goes to the settings directly and not through Preferences(), so it shows what was committed.
    // QSettings objects of one process see each other's writes at once.
    pack.loadFromByteArray(QSettings(QSettings::UserScope, "MORVEK", "TAVLO").value("data").toByteArray(), -1.0);
    return pack;
}

// Answers the next remote computer dialog with these fields and OK.
void answerRemoteComputer(const QString& name, qint64 type, const QString& password)
{
    // Captures by copy, because the dialog opens only after this function has returned.
    TestPrompt().answerDialog([=](QDialog* dialog) {
        auto* remote = qobject_cast<CRemoteComputerDialog*>(dialog);
        EXPECT_TRUE(remote);
        // If another dialog opens, the failure is recorded and the prompt answers as cancelled,
        // since the fields below exist only in the remote one.
        if (!remote)
            return int(QDialog::Rejected);
        // Type 0 logs in with a password and gets no key file; another type gets a key path. The
        // host is made from the name, so beta gets host.beta.
        remote->setData(name, "host." + name, 22, "user", type, password, type == 0 ? QString() : "/k/id");
        remote->findChild<QPushButton*>("m_pOKB")->click();
        return remote->result();
    });
}

class PreferencesDialogPagesTest : public ::testing::Test
{
protected:
    void SetUp() override { clean(); }
    void TearDown() override { clean(); }
    // Runs before and after each test: the settings are per user and outlive the process, so a run
    // that was broken off could leave values behind. Answers that were queued but not used are
    // dropped as well.
    void clean()
    {
        ModuleManager()->reset();
        Preferences()->reset();
        QSettings(QSettings::UserScope, "MORVEK", "TAVLO").clear();
        TestPrompt().clear();
    }
};
} // namespace

TEST_F(PreferencesDialogPagesTest, TheColourButtonsShowTheDefaultsAndResetRemovesEveryColour)
{
    // Set before the dialog is built, because the dialog takes its copy then. Background 3 is
    // checked at the end to prove that the reset reaches it too.
    Preferences()->setBackgroundColor(3, QColor(1, 2, 3));
    Preferences()->setBackgroundColor(0, QColor(9, 9, 9));
    CPreferencesDialog dialog;
    EXPECT_EQ(child<QStackedWidget>(dialog, "m_pStack")->currentIndex(), 0);
    const struct
    {
        const char* button;
        const char* colour;
    } defaults[] = {{"m_pBGColorB2", "#517196"},      {"m_pBGColorB3", "#103879"},   {"m_pHighlightColorB", "#ffffff"},
                    {"m_pSelectColorB", "#ff00ff"},   {"m_pOutlineColorB", "#3399ff"}, {"m_pAxesColorB", "#ff0000"},
                    {"m_pPreviewColorB", "#ff9933"}};
    for (const auto& d : defaults)
        EXPECT_EQ(child<QPushButton>(dialog, d.button)->styleSheet(), QString("background-color: %1").arg(d.colour))
            << d.button;
    // Background 0 belongs to the first button; 9 is 09 in hex, so the stored colour shows and not
    // the default.
    EXPECT_EQ(child<QPushButton>(dialog, "m_pBGColorB1")->styleSheet(), "background-color: #090909");

    // A picked colour goes to the copy and its quick value; a cancelled one changes nothing.
    TestPrompt().answer(QColor(0, 128, 0));
    click(dialog, "m_pSelectColorB");
    // The picker has to open on the colour in use, here the default #ff00ff.
    EXPECT_EQ(TestPrompt().lastCall().initial.value<QColor>(), QColor(255, 0, 255));
    EXPECT_EQ(dialog.getPreferences().m_SelectColor, QColor(0, 128, 0));
    EXPECT_EQ(child<QPushButton>(dialog, "m_pSelectColorB")->styleSheet(), "background-color: #008000");
    // The one queued answer is used up, so this picker is cancelled and the axes stay red.
    click(dialog, "m_pAxesColorB");
    EXPECT_EQ(dialog.getPreferences().m_AxesColor, QColor(255, 0, 0));
    // The global preferences keep the old colour until Apply or OK.
    EXPECT_EQ(Preferences()->m_SelectColor, QColor(255, 0, 255));

    click(dialog, "m_pResetColorsB");
    // The whole Color group is gone from the copy: a reset removes the values and does not store
    // the defaults in their place.
    EXPECT_FALSE(dialog.getPreferences().getSubParameterNameList("").contains("Color"));
    EXPECT_EQ(child<QPushButton>(dialog, "m_pBGColorB1")->styleSheet(), "background-color: #6992b6");
    EXPECT_EQ(child<QPushButton>(dialog, "m_pSelectColorB")->styleSheet(), "background-color: #ff00ff");
    click(dialog, "m_pApplyB");
    // Apply has carried the removal over, so the colour set at the start gives way to the default
    // white.
    EXPECT_EQ(Preferences()->getBackgroundColor(3), QColor(Qt::white));
    EXPECT_FALSE(storedPack().getSubParameterNameList("").contains("Color"));
}

TEST_F(PreferencesDialogPagesTest, OpeningAndApplyingChangesNoStoredValue)
{
    // These values are ones the fields cannot show exactly, so a dialog that wrote its fields back
    // would be caught. As a double 0.29 * 100 is just under 29, so it must be rounded, not cut, to
    // show 29; 0.123 shows as 12 and 1.5 GiB as 1.
    Preferences()->setParameter("Basic.MouseSensitivity", 0.29, 0.05);
    Preferences()->setParameter("Basic.KeyboardSensitivity", 0.123, 0.1);
    Preferences()->setParameter("Data.MemoryLimitByte", 3 * GiB / 2, 0LL);
    Preferences()->setParameter("Data.FontInc", 2LL, 0LL);
    Preferences()->setParameter("Basic.KeyPreset", 9LL, 0LL);
    // Brings the quick members in line with the parameters set above, before the dialog copies
    // them.
    Preferences()->initializeQuickData();
    const QByteArray before = Preferences()->saveToByteArray();
    CPreferencesDialog dialog;
    EXPECT_EQ(child<QSpinBox>(dialog, "m_pMouseSensitivityE")->value(), 29);
    EXPECT_EQ(child<QSpinBox>(dialog, "m_pKeyboardSensitivityE")->value(), 12);
    EXPECT_EQ(child<QSpinBox>(dialog, "m_pMemoryLimitE")->value(), 1);
    EXPECT_FALSE(child<QLabel>(dialog, "m_pMemoryWarn")->isHidden());
    EXPECT_EQ(child<QSpinBox>(dialog, "m_pFontIncE")->value(), 2);
    // A preset outside the table reads as the first.
    EXPECT_EQ(child<QComboBox>(dialog, "m_pAcceleratorKeysE")->currentIndex(), 0);
    // Leaving the keyboard field without a change keeps the stored value.
    emit child<QSpinBox>(dialog, "m_pKeyboardSensitivityE")->editingFinished();
    click(dialog, "m_pApplyB");
    // Compares the whole pack byte for byte, so a key that was added with its default value would
    // fail here too.
    EXPECT_EQ(Preferences()->saveToByteArray(), before);
    EXPECT_EQ(storedPack().getParameterDouble("Basic.MouseSensitivity", 0.0), 0.29);
    EXPECT_EQ(storedPack().getParameterInt("Data.MemoryLimitByte", 0), 3 * GiB / 2);
}

TEST_F(PreferencesDialogPagesTest, TheDisplayFieldsWriteTheCopyAndItsQuickValues)
{
    CPreferencesDialog dialog;
    // The defaults 0.05 and 0.1, shown as percent.
    EXPECT_EQ(child<QSpinBox>(dialog, "m_pMouseSensitivityE")->value(), 5);
    EXPECT_EQ(child<QSpinBox>(dialog, "m_pKeyboardSensitivityE")->value(), 10);
    // A reference to the dialog's own copy, so each check below sees the edit just made.
    const CPreferences& copy = dialog.getPreferences();
    child<QSpinBox>(dialog, "m_pMouseSensitivityE")->setValue(29);
    EXPECT_DOUBLE_EQ(copy.getParameterDouble("Basic.MouseSensitivity", 0.0), 0.29);
    EXPECT_DOUBLE_EQ(copy.m_dMouseSensitivity, 0.29);
    // The keyboard value is taken when editing finishes.
    child<QSpinBox>(dialog, "m_pKeyboardSensitivityE")->setValue(40);
    // The new 40 is in the field, but the copy still has the default.
    EXPECT_DOUBLE_EQ(copy.m_dKeyboardSensitivity, 0.1);
    emit child<QSpinBox>(dialog, "m_pKeyboardSensitivityE")->editingFinished();
    EXPECT_DOUBLE_EQ(copy.getParameterDouble("Basic.KeyboardSensitivity", 0.0), 0.4);
    child<QSpinBox>(dialog, "m_pPointSizeE")->setValue(3);
    EXPECT_EQ(copy.m_nPointSize, 3);
    child<QSpinBox>(dialog, "m_pZoomSensitivityE")->setValue(70);
    EXPECT_EQ(copy.m_nZoomSensitivity, 70);
    // 50 is the default, so the key is taken out again; reading with -1 as fallback tells a
    // missing key from a stored 50.
    child<QSpinBox>(dialog, "m_pZoomSensitivityE")->setValue(50);
    EXPECT_EQ(copy.getParameterInt("Basic.ZoomSensitivity", -1), -1);
    child<QAbstractButton>(dialog, "m_pShowScaling")->click();
    EXPECT_TRUE(copy.m_bShowScaling);
    EXPECT_TRUE(copy.getParameterBool("Display.ShowScaling", false));
    child<QComboBox>(dialog, "m_pPhantomDetailLevelCB")->setCurrentIndex(2);
    EXPECT_EQ(copy.getParameterInt("Dravo.PhantomDetail", 0), 2);
    // The font step may be negative, to make the text smaller.
    child<QSpinBox>(dialog, "m_pFontIncE")->setValue(-3);
    EXPECT_EQ(copy.getParameterInt("Data.FontInc", 0), -3);
    // All edits so far are in the copy alone; OK below commits them together.
    EXPECT_FALSE(Preferences()->m_bShowScaling);

    click(dialog, "m_pOKB");
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(Preferences()->getParameterInt("Dravo.PhantomDetail", 0), 2);
    EXPECT_TRUE(Preferences()->m_bShowScaling);

    // Opened again, the stored values show.
    CPreferencesDialog again;
    EXPECT_EQ(child<QComboBox>(again, "m_pPhantomDetailLevelCB")->currentIndex(), 2);
    EXPECT_EQ(child<QSpinBox>(again, "m_pMouseSensitivityE")->value(), 29);
}

TEST_F(PreferencesDialogPagesTest, APresetChangesOnlyTheKeysColumn)
{
    CPreferencesDialog dialog;
    auto* table = child<QTableWidget>(dialog, "m_pAcceleratorKeysTable");
    // One row per accelerator; the loop below uses the row as the first index of
    // m_KeyAccelerators.
    ASSERT_EQ(table->rowCount(), 29);
    const QStringList names = getAcceleratorTypeNameList();
    // Reads the table anew on each call, so the same lambda serves before and after the preset
    // changes.
    auto column = [table](int c) {
        QStringList texts;
        for (int row = 0; row < table->rowCount(); ++row)
            texts << table->item(row, c)->text();
        return texts;
    };
    EXPECT_EQ(column(0), names);
    // The second index is the preset, and preset 0 is the one in use at the start.
    EXPECT_EQ(column(1).at(4), Preferences()->m_KeyAccelerators[4][0].getName());
    const QStringList firstKeys = column(1);

    auto* presets = child<QComboBox>(dialog, "m_pAcceleratorKeysE");
    presets->setCurrentIndex(4);
    // activated is sent only for a user's choice, not for setCurrentIndex, so the test sends it
    // itself.
    emit presets->activated(4);
    EXPECT_EQ(dialog.getPreferences().getParameterInt("Basic.KeyPreset", 0), 4);
    EXPECT_EQ(dialog.getPreferences().m_nKeyPreset, 4);
    EXPECT_EQ(column(0), names);
    // Makes sure the two presets differ at all; otherwise the loop below could pass without a
    // change.
    EXPECT_NE(column(1), firstKeys);
    for (int row = 0; row < 29; ++row)
        EXPECT_EQ(column(1).at(row), Preferences()->m_KeyAccelerators[row][4].getName()) << row;
}

TEST_F(PreferencesDialogPagesTest, TheMemoryLimitIsStoredInWholeGigabytes)
{
    CPreferencesDialog dialog;
    auto* limit = child<QSpinBox>(dialog, "m_pMemoryLimitE");
    auto* warning = child<QLabel>(dialog, "m_pMemoryWarn");
    // The value 0 is shown as a word, because no limit is set.
    EXPECT_EQ(limit->text(), "Unlimited");
    EXPECT_TRUE(warning->isHidden());
    limit->setValue(8);
    // 8 times 1073741824 bytes, which needs the 64-bit parameter.
    EXPECT_EQ(dialog.getPreferences().getParameterInt("Data.MemoryLimitByte", 0), 8589934592LL);
    EXPECT_FALSE(warning->isHidden());
    // Going back to 0 removes the parameter and does not store a zero: the fallback -1 comes back.
    limit->setValue(0);
    EXPECT_EQ(dialog.getPreferences().getParameterInt("Data.MemoryLimitByte", -1), -1);
    EXPECT_TRUE(warning->isHidden());
    // The machine's memory, in gigabytes with two digits.
    const QString total = child<QLineEdit>(dialog, "m_pTotalMemoryE")->text();
    EXPECT_TRUE(total.endsWith(" GB")) << total.toStdString();
    EXPECT_NE(total, "0 GB");
    click(dialog, "m_pClearMemoryB");
    // The amount depends on the machine and the moment, so only the unit is checked.
    EXPECT_TRUE(child<QLineEdit>(dialog, "m_pUsedMemoryE")->text().endsWith(" GB"));
}

TEST_F(PreferencesDialogPagesTest, RemoteServersAreKeptWithoutTheirPasswordInTheSettings)
{
    {
        // The dialog lives in its own block, so the checks at the end run after it is gone.
        CPreferencesDialog dialog;
        auto* table = child<QTableWidget>(dialog, "m_pRemoteComputerTable");
        answerRemoteComputer("alpha", 0, "s3cret-alpha");
        click(dialog, "m_pAddComputerB");
        answerRemoteComputer("beta", 1, QString());
        click(dialog, "m_pAddComputerB");
        ASSERT_EQ(table->rowCount(), 2);
        // Servers get ids from 1 in the order they are added, and the ids are part of the
        // parameter names, such as Remote.1.Host.
        EXPECT_EQ(dialog.getPreferences().getSubParameterIdList("Remote"), QVector<long long>({1, 2}));
        EXPECT_EQ(table->item(0, 0)->text(), "alpha");
        EXPECT_EQ(table->item(0, 2)->text(), "22");
        EXPECT_EQ(table->item(0, 4)->text(), "Password");
        EXPECT_EQ(table->item(1, 4)->text(), "Key File");
        EXPECT_FALSE(table->item(0, 0)->flags() & Qt::ItemIsEditable);

        // Editing shows the kept password and writes all seven fields.
        TestPrompt().answerDialog([](QDialog* d) {
            auto* remote = qobject_cast<CRemoteComputerDialog*>(d);
            EXPECT_EQ(remote->findChild<QLineEdit*>("m_pPasswordE")->text(), "s3cret-alpha");
            remote->setData("alpha2", "h", 2022, "u", 0, "n3w", QString());
            remote->findChild<QPushButton*>("m_pOKB")->click();
            return remote->result();
        });
        // Stands for a double click or Enter. The cell is not in the name column: any cell has to
        // lead to its row's server.
        emit table->itemActivated(table->item(0, 1));
        EXPECT_EQ(table->item(0, 0)->text(), "alpha2");
        // The password is read through its own getter, because it must not end up in the stored
        // parameters.
        EXPECT_EQ(dialog.getPreferences().getRemoteServerPassword(1), "n3w");

        // Commits without closing, so the steps below go on in the same dialog with a copy that
        // can differ again.
        click(dialog, "m_pApplyB");
        const CDataPack stored = storedPack();
        EXPECT_EQ(stored.getParameterString("Remote.1.Host", QString()), "h");
        EXPECT_EQ(stored.getParameterInt("Remote.1.Port", 0), 2022);
        // Defaults are left out, the password always.
        EXPECT_EQ(stored.getParameterInt("Remote.1.AuthenticationType", -1), -1);
        EXPECT_EQ(stored.getParameterString("Remote.1.Password", "none"), "none");
        // Searches the settings file itself, so a password written under some other key would be
        // found as well.
        EXPECT_FALSE(settingsFileHolds("MORVEK", "TAVLO", "n3w"));
        // The global preferences keep the password in memory for as long as the program runs.
        EXPECT_EQ(Preferences()->getRemoteServerPassword(1), "n3w");

        // Several cells of one row delete its server once.
        table->setRangeSelected(QTableWidgetSelectionRange(1, 0, 1, 4), true);
        click(dialog, "m_pRemoveComputerB");
        // Id 1 stays as it is; ids are not renumbered when another server goes.
        EXPECT_EQ(dialog.getPreferences().getSubParameterIdList("Remote"), QVector<long long>({1}));
        EXPECT_EQ(table->rowCount(), 1);

        // A server added and dropped by Cancel leaves nothing behind.
        answerRemoteComputer("gamma", 0, "gamma-pw");
        click(dialog, "m_pAddComputerB");
        click(dialog, "m_pCancelB");
    }
    // Beta was removed after the last Apply, so Cancel brings it back: the global list still has
    // both ids.
    EXPECT_EQ(Preferences()->getSubParameterIdList("Remote"), QVector<long long>({1, 2}));
    EXPECT_TRUE(Preferences()->getRemoteServerPassword(3).isEmpty());
    EXPECT_FALSE(settingsFileHolds("MORVEK", "TAVLO", "gamma"));
}

TEST_F(PreferencesDialogPagesTest, AnInvalidModulePageStopsApplyAndKeepsTheDialogOpen)
{
    // The factory has to be set before the modules are created, and both before the dialog, which
    // builds its pages when it is constructed.
    ModuleManager()->setModuleFactory(ModuleTypePlot3D, [] { return new CPageModule; });
    ModuleManager()->createModules();
    CPreferencesDialog dialog;
    auto* list = child<QListWidget>(dialog, "m_pListWidget");
    auto* stack = child<QStackedWidget>(dialog, "m_pStack");
    // Four pages of the dialog's own and the module's page after them, at index 4.
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->item(4)->text(), "Paged");
    EXPECT_EQ(stack->count(), 5);
    list->setCurrentRow(4);
    // Fetched while the module page is current; the pointer stays good after another page is
    // chosen.
    QLineEdit* text = stack->currentWidget()->findChild<QLineEdit*>("pagedText");
    ASSERT_TRUE(text);
    // Leaves the module page, so that it is not in view when it stops Apply.
    list->setCurrentRow(2);
    EXPECT_EQ(stack->currentIndex(), 2);

    // A valid change on another page, which must be held back together with the invalid one.
    child<QSpinBox>(dialog, "m_pPointSizeE")->setValue(5);
    text->clear();
    click(dialog, "m_pApplyB");
    click(dialog, "m_pOKB");
    EXPECT_EQ(dialog.result(), 0);
    // Still the default 8: neither Apply nor OK took over a part of the edits.
    EXPECT_EQ(Preferences()->m_nPointSize, 8);
    // Nothing was written to the settings either.
    EXPECT_FALSE(QSettings(QSettings::UserScope, "MORVEK", "TAVLO").contains("data"));

    // The same dialog goes through once the page is valid, and the point size typed earlier is
    // committed with it.
    text->setText("typed");
    click(dialog, "m_pOKB");
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(Preferences()->m_nPointSize, 5);
    EXPECT_EQ(Preferences()->getParameterString("Paged.Text", "x"), "typed");
}
