// Reading STAR-CD vertex and boundary files.

#include "common/QtPrinters.h"
#include "data/io/CFileTest.h"
#include "data/io/CLogCapture.h"

#include "data/grid/CGridDoublePrecision.h"
#include "data/io/CGridIO.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// One vertex record: number, x, y, z in their columns, padded to length - 1 and a line feed.
QByteArray record(qint64 number, double x, double y, double z, int length = 64)
{
    QByteArray line = QByteArray::number(number).rightJustified(15, ' ');
    for (double v : {x, y, z})
        line += QByteArray::number(v, 'E', 6).rightJustified(16, ' ');
    return line.leftJustified(length - 1, ' ') + "\n";
}

class StarCDTest : public CFileTest
{
protected:
    // Vertex n (from 1) at (n, 2n, 3n).
    QString vertices(const QString& name, int count, int length = 64) const
    {
        QByteArray bytes;
        for (int n = 1; n <= count; ++n)
            bytes += record(n, n, 2.0 * n, 3.0 * n, length);
        return write(name, bytes);
    }
    std::unique_ptr<CGridDoublePrecision> load(const QString& name, TaskStatus_e expected = TaskDone) const
    {
        std::unique_ptr<CGridDoublePrecision> grid(new CGridDoublePrecision);
        grid->setData(name, 0, IVector3D(0, 1, 1), IVector3D(1, 1, 1), false);
        EXPECT_EQ(CGridIO().LoadUnstructuredStarCDASCII(grid.get()), expected);
        return grid;
    }
};
}

TEST_F(StarCDTest, RecordLengthAndVertexCountFollowTheFileSize)
{
    struct SCase
    {
        const char* name;
        int records;
        int length;
        qint64 vertices;
    } cases[] = {{"a.vrt", 100, 64, 100}, {"b.vrt", 100, 65, 100}, {"c.vrt", 65, 64, 65}};
    for (const SCase& c : cases) {
        const QString name = vertices(c.name, c.records, c.length);
        auto grid = load(name);
        EXPECT_EQ(grid->getDimension(), IVector3D(c.vertices, 1, 1)) << c.name;
        EXPECT_TRUE(grid->getBCNameList(false).isEmpty()) << c.name;
        // Without a boundary file no vertex is read.
        EXPECT_EQ(grid->getDoubleVec(X)[0], 0.0) << c.name;
    }
    EXPECT_EQ(QFile(m_Dir.filePath("c.vrt")).size(), 4160);
}

TEST_F(StarCDTest, BoundaryLinesMakeNamedFacesOfTheVerticesTheyName)
{
    const QString name = vertices("wing.vrt", 20);
    write("wing.bnd", "1 1 2 3 4 0 INLET\n"
                      "7 12 13 14 14 3 0 WALL\n"
                      "2 5 6 7 INLET\n"
                      "3 5 x 7 8 0 OUTLET\n"
                      "4 9 10 11 0 0 INLET\r\n"
                      "5 15 16 17 99 0 INLET\n"
                      "6\t1 2 3 4 0 TAB\n");
    auto grid = load(name);
    // Tabs do not separate fields: "6\t1" is the first field of the last line.
    EXPECT_EQ(grid->getBCNameList(false), QStringList({"INLET", "WALL", "OUTLET", "TAB"}));
    const BCPolygonList& polygons = grid->getBCPolygonList(false);
    ASSERT_EQ(polygons.size(), 4);
    EXPECT_EQ(polygons[0], (QVector<QVector<qint64>>{{0, 1, 2, 3}, {8, 9, 10}, {14, 15, 16}}));
    EXPECT_EQ(polygons[1], (QVector<QVector<qint64>>{{11, 12, 13, 13}}));
    EXPECT_TRUE(polygons[2].isEmpty());
    EXPECT_EQ(polygons[3], (QVector<QVector<qint64>>{{1, 2, 3}}));
    // Named vertices are read (also those of a dropped face), the others stay at the origin.
    EXPECT_EQ(grid->getP(IVector3D(12, 1, 1)), DVector3D(12.0, 24.0, 36.0));
    EXPECT_EQ(grid->getP(IVector3D(5, 1, 1)), DVector3D(5.0, 10.0, 15.0));
    EXPECT_EQ(grid->getP(IVector3D(19, 1, 1)), DVector3D(0.0, 0.0, 0.0));
}

TEST_F(StarCDTest, ShortRecordsReadOnlyWhatIsThere)
{
    QByteArray bytes = record(1, 1.5, 2.5, 3.5);
    // A damaged second record: x only, then the line ends early.
    bytes += QByteArray("              2      4.0E+00").leftJustified(63, '\n') + "\n";
    bytes += record(3, 7.0, 8.0, 9.0);
    const QString name = write("short.vrt", bytes);
    write("short.bnd", "1 1 2 3 0 0 WALL\n");
    auto grid = load(name);
    EXPECT_EQ(grid->getP(IVector3D(1, 1, 1)), DVector3D(1.5, 2.5, 3.5));
    EXPECT_EQ(grid->getP(IVector3D(2, 1, 1)), DVector3D(4.0, 0.0, 0.0));
    EXPECT_EQ(grid->getP(IVector3D(3, 1, 1)), DVector3D(7.0, 8.0, 9.0));
}

TEST_F(StarCDTest, MissingVertexFileFails)
{
    CLogCapture log;
    load(m_Dir.filePath("none.vrt"), TaskFailed);
    EXPECT_TRUE(log.contains("Failed to open grid file for reading"));
}
