// Reading STAR-CD vertex and boundary files.

#include "common/QtPrinters.h"
#include "data/io/CFileTest.h"
#include "common/CLogCapture.h"
#include "common/StarCDFixtures.h"

#include "data/grid/CGridDoublePrecision.h"
#include "data/io/CGridIO.h"
#include "data/io/CStarCDReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Checks how a STAR-CD vertex file and the boundary file beside it become a grid of n x 1 x 1
// points with named boundary polygons. The tests put small files into the test directory, pass the
// vertex file's name to an empty grid and let CGridIO load it, which finds the boundary file by
// the shared base name. They then compare the dimension, points, names and polygons with the text
// written, and the log or the reader's report when a load is refused. Vertex records have a fixed
// length of 64 or 65 bytes, so byte counts matter throughout. Grid points are asked for from 1,
// while polygons hold vertex indices from 0.
class StarCDTest : public CFileTest
{
protected:
    // Vertex n (from 1) at (n, 2n, 3n).
    QString vertices(const QString& name, int count, int length = 64) const
    {
        QByteArray bytes;
        for (int n = 1; n <= count; ++n)
            bytes += starCDRecord(n, n, 2.0 * n, 3.0 * n, length);
        return write(name, bytes);
    }
    std::unique_ptr<CGridDoublePrecision> load(const QString& name, TaskStatus_e expected = TaskDone) const
    {
        std::unique_ptr<CGridDoublePrecision> grid(new CGridDoublePrecision);
        // The grid starts with no points along I. The loader has to replace this dimension with
        // the number of vertices it finds in the file.
        grid->setData(name, 0, IVector3D(0, 1, 1), IVector3D(1, 1, 1), false);
        // EXPECT and not ASSERT, because googletest's fatal checks need a function returning void.
        // The grid therefore comes back after a failed load too, and callers can look at it.
        EXPECT_EQ(CGridIO().LoadUnstructuredStarCDASCII(grid.get()), expected);
        return grid;
    }
};
}

// The number of vertices comes out of the file size: 100 records of 64 bytes are 6400 bytes, 100
// records of 65 bytes are 6500, and neither size divides by the other length. The third case has a
// size that both lengths divide.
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
    // 65 records of 64 bytes are as long as 64 records of 65 bytes, so the size alone cannot
    // settle this case. The line ends have to, and the expected dimension of 65 shows that they
    // do.
    EXPECT_EQ(QFile(m_Dir.filePath("c.vrt")).size(), 4160);
}

// Fields of a boundary line are split at blanks: a face number, four vertex numbers, further
// numbers and the name as the last field. Each line below bends that form in one way, and the
// polygons show what remains of it.
TEST_F(StarCDTest, BoundaryLinesMakeNamedFacesOfTheVerticesTheyName)
{
    const QString name = vertices("wing.vrt", 20);
    // The face "5 6 7 INLET" has a field too few and adds nothing to INLET. In the OUTLET line
    // zeros stand for unused corners, so two vertices remain. The carriage return after the second
    // INLET does not become part of the name, and vertex 99 is beyond the 20 vertices written.
    write("wing.bnd", "1 1 2 3 4 0 INLET\n"
                      "7 12 13 14 14 3 0 WALL\n"
                      "2 5 6 7 INLET\n"
                      "3 5 6 0 0 0 OUTLET\n"
                      "4 9 10 11 0 0 INLET\r\n"
                      "5 15 16 17 99 0 INLET\n"
                      "6\t1 2 3 4 0 TAB\n");
    auto grid = load(name);
    // Tabs do not separate fields: "6\t1" is the first field of the last line.
    EXPECT_EQ(grid->getBCNameList(false), QStringList({"INLET", "WALL", "OUTLET", "TAB"}));
    const BCPolygonList& polygons = grid->getBCPolygonList(false);
    ASSERT_EQ(polygons.size(), 4);
    // Vertex numbers from 1 become indices from 0: "9 10 11 0" gives 8, 9, 10 and "15 16 17 99"
    // gives 14, 15, 16. The faces keep the order of their lines although other names stand between
    // them.
    EXPECT_EQ(polygons[0], (QVector<QVector<qint64>>{{0, 1, 2, 3}, {8, 9, 10}, {14, 15, 16}}));
    // Vertex 14 is given twice and stays twice, so a triangle written as a quadrangle keeps four
    // corners.
    EXPECT_EQ(polygons[1], (QVector<QVector<qint64>>{{11, 12, 13, 13}}));
    // A name is listed even when its faces are too small to make a polygon, so names and polygons
    // keep matching positions.
    EXPECT_TRUE(polygons[2].isEmpty());
    // With "6\t1" taken as the face number, the vertex fields move on by one to 2, 3, 4 and 0,
    // which gives the indices 1, 2 and 3.
    EXPECT_EQ(polygons[3], (QVector<QVector<qint64>>{{1, 2, 3}}));
    // Named vertices are read (also those of a face of fewer than three), the others stay at the origin.
    EXPECT_EQ(grid->getP(IVector3D(12, 1, 1)), DVector3D(12.0, 24.0, 36.0));
    EXPECT_EQ(grid->getP(IVector3D(5, 1, 1)), DVector3D(5.0, 10.0, 15.0));
    EXPECT_EQ(grid->getP(IVector3D(19, 1, 1)), DVector3D(0.0, 0.0, 0.0));
}

// Fields are read by column within their record, so a record whose line ends early must neither
// borrow numbers from the next one nor shift it.
TEST_F(StarCDTest, ShortRecordsReadOnlyWhatIsThere)
{
    QByteArray bytes = starCDRecord(1, 1.5, 2.5, 3.5);
    // A damaged second record: x only, then the line ends early.
    bytes += QByteArray("              2      4.0E+00").leftJustified(63, '\n') + "\n";
    // The damaged record was filled up to 64 bytes with line ends, so this one still begins at
    // byte 128 and the file holds three whole records.
    bytes += starCDRecord(3, 7.0, 8.0, 9.0);
    const QString name = write("short.vrt", bytes);
    write("short.bnd", "1 1 2 3 0 0 WALL\n");
    auto grid = load(name);
    EXPECT_EQ(grid->getP(IVector3D(1, 1, 1)), DVector3D(1.5, 2.5, 3.5));
    // The fields for y and z hold only line ends and read as zero, while x keeps the value found
    // before the break.
    EXPECT_EQ(grid->getP(IVector3D(2, 1, 1)), DVector3D(4.0, 0.0, 0.0));
    EXPECT_EQ(grid->getP(IVector3D(3, 1, 1)), DVector3D(7.0, 8.0, 9.0));
}

// A named vertex's field holding text that is not a number refuses the load, with the line; blank
// fields and numbers in every decimal form read. Vertices no face names are not looked at.
TEST_F(StarCDTest, CoordinatesThatAreNotNumbersRefuseTheLoadWithTheirLine)
{
    struct SCase
    {
        const char* field; // the 16 columns of vertex 2's y
        bool refused;
        // Compared only when the load is accepted; a refused case leaves this value unused.
        double y;
    } cases[] = {
        {"     abc.defE+zz", true, 0.0}, {"    1.500000D+00", true, 0.0}, {"         1.5E+ 1", true, 0.0},
        {"           1.0.0", true, 0.0}, {"  1.5 2.5       ", true, 0.0}, {"             inf", true, 0.0},
        {"   -1.500000E-03", false, -1.5e-3}, {"              +3", false, 3.0}, {"             .25", false, 0.25},
        {"                ", false, 0.0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.field);
        QByteArray second = starCDRecord(2, 1, 0, 0);
        // The record holds x in bytes 15 to 30, y in 31 to 46 and z in 47 to 62. Exactly 16 bytes
        // are exchanged, so the record stays 64 bytes long and the vertex after it keeps its
        // place.
        second.replace(31, 16, c.field);
        const QString name = write("field.vrt", starCDRecord(1, 0, 0, 0) + second + starCDRecord(3, 1, 1, 0));
        write("field.bnd", "1 1 2 3 0 0 WALL\n");
        // Has to exist before the load, since it is the load that writes the message looked for
        // below.
        CLogCapture log;
        auto grid = load(name, c.refused ? TaskFailed : TaskDone);
        // The message quotes the whole record without its outer blanks and line end, not just the
        // bad field, and gives the path with the platform's separators.
        const QString reason = c.refused ? QString("line 2 of the vertex file %1 gives a coordinate that is not a "
                                                   "number: \"%2\"")
                                               .arg(QDir::toNativeSeparators(name), QString(second.trimmed()))
                                         : QString();
        // The file name is the same in each pass, so the report has to follow the bytes written
        // last. An accepted file gives an empty reason, also after a refused one.
        EXPECT_EQ(CStarCDReader::report(name).refused, reason);
        if (c.refused) {
            EXPECT_TRUE(log.contains(reason));
            continue;
        }
        EXPECT_EQ(grid->getP(IVector3D(2, 1, 1)), DVector3D(1.0, c.y, 0.0));
    }
    // Damage in a vertex no face names is not read.
    QByteArray third = starCDRecord(3, 1, 1, 0);
    // Byte 15 is where x starts, so this time the first coordinate of vertex 3 is spoiled.
    third.replace(15, 16, "     abc.defE+zz");
    const QString name = write("field.vrt", starCDRecord(1, 0, 0, 0) + starCDRecord(2, 1, 0, 0) + third);
    // Names vertices 1 and 2 only. Two corners make no polygon, but they still count as named and
    // are read, while vertex 3 is passed by.
    write("field.bnd", "1 1 2 0 0 0 WALL\n");
    load(name);
    EXPECT_TRUE(CStarCDReader::report(name).refused.isEmpty());
}

// A vertex file that does not exist ends in a failed task with a log entry, not in an empty grid.
TEST_F(StarCDTest, MissingVertexFileFails)
{
    CLogCapture log;
    load(m_Dir.filePath("none.vrt"), TaskFailed);
    EXPECT_TRUE(log.contains("Failed to open grid file for reading"));
}

TEST_F(StarCDTest, RecordsOf65BytesWhoseCountIsAMultipleOf64AreNotTakenFor64ByteRecords)
{
    // 64 records of 65 bytes (4160 bytes, a multiple of 64) with vertex n at (n, 2n, 3n); the
    // boundary file names vertices 1-4 and 61-64.
    const QString fixtures = QStringLiteral(TAVLO_TEST_DATA_DIR "/faults/starcd/");
    QFile::copy(fixtures + "mesh.vrt", path("mesh.vrt"));
    QFile::copy(fixtures + "mesh.bnd", path("mesh.bnd"));
    EXPECT_EQ(CGridIO::getFileType(path("mesh.vrt"), false, true), FileType_UnstructuredASCII);
    // Taken as 64-byte records the same file would give 65 vertices. The dimension list is asked
    // before any grid is loaded, so it has to tell the lengths apart by itself.
    EXPECT_EQ(CGridIO::getGridDimensionList(path("mesh.vrt")), QVector<IVector3D>{IVector3D(64, 1, 1)});
    auto grid = load(path("mesh.vrt"));
    EXPECT_EQ(grid->getDimension(), IVector3D(64, 1, 1));
    // A wrong record length shifts each record by one byte more than the one before, 63 bytes at
    // vertex 64. Points near the end would show what the first vertex cannot.
    for (qint64 n : {1, 4, 61, 64})
        EXPECT_EQ(grid->getP(IVector3D(n, 1, 1)), DVector3D(n, 2.0 * n, 3.0 * n)) << n;
}

// Cuts a file of ten records at every size below its full length. A load passes only where whole
// records remain; for 65-byte records a cut to 640 bytes must fail although 64 divides it.
TEST_F(StarCDTest, CutOrRewrittenVertexFilesFailEvenWithTheirKindKnown)
{
    for (int length : {64, 65}) {
        const QString name = vertices(QString("cut%1.vrt").arg(length), 10, length);
        write(QString("cut%1.bnd").arg(length), "1 1 2 3 0 0 WALL\n");
        // Asked while the file is still whole, so that its kind is settled before the cuts. The
        // load must check the bytes again and not rely on that earlier answer.
        ASSERT_EQ(CGridIO::getFileType(name, false, true), FileType_UnstructuredASCII);
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        file.close();
        // Only cuts at a record's end leave whole records.
        for (int size = 0; size < whole.size(); ++size) {
            write(QString("cut%1.vrt").arg(length), whole.left(size));
            CLogCapture log;
            // Size 0 divides by any length, hence the separate condition: an empty file holds no
            // record and must fail.
            auto grid = load(name, size > 0 && size % length == 0 ? TaskDone : TaskFailed);
            if (size > 0 && size % length == 0) {
                EXPECT_EQ(grid->getDimension(), IVector3D(size / length, 1, 1));
                // After a cut to one record the boundary file still names vertices 2 and 3. That
                // does not fail the load, and vertex 1 is read as before.
                EXPECT_EQ(grid->getP(IVector3D(1, 1, 1)), DVector3D(1.0, 2.0, 3.0));
            } else {
                EXPECT_TRUE(log.contains(QString("Grid file %1 holds no vertex records of 64 or 65 bytes").arg(name)))
                    << length << " " << size;
            }
        }
    }
}

// Separates damage that refuses the load from numbers that are merely left out. A last line
// without a line end counts as cut, even if it looks complete, because a shortened name such as
// INL cannot be told from a real one.
TEST_F(StarCDTest, DamagedBoundaryFilesFailOrReportWhatTheyLeaveOut)
{
    const QString name = vertices("part.vrt", 20);
    const QString boundaries = QDir::toNativeSeparators(path("part.bnd"));
    struct SCase
    {
        const char* what;
        QByteArray text;
        TaskStatus_e status;
        // KEEP is put into the grid before the load. Finding it afterwards shows that a refused
        // boundary file leaves the grid's names as they were.
        QStringList names;
        // Where given, %1 stands for the directory with forward slashes. When empty, the log is
        // expected to carry the reason below instead.
        QString log;
        QString reason; // why the load refuses the file, for the user
    } cases[] = {
        {"cut inside the name of its last line", "1 1 2 3 4 0 WALL\n2 5 6 7 8 0 INL", TaskFailed, {"KEEP"},
         "Boundary file %1/part.bnd ends inside a line", "the boundary file " + boundaries + " is damaged or cut short"},
        {"cut inside a vertex number", "1 1 2 3 4 0 WALL\n2 5 6", TaskFailed, {"KEEP"},
         "Boundary file %1/part.bnd ends inside a line", "the boundary file " + boundaries + " is damaged or cut short"},
        {"vertex numbers that are not numbers", "1 1 2 3 4 0 WALL\n\n 3 x y z w 0 INLET \n4 5 6 7 8 0 WALL\n",
         TaskFailed, {"KEEP"}, QString(),
         "line 3 of the boundary file " + boundaries +
             " gives vertex numbers that are not whole numbers: \"3 x y z w 0 INLET\""},
        {"a vertex number with a fraction", "1 1 2.5 3 4 0 WALL\n", TaskFailed, {"KEEP"}, QString(),
         "line 1 of the boundary file " + boundaries +
             " gives vertex numbers that are not whole numbers: \"1 1 2.5 3 4 0 WALL\""},
        {"faces naming vertices the vertex file does not hold",
         "1 1 2 3 4 0 WALL\n2 1 2 21 0 0 WALL\n3 5 6 7 -8 0 INLET\n4 1 2 3 9999 0 WALL\n", TaskDone,
         {"WALL", "INLET"},
         "3 faces of the boundary file %1/part.bnd name vertices that the 20 vertices of the grid file do not "
         "hold, the first on line 2; those vertices are left out of the faces",
         QString()},
        {"whole lines, blanks after the last", "1 1 2 3 4 0 WALL\n  \n", TaskDone, {"WALL"}, QString(), QString()},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        write("part.bnd", c.text);
        std::unique_ptr<CGridDoublePrecision> grid(new CGridDoublePrecision);
        grid->setData(name, 0, IVector3D(0, 1, 1), IVector3D(1, 1, 1), false);
        // Set on the grid by hand, which is why this test does not go through load(): that helper
        // offers no step between making the grid and loading it.
        grid->getBCNameList(false) = QStringList{"KEEP"};
        CLogCapture log;
        EXPECT_EQ(CGridIO().LoadUnstructuredStarCDASCII(grid.get()), c.status);
        EXPECT_EQ(CStarCDReader::boundaryFileProblem(name), c.reason);
        EXPECT_EQ(grid->getBCNameList(false), c.names);
        // The log says what the user is told, or what was left out.
        const QString logged = c.log.isEmpty() ? c.reason : c.log.arg(QFileInfo(name).absolutePath());
        if (!logged.isEmpty()) {
            EXPECT_TRUE(log.contains(logged));
        }
        if (c.status == TaskDone && c.names.size() == 2) {
            EXPECT_EQ(grid->getBCPolygonList(false),
                      (BCPolygonList{{{0, 1, 2, 3}, {0, 1, 2}}, {{4, 5, 6}}}));
        }
    }
}

// Blank lines are skipped without counting as vertices, but the records between them must still
// share one length and be complete. Three of the cases are 388 bytes long with different outcomes,
// so the size cannot decide.
TEST_F(StarCDTest, BlankLinesAmongVertexRecordsArePassedOver)
{
    // Vertex n (from 1) at (n, 2n, 3n); the boundary file names vertices 1, 4, 5 and 6.
    const auto records = [](int from, int to, int length) {
        QByteArray bytes;
        for (int n = from; n <= to; ++n)
            bytes += starCDRecord(n, n, 2.0 * n, 3.0 * n, length);
        return bytes;
    };
    struct SCase
    {
        const char* what;
        QByteArray bytes;
        qint64 vertices; // 0: not a vertex file
    } cases[] = {
        {"two blank lines inside", records(1, 3, 64) + "\n\n" + records(4, 6, 64), 6},
        {"blank lines of blanks and carriage returns, records of 65 bytes",
         records(1, 2, 65) + "   \n\r\n" + records(3, 6, 65) + "\n", 6},
        {"blank lines first and last", "\n" + records(1, 6, 64) + " \n\n", 6},
        {"a record of another length among them", records(1, 3, 64) + "\n" + records(4, 6, 65), 0},
        // (Cut to a size no record length divides: the kind probe takes such sizes by their size alone.)
        {"the last record cut", records(1, 3, 64) + "\n" + records(4, 6, 64).left(64 * 3 - 2), 0},
        {"a cut line of blanks after the last", records(1, 6, 64) + "\n   ", 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The same file name is written again in each pass, so anything kept about the previous
        // bytes has to go before the new ones are judged.
        FileCaches().clear();
        const QString name = write("blank.vrt", c.bytes);
        // Names vertices on both sides of the blank lines, so a record read from a shifted place
        // would give wrong coordinates.
        write("blank.bnd", "1 1 4 5 6 0 WALL\n");
        EXPECT_EQ(CGridIO::getFileType(name, false, true), c.vertices > 0 ? FileType_UnstructuredASCII : 0);
        EXPECT_EQ(CGridIO::getGridDimensionList(name),
                  c.vertices > 0 ? QVector<IVector3D>{IVector3D(c.vertices, 1, 1)} : QVector<IVector3D>());
        auto grid = load(name, c.vertices > 0 ? TaskDone : TaskFailed);
        if (c.vertices == 0)
            continue;
        EXPECT_EQ(grid->getDimension(), IVector3D(c.vertices, 1, 1));
        for (qint64 n : {1, 4, 5, 6})
            EXPECT_EQ(grid->getP(IVector3D(n, 1, 1)), DVector3D(n, 2.0 * n, 3.0 * n)) << n;
    }
}

// The list keeps a fixed order of vertex, cell and boundary file and leaves out those not on disk.
// The file asked for is listed even when it does not exist.
TEST_F(StarCDTest, AGridIsMadeOfItsVertexCellAndBoundaryFilesAndOtherGridsOfTheirFile)
{
    // A name with two dots: the files beside share everything up to the last one.
    const QString vertexFile = vertices("wing.fine.vrt", 4);
    write("wing.fine.cel", QByteArray("1 1 2 3 4 1 2 3 4 1\n"));
    write("wing.fine.bnd", QByteArray("1 1 2 3 4 0 WALL\n"));
    // The cell and boundary files are optional: a grid holds those that are there.
    const QString bare = vertices("body.vrt", 4);
    write("body.cel", QByteArray("1 1 2 3 4 1 2 3 4 1\n"));
    const QString alone = vertices("alone.vrt", 4);
    const QString cgns = write("wing.cgns", QByteArray("not read"));
    const struct
    {
        const char* kind;
        QString file;
        QStringList files;
    } cases[] = {
        {"STAR-CD", vertexFile, {vertexFile, path("wing.fine.cel"), path("wing.fine.bnd")}},
        {"STAR-CD without a boundary file", bare, {bare, path("body.cel")}},
        {"STAR-CD vertices alone", alone, {alone}},
        {"another kind", cgns, {cgns}},
        {"a missing file", path("none.vrt"), {path("none.vrt")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(CGridIO::getGridFileList(c.file), c.files);
    }
    // The reader takes its boundary file from the same names.
    EXPECT_EQ(CStarCDReader::boundaryFileName(vertexFile), CGridIO::getGridFileList(vertexFile).constLast());
    // Here the name is returned although no such file was written: it says where the boundary file
    // would be, not that there is one.
    EXPECT_EQ(CStarCDReader::boundaryFileName(bare), path("body.bnd"));
}
