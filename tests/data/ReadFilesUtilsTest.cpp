/*
 * Checks how the .cgns entries of a layout file become absolute paths, and what happens when an
 * entry leaves the folder or the file is missing. Each case writes a small layout into a temporary
 * folder and compares the returned list. Refused entries show up in the captured log, and a
 * missing file also in the scripted prompt.
 */
#include "data/ReadFilesUtils.h"

#include "common/CDebugCapture.h"
#include "common/CScriptedPrompt.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent>

namespace
{
// Every call replaces the same file in the folder. It is opened without text mode so that \r\n
// reaches the disk unchanged, and the QFile closes itself on return, before the path is used.
QString writeLayout(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath("grid.fvlayout");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}
} // namespace

TEST(ReadFilesUtils, ListsCgnsLinesBesideTheLayoutFile)
{
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).absolutePath();
    // The cases cover both line endings, then lines that do not end exactly in .cgns (a trailing
    // space, capitals, .bak) and a last line without a newline. Dot segments are resolved, so
    // sub/../e.cgns becomes e.cgns in the folder.
    struct SCase
    {
        QByteArray text;
        QStringList expected;
    } cases[] = {
        {"FIELDVIEW LAYOUT 1\n2\na.cgns\nsub/b.cgns\n", {folder + "/a.cgns", folder + "/sub/b.cgns"}},
        {"FIELDVIEW LAYOUT 1\r\n2\r\na.cgns\r\nsub/b.cgns\r\n", {folder + "/a.cgns", folder + "/sub/b.cgns"}},
        {"a.cgns \nA.CGNS\nb.cgns.bak\nc.cgns", {folder + "/c.cgns"}},
        {"header\n\ncount 3\n", {}},
        {"sub/./d.cgns\nsub/../e.cgns\n", {folder + "/sub/d.cgns", folder + "/e.cgns"}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(ReadFilesUtils::readFvlayout(writeLayout(dir, c.text)), c.expected) << c.text.constData();
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}

TEST(ReadFilesUtils, EntriesOutsideTheFolderAreSkippedAndLogged)
{
    CDebugCapture capture;
    QTemporaryDir dir;
    // The third entry starts inside the folder but climbs two levels after descending one, so it
    // ends outside. The check must therefore look at the resolved path, not at how the entry
    // begins.
    const QString path = writeLayout(dir, "../x.cgns\n/etc/x.cgns\nsub/../../y.cgns\nok.cgns\n");
    EXPECT_EQ(ReadFilesUtils::readFvlayout(path), QStringList{QDir(dir.path()).absolutePath() + "/ok.cgns"});
    EXPECT_EQ(capture.lines().size(), 3);
    EXPECT_TRUE(capture.lines().value(0).contains("../x.cgns"));
    EXPECT_EQ(ReadFilesUtils::getFullPath("/etc/x.cgns", path), QString());
}

TEST(ReadFilesUtils, RelativeLayoutPathGivesAbsoluteResults)
{
    QTemporaryDir dir;
    writeLayout(dir, "a.cgns\n");
    // The current directory belongs to the whole process. It is put back right after the read,
    // before the expectations and before the temporary folder is removed.
    const QString saved = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const QStringList result = ReadFilesUtils::readFvlayout("grid.fvlayout");
    QDir::setCurrent(saved);
    EXPECT_EQ(result, QStringList{QDir(dir.path()).absolutePath() + "/a.cgns"});
    // Neither file exists, so the path is worked out from the names alone, with the relative
    // reference taken from the current directory.
    EXPECT_EQ(ReadFilesUtils::getFullPath("p/q.cgns", "rel/ref.fvlayout"), QDir::currentPath() + "/rel/p/q.cgns");
}

TEST(ReadFilesUtils, MissingFileIsReportedOnceFromAnyThread)
{
    CDebugCapture capture;
    QTemporaryDir dir;
    const QString missing = dir.filePath("none.fvlayout");
    EXPECT_TRUE(ReadFilesUtils::readFvlayout(missing).isEmpty());
    // An assertion, because lastCall below needs a recorded call.
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Read File"));
    EXPECT_EQ(TestPrompt().lastCall().text,
              "Failed to open Fvlayout file for reading\n" + missing + ": the file does not exist");

    // A loader on a pool thread: the question is asked later on the GUI thread.
    QStringList fromWorker = QtConcurrent::run([missing] { return ReadFilesUtils::readFvlayout(missing); }).result();
    EXPECT_TRUE(fromWorker.isEmpty());
    // The worker's question waits in this thread's event queue; without this call the count would
    // stay at 1.
    QCoreApplication::processEvents();
    EXPECT_EQ(TestPrompt().calls().size(), 2);
    EXPECT_EQ(capture.lines().size(), 2);
}
