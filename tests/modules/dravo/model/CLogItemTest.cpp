/*
 * Feeds CLogItem small log files, most of them written into a temporary directory, and checks the
 * table it builds. A header block of a "#!" line, three title lines and a dash line fixes the
 * columns: each dash group gives a span, and the title text inside the span gives the name. Data
 * lines are cut at those spans into texts and numbers. A refused file leaves the names and rows of
 * the earlier read in place, so several tests load a good table first and then offer a bad file.
 */
#include "modules/dravo/model/CLogItem.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "common/CScriptedPrompt.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{
// Writes a log file and reads it into a fresh item; gives whether it was read.
bool readLog(CLogItem& item, const QTemporaryDir& dir, const QString& text)
{
    // The name is fixed, so a second call in the same test replaces the first log on disk.
    const QString path = dir.filePath("run.log");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(text.toUtf8());
    // QFile buffers its writes: without the close the item could open a file that is still empty
    // or cut short.
    file.close();
    item.setFileName(path);
    return item.readLogFile();
}

// The dash groups span (0, 7), (8, 7) and (16, 5). The first takes in the "#", which does not
// become part of the name. "Iter" ends at position 6, inside the first span; Mean, Res and L2
// start at 11, inside the second; Note starts at 16. Data lines written under this header have to
// keep to these positions.
const char* const Header = "#! iteration log\n"
                           "#          Mean   \n"
                           "#  Iter    Res   \n"
                           "#          L2   Note\n"
                           "#------ ------- -----\n";
} // namespace

TEST(CLogItemTest, ColumnSpansAndNamesComeFromTheHeaderBlock)
{
    struct SCase
    {
        QStringList lines;
        bool ok;
        QVector<CLogItem::Span> spans;
        QStringList names;
    };
    // In "#--- ----" the "#" counts towards the first group, hence (0, 4) and (5, 4). Where all
    // three title lines are blank, the name falls back to the column's number, counted from 1.
    const SCase cases[] = {
        {{"#!", "#", "#", "#", "#--- ----", "1 2"}, true, {{0, 4}, {5, 4}}, {"Column 1", "Column 2"}},
        // Groups apart by several blanks keep their real positions.
        {{"#!", "#", "#", "# a    b", "#--   ---", "1 2"}, true, {{0, 3}, {6, 3}}, {"a", "b"}},
        // Upper title lines come first; a blank cell above leaves the lower text alone.
        {{"#!", "#  Top", "#  Mid  X", "#  Low  Y", "#----- ---", "1 2"},
         true,
         {{0, 6}, {7, 3}},
         {"Top Mid Low", "X Y"}},
        // Only three "#" lines between header and data.
        {{"#!", "#", "#", "#---", "1"}, false, {}, {}},
        // A dash line without a dash.
        {{"#!", "#", "#", "#", "# ==", "1"}, false, {}, {}},
        // No data line after the header.
        {{"#!", "#", "#", "#", "#---"}, false, {}, {}},
    };
    for (const SCase& c : cases) {
        QStringList names;
        QVector<CLogItem::Span> spans;
        EXPECT_EQ(CLogItem::extractLogColumnData(0, c.lines, names, spans), c.ok) << c.lines.join("|").toStdString();
        // Nothing is asked of the output lists when the header is refused.
        if (c.ok) {
            EXPECT_EQ(spans, c.spans) << c.lines.join("|").toStdString();
            EXPECT_EQ(names, c.names) << c.lines.join("|").toStdString();
        }
    }
}

TEST(CLogItemTest, ReadsRowsTextsAndNumbers)
{
    QTemporaryDir dir;
    CLogItem item;
    EXPECT_EQ(item.getItemType(), 6);
    EXPECT_EQ(item.getMask(), 262144);
    // Of the five lines under the header, the second repeats the one directly above it and is
    // dropped, and the blank one gives no row, which leaves 1, 2 and 1 again. The star after 1.5
    // shows up neither in the text nor in the number.
    ASSERT_TRUE(readLog(item, dir,
                        QString(Header) + "     1  1.5*    ok\n"
                                          "     1  1.5*    ok\n"
                                          "\n"
                                          "     2  0.25    ok\n"
                                          "     1  1.5*    ok\n"));
    EXPECT_EQ(item.getLogVariableNameList(), QStringList({"Iter", "Mean Res L2", "Note"}));
    ASSERT_EQ(item.getLogValueCount(), 3);
    EXPECT_EQ(item.getLogValueList().at(0), QStringList({"1", "1.5", "ok"}));
    // "ok" is no number; the number list holds 999999 in its place, so texts and numbers of a row
    // keep the same length.
    EXPECT_EQ(item.getLogTimeList().at(0), QVector<double>({1, 1.5, 999999}));
    EXPECT_EQ(item.getLogTimeList().at(1), QVector<double>({2, 0.25, 999999}));
    // A row equal to an earlier, non-adjacent row is read again.
    EXPECT_EQ(item.getLogValueList().at(2), QStringList({"1", "1.5", "ok"}));
    EXPECT_TRUE(item.getIsLogVariableVisible(0));
    EXPECT_TRUE(item.getIsLogVariableVisible(1));
    // Column 2 holds text and is therefore not visible; 3 and -1 lie outside the three columns and
    // give false as well.
    EXPECT_FALSE(item.getIsLogVariableVisible(2));
    EXPECT_FALSE(item.getIsLogVariableVisible(3));
    EXPECT_FALSE(item.getIsLogVariableVisible(-1));
    EXPECT_TRUE(item.getIsLogItem());
}

TEST(CLogItemTest, IdenticalRepeatedHeadersMergeAndADifferentOneAboveIsNotRead)
{
    QTemporaryDir dir;
    CLogItem item;
    // A table of two columns. Were it read too, its row of 9s would come first and make four rows.
    const QString other = "#! old\n#\n#\n#\n#-- --\n 9  9\n";
    ASSERT_TRUE(readLog(item, dir,
                        other + Header + "     1  0.5     a\n" + Header + "     2  0.75    b\n" +
                            "#  a comment\n     3  1       c\n"));
    ASSERT_EQ(item.getLogValueCount(), 3);
    EXPECT_EQ(item.getLogTimeList().at(0).at(0), 1);
    EXPECT_EQ(item.getLogTimeList().at(1).at(0), 2);
    EXPECT_EQ(item.getLogTimeList().at(2).at(0), 3);
}

TEST(CLogItemTest, AFailedReadKeepsThePreviousTable)
{
    QTemporaryDir dir;
    CLogItem item;
    ASSERT_TRUE(readLog(item, dir, QString(Header) + "     1  0.5     a\n"));
    // This header is one title line short. The good log is already overwritten on disk by then, so
    // the names and the row checked below can only come from the earlier read.
    EXPECT_FALSE(readLog(item, dir, "#! bad\n#\n#\n#---\n 1\n"));
    EXPECT_EQ(item.getLogVariableNameList().size(), 3);
    EXPECT_EQ(item.getLogValueCount(), 1);
    item.setFileName(dir.filePath("missing.log"));
    EXPECT_FALSE(item.readLogFile());
    EXPECT_EQ(item.getLogValueCount(), 1);
}

TEST(CLogItemTest, OnlyARegularFileOfBoundedSizeIsRead)
{
    QTemporaryDir dir;
    CLogItem item;
    ASSERT_TRUE(readLog(item, dir, QString(Header) + "     1  0.5     a\n"));
    // A pipe would block the reader; a directory is no file.
    const QString fifo = dir.filePath("pipe.log");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Past 64 MiB: a sparse file, so the test writes almost nothing.
    const QString huge = dir.filePath("huge.log");
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file starts with a valid table, which leaves its size as the reason to refuse it: 64 *
    // 1024 * 1024 + 1 is 67,108,865 bytes.
    file.write(QByteArray(Header) + "     1  0.5     a\n");
    ASSERT_TRUE(file.resize(64 * 1024 * 1024 + 1));
    file.close();
    for (const QString& path : {fifo, dir.path(), huge}) {
        item.setFileName(path);
        EXPECT_FALSE(item.readLogFile()) << path.toStdString();
        EXPECT_EQ(item.getLogValueCount(), 1);
        EXPECT_EQ(item.getLogVariableNameList().size(), 3);
    }
}

TEST(CLogItemTest, AWideDashLineKeepsOnlyTheCellsItsRowsHold)
{
    // 20,000 columns announced by the dash line, 20,000 rows of one short number each.
    CLogItem item;
    item.setFileName(TAVLO_TEST_DATA_DIR "/faults/log/wide-dash-line.log");
    ASSERT_TRUE(item.readLogFile());
    EXPECT_EQ(item.getLogVariableNameList().size(), 20000);
    ASSERT_EQ(item.getLogValueCount(), 20000);
    const QVector<QStringList> texts = item.getLogValueList();
    const QVector<QVector<double>> values = item.getLogTimeList();
    // Spans (0, 2), (3, 1), (5, 1), ...: a row has a cell for each column it reaches.
    EXPECT_EQ(texts.at(0), QStringList({"0"}));
    EXPECT_EQ(values.at(0), QVector<double>({0}));
    // For a row reading 12345, span (0, 2) takes "12", position 2 is a gap, (3, 1) takes "4",
    // position 4 is a gap again, and the line ends before (5, 1).
    EXPECT_EQ(texts.at(12345), QStringList({"12", "4"}));
    EXPECT_EQ(values.at(12345), QVector<double>({12, 4}));
    qint64 cells = 0;
    for (int row = 0; row < texts.size(); ++row) {
        EXPECT_EQ(texts.at(row).size(), values.at(row).size());
        cells += texts.at(row).size();
    }
    // If the rows count up from 0, those of up to three digits give one cell and the other 19,000
    // give two: 39,000 in all, where a full grid would hold 400 million.
    EXPECT_LT(cells, 40000);
    EXPECT_TRUE(item.getIsLogVariableVisible(0));
    // Columns some row has no cell in have no number there.
    EXPECT_FALSE(item.getIsLogVariableVisible(1));
    EXPECT_FALSE(item.getIsLogVariableVisible(19999));
}

TEST(CLogItemTest, ATableOfMoreCellsThanTheLimitIsRefusedWithAMessageNamingTheFile)
{
    QTemporaryDir dir;
    CLogItem item;
    ASSERT_TRUE(readLog(item, dir, QString(Header) + "     1  0.5     a\n"));

    // 1,000 columns, of which the rows fill 999: 10,100 rows take more than the limit of cells.
    QString dashes = "#-";
    QString ones = "11";
    for (int c = 1; c < 1000; ++c) {
        dashes += " -";
        if (c < 999)
            ones += " 1";
    }
    const QString path = dir.filePath("wide.log");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QString("#! wide\n#\n#\n#\n" + dashes + "\n").toUtf8());
    // Rows start with "11" and "21" in turn. Equal neighbours are merged into one row, so without
    // the change the whole file would shrink to a single row and never reach the limit.
    const QByteArray odd = ("2" + ones.mid(1) + "\n").toUtf8();
    const QByteArray even = (ones + "\n").toUtf8();
    for (int row = 0; row < 10100; ++row)
        file.write(row % 2 ? odd : even);
    file.close();
    // 10,100 * 999 is 10,089,900 cells. At 1,999 bytes a row the file stays near 20 MB, well below
    // the size bound, so it is the cell count that refuses it.
    ASSERT_GT(10100 * 999LL, CLogItem::MaxLogCells);

    // Drops messages recorded earlier, so that the one call counted below belongs to this read.
    TestPrompt().clear();
    item.setFileName(path);
    EXPECT_FALSE(item.readLogFile());
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Read Error"));
    EXPECT_EQ(TestPrompt().lastCall().text,
              QString("The log file %1 holds a table of more than 10000000 cells and is not read").arg(path));
    // The table read before stays.
    EXPECT_EQ(item.getLogVariableNameList().size(), 3);
    EXPECT_EQ(item.getLogValueCount(), 1);

    // The same columns with fewer rows read.
    const QByteArray lines = QByteArray("#! wide\n#\n#\n#\n") + dashes.toUtf8() + "\n";
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines);
    for (int row = 0; row < 100; ++row)
        file.write(row % 2 ? odd : even);
    file.close();
    TestPrompt().clear();
    // The item still names this path, so rewriting the file and reading again is enough; 100 rows
    // make 99,900 cells.
    ASSERT_TRUE(item.readLogFile());
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    EXPECT_EQ(item.getLogValueCount(), 100);
    EXPECT_EQ(item.getLogValueList().at(1).size(), 999);
    EXPECT_EQ(item.getLogValueList().at(1).first(), QString("21"));
    EXPECT_EQ(item.getLogValueList().at(1).last(), QString("1"));
}
