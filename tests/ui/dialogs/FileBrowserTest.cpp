/*
 * Checks where file and folder dialogs start and which arguments reach the scripted prompt that
 * answers in place of a real dialog. The wrappers of CFileBrowser share one static flag: the first
 * call uses it up and, if given no folder, starts in the current one, while later calls without a
 * folder pass an empty text. A last test checks keyboard handling in a dialog after a browse.
 */
#include "common/QtPrinters.h"
#include "common/CScriptedPrompt.h"
#include "ui/dialogs/CFileBrowser.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

class FileBrowserTest : public ::testing::Test
{
protected:
    // The flag is static and survives from test to test, so it is reset on both sides to keep the
    // order of tests from mattering.
    void SetUp() override { CFileBrowser::resetIsFirst(); }
    void TearDown() override { CFileBrowser::resetIsFirst(); }
};

TEST_F(FileBrowserTest, FirstCallWithoutFolderOpensInTheCurrentFolder)
{
    TestPrompt().answer("/tmp/a.xyz");
    EXPECT_EQ(CFileBrowser::getOpenFileName(nullptr, "Open", QString(), "Grid Files (*.xyz)"), "/tmp/a.xyz");
    // No answer is left for this call, so it returns an empty string, as a cancelled dialog would.
    EXPECT_EQ(CFileBrowser::getOpenFileName(nullptr, "Open", QString(), "Grid Files (*.xyz)"), QString());
    ASSERT_EQ(TestPrompt().calls().size(), 2);
    EXPECT_EQ(TestPrompt().calls().at(0).text, QDir::currentPath());
    EXPECT_EQ(TestPrompt().calls().at(0).title, "Open");
    EXPECT_EQ(TestPrompt().calls().at(0).options, QStringList{"Grid Files (*.xyz)"});
    EXPECT_EQ(TestPrompt().calls().at(1).text, QString());
    EXPECT_FALSE(CFileBrowser::getIsFirst());
}

TEST_F(FileBrowserTest, AnyFirstCallConsumesTheFlag)
{
    // Given a folder, or through another wrapper: the flag is used up either way.
    CFileBrowser::getOpenFileName(nullptr, "Open", "/given");
    CFileBrowser::getOpenFileName(nullptr, "Open");
    CFileBrowser::resetIsFirst();
    CFileBrowser::getExistingDirectory(nullptr, "Folder");
    CFileBrowser::getSaveFileName(nullptr, "Save", QString(), QString(), nullptr, QFileDialog::DontConfirmOverwrite);
    CFileBrowser::resetIsFirst();
    CFileBrowser::getSaveFileName(nullptr, "Save");
    CFileBrowser::getOpenFileNames(nullptr, "Files");
    const QList<SPromptCall>& calls = TestPrompt().calls();
    ASSERT_EQ(calls.size(), 6);
    // Read in pairs, one for each reset of the flag: "/given" then empty, the current folder then
    // empty, and the same again.
    const QStringList expected{"/given", "", QDir::currentPath(), "", QDir::currentPath(), ""};
    const QStringList kinds{"openFileName", "openFileName", "existingDirectory",
                            "saveFileName", "saveFileName", "openFileNames"};
    for (int k = 0; k < calls.size(); ++k) {
        EXPECT_EQ(calls.at(k).kind, kinds.at(k)) << k;
        EXPECT_EQ(calls.at(k).text, expected.at(k)) << k;
    }
    // The options reach the seam; a folder dialog shows folders only by default.
    EXPECT_EQ(calls.at(2).buttons, int(QFileDialog::ShowDirsOnly));
    EXPECT_EQ(calls.at(3).buttons, int(QFileDialog::DontConfirmOverwrite));
}

TEST_F(FileBrowserTest, ReturnAfterABrowseFromADialogPressesTheDialogsDefaultButton)
{
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "needs a display";
    QDialog dialog;
    auto* layout = new QHBoxLayout(&dialog);
    auto* browse = new QPushButton("Browse", &dialog);
    auto* ok = new QPushButton("OK", &dialog);
    layout->addWidget(browse);
    layout->addWidget(ok);
    ok->setDefault(true);
    int browsed = 0;
    QObject::connect(browse, &QPushButton::clicked, [&] {
        // Counts the presses, so a Return that reached Browse again would show up as 2.
        ++browsed;
        CFileBrowser::getOpenFileName(&dialog, "Open");
    });
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::setActiveWindow(&dialog);
    browse->setFocus(Qt::TabFocusReason);
    // Space goes to the focused button, so the test stops here if the focus did not arrive.
    ASSERT_EQ(QApplication::focusWidget(), browse);
    // Space presses the focused button, as a click would, and the browse answers a file.
    TestPrompt().answer("/tmp/a.xyz");
    QTest::keyClick(browse, Qt::Key_Space);
    ASSERT_EQ(browsed, 1);
    ASSERT_EQ(QApplication::focusWidget(), browse);
    // Push buttons in a QDialog are auto-default, so Return would normally press the focused one.
    // Here the focus is back on Browse, and Return still has to reach OK.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(browsed, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}
