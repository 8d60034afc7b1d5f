#include "common/QtPrinters.h"
#include "common/CScriptedPrompt.h"
#include "ui/dialogs/CFileBrowser.h"

#include <QDir>

#include <gtest/gtest.h>

class FileBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override { CFileBrowser::resetIsFirst(); }
    void TearDown() override { CFileBrowser::resetIsFirst(); }
};

TEST_F(FileBrowserTest, FirstCallWithoutFolderOpensInTheCurrentFolder)
{
    TestPrompt().answer("/tmp/a.xyz");
    EXPECT_EQ(CFileBrowser::getOpenFileName(nullptr, "Open", QString(), "Grid Files (*.xyz)"), "/tmp/a.xyz");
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
