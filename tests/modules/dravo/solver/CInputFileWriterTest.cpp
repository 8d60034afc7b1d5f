/*
 * Drives CInputFileWriter on its own: open, writeHeader, text through stream, then commit, which
 * puts the file at its path. Until commit an old file keeps its content. The clock and version
 * behind the header are set for the whole class, not per writer, so the fixture installs fixed
 * ones before each test and resets them afterwards.
 */
#include "modules/dravo/solver/CInputFileWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{
class CInputFileWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CInputFileWriter::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(7, 9, 41)); });
        CInputFileWriter::setProgramVersion("9.9");
    }
    void TearDown() override
    {
        CInputFileWriter::setClock({});
        CInputFileWriter::setProgramVersion(QString());
    }

    QString read(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("<missing>");
    }
    void writeOld(const QString& path) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old\n");
    }

    QTemporaryDir m_Dir;
};
}

TEST_F(CInputFileWriterTest, HeaderComesFromTheInstalledClockAndVersion)
{
    const QString path = m_Dir.filePath("input_file");
    CInputFileWriter writer(path);
    ASSERT_TRUE(writer.open());
    ASSERT_TRUE(writer.writeHeader("Wing-A-2"));
    writer.stream() << "-solve mach 0.4\n";
    ASSERT_TRUE(writer.commit());
    // "Wing-A-2" loses its hyphens, and the 41 seconds of the clock are not written.
    EXPECT_EQ(read(path), "#\t TAVLO Version 9.9\n"
                          "#\t Created on 05.03.24 07:09\n"
                          "#\t Simulation Name: WingA2\n"
                          "-tavlo 1.30\n"
                          "-solve mach 0.4\n");
}

TEST_F(CInputFileWriterTest, CancelledOrRefusedWritesKeepTheOldFile)
{
    const QString path = m_Dir.filePath("input_file");
    writeOld(path);
    {
        CInputFileWriter writer(path);
        ASSERT_TRUE(writer.open());
        // The line break would add a command line to the header, so the name is refused; cancel
        // then also drops the text streamed after it.
        EXPECT_FALSE(writer.writeHeader("a\n-sim detect no"));
        writer.stream() << "partial";
        writer.cancel();
    }
    EXPECT_EQ(read(path), "old\n");
    {
        // Never committed: dropped with the writer.
        CInputFileWriter writer(path);
        ASSERT_TRUE(writer.open());
        writer.stream() << "partial";
    }
    EXPECT_EQ(read(path), "old\n");

    CInputFileWriter writer(m_Dir.filePath("missing/input_file"));
    // The writer does not create a missing folder.
    EXPECT_FALSE(writer.open());
}
