// The screenshot dialog's movie mode and custom background colour, without a window.

#include "common/CScriptedPrompt.h"
#include "framework/CPreferences.h"
#include "ui/dialogs/CScreenshotDialog.h"
#include "ui/video/VideoEncoding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace
{
// Looks a widget up by object name and type. A wrong name or type gives null, which the callers
// dereference unchecked, so renaming a widget in the dialog means renaming it here.
template <typename T>
T* child(QWidget& dialog, const char* name)
{
    return dialog.findChild<T*>(name);
}

// The movie filters and extensions the recording hands the dialog, from the encoder's tables.
void useMovieFilters(CScreenshotDialog& dialog)
{
    const VideoEncoding tables;
    // Both lists are emptied first because the position in them matters: entry i of the filters
    // and entry i of the extensions belong to the same codec.
    dialog.m_slFilters.clear();
    dialog.m_slExtensions.clear();
    for (int i = 0; i < VideoEncoding::CodecCount; ++i)
    {
        // The two-argument arg fills both places in one pass, giving for example "WMV2 movie
        // (*.wmv)".
        dialog.m_slFilters << QString("%1 movie (*.%2)")
                                  .arg(QString(tables.m_CodecNames[i]).toUpper(), tables.m_Extensions[i]);
        dialog.m_slExtensions << tables.m_Extensions[i];
    }
}

class ScreenshotDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences()->reset();
        // These settings outlive the process, and the colour test writes to them, so they are
        // cleared before and after; otherwise one run could colour the next.
        QSettings(QSettings::UserScope, "MORVEK", "TAVLO").clear();
        TestPrompt().clear();
    }
    void TearDown() override
    {
        Preferences()->reset();
        QSettings(QSettings::UserScope, "MORVEK", "TAVLO").clear();
        TestPrompt().clear();
    }
};
} // namespace

TEST_F(ScreenshotDialogTest, MovieModeShowsItsRowsAndAcceptsWithEverySetting)
{
    CScreenshotDialog dialog;
    const QList<QWidget*> movieRows = {child<QWidget>(dialog, "m_pPlaybackSpeedT"),
                                       child<QWidget>(dialog, "m_pPlaybackSpeedE"),
                                       child<QWidget>(dialog, "m_pBitRateT"), child<QWidget>(dialog, "m_pBitRateE")};
    auto* save = child<QPushButton>(dialog, "m_pSaveImageB");
    // isVisibleTo asks whether a row would show if the dialog did. Plain isVisible would be false
    // throughout, since the dialog is never opened.
    for (QWidget* row : movieRows)
        EXPECT_FALSE(row->isVisibleTo(&dialog)) << row->objectName().toStdString();
    EXPECT_EQ(save->text(), "Save Image");

    dialog.IsMovie(true);
    EXPECT_TRUE(dialog.m_bIsMovie);
    for (QWidget* row : movieRows)
        EXPECT_TRUE(row->isVisibleTo(&dialog)) << row->objectName().toStdString();
    EXPECT_EQ(save->text(), "Save Movie");
    EXPECT_EQ(child<QDoubleSpinBox>(dialog, "m_pPlaybackSpeedE")->value(), 1.0);
    EXPECT_EQ(child<QSpinBox>(dialog, "m_pBitRateE")->value(), 1000000);

    useMovieFilters(dialog);
    EXPECT_EQ(dialog.m_slFilters,
              QStringList({"H264 movie (*.mp4)", "MPEG4 movie (*.mp4)", "WMV2 movie (*.wmv)", "MSMPEG4 movie (*.wmv)",
                           "QTRLE movie (*.mov)"}));
    dialog.SetSizes(QSize(1600, 900), QSize(800, 600));
    // This 800 does not last: once the target below has gone to 1 and back to 0, the accepted size
    // is the first one given to SetSizes, 1600 by 900.
    child<QSpinBox>(dialog, "m_pImageWidthE")->setValue(800);
    child<QDoubleSpinBox>(dialog, "m_pPlaybackSpeedE")->setValue(0.5);
    child<QSpinBox>(dialog, "m_pBitRateE")->setValue(2000000);
    child<QComboBox>(dialog, "m_pBackgroundCB")->setCurrentIndex(2);
    child<QCheckBox>(dialog, "m_pAnnotationCB")->setChecked(false);
    child<QComboBox>(dialog, "m_pScreenshotTargetCB")->setCurrentIndex(1);
    child<QComboBox>(dialog, "m_pScreenshotTargetCB")->setCurrentIndex(0);

    // A cancelled file choice keeps the dialog open and unchanged.
    save->click();
    // With no answer queued the prompt acts as cancelled. Zero is the result a new dialog starts
    // with.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(dialog.m_sFileName.isEmpty());

    // A save prompt is answered with a pair, the file name and the chosen filter.
    TestPrompt().answer(QStringList({"/tmp/run", "WMV2 movie (*.wmv)"}));
    save->click();
    // value(0) gives an empty string if no options were recorded, so a failure here is reported
    // and not a crash.
    EXPECT_EQ(TestPrompt().lastCall().options.value(0), dialog.m_slFilters.join(";;"));
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    // The typed name has no extension, so the one belonging to the chosen filter is added.
    EXPECT_EQ(dialog.m_sFileName, "/tmp/run.wmv");
    // The format is the filter's position, counted from 0. It cannot be told from the extension,
    // as filters 2 and 3 both end in wmv.
    EXPECT_EQ(dialog.m_nFormat, 2);
    EXPECT_EQ(dialog.m_ImageSize, QSize(1600, 900));
    EXPECT_DOUBLE_EQ(dialog.m_dPlaybackSpeed, 0.5);
    EXPECT_EQ(dialog.m_nBitRate, 2000000);
    EXPECT_EQ(dialog.m_nBackgroundMode, 2);
    EXPECT_FALSE(dialog.m_bDrawAnnotations);
    EXPECT_FALSE(dialog.m_bActiveView);

    dialog.IsMovie(false);
    for (QWidget* row : movieRows)
        EXPECT_FALSE(row->isVisibleTo(&dialog)) << row->objectName().toStdString();
    EXPECT_EQ(save->text(), "Save Image");
}

TEST_F(ScreenshotDialogTest, TheDrawingOptionsFollowTheCachedPreferences)
{
    // Defaults: scaling off, axes on.
    CScreenshotDialog defaults;
    EXPECT_FALSE(child<QCheckBox>(defaults, "m_pScalingCB")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(defaults, "m_pAxesCB")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(defaults, "m_pAnnotationCB")->isChecked());

    Preferences()->setParameter("Display.ShowScaling", true, false);
    Preferences()->setParameter("Display.ShowAxes", false, true);
    // Refreshes the cached copies of the parameters. It has to run after both are set and before
    // the next dialog is built, since the boxes are checked right after construction.
    Preferences()->initializeQuickData();
    CScreenshotDialog changed;
    EXPECT_TRUE(child<QCheckBox>(changed, "m_pScalingCB")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(changed, "m_pAxesCB")->isChecked());
}

TEST_F(ScreenshotDialogTest, ACustomColourIsStoredSavedAndPresetNextTime)
{
    CScreenshotDialog dialog;
    auto* button = child<QPushButton>(dialog, "m_pBackgroundB");
    auto* background = child<QComboBox>(dialog, "m_pBackgroundCB");
    // The colour button belongs to background entry 1 alone; entries 0 and 2 hide it.
    EXPECT_FALSE(button->isVisibleTo(&dialog));
    EXPECT_EQ(button->styleSheet(), "background-color: #ffffff");
    background->setCurrentIndex(1);
    EXPECT_TRUE(button->isVisibleTo(&dialog));
    background->setCurrentIndex(2);
    EXPECT_FALSE(button->isVisibleTo(&dialog));
    background->setCurrentIndex(1);

    // A cancelled colour dialog changes nothing.
    button->click();
    EXPECT_EQ(TestPrompt().lastCall().kind, "color");
    // The colour prompt opens on the stored colour, white after the reset.
    EXPECT_EQ(TestPrompt().lastCall().initial.value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(Preferences()->getBackgroundColor(3), QColor(Qt::white));

    TestPrompt().answer(QColor(10, 20, 30));
    button->click();
    EXPECT_EQ(Preferences()->getBackgroundColor(3), QColor(10, 20, 30));
    // The style sheet holds the colour in hex: 10, 20, 30 become 0a, 14, 1e.
    EXPECT_EQ(button->styleSheet(), "background-color: #0a141e");
    // A second preferences object loads from the settings, which shows that the colour was saved
    // and not merely changed in the shared object.
    CPreferences stored;
    stored.loadPreferences("MORVEK", "TAVLO");
    EXPECT_EQ(stored.getBackgroundColor(3), QColor(10, 20, 30));

    // A dialog built later takes its button colour from the preferences.
    CScreenshotDialog next;
    EXPECT_EQ(child<QPushButton>(next, "m_pBackgroundB")->styleSheet(), "background-color: #0a141e");
}

TEST_F(ScreenshotDialogTest, AnImageWithoutAWindowIsReportedAndTheDialogStaysOpen)
{
    CScreenshotDialog dialog;
    dialog.SetSizes(QSize(100, 50), QSize(100, 50));
    TestPrompt().answer(QString("/tmp/never"));
    child<QPushButton>(dialog, "m_pSaveImageB")->click();
    // The file choice comes first and uses up the answer; the last call is therefore the error
    // message that follows it.
    EXPECT_EQ(TestPrompt().lastCall().kind, "message");
    EXPECT_EQ(TestPrompt().lastCall().title, "Screenshot");
    EXPECT_EQ(dialog.result(), 0);
    // The extension is added to the answered name, so this is the file a successful save would
    // have left.
    EXPECT_FALSE(QFile::exists("/tmp/never.png"));
}
