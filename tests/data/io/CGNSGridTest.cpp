// Reading unstructured grids, boundary names and vertex scalars from CGNS files.

#include "common/QtPrinters.h"

#include "data/io/CFileTest.h"
#include "common/CGNSFixtures.h"
#include "common/CLogCapture.h"

#include "data/grid/CGridCGNS.h"
#include "data/grid/CGridDoublePrecision.h"
#include "data/io/CCGNSCellTable.h"
#include "data/io/CCGNSFile.h"
#include "data/io/CCGNSReader.h"
#include "data/io/CGridIO.h"
#include "framework/CPreferences.h"

#include <QDir>
#include <QSet>

#include <gtest/gtest.h>

#include <cgnslib.h>
#include <hdf5.h>

#include <memory>

namespace
{
// What a grid reading gave.
struct SRead
{
    // Keeps TaskNotFinished until read() stores the reader's answer, so a result that was never
    // filled in cannot pass for TaskDone.
    TaskStatus_e status = TaskNotFinished;
    std::unique_ptr<CGridDoublePrecision> grid;
    CCGNSCellTable cells;
    QStringList names;
    // Runs parallel to names: polygons[i] holds the faces of names[i], and each face is a list of
    // zero-based vertex indices into the whole grid.
    BCPolygonList polygons;

    // Gives the cell's vertices as zero-based indices of the whole grid by adding the cell's
    // offset to each stored node number. A stored node 1 with offset -1 gives 0. A cell without
    // points gives an empty list, and its null pPoints is never followed.
    QVector<qint64> cellPoints(qint64 c) const
    {
        QVector<qint64> points;
        const SCellRecord& cell = cells.cell(c);
        for (int n = 0; n < cell.nPointCount; ++n)
            points.append(cell.pPoints[n] + cell.nIndexOffset);
        return points;
    }
};

// Fixture for the CGNS tests. It inherits the temporary folder and the clearing of the file caches
// before each test, and adds writing a described zone and loading a file into a new grid.
class CGNSGridTest : public CFileTest
{
protected:
    // Declaring write here hides both write overloads of CFileTest, so a test that needs raw bytes
    // has to call CFileTest::write by its qualified name.
    QString write(const QString& name, const SCGNSZone& zone) const
    {
        EXPECT_TRUE(writeCGNS(path(name), zone));
        return path(name);
    }
    // Loads the file into a new grid and hands back everything the reader filled in, whatever the
    // status, so that failing reads can be examined too. It asserts nothing about the outcome;
    // each test checks the status itself.
    std::unique_ptr<SRead> read(const QString& file) const
    {
        std::unique_ptr<SRead> result(new SRead);
        result->grid.reset(new CGridDoublePrecision);
        // The grid starts with no vertices, (0, 1, 1), and the reader sets the real count. A
        // dimension still at (0, 1, 1) after a failed read therefore shows that no vertices were
        // set.
        result->grid->setData(file, 0, IVector3D(0, 1, 1), IVector3D(1, 1, 1), false);
        result->status = CCGNSReader().load(result->grid.get(), result->cells, result->names, result->polygons);
        return result;
    }
};

// Overwrites one word of a node's stored array (the data set of a CGNS node in its HDF5 file).
bool setStoredWord(const QString& file, const char* dataset, int index, int value)
{
    // The file is edited through HDF5 directly, so one word changes while the counts and array
    // sizes around it stay as they were written.
    const hid_t h = H5Fopen(QFile::encodeName(file).constData(), H5F_ACC_RDWR, H5P_DEFAULT);
    if (h < 0)
        return false;
    const hid_t data = H5Dopen2(h, dataset, H5P_DEFAULT);
    bool ok = data >= 0;
    if (ok) {
        const hid_t space = H5Dget_space(data);
        const hssize_t count = H5Sget_simple_extent_npoints(space);
        H5Sclose(space);
        // HDF5 reports a failed count as a negative number. Taken as 0 it gives an empty array,
        // and the range test below then refuses the index.
        QVector<int> words(int(qMax<hssize_t>(count, 0)));
        // The range test comes first, so an index past the end reads and writes nothing. The whole
        // array is read because the write below covers the whole data set and must put the other
        // words back unchanged. HDF5 converts between the stored integer type and int.
        ok = index < words.size() && H5Dread(data, H5T_NATIVE_INT, H5S_ALL, H5S_ALL, H5P_DEFAULT, words.data()) >= 0;
        if (ok) {
            words[index] = value;
            ok = H5Dwrite(data, H5T_NATIVE_INT, H5S_ALL, H5S_ALL, H5P_DEFAULT, words.constData()) >= 0;
        }
        // The data set is closed before the file: with default access HDF5 keeps a file open as
        // long as an object in it is open, and the tests read the file right after this call.
        H5Dclose(data);
    }
    H5Fclose(h);
    return ok;
}

// Ten vertices, a tetrahedron, a hexahedron and two boundary triangles named by condition.
SCGNSZone typedZone(const QString& condition = "WALL")
{
    // Vertex v, counted from 0, lies at (v, 2v, 3v), so a test can tell from a coordinate which
    // vertex it got: the tenth is (9, 18, 27).
    SCGNSZone zone = cgnsVertices(10);
    // Counts the volume elements only. The two triangles below have element numbers as well but
    // are not part of it.
    zone.cells = 2;
    // A section gives its name, element type, first and last element number and the one-based
    // nodes. Element numbers run on from section to section. The three sections hold 4 + 8 + 6 =
    // 18 connectivity entries, a sum that the test of announced cell counts relies on.
    zone.sections = {{"tets", CGNS_ENUMV(TETRA_4), 1, 1, {1, 2, 3, 4}},
                     {"hexes", CGNS_ENUMV(HEXA_8), 2, 2, {1, 2, 3, 4, 5, 6, 7, 8}},
                     {"wall", CGNS_ENUMV(TRI_3), 3, 4, {1, 2, 3, 2, 3, 4}}};
    // The condition covers elements 3 to 4, which are exactly the triangles of the "wall" section.
    // Renumbering the sections means changing this range as well.
    zone.boundaries = {{condition, 3, 4}};
    return zone;
}
}

TEST_F(CGNSGridTest, TypedSectionsMakeCellsOfVolumeTypesAndFacesOfConditions)
{
    const auto r = read(write("wing.cgns", typedZone()));
    ASSERT_EQ(r->status, TaskDone);
    EXPECT_EQ(r->grid->getDimension(), IVector3D(10, 1, 1));
    // getP counts from 1, so index 10 is the last vertex, while cells and polygons use indices
    // from 0.
    EXPECT_EQ(r->grid->getP(IVector3D(10, 1, 1)), DVector3D(9.0, 18.0, 27.0));
    ASSERT_EQ(r->cells.size(), 2);
    EXPECT_EQ(r->cells.cell(0).nElementType, quint32(CGNS_ENUMV(TETRA_4)));
    EXPECT_EQ(r->cells.cell(0).nIndexOffset, -1);
    EXPECT_EQ(r->cellPoints(0), (QVector<qint64>{0, 1, 2, 3}));
    EXPECT_EQ(r->cells.cell(1).nElementType, quint32(CGNS_ENUMV(HEXA_8)));
    EXPECT_EQ(r->cells.cell(1).nPointCount, 8);
    EXPECT_EQ(r->names, QStringList{"WALL"});
    // The faces come out under the condition's name with their one-based nodes lowered by one: 1,
    // 2, 3 becomes 0, 1, 2.
    EXPECT_EQ(r->polygons, (BCPolygonList{{{0, 1, 2}, {1, 2, 3}}}));
}

TEST_F(CGNSGridTest, QuadraticElementsMakeNoCells)
{
    SCGNSZone zone = cgnsVertices(10);
    zone.cells = 1;
    zone.sections = {{"tet10", CGNS_ENUMV(TETRA_10), 1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
    const auto r = read(write("tet10.cgns", zone));
    ASSERT_EQ(r->status, TaskDone);
    ASSERT_EQ(r->cells.size(), 1);
    // The announced cell keeps its place in the table but stays empty. Code walking the table has
    // to look at nPointCount before it uses pPoints.
    EXPECT_EQ(r->cells.cell(0).nPointCount, 0);
    EXPECT_EQ(r->cells.cell(0).pPoints, nullptr);
}

TEST_F(CGNSGridTest, ConditionNamesSortByCharacterCode)
{
    SCGNSZone zone = cgnsVertices(10);
    // With no cells announced the zone still reads as TaskDone; boundary faces alone are enough
    // for that.
    zone.cells = 0;
    zone.sections = {{"a", CGNS_ENUMV(TRI_3), 1, 1, {1, 2, 3}},
                     {"b", CGNS_ENUMV(TRI_3), 2, 2, {4, 5, 6}},
                     {"c", CGNS_ENUMV(QUAD_4), 3, 3, {7, 8, 9, 10}}};
    zone.boundaries = {{"Wall", 1, 1}, {"inlet", 2, 2}, {"Outlet", 3, 3}};
    const auto r = read(write("names.cgns", zone));
    ASSERT_EQ(r->status, TaskDone);
    // Upper case letters have lower codes than lower case ones: O is 79, W is 87 and i is 105. The
    // order in the file, Wall first, plays no part.
    EXPECT_EQ(r->names, QStringList({"Outlet", "Wall", "inlet"}));
    // The polygons are sorted along with the names. Index 0 is now "Outlet", the third condition
    // in the file, with nodes 7 to 10 as indices 6 to 9.
    EXPECT_EQ(r->polygons[0], (QVector<QVector<qint64>>{{6, 7, 8, 9}}));
}

TEST_F(CGNSGridTest, LayoutFilesNumberVerticesAcrossFilesAndMergeConditions)
{
    SCGNSZone a = cgnsVertices(100);
    a.cells = 1;
    a.sections = {{"tets", CGNS_ENUMV(TETRA_4), 1, 1, {1, 2, 3, 4}}, {"wall", CGNS_ENUMV(TRI_3), 2, 2, {1, 2, 3}}};
    a.boundaries = {{"WALL", 2, 2}};
    // The second zone's x values start at 1000, which tells its vertices from those of the first
    // zone.
    SCGNSZone b = cgnsVertices(50, 1000.0);
    b.cells = 1;
    // Node 50 is this zone's last vertex. After the 100 vertices of the first file it becomes
    // index 100 + 49 = 149.
    b.sections = {{"tets", CGNS_ENUMV(TETRA_4), 1, 1, {1, 2, 3, 50}}, {"wall", CGNS_ENUMV(TRI_3), 2, 2, {4, 5, 6}}};
    b.boundaries = {{"WALL", 2, 2}};
    QDir(m_Dir.path()).mkdir("parts");
    write("parts/a.cgns", a);
    write("parts/b.cgns", b);
    // The last entry names the folder itself. It adds no vertices and does not make the reading
    // fail.
    ASSERT_TRUE(writeLayout(path("grid.fvlayout"), {"parts/a.cgns", "parts/b.cgns", "parts"}));

    const auto r = read(path("grid.fvlayout"));
    ASSERT_EQ(r->status, TaskDone);
    EXPECT_EQ(r->grid->getDimension(), IVector3D(150, 1, 1));
    EXPECT_EQ(r->grid->getP(IVector3D(101, 1, 1)), DVector3D(1000.0, 0.0, 0.0));
    EXPECT_EQ(r->grid->getP(IVector3D(150, 1, 1)), DVector3D(1049.0, 98.0, 147.0));
    ASSERT_EQ(r->cells.size(), 2);
    EXPECT_EQ(r->cellPoints(1), (QVector<qint64>{100, 101, 102, 149}));
    EXPECT_EQ(r->names, QStringList{"WALL"});
    // Both files have a condition "WALL", which gives one name with the faces of both in layout
    // order. Nodes 4, 5, 6 of the second file become 103, 104, 105.
    EXPECT_EQ(r->polygons, (BCPolygonList{{{0, 1, 2}, {103, 104, 105}}}));
}

TEST_F(CGNSGridTest, MixedLayoutTakesConditionsFromSectionsAndCellsFromTheLast)
{
    const int tri = CGNS_ENUMV(TRI_3);
    SCGNSZone zone = cgnsVertices(10);
    zone.cells = 2;
    // In a MIXED section each element's type precedes its nodes, so a triangle takes four entries.
    // The zone has no boundary conditions: the names of all sections but the last serve as such,
    // and the last section supplies the cells.
    zone.sections = {{"wall", CGNS_ENUMV(MIXED), 1, 2, {tri, 1, 2, 3, tri, 2, 3, 4}},
                     {"farfield", CGNS_ENUMV(MIXED), 3, 3, {CGNS_ENUMV(QUAD_4), 5, 6, 7, 8}},
                     {"cells", CGNS_ENUMV(MIXED), 4, 5,
                      {CGNS_ENUMV(TETRA_4), 1, 2, 3, 4, CGNS_ENUMV(PYRA_5), 1, 2, 3, 4, 5}}};
    const QString name = write("mixed.cgns", zone);
    const auto r = read(name);
    ASSERT_EQ(r->status, TaskDone);
    EXPECT_EQ(r->names, QStringList({"farfield", "wall"}));
    // "farfield" comes first after sorting, although its section follows "wall" in the file.
    EXPECT_EQ(r->polygons, (BCPolygonList{{{4, 5, 6, 7}}, {{0, 1, 2}, {1, 2, 3}}}));
    ASSERT_EQ(r->cells.size(), 2);
    EXPECT_EQ(r->cells.cell(1).nElementType, quint32(CGNS_ENUMV(PYRA_5)));
    EXPECT_EQ(r->cellPoints(1), (QVector<qint64>{0, 1, 2, 3, 4}));

    // ReadBCNames gives the names of all sections, the one with the cells included, whereas the
    // reader's own list leaves "cells" out.
    QSet<QString> names;
    EXPECT_EQ(CGridIO().ReadBCNames(name, names), TaskDone);
    EXPECT_EQ(names, QSet<QString>({"wall", "farfield", "cells"}));
}

TEST_F(CGNSGridTest, MixedLayoutWithOneSectionHasOnlyCells)
{
    SCGNSZone zone = cgnsVertices(10);
    zone.cells = 1;
    // The only section is also the last one, so it is taken for the cells and no section remains
    // to name a condition.
    zone.sections = {{"cells", CGNS_ENUMV(MIXED), 1, 1, {CGNS_ENUMV(TETRA_4), 1, 2, 3, 4}}};
    const auto r = read(write("single.cgns", zone));
    ASSERT_EQ(r->status, TaskDone);
    EXPECT_TRUE(r->names.isEmpty());
    EXPECT_EQ(r->cellPoints(0), (QVector<qint64>{0, 1, 2, 3}));
}

TEST_F(CGNSGridTest, UnreadableOrDamagedFilesFailWithoutEndingTheProcess)
{
    CLogCapture log;
    SCGNSZone pointList = typedZone();
    // A condition given as a list of points instead of a range of elements fails the whole read.
    pointList.boundaries[0].pointList = true;
    SCGNSZone single = typedZone();
    single.singlePrecision = true;
    SCGNSZone farNode = typedZone();
    // Node 11 lies just past the zone's ten vertices.
    farNode.sections[0].connectivity = {1, 2, 3, 11};
    SCGNSZone farFace = typedZone();
    // Nodes count from 1, so 0 lies just below the valid range. Here a face holds the bad node,
    // above it was a cell.
    farFace.sections[2].connectivity = {1, 2, 3, 2, 3, 0};
    SCGNSZone tooManyCells = typedZone();
    // The sections hold two volume elements, one more than is announced here.
    tooManyCells.cells = 1;
    SCGNSZone badMixed = cgnsVertices(10);
    badMixed.cells = 2;
    // Valid as written: two elements of five words each, a type and four nodes. Word 0 is the
    // first type and word 5 the second, which is the one the loop below overwrites.
    badMixed.sections = {{"cells", CGNS_ENUMV(MIXED), 1, 2,
                          {CGNS_ENUMV(TETRA_4), 1, 2, 3, 4, CGNS_ENUMV(TETRA_4), 1, 2, 3, 4}}};
    struct SCase
    {
        const char* name;
        SCGNSZone zone;
    } cases[] = {{"pointlist.cgns", pointList}, {"single.cgns", single}, {"farnode.cgns", farNode},
                 {"farface.cgns", farFace}, {"cells.cgns", tooManyCells}, {"short.cgns", badMixed}};
    for (const SCase& c : cases) {
        const QString name = write(c.name, c.zone);
        if (QString(c.name) == "short.cgns") {
            // The second element's type word becomes one of 125 nodes: the section ends before them.
            ASSERT_TRUE(setStoredWord(name, "/Base/Zone/cells/ElementConnectivity/ data", 5,
                                            CGNS_ENUMV(HEXA_125)));
        }
        EXPECT_EQ(read(name)->status, TaskFailed) << c.name;
        // Just the single precision file answers true, so this query tells that cause of failure
        // from the others.
        EXPECT_EQ(CCGNSReader::hasSinglePrecisionCoordinates(name), c.zone.singlePrecision) << c.name;
    }
    // Told also of a layout's part.
    ASSERT_TRUE(writeLayout(path("single.fvlayout"), {"farnode.cgns", "single.cgns"}));
    EXPECT_TRUE(CCGNSReader::hasSinglePrecisionCoordinates(path("single.fvlayout")));

    // A layout part whose library version node is gone.
    const QString broken = write("version.cgns", typedZone());
    const hid_t file = H5Fopen(QFile::encodeName(broken).constData(), H5F_ACC_RDWR, H5P_DEFAULT);
    ASSERT_GE(file, 0);
    EXPECT_GE(H5Ldelete(file, "CGNSLibraryVersion", H5P_DEFAULT), 0);
    H5Fclose(file);
    ASSERT_TRUE(writeLayout(path("version.fvlayout"), {"version.cgns"}));
    // A file that is itself no CGNS file gives TaskInvalid, but a layout with such a part gives
    // TaskFailed. The same holds below for a missing file and a layout naming one.
    EXPECT_EQ(read(path("version.fvlayout"))->status, TaskFailed);
    // Alone it is no CGNS file at all.
    EXPECT_EQ(read(broken)->status, TaskInvalid);

    EXPECT_EQ(read(path("missing.cgns"))->status, TaskInvalid);
    ASSERT_TRUE(writeLayout(path("gone.fvlayout"), {"gone.cgns"}));
    EXPECT_EQ(read(path("gone.fvlayout"))->status, TaskFailed);
    EXPECT_TRUE(log.contains("Failed to open for reading file: " + QDir::cleanPath(path("gone.cgns"))));
}

TEST_F(CGNSGridTest, ScalarsSpanAllFilesAndXYZAreCoordinates)
{
    SCGNSZone a = cgnsVertices(100);
    SCGNSZone b = cgnsVertices(50, 1000.0);
    // The field "x" differs from the coordinate "X" by case alone. Its values differ from the
    // coordinates, so a lookup that ignored case would show in the checks below.
    SCGNSField fieldA{"x", {}};
    for (int v = 0; v < 100; ++v)
        fieldA.values.append(0.5 * v);
    SCGNSField fieldB{"x", {}};
    for (int v = 0; v < 50; ++v)
        fieldB.values.append(-1.0 * v);
    a.fields = {fieldA};
    b.fields = {fieldB};
    const QStringList files = {write("a.cgns", a), write("b.cgns", b)};

    double* values = nullptr;
    long count = 0;
    // The array comes from the reader and belongs to the caller, who frees it with delete[]. It
    // joins the files in the order of the list.
    ASSERT_TRUE(CGridIO().ReadScalarValues(files, "X", &values, count));
    std::unique_ptr<double[]> owned(values);
    ASSERT_EQ(count, 150);
    // The first file fills indices 0 to 99 and the second 100 to 149, so 99 and 100 are the two
    // sides of the join.
    EXPECT_EQ(values[99], 99.0);
    EXPECT_EQ(values[100], 1000.0);
    EXPECT_EQ(values[149], 1049.0);

    ASSERT_TRUE(CGridIO().ReadScalarValues(files, "x", &values, count));
    // The call above overwrote the pointer, but owned still held the first array. The reset frees
    // that one and takes over the new one.
    owned.reset(values);
    EXPECT_EQ(values[99], 49.5);
    EXPECT_EQ(values[149], -49.0);

    CLogCapture log;
    EXPECT_FALSE(CGridIO().ReadScalarValues(files, "pressure", &values, count));
    // A failed read sets the pointer to null, so it no longer points at the array that owned still
    // holds.
    EXPECT_EQ(values, nullptr);
    EXPECT_FALSE(CGridIO().ReadScalarValues({}, "x", &values, count));

    EXPECT_EQ(CGridIO().GetScalarNamesForUnstructured(files[0]), QStringList{"x"});
    EXPECT_TRUE(CGridIO().GetScalarNamesForUnstructured(write("plain.cgns", typedZone())).isEmpty());
}

TEST_F(CGNSGridTest, ConditionNamesOfTypedFilesIncludeUnusableConditions)
{
    SCGNSZone zone = typedZone("WALL");
    // The last value marks the condition as a point list. Loading fails on such a condition, yet
    // the listing of names still includes it.
    zone.boundaries.append({"LIST", 3, 3, true});
    QSet<QString> names;
    CGridIO().GetBCNamesForUnstructured(write("bc.cgns", zone), names);
    EXPECT_EQ(names, QSet<QString>({"WALL", "LIST"}));
}

TEST_F(CGNSGridTest, LayoutEntriesResolveAgainstTheLayoutFolder)
{
    write("a.cgns", cgnsVertices(4));
    QDir(m_Dir.path()).mkdir("folder.cgns");
    QDir(m_Dir.path()).mkdir("sub");
    const QString absolute = write("sub/b.cgns", cgnsVertices(4));
    // Four of the seven entries survive. The folder, the upper case suffix and the name with a
    // trailing blank are dropped. A file named twice in different spellings is kept twice, and a
    // missing file stays in the list so that reading can report it.
    ASSERT_TRUE(writeLayout(path("grid.fvlayout"),
                            {"a.cgns", "folder.cgns", absolute, "sub/../a.cgns", "missing.cgns", "a.CGNS", "a.cgns "}));
    // Existing files are listed by canonical path, which matters where the temporary folder is
    // reached through a symbolic link. A missing file has no canonical path, so its expected entry
    // is the cleaned absolute one.
    const QString folder = QFileInfo(m_Dir.path()).canonicalFilePath();
    EXPECT_EQ(CCGNSReader::fileList(path("grid.fvlayout")),
              QStringList({folder + "/a.cgns", folder + "/sub/b.cgns", folder + "/a.cgns",
                           QDir::cleanPath(QDir(m_Dir.path()).absoluteFilePath("missing.cgns"))}));
    // A CGNS file stands for itself whatever its name; other files for nothing.
    QFile::copy(path("a.cgns"), path("a.hdf"));
    EXPECT_EQ(CCGNSReader::fileList(path("a.hdf")), QStringList{path("a.hdf")});
    // Asked for by itself a missing file gives an empty list, unlike the missing entry of a layout
    // above.
    EXPECT_TRUE(CCGNSReader::fileList(path("missing.cgns")).isEmpty());
}

TEST_F(CGNSGridTest, CGNSGridsLoadTheirCellsOnFirstRead)
{
    const QString name = write("lazy.cgns", typedZone());
    CGridCGNS grid;
    // setData gets the name and dimension only. No load is called here; the queries below have to
    // bring in the names and cells by themselves.
    grid.setData(name, 0, IVector3D(10, 1, 1), IVector3D(1, 1, 1), false);
    EXPECT_EQ(grid.getBCNameList(true), QStringList{"WALL"});
    EXPECT_EQ(grid.getDimension(), IVector3D(10, 1, 1));
    ASSERT_EQ(grid.getCellCount(), 2);
    qint64* points = nullptr;
    qint64 count = 0;
    // Returns the number of points and hands over a new array, which the caller frees with
    // delete[]. Cell 1 is the hexahedron.
    ASSERT_EQ(grid.getCellPointList(1, points, count), 8);
    std::unique_ptr<qint64[]> owned(points);
    EXPECT_EQ(QVector<qint64>(points, points + count), (QVector<qint64>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(grid.getCellShapeType(1), 7);

    // A grid of another kind cannot take cells.
    CGridDoublePrecision structured;
    structured.setData(name, 0, IVector3D(0, 1, 1), IVector3D(1, 1, 1), false);
    EXPECT_EQ(CGridIO().loadUnstructuredGrid(&structured), TaskInvalid);
}

namespace
{
QString faultFile(const QString& name)
{
    // The macro must be a string literal, since it is joined with the folder name at compile time.
    // These files are shared test data, so a test that needs one elsewhere copies it.
    return QStringLiteral(TAVLO_TEST_DATA_DIR "/faults/cgns/") + name;
}
}

TEST_F(CGNSGridTest, DamagedContainersFailWithoutReachingTheLibrary)
{
    // Probing a valid ADF file leaves state in the library that the next probe of a short file
    // trips over; such a file never reaches it.
    EXPECT_TRUE(IsCGNSFile(faultFile("adf-then-short/1-valid-adf.cgns")));
    EXPECT_FALSE(IsCGNSFile(faultFile("adf-then-short/2-short-file.txt")));
    for (int size : {1, 6, 32, 200}) {
        // The valid ADF file is probed again before each short one, so every size meets the
        // library in the state such a probe leaves.
        EXPECT_TRUE(IsCGNSFile(faultFile("adf-then-short/1-valid-adf.cgns")));
        EXPECT_FALSE(IsCGNSFile(CFileTest::write(QString("short%1.cgns").arg(size), QByteArray(size, 'a')))) << size;
    }
    // An ADF header whose end-of-file mark lies beyond the file: the library's reading overflows.
    // It begins as a container all the same, as a cut file does.
    EXPECT_FALSE(IsCGNSFile(faultFile("damaged-adf-probe-overflow.cgns")));
    EXPECT_FALSE(CCGNSFile::isContainer(faultFile("damaged-adf-probe-overflow.cgns")));
    EXPECT_TRUE(CCGNSFile::beginsAsContainer(faultFile("damaged-adf-probe-overflow.cgns")));
    EXPECT_FALSE(CCGNSFile::beginsAsContainer(faultFile("adf-then-short/2-short-file.txt")));
    // The file does not pass as a container, hence TaskInvalid. The next file does pass and fails
    // only on opening, hence TaskFailed.
    EXPECT_EQ(read(faultFile("damaged-adf-probe-overflow.cgns"))->status, TaskInvalid);
    // A whole header the library accepts, then fails to open.
    CLogCapture log;
    const QString openFails = faultFile("damaged-adf-open-fails.cgns");
    EXPECT_TRUE(CGridIO().ReadScalarNames(openFails).isEmpty());
    EXPECT_EQ(read(openFails)->status, TaskFailed);
    EXPECT_TRUE(log.contains("Failed to open for reading file: " + openFails));
    // Neither a folder nor a missing file is opened.
    QDir(m_Dir.path()).mkdir("folder.cgns");
    EXPECT_FALSE(IsCGNSFile(path("folder.cgns")));
    EXPECT_TRUE(CGridIO().ReadScalarNames(path("folder.cgns")).isEmpty());
    EXPECT_TRUE(CGridIO().ReadScalarNames(path("none.cgns")).isEmpty());
}

TEST_F(CGNSGridTest, ZoneCountsBeyondWhatTheArraysHoldFailBeforeAllocating)
{
    CLogCapture log;
    const QString claims = faultFile("zone-claims-336M-cells.cgns");
    const auto r = read(claims);
    EXPECT_EQ(r->status, TaskFailed);
    EXPECT_EQ(r->cells.size(), 0);
    // The grid still has its starting dimension: the refusal came before any vertices were set.
    EXPECT_EQ(r->grid->getDimension(), IVector3D(0, 1, 1));
    EXPECT_TRUE(
        log.contains("Zone Zone of CGNS file " + claims + " announces 336658690 cells, more than its sections hold"));

    // At least four connectivity entries a cell: the 18 entries of the zone's sections hold four.
    SCGNSZone manyCells = typedZone();
    // Eighteen entries divided by four and rounded down give 4, so 5 cells are refused. The bound
    // looks at entries, not at real cells, so the 4 of the next zone pass although its sections
    // hold two.
    manyCells.cells = 5;
    SCGNSZone fourCells = typedZone();
    fourCells.cells = 4;
    EXPECT_EQ(read(write("many.cgns", manyCells))->status, TaskFailed);
    EXPECT_TRUE(log.contains("Zone Zone of CGNS file " + path("many.cgns") +
                             " announces 5 cells, more than its sections hold"));
    // The cell table then has the announced size and holds the two cells the sections give.
    const auto four = read(write("four.cgns", fourCells));
    EXPECT_EQ(four->status, TaskDone);
    ASSERT_EQ(four->cells.size(), 4);
    EXPECT_EQ(four->cells.cell(1).nPointCount, 8);
    // Cells 2 and 3 were announced but no section supplies them, so they stay empty.
    EXPECT_EQ(four->cells.cell(2).nPointCount, 0);

    // A vertex count above what the coordinate arrays hold: the library refuses to open the file.
    const QString shortArrays = write("vertices.cgns", typedZone());
    // Raises the vertex count from 10 to 12 while the coordinate arrays keep ten values.
    ASSERT_TRUE(setStoredWord(shortArrays, "/Base/Zone/ data", 0, 12));
    EXPECT_EQ(read(shortArrays)->status, TaskFailed);
    EXPECT_TRUE(log.contains("Failed to open for reading file: " + shortArrays));
}

TEST_F(CGNSGridTest, LongPathsReachTheLibraryThroughAShortName)
{
    // A folder deep enough that every path in it is longer than the library's message buffers hold.
    QString deep = m_Dir.path();
    while (deep.size() < 260)
        deep += QStringLiteral("/a-rather-long-folder-name");
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString grid = deep + "/grid.cgns";
    ASSERT_TRUE(writeCGNS(grid, typedZone()));
    EXPECT_TRUE(IsCGNSFile(grid));
    const auto r = read(grid);
    ASSERT_EQ(r->status, TaskDone);
    EXPECT_EQ(r->names, QStringList{"WALL"});
    EXPECT_EQ(r->cells.size(), 2);

    // A layout naming a missing part and one the library cannot open, both under long paths.
    QFile::copy(faultFile("damaged-adf-open-fails.cgns"), deep + "/damaged.cgns");
    CLogCapture log;
    for (const QString& part : {QStringLiteral("missing.cgns"), QStringLiteral("damaged.cgns")}) {
        ASSERT_TRUE(writeLayout(deep + "/grid.fvlayout", {part}));
        EXPECT_EQ(read(deep + "/grid.fvlayout")->status, TaskFailed) << qPrintable(part);
        // Both parts give the same status, so the message with the part's own path is what shows
        // that the right one was reported.
        EXPECT_TRUE(log.contains("Failed to open for reading file: " + QDir::cleanPath(deep + "/" + part)))
            << qPrintable(part);
    }
    int handle = -1;
    // Given the long path directly, OpenFile refuses the very file that load read above. Callers
    // must not pass it such a path.
    EXPECT_FALSE(CCGNSReader().OpenFile(&handle, grid));
}

namespace
{
// The hexa and tetra zones with the vertex field "p": 100 + v in the first, 200 + v in the second.
QVector<SCGNSZone> hexaAndTetraWithField()
{
    QVector<SCGNSZone> zones = cgnsHexaAndTetraZones();
    for (int z = 0; z < zones.size(); ++z) {
        SCGNSField field{"p", {}};
        // One value per vertex, counted afresh in each zone. The leading hundred tells the zone
        // and the rest the vertex: 126 is vertex 26 of the first zone.
        for (int v = 0; v < zones[z].x.size(); ++v)
            field.values.append(100.0 * (z + 1) + v);
        zones[z].fields = {field};
    }
    return zones;
}
} // namespace

TEST_F(CGNSGridTest, EveryZoneOfAFileIsReadAsTheFilesOfALayoutAre)
{
    const QVector<SCGNSZone> zones = hexaAndTetraWithField();
    const QString twoZones = path("two.cgns");
    ASSERT_TRUE(writeCGNS(twoZones, zones));
    write("hexa.cgns", zones[0]);
    write("tetra.cgns", zones[1]);
    ASSERT_TRUE(writeLayout(path("two.fvlayout"), {"hexa.cgns", "tetra.cgns"}));

    // The same expectations run on one file with two zones and on a layout of two files with one
    // zone each, so the two ways must number vertices, cells and faces alike.
    for (const QString& file : {twoZones, path("two.fvlayout")}) {
        SCOPED_TRACE(file.toStdString());
        const auto r = read(file);
        ASSERT_EQ(r->status, TaskDone);
        // The tetra zone's vertices follow the hexa zone's 27.
        EXPECT_EQ(r->grid->getDimension(), IVector3D(35, 1, 1));
        // The hexa zone is a block of 3 x 3 x 3 vertices with x running fastest. Index 13 = 1 + 3
        // + 9 is its centre.
        EXPECT_EQ(r->grid->getP(IVector3D(14, 1, 1)), DVector3D(1.0, 1.0, 1.0));
        EXPECT_EQ(r->grid->getP(IVector3D(28, 1, 1)), DVector3D(2.0, 0.0, 0.0));
        EXPECT_EQ(r->grid->getP(IVector3D(35, 1, 1)), DVector3D(2.0, 1.0, 1.0));
        // Eight hexahedra come first, then six tetrahedra, in the order of the zones.
        ASSERT_EQ(r->cells.size(), 14);
        EXPECT_EQ(r->cells.cell(0).nElementType, quint32(CGNS_ENUMV(HEXA_8)));
        EXPECT_EQ(r->cellPoints(0), (QVector<qint64>{0, 1, 4, 3, 9, 10, 13, 12}));
        EXPECT_EQ(r->cellPoints(7), (QVector<qint64>{13, 14, 17, 16, 22, 23, 26, 25}));
        EXPECT_EQ(r->cells.cell(8).nElementType, quint32(CGNS_ENUMV(TETRA_4)));
        EXPECT_EQ(r->cellPoints(8), (QVector<qint64>{27, 28, 29, 33}));
        EXPECT_EQ(r->cellPoints(13), (QVector<qint64>{27, 32, 28, 33}));
        // "wall" lies in both zones: the hexa zone's faces first.
        EXPECT_EQ(r->names, QStringList({"outlet", "wall"}));
        EXPECT_EQ(
            r->polygons,
            (BCPolygonList{{{28, 29, 33}, {28, 33, 32}},
                           {{0, 3, 4, 1}, {1, 4, 5, 2}, {3, 6, 7, 4}, {4, 7, 8, 5}, {27, 29, 28}, {27, 30, 29}}}));

        // Vertex scalars line up with the vertices.
        double* values = nullptr;
        long count = 0;
        ASSERT_TRUE(CGridIO().ReadScalarValues(CCGNSReader::fileList(file), "p", &values, count));
        std::unique_ptr<double[]> owned(values);
        ASSERT_EQ(count, 35);
        // Indices 26 and 27 are the two sides of the join between the zones: the last value of the
        // first, 100 + 26, and the first of the second, 200 + 0.
        EXPECT_EQ(QVector<double>({values[0], values[26], values[27], values[34]}),
                  QVector<double>({100.0, 126.0, 200.0, 207.0}));
        ASSERT_TRUE(CGridIO().ReadScalarValues(CCGNSReader::fileList(file), "X", &values, count));
        owned.reset(values);
        EXPECT_EQ(QVector<double>({values[26], values[28], values[34]}), QVector<double>({2.0, 3.0, 2.0}));
        EXPECT_TRUE(CCGNSReader::unreadableZone(file).isEmpty());
    }
}

TEST_F(CGNSGridTest, AZoneThatCannotBeReadIsNamedWithTheReason)
{
    CLogCapture log;
    const QString structured = path("structured.cgns");
    ASSERT_TRUE(writeCGNS(structured, cgnsHexaAndTetraZones()));
    // The structured zone joins two readable ones, and it alone makes the whole file fail.
    ASSERT_TRUE(addStructuredCGNSZone(structured, "Block"));
    ASSERT_TRUE(writeLayout(path("structured.fvlayout"), {"structured.cgns"}));
    SCGNSZone tooManyCells = typedZone();
    tooManyCells.cells = 1;
    SCGNSZone pointList = typedZone();
    pointList.boundaries[0].pointList = true;
    SCGNSZone farNode = cgnsHexaAndTetraZones().first();
    // Changes the sixth node of the first hexahedron to one far outside the zone's 27 vertices.
    farNode.sections[0].connectivity[5] = 500;
    SCGNSZone farFace = cgnsHexaAndTetraZones().first();
    farFace.sections[1].connectivity[0] = 0;
    // The write calls in the table create their files while the table is built, so all of them
    // exist before the loop starts. For a layout the reason also names the part, by its canonical
    // path in native form; for a plain file it names the zone alone.
    const struct
    {
        const char* name;
        QString file;
        QString reason;
    } cases[] = {
        {"a structured zone", structured, "zone 'Block' is structured; only unstructured zones are read"},
        {"a structured zone of a layout's part", path("structured.fvlayout"),
         "zone 'Block' of " + QDir::toNativeSeparators(QFileInfo(structured).canonicalFilePath()) +
             " is structured; only unstructured zones are read"},
        {"more cells than announced", write("cells.cgns", tooManyCells),
         "zone 'Zone' holds 2 cells, more than the 1 it announces"},
        {"a condition given as a point list", write("list.cgns", pointList),
         "the boundary condition 'WALL' of zone 'Zone' is not a range of face elements; only such ranges are read"},
        {"a cell naming a node the zone does not hold", write("far.cgns", farNode),
         "section 'hexa' of zone 'Hexa' names node 500, outside the zone's 27 vertices"},
        {"a face naming node 0", write("zero.cgns", farFace),
         "section 'bottom' of zone 'Hexa' names node 0, outside the zone's 27 vertices"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.file)->status, TaskFailed);
        // Takes nothing but the file name, so the reason can be asked for without the reader or
        // grid of the failed read.
        EXPECT_EQ(CCGNSReader::unreadableZone(c.file), c.reason);
    }
}

// The boundary surfaces a mesh tool writes as a base of cell dimension 2 beside the volume: the
// grid, its conditions and its scalars are the volume's, and the log notes the base passed over.
TEST_F(CGNSGridTest, ABaseOfSurfacesBesideTheVolumeIsPassedOver)
{
    // Set before the read, since the note on the base passed over is expected in the log at this
    // level. The last line puts it back to 0.
    Preferences()->setParameter("Data.DebugLevel", 2, 0);
    CLogCapture log;
    const QString file = path("volume-and-surface.cgns");
    ASSERT_TRUE(writeCGNS(file, hexaAndTetraWithField().first()));
    ASSERT_TRUE(addCGNSBase(file, "Surfaces", 2, {cgnsBottomTriangles()}));

    const auto r = read(file);
    ASSERT_EQ(r->status, TaskDone);
    EXPECT_EQ(r->grid->getDimension(), IVector3D(27, 1, 1));
    EXPECT_EQ(r->cells.size(), 8);
    EXPECT_EQ(r->names, QStringList{"wall"});
    QSet<QString> conditions;
    EXPECT_EQ(CGridIO().ReadBCNames(file, conditions), TaskDone);
    EXPECT_EQ(conditions, QSet<QString>{"wall"});
    EXPECT_EQ(CGridIO().ReadScalarNames(file), QStringList{"p"});
    double* values = nullptr;
    long count = 0;
    ASSERT_TRUE(CGridIO().ReadScalarValues({file}, "p", &values, count));
    std::unique_ptr<double[]> owned(values);
    // The count is that of the volume zone's 27 vertices; the surface base adds none.
    EXPECT_EQ(count, 27);
    EXPECT_EQ(values[26], 126.0);
    EXPECT_TRUE(CCGNSReader::unreadableZone(file).isEmpty());
    EXPECT_TRUE(log.contains("Base Surfaces of CGNS file " + file + " has cells of dimension 2 and is passed over"));
    Preferences()->setParameter("Data.DebugLevel", 0, 0);
}

// A grid that reads but holds no volume cells: what is missing is named, the part of a layout too.
TEST_F(CGNSGridTest, AGridWithoutVolumeCellsSaysWhatIsMissing)
{
    const QString surface = path("surface.cgns");
    ASSERT_TRUE(writeCGNSBase(surface, "Surfaces", 2, {cgnsBottomTriangles()}));
    ASSERT_TRUE(writeLayout(path("surface.fvlayout"), {"surface.cgns"}));
    const QString whole = path("whole.cgns");
    ASSERT_TRUE(writeCGNS(whole, cgnsHexaAndTetraZones()));
    SCGNSZone announced = cgnsVertices(27);
    // One announced cell needs four connectivity entries and the quadrilateral has just four, so
    // the check on counts lets it through. The section holds a face, though, and no volume cell
    // results.
    announced.cells = 1;
    announced.sections = {{"wall", CGNS_ENUMV(QUAD_4), 1, 1, {1, 2, 3, 4}}};
    const struct
    {
        const char* name;
        QString file;
        qint64 points;
        QString missing;
    } cases[] = {
        {"a surface base alone", surface, 0,
         "it holds no volume base (of cells of dimension 3), only base 'Surfaces', whose cells have dimension 2"},
        {"a layout of a surface base alone", path("surface.fvlayout"), 0,
         "it holds no volume base (of cells of dimension 3), only base 'Surfaces' of " +
             QDir::toNativeSeparators(QFileInfo(surface).canonicalFilePath()) + ", whose cells have dimension 2"},
        {"vertices without cells", write("points.cgns", cgnsVertices(27)), 27,
         "zone 'Zone' holds 27 vertices but no volume cells"},
        {"a cell announced over a face section", write("announced.cgns", announced), 27,
         "zone 'Zone' holds 27 vertices but no volume cells"},
        {"cells", whole, 35, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = read(c.file);
        // Having no volume cells is no failure: each case reads as TaskDone. A caller that needs
        // cells has to ask missingVolume, which gives an empty text when there are some.
        EXPECT_EQ(r->status, TaskDone);
        EXPECT_EQ(r->grid->getDimension(), IVector3D(c.points, 1, 1));
        EXPECT_EQ(CCGNSReader::missingVolume(c.file), c.missing);
    }
}

// A field one zone lacks cannot be read, and the log names the zone that lacks it.
TEST_F(CGNSGridTest, AFieldAZoneLacksNamesTheZone)
{
    CLogCapture log;
    QVector<SCGNSZone> zones = hexaAndTetraWithField();
    // The first zone keeps its field "p". One zone without it is enough to fail the read, as the
    // values could not cover all vertices.
    zones[1].fields.clear();
    const QString file = path("lacking.cgns");
    ASSERT_TRUE(writeCGNS(file, zones));
    double* values = nullptr;
    long count = 0;
    EXPECT_FALSE(CGridIO().ReadScalarValues({file}, "p", &values, count));
    // The pointer started as null and delete[] on null does nothing, so this holds whether or not
    // the failed call handed out an array.
    delete[] values;
    EXPECT_TRUE(log.contains("Zone Tetra of CGNS file " + file + " has no field p in its first flow solution"))
        << log.messages().join('\n').toStdString();
}
