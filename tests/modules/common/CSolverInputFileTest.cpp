/*
 * Checks the text written into solver input files character by character, and how such a file
 * reaches the disk. The fixture fixes the clock and program version, both static state of
 * CSolverInputFile, so that headers come out the same on each run. Formatting is checked on
 * strings; the export test uses real files in a temporary folder and reads the scripted prompt for
 * the messages shown.
 */
#include "modules/common/CSolverInputFile.h"

#include "common/CScriptedPrompt.h"
#include "common/CTestSimulation.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{
class CSolverInputFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestPrompt().clear();
        CSolverInputFile::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 41)); });
        CSolverInputFile::setProgramVersion("9.9");
    }
    // Clock and version outlive the fixture, so they are unset here; otherwise later tests in the
    // same program would still see the fixed values.
    void TearDown() override
    {
        CSolverInputFile::setClock({});
        CSolverInputFile::setProgramVersion(QString());
        TestPrompt().clear();
    }
    // A file that cannot be opened gives a marker text, so a lost file is not mistaken for an
    // empty one.
    static QString read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("<missing>");
    }
    static void writeOld(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old\n");
    }
    QTemporaryDir m_Dir;
};
}

TEST_F(CSolverInputFileTest, HeaderAndParallelSection)
{
    CTestSimulation simulation(2);
    QString text;
    QTextStream stream(&text);
    CSolverInputFile::writeHeader(stream, "case-01-a");
    CSolverInputFile::writeParallelSection(stream, simulation);
    // Four threads per rank alone change nothing: the second section still says 1 and 1. With the
    // method at 1, the third says 4 for threads and parts.
    simulation.setParameter("Run.ThreadPerRank", qint64(4), qint64(1));
    CSolverInputFile::writeParallelSection(stream, simulation);
    simulation.setParameter("Run.ParallelMethod", qint64(1), qint64(0));
    CSolverInputFile::writeParallelSection(stream, simulation);
    stream.flush();
    const QString parallel = "\n\n!%%%%%%%%%%!\n! Parallel !\n!%%%%%%%%%%!\n--parallel\n";
    // The name loses the hyphens of case-01-a, and the time stops at the minute, without the 41
    // seconds.
    EXPECT_EQ(text, "!TAVLO Version 9.9\n!Created on 05.03.24 14:07\n!Simulation Name: case01a\n" + parallel +
                        "\t-all.ranks -threads 1\n\t-parts 1\n" + parallel + "\t-all.ranks -threads 1\n\t-parts 1\n" +
                        parallel + "\t-all.ranks -threads 4\n\t-parts 4\n");
}

TEST_F(CSolverInputFileTest, TextNumbersAndNames)
{
    // Each control character becomes one blank, so a carriage return with its newline leaves two.
    EXPECT_EQ(CSolverInputFile::plainText("a\nb\r\nc\td\x01"), "a b  c d ");
    // A name or folder stays one word: blanks, and what would break the line, become "?".
    EXPECT_EQ(CSolverInputFile::word(" my run/a b\tc\n"), "?my?run/a?b?c?");
    // Six significant digits are kept: 1234567 is rounded to 1.23457e+06, while 999999 still fits
    // as it is.
    const struct
    {
        double value;
        const char* text;
    } numbers[] = {{0.4, "0.4"}, {101325, "101325"}, {0.00001, "1e-05"}, {1234567, "1.23457e+06"},
                   {-1, "-1"},   {288, "288"},       {0.0001, "0.0001"},  {999999, "999999"}};
    for (const auto& n : numbers)
        EXPECT_EQ(CSolverInputFile::number(n.value), n.text);
    for (const char* name : {"plot", "a.b", "NONAME", "x-1", "a\nb"})
        EXPECT_TRUE(CSolverInputFile::isPlainFileName(name)) << name;
    for (const char* name : {"", "../x", "a/b", "..", "x.."})
        EXPECT_FALSE(CSolverInputFile::isPlainFileName(name)) << name;
    QString text;
    QTextStream stream(&text);
    CSolverInputFile::writeBanner(stream, "Equation Of State");
    stream.flush();
    // The rule spans the title and a blank on either side: 17 + 2 = 19 percent signs.
    EXPECT_EQ(text, "\n\n!%%%%%%%%%%%%%%%%%%%!\n! Equation Of State !\n!%%%%%%%%%%%%%%%%%%%!\n");
}

TEST_F(CSolverInputFileTest, ExportCommitsOnlyWhatTheWriterFinished)
{
    const QString path = m_Dir.filePath("inputfile");
    writeOld(path);
    // The writer has already put out half a file when it returns false, yet the old content stays
    // and no message comes.
    EXPECT_FALSE(CSolverInputFile::exportFile(path, true, [](QTextStream& stream) {
        stream << "half\n";
        return false;
    }));
    EXPECT_EQ(read(path), "old\n");
    EXPECT_TRUE(TestPrompt().calls().isEmpty());

    EXPECT_TRUE(CSolverInputFile::exportFile(path, false, [](QTextStream& stream) {
        stream << "new\n";
        return true;
    }));
    EXPECT_EQ(read(path), "new\n");
    EXPECT_TRUE(TestPrompt().calls().isEmpty());

    EXPECT_TRUE(CSolverInputFile::exportFile(path, true, [](QTextStream&) { return true; }));
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Export Input File");
    EXPECT_EQ(TestPrompt().lastCall().text, "The input file was exported successfully " + path);

    // The folder "none" does not exist and is not created, so the export fails although the writer
    // returns true.
    const QString unwritable = m_Dir.filePath("none/inputfile");
    EXPECT_FALSE(CSolverInputFile::exportFile(unwritable, true, [](QTextStream&) { return true; }));
    EXPECT_EQ(TestPrompt().lastCall().title, "Write File");
    EXPECT_EQ(TestPrompt().lastCall().text,
              "Failed to open input file " + unwritable + " for writing: No such file or directory");
}

// The Dravo writer's clock and version are these: one place fixes every header.
TEST_F(CSolverInputFileTest, ClockAndVersionAreInjectable)
{
    EXPECT_EQ(CSolverInputFile::programVersion(), "9.9");
    EXPECT_EQ(CSolverInputFile::currentTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 41)));
    // An empty version brings back a default that is not empty.
    CSolverInputFile::setProgramVersion(QString());
    EXPECT_FALSE(CSolverInputFile::programVersion().isEmpty());
}
