// What getFileInfo tells about a grid file before it is loaded.

#include "common/QtPrinters.h"
#include "data/io/CFileTest.h"

#include "core/CDataPack.h"
#include "data/io/CGridIO.h"

#include <QDir>

#include <gtest/gtest.h>

namespace
{
// Checks the data pack that CGridIO::getFileInfo fills for a missing file, for a numbered series
// of layout files and for a structured grid. A pack answers an absent key with the default the
// caller passes, so the tests choose defaults that differ from the expected value where they want
// to prove that a key was stored. The fixture writes small files into its temporary directory, and
// getFileInfo judges them by both content and name.
class FileInfoTest : public CFileTest
{
protected:
    QString layout(const QString& name) { return write(name, "FIELDVIEW LAYOUT 1\npart.cgns\n"); }
};
}

TEST_F(FileInfoTest, UnknownFileGivesOnlyTypeAndValidity)
{
    // The first name looks like a member of a numbered series; the second extends the name of a
    // file that does exist. Neither may be taken for a file.
    for (const QString& name : {m_Dir.filePath("missing-10.cgns"), layout("x") + "-not-there"}) {
        const CDataPack info = CGridIO::getFileInfo(name);
        EXPECT_EQ(info.getParameterInt("FileType", 999999), 0);
        EXPECT_FALSE(info.getParameterBool("IsValid", true));
        // Absent keys answer whatever default is passed.
        EXPECT_TRUE(info.getParameterBool("IsTransient", true));
        EXPECT_FALSE(info.getParameterBool("IsTransient", false));
        EXPECT_TRUE(info.getParameterStringList("TransientFileList", {"x"}) == QStringList{"x"});
    }
}

TEST_F(FileInfoTest, SeriesOfLayoutFiles)
{
    // Only three of the five belong to the series: flow-x has no number, and flow-0020 has another
    // extension although its content is the same.
    for (const char* name : {"flow-0010.cgns", "flow-0040.cgns", "flow-0100.cgns", "flow-x.cgns", "flow-0020.plot3d"})
        layout(name);
    // The series is found from a member in its middle, so files before and after it must both be
    // picked up.
    const CDataPack info = CGridIO::getFileInfo(m_Dir.filePath("flow-0040.cgns"));
    EXPECT_EQ(info.getParameterInt("FileType", 999999), 45);
    // Values equal to their defaults are not stored: readers pass the same defaults.
    EXPECT_TRUE(info.getParameterBool("IsValid", true));
    EXPECT_TRUE(info.getParameterIVector3DList("GridDimList", {}).isEmpty());
    EXPECT_TRUE(info.getParameterBool("IsTransient", true));
    const QDir dir(m_Dir.path());
    EXPECT_EQ(info.getParameterStringList("TransientFileList", {}),
              QStringList({dir.absoluteFilePath("flow-0010.cgns"), dir.absoluteFilePath("flow-0040.cgns"),
                           dir.absoluteFilePath("flow-0100.cgns")}));
    // The codes are the numbers in the names without their padding, in the same order as the file
    // list: 0010 gives 10.
    EXPECT_EQ(info.getParameterIntList("TransientTimeCodeList", {}), (QVector<long long>{10, 40, 100}));
}

TEST_F(FileInfoTest, StructuredGridGivesItsBlocksAndNoSeries)
{
    SPlot3DLayout layout;
    const QVector<IVector3D> blocks = {IVector3D(2, 3, 4), IVector3D(5, 1, 2)};
    ASSERT_TRUE(plot3dGrid(layout, blocks).write(m_Dir.filePath("wing.x")));
    const CDataPack info = CGridIO::getFileInfo(m_Dir.filePath("wing.x"));
    EXPECT_EQ(info.getParameterInt("FileType", 999999), 4);
    EXPECT_EQ(info.getParameterIVector3DList("GridDimList", {}), blocks);
    // Passing true as the default proves that false was really stored.
    EXPECT_FALSE(info.getParameterBool("IsTransient", true));
    EXPECT_TRUE(info.getParameterStringList("TransientFileList", {}).isEmpty());
    EXPECT_TRUE(info.getParameterIntList("TransientTimeCodeList", {}).isEmpty());
}
