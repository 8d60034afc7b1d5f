// Numbered series of files found beside a file.

#include "common/QtPrinters.h"
#include "data/io/CTransientSeries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
// Checks which files CTransientSeries::find gathers around a given file. The name is split at its
// last dash; files with the same prefix and suffix and a whole number after the dash form the
// series. Files and time codes come back as two lists with matching positions, sorted by name and
// not by number. The tests create empty files, so names alone decide.
class TransientSeriesTest : public ::testing::Test
{
protected:
    // Opening for writing creates the file, and the destructor closes it at the end of each pass.
    void touch(const QStringList& names)
    {
        for (const QString& name : names) {
            QFile file(m_Dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    QStringList paths(const QStringList& names) const
    {
        QStringList result;
        for (const QString& name : names)
            result.append(QDir(m_Dir.path()).absoluteFilePath(name));
        return result;
    }
    QTemporaryDir m_Dir;
};
}

// With leading zeros the name order equals the number order, and 0010 is read as decimal 10. A
// file without a number and one with another suffix stay out.
TEST_F(TransientSeriesTest, ListsTheNumberedFilesOfTheSameSuffixInNameOrder)
{
    touch({"flow-0010.cgns", "flow-0040.cgns", "flow-0100.cgns", "flow-x.cgns", "flow-0020.plot3d"});
    const CTransientSeries series = CTransientSeries::find(m_Dir.filePath("flow-0040.cgns"));
    EXPECT_TRUE(series.isTransient());
    EXPECT_EQ(series.fileList(), paths({"flow-0010.cgns", "flow-0040.cgns", "flow-0100.cgns"}));
    EXPECT_EQ(series.timeCodeList(), (QVector<qint64>{10, 40, 100}));
}

// Text is compared character by character, so "10" and "20" come before "5". The time codes follow
// the files and are not sorted themselves.
TEST_F(TransientSeriesTest, NameOrderIsNotTimeOrder)
{
    touch({"flow-5.cgns", "flow-10.cgns", "flow-20.cgns"});
    const CTransientSeries series = CTransientSeries::find(m_Dir.filePath("flow-5.cgns"));
    EXPECT_EQ(series.fileList(), paths({"flow-10.cgns", "flow-20.cgns", "flow-5.cgns"}));
    EXPECT_EQ(series.timeCodeList(), (QVector<qint64>{10, 20, 5}));
}

// The prefix here is "run-2-", so run-3-1 belongs to another series and run-2-x has no number.
TEST_F(TransientSeriesTest, SplitsAtTheLastDash)
{
    touch({"run-2-7.cgns", "run-2-x.cgns", "run-2-9.cgns", "run-3-1.cgns"});
    const CTransientSeries series = CTransientSeries::find(m_Dir.filePath("run-2-7.cgns"));
    EXPECT_EQ(series.fileList(), paths({"run-2-7.cgns", "run-2-9.cgns"}));
    EXPECT_EQ(series.timeCodeList(), (QVector<qint64>{7, 9}));
}

// The numbered wing-1.cgns lies beside them, yet does not turn these names into a series. The name
// "wing-.cgns" is never created and has nothing after its dash.
TEST_F(TransientSeriesTest, NamesWithoutANumberAfterTheLastDashAreNoSeries)
{
    touch({"wing.cgns", "wing-final.cgns", "wing-1.cgns"});
    for (const char* name : {"wing.cgns", "wing-final.cgns", "wing-.cgns"}) {
        const CTransientSeries series = CTransientSeries::find(m_Dir.filePath(name));
        EXPECT_FALSE(series.isTransient()) << name;
        EXPECT_TRUE(series.fileList().isEmpty()) << name;
        EXPECT_TRUE(series.timeCodeList().isEmpty()) << name;
    }
}

// Read as wildcards, "a[1]-" would match a1-3.q and miss its own file, and "a*-" would also take
// ab-5.q.
TEST_F(TransientSeriesTest, PatternCharactersInNamesAreMatchedLiterally)
{
    touch({"a[1]-1.q", "a[1]-2.q", "a1-3.q", "a*-4.q", "ab-5.q"});
    const CTransientSeries bracket = CTransientSeries::find(m_Dir.filePath("a[1]-1.q"));
    EXPECT_EQ(bracket.fileList(), paths({"a[1]-1.q", "a[1]-2.q"}));
    const CTransientSeries star = CTransientSeries::find(m_Dir.filePath("a*-4.q"));
    EXPECT_EQ(star.fileList(), paths({"a*-4.q"}));
    EXPECT_EQ(star.timeCodeList(), (QVector<qint64>{4}));
}

// The prefix is "step-", taken from step-4, so in "step--3" the second dash is left over as the
// sign of the number.
TEST_F(TransientSeriesTest, NamesWithoutSuffixAndNegativeNumbers)
{
    touch({"step--3", "step-4", "step-5.q"});
    const CTransientSeries series = CTransientSeries::find(m_Dir.filePath("step-4"));
    // Without a suffix every entry of the prefix qualifies whose complete base name ends in a number.
    EXPECT_EQ(series.fileList(), paths({"step--3", "step-4", "step-5.q"}));
    EXPECT_EQ(series.timeCodeList(), (QVector<qint64>{-3, 4, 5}));
}
