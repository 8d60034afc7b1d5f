// The window's start over a settings file that is no file (a named pipe, a directory, a link to
// /dev/zero) or is damaged (cut in half, a value of the wrong type): the window comes up without
// waiting on anything, says in a box what took its default and why, keeps what could be read and
// keeps the file as it was beside the new one.

#include "ui/CWindowCommandTest.h"

#include "common/DamagedSettingsFiles.h"

namespace
{
class MainWindowSettingsFileTest : public CWindowCommandTest
{
protected:
    void TearDown() override
    {
        CWindowCommandTest::TearDown();
        const QString path = SettingsStore::fileName("MORVEK", "TAVLO");
        removeEntry(path + ".damaged");
        removeEntry(path);
    }
};
} // namespace

TEST_F(MainWindowSettingsFileTest, AStartOverADamagedSettingsFileTellsWhatItDidAndKeepsTheFile)
{
    const QString path = SettingsStore::fileName("MORVEK", "TAVLO");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    std::unique_ptr<CPipeGuard> pipe;
    for (const SDamagedSettingsFile& kind : damagedSettingsFiles(pipe)) {
        SCOPED_TRACE(kind.name);
        QByteArray made;
        ASSERT_TRUE(remakeSettingsFile(kind, path, &made));
        Preferences()->reset();
        TestPrompt().clear();

        build()->show();
        QCoreApplication::processEvents();
        // Nothing opened the pipe to read: nothing waited on it (the guard would have let it go on).
        if (pipe)
            EXPECT_EQ(pipe->readers(), 0);
        QStringList messages;
        for (const SPromptCall& call : TestPrompt().calls())
            if (call.kind == "message")
                messages << call.title + ": " + call.text;
        EXPECT_EQ(messages, QStringList{"Preferences: " + kind.report(path).join('\n')});
        kind.expectKept(*Preferences());
        expectKeptAside(kind, path, made);

        // The next start says nothing and keeps what the first kept.
        EXPECT_EQ(destroyInEventLoop(m_pWindow), 0);
        Preferences()->reset();
        TestPrompt().clear();
        build()->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(TestPrompt().callCount("message"), 0);
        kind.expectKept(*Preferences());
        EXPECT_EQ(destroyInEventLoop(m_pWindow), 0);
        pipe.reset();
    }
}
