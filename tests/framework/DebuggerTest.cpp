/*
 * Tests the debug log: which messages pass the level, how time parts are added, when output goes
 * to a file or to the warning output, and how it behaves under many threads. The debugger and the
 * preferences are shared by the whole process, so the fixture resets them around each test. While
 * a test runs, a message handler collects warnings in g_Captured, and log files are read back from
 * a temporary directory.
 */
#include "framework/CDebugger.h"
#include "framework/CPreferences.h"
#include "framework/MessageHandler.h"

#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// A message handler runs on the thread that sends the message, so the list needs a lock.
QMutex g_CapturedMutex;
QStringList g_Captured;

void captureMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Warnings in other categories, such as those the toolkit itself may send, are left out so
    // that they cannot upset the exact comparisons.
    if (type != QtWarningMsg || QString(context.category) != QLatin1String("default"))
        return;
    QMutexLocker lock(&g_CapturedMutex);
    g_Captured << message;
}

// Routes the warning output into g_Captured while a test runs.
class DebuggerTest : public ::testing::Test
{
protected:
    // The reset comes first so that a file name or delta clock from earlier use does not reach
    // into the test.
    void SetUp() override
    {
        Debugger()->reset();
        g_Captured.clear();
        m_Previous = qInstallMessageHandler(captureMessage);
    }
    // Puts back the handler that SetUp replaced and returns the level to 0, since both outlive the
    // fixture.
    void TearDown() override
    {
        qInstallMessageHandler(m_Previous);
        Debugger()->reset();
        Preferences()->setParameter("Data.DebugLevel", 0, 0);
    }
    // A file that cannot be opened gives an empty list, the same as an empty file.
    static QStringList readLines(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString all = QString::fromUtf8(file.readAll());
        // Text that ends in a newline leaves an empty last part: "first\nsecond\n" splits into
        // three, and removeLast drops the third.
        QStringList lines = all.split('\n');
        EXPECT_TRUE(lines.isEmpty() || lines.last().isEmpty()) << "file does not end with a newline";
        lines.removeLast();
        return lines;
    }
    QtMessageHandler m_Previous = nullptr;
    QTemporaryDir m_Dir;
};
}

TEST_F(DebuggerTest, WithoutTheLevelPreferenceOnlyErrorsAreWritten)
{
    Debugger()->Debug("an error", DebugLevelError);
    Debugger()->Debug("a detail", DebugLevelDetail);
    EXPECT_EQ(g_Captured, QStringList{"an error"});
}

TEST_F(DebuggerTest, LevelPreferenceIsReadOnEveryMessage)
{
    Preferences()->setParameter("Data.DebugLevel", 2, 0);
    Debugger()->Debug("error at 2", DebugLevelError);
    Debugger()->Debug("detail at 2", DebugLevelDetail);
    // Below 0 even errors are dropped; at 1 errors pass and details do not. Three of the six
    // messages therefore remain.
    Preferences()->setParameter("Data.DebugLevel", -1, 0);
    Debugger()->Debug("error at -1", DebugLevelError);
    Debugger()->Debug("detail at -1", DebugLevelDetail);
    Preferences()->setParameter("Data.DebugLevel", 1, 0);
    Debugger()->Debug("error at 1", DebugLevelError);
    Debugger()->Debug("detail at 1", DebugLevelDetail);
    EXPECT_EQ(g_Captured, (QStringList{"error at 2", "detail at 2", "error at 1"}));
}

TEST_F(DebuggerTest, TimeAndDeltaParts)
{
    // A dropped message must not start the delta clock.
    Debugger()->Debug("dropped", DebugLevelDetail, true, true);
    // The first message written with a delta has nothing to be measured against, so it gets T but
    // no DT; the next one gets both.
    Debugger()->Debug("msg", DebugLevelError, true, true);
    Debugger()->Debug("msg", DebugLevelError, true, true);
    Debugger()->Debug("plain", DebugLevelError, false, false);
    ASSERT_EQ(g_Captured.size(), 3);
    EXPECT_TRUE(QRegularExpression("^msg T: \\d+$").match(g_Captured[0]).hasMatch()) << qPrintable(g_Captured[0]);
    EXPECT_TRUE(QRegularExpression("^msg T: \\d+ DT: \\d+$").match(g_Captured[1]).hasMatch())
        << qPrintable(g_Captured[1]);
    EXPECT_EQ(g_Captured[2], QString("plain"));
}

TEST_F(DebuggerTest, LogFileGetsOneFlushedLinePerMessage)
{
    const QString path = m_Dir.filePath("debug.log");
    Debugger()->setFileName(path);
    Debugger()->Debug("first");
    // The plain message before it does not start the delta clock, so no DT part appears although a
    // delta is asked for.
    Debugger()->Debug("second", DebugLevelError, false, true);
    EXPECT_TRUE(g_Captured.isEmpty());
    // The debugger still has the file in use here, so the lines are found only if each one was
    // flushed.
    EXPECT_EQ(readLines(path), (QStringList{"first", "second"}));

    // The same name again changes nothing: the file is not emptied.
    Debugger()->setFileName(path);
    Debugger()->Debug("third");
    EXPECT_EQ(readLines(path), (QStringList{"first", "second", "third"}));
}

TEST_F(DebuggerTest, NameWithBlanksIsStoredWithoutThemAndReopensTheFile)
{
    const QString path = m_Dir.filePath("debug.log");
    Debugger()->setFileName(m_Dir.filePath("de bug.log"));
    Debugger()->Debug("before");
    EXPECT_EQ(readLines(path), QStringList{"before"});
    EXPECT_FALSE(QFile::exists(m_Dir.filePath("de bug.log")));

    // Given again with its blank, the name differs from the stored one: the file is emptied.
    Debugger()->setFileName(m_Dir.filePath("de bug.log"));
    Debugger()->Debug("after");
    EXPECT_EQ(readLines(path), QStringList{"after"});
}

TEST_F(DebuggerTest, UnusableNamesFallBackToTheWarningOutput)
{
    const QString path = m_Dir.filePath("debug.log");
    Debugger()->setFileName(path);
    // A name of nothing but blanks is empty once they are removed, which ends the logging to the
    // file.
    Debugger()->setFileName("   ");
    Debugger()->Debug("to warnings after blanks");

    // The directory does not exist, so the file cannot be opened.
    Debugger()->setFileName(m_Dir.filePath("missing/dir/debug.log"));
    Debugger()->Debug("to warnings after a failed open");

    // The stored name was emptied by the failure, so the first file can be chosen again.
    Debugger()->setFileName(path);
    Debugger()->Debug("to file");

    EXPECT_EQ(g_Captured, (QStringList{"to warnings after blanks", "to warnings after a failed open"}));
    EXPECT_EQ(readLines(path), QStringList{"to file"});
}

// Eight threads write 10000 lines each to one file, and all 80000 must arrive unbroken.
TEST_F(DebuggerTest, ConcurrentMessagesGiveWholeLines)
{
    const QString path = m_Dir.filePath("threads.log");
    Debugger()->setFileName(path);
    const int threadCount = 8;
    const int lineCount = 10000;
    std::vector<QThread*> threads;
    for (int t = 0; t < threadCount; ++t)
    {
        // t is copied because the loop goes on changing it while the thread runs.
        threads.push_back(QThread::create([t] {
            const QString text = QString("thread %1 line").arg(t);
            for (int i = 0; i < lineCount; ++i)
                Debugger()->Debug(text, DebugLevelError, false, true);
        }));
        threads.back()->start();
    }
    for (QThread* thread : threads)
    {
        // A QThread must have finished before it is deleted, and the file may be read only after
        // the last line is written.
        thread->wait();
        delete thread;
    }
    const QStringList lines = readLines(path);
    ASSERT_EQ(lines.size(), threadCount * lineCount);
    const QRegularExpression whole("^thread [0-7] line( DT: \\d+)?$");
    int withoutDelta = 0;
    for (const QString& line : lines)
    {
        ASSERT_TRUE(whole.match(line).hasMatch()) << qPrintable(line);
        withoutDelta += line.contains("DT:") ? 0 : 1;
    }
    // Exactly one message can be the first to start the delta clock. If testing and starting it
    // were not one locked step, two threads could both leave out DT.
    EXPECT_EQ(withoutDelta, 1);
}

TEST_F(DebuggerTest, LevelChangedWhileEightLoadersLogIsReadWithoutARace)
{
    const QString path = m_Dir.filePath("loaders.log");
    Debugger()->setFileName(path);
    Preferences()->setParameter("Data.DebugLevel", 2, 0);
    const int loaderCount = 8;
    std::atomic<bool> stop{false};
    std::atomic<int> running{0};
    // Counts the messages handed over, whether or not the level lets them through, and so gives an
    // upper bound for the lines in the file.
    std::atomic<qint64> sent{0};
    std::vector<std::thread> loaders;
    for (int t = 0; t < loaderCount; ++t)
    {
        // Loaders report their progress as detail, read against the level on every message.
        loaders.emplace_back([&, t] {
            const QString text = QString("loader %1 read a block").arg(t);
            // Reported before the loop, so that the main thread can wait until all eight are at
            // work and its changes really overlap with theirs.
            ++running;
            while (!stop)
            {
                Debugger()->Debug(text, DebugLevelDetail);
                ++sent;
            }
        });
    }
    while (running < loaderCount)
        std::this_thread::yield();
    // The GUI thread changes the level, and the other preferences loaders read, meanwhile.
    for (int change = 0; change < 2000; ++change)
    {
        // Even steps set 0, which drops details, and odd steps set 2, which lets them through.
        Preferences()->setParameter("Data.DebugLevel", change % 2 == 0 ? 0 : 2, 0);
        // The last step is 1999, and 1999 % 3 is 1, so the limit ends at 0, the value checked
        // below.
        Preferences()->setParameter("Data.MemoryLimitByte", change % 3 == 0 ? 1LL << 30 : 0LL, 0LL);
    }
    stop = true;
    // After the joins no loader can write any more, so the line "written" is sure to be the last
    // one.
    for (std::thread& loader : loaders)
        loader.join();

    // Below the level nothing is written; at it, the next message is.
    Preferences()->setParameter("Data.DebugLevel", 0, 0);
    Debugger()->Debug("dropped", DebugLevelDetail);
    Preferences()->setParameter("Data.DebugLevel", 2, 0);
    Debugger()->Debug("written", DebugLevelDetail);
    EXPECT_EQ(Preferences()->getMemoryLimit(), 0);

    const QStringList lines = readLines(path);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), QString("written"));
    // One line is taken off for "written", which the loaders did not send.
    EXPECT_LE(lines.size() - 1, sent.load());
    const QRegularExpression whole("^loader [0-7] read a block$");
    // Stops before the last line, which does not have the loaders' form.
    for (int n = 0; n + 1 < lines.size(); ++n)
        ASSERT_TRUE(whole.match(lines[n]).hasMatch()) << qPrintable(lines[n]);
}

TEST_F(DebuggerTest, TheProgramsHandlerSendsDebugOutputToTheLogAndWarningsOn)
{
    // The test's capture stands for standard error, the handler in place before.
    installMessageHandler();
    const QString path = m_Dir.filePath("debug.log");
    // Without a log file the debug log is standard error itself: the toolkit writes a
    // message raised inside a handler there directly.
    const struct
    {
        // Each case sets a level and chooses whether a log file is used, then states what the file
        // holds and whether the trace and the note reach standard error. The warning is expected
        // in g_Captured in every case.
        qint64 level;
        bool withFile;
        QStringList logged;
        bool onStandardError;
    } cases[] = {
        {0, false, {}, false},
        {0, true, {}, false},
        {2, false, {}, true},
        {2, true, {"a trace line", "a note"}, false},
    };
    for (const auto& c : cases)
    {
        // The reset lets go of the file from the case before, so that it can be removed and the
        // new case starts without old lines.
        Debugger()->reset();
        QFile::remove(path);
        if (c.withFile)
            Debugger()->setFileName(path);
        Preferences()->setParameter("Data.DebugLevel", c.level, 0);
        g_Captured.clear();
        // Standard error is captured around just the three messages, and collected before the
        // checks, whose own output should not mix with it.
        testing::internal::CaptureStderr();
        qDebug("a trace line");
        qInfo("a note");
        qWarning("a warning");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(g_Captured, QStringList{"a warning"}) << c.level << " " << c.withFile;
        EXPECT_EQ(err.find("a trace line") != std::string::npos, c.onStandardError) << c.level << " " << c.withFile;
        EXPECT_EQ(err.find("a note") != std::string::npos, c.onStandardError) << c.level << " " << c.withFile;
        Debugger()->reset();
        // Without a log file the path does not exist, so readLines gives the empty list those
        // cases expect.
        EXPECT_EQ(readLines(path), c.logged) << c.level << " " << c.withFile;
    }
    // Installed again, it still hands warnings to the first handler, not to itself.
    installMessageHandler();
    g_Captured.clear();
    // A second installation that took itself for the earlier handler would call itself without
    // end; one captured line shows that the chain is intact.
    qWarning("once");
    EXPECT_EQ(g_Captured, QStringList{"once"});
}
