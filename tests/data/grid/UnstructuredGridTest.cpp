/*
 * Tests unstructured grids built from two hexahedra that share one face. A test reader stands in
 * for file access: grids are not handed the reader, yet their loads reach its loader function,
 * which fills in points, cells and boundary data. One test checks a CGNS grid that answers from
 * its cell table, and another sets the element group tables by hand and walks them without a
 * reader. The remaining two cover the proxy's choice of storage class and what stays behind after
 * a load that fails.
 */
#include "data/grid/CGridCGNS.h"
#include "data/grid/CGridMask.h"
#include "data/grid/CGridStarCDASCII.h"

#include "data/grid/CTestGridReader.h"

#include <gtest/gtest.h>

namespace
{
// Two hexahedra side by side along x (12 points, x = 0, 1, 2), stored as a
// CGNS file would be: 1-based point numbers with index offset -1.
void loadTwoHexahedra(IGrid* target)
{
    // The target must be a CUnstructuredGrid, since the cast gives null for other grid types.
    // Memory is allocated before the coordinate vectors are written.
    auto* grid = dynamic_cast<CUnstructuredGrid*>(target);
    grid->setDimension(IVector3D(12, 1, 1));
    grid->allocateMemory(12);
    for (int n = 0; n < 12; ++n) {
        // Point n unfolds into a 3 x 2 x 2 lattice with x fastest: n = 11 gives x = 11 % 3 = 2, y
        // = 3 % 2 = 1 and z = 11 / 6 = 1.
        grid->getDoubleVec(X)[n] = n % 3;
        grid->getDoubleVec(Y)[n] = (n / 3) % 2;
        grid->getDoubleVec(Z)[n] = n / 6;
    }
    const qint64 cells[2][8] = {{1, 2, 5, 4, 7, 8, 11, 10}, {2, 3, 6, 5, 8, 9, 12, 11}};
    // Both cells share one array of 2 * 8 numbers, and each record points to its own stretch of
    // it, so the array has to live as long as the records. The offset is added on reading: the
    // second cell's stored 2, 3, 6, 5 come out as 1, 2, 5, 4.
    qint64* connectivity = grid->allocateConnectivity(16);
    SCellRecord* records = grid->allocateCellTable(2);
    for (int c = 0; c < 2; ++c) {
        std::copy(cells[c], cells[c] + 8, connectivity + 8 * c);
        records[c].pPoints = connectivity + 8 * c;
        records[c].nPointCount = 8;
        records[c].nElementType = 17;
        records[c].nIndexOffset = -1;
    }
    // The two lists run in parallel, one group of polygons per name: INLET has the single quad at
    // x = 0, and WALL the two quads at z = 0. Unlike the cells, these point numbers are already
    // 0-based.
    grid->getBCNameList(false) = QStringList{"INLET", "WALL"};
    grid->getBCPolygonList(false) = BCPolygonList{{{0, 3, 9, 6}}, {{0, 1, 4, 3}, {1, 2, 5, 4}}};
}

// Takes ownership of the buffer: the numbers are copied out and the array is released.
QVector<qint64> take(qint64* buffer, qint64 count)
{
    QVector<qint64> result(buffer, buffer + count);
    delete[] buffer;
    return result;
}
} // namespace

TEST(UnstructuredGrid, LoadedCgnsGridAnswersFromItsCellTable)
{
    CTestGridReader reader;
    reader.unstructuredLoader = [](IGrid* grid) {
        loadTwoHexahedra(grid);
        return 0;
    };
    CGridCGNS grid;
    grid.setData("two.cgns", 0, IVector3D(12, 1, 1), IVector3D(1, 1, 1), false);
    EXPECT_EQ(grid.getGridType(), 2);
    EXPECT_FALSE(grid.is2D());
    EXPECT_EQ(grid.getScalarCount(), 0);
    EXPECT_EQ(grid.getScalarIndex("p"), -1);
    // With false the query returns what is there and opens nothing, while true triggers the load.
    // That one load also brings in the polygons, so reading them afterwards with false is enough.
    EXPECT_TRUE(grid.getBCNameList(false).isEmpty());
    EXPECT_EQ(reader.opens(), 0);
    EXPECT_EQ(grid.getBCNameList(true), (QStringList{"INLET", "WALL"}));
    EXPECT_EQ(reader.opens(), 1);
    EXPECT_EQ(grid.getBCPolygonList(false).size(), 2);

    EXPECT_EQ(grid.getPointCount(), 12);
    EXPECT_EQ(grid.getCellCount(), 2);
    EXPECT_EQ(grid.getEdgeCount(), 0);
    EXPECT_EQ(grid.getCellShapeType(1), 7);
    // Cell numbers are 0-based, so 2 is already past the end and yields shape 0.
    EXPECT_EQ(grid.getCellShapeType(2), 0);
    qint64* points = nullptr;
    qint64 count = 0;
    EXPECT_EQ(grid.getCellPointList(1, points, count), 8);
    // A second query with a null pointer must give an array of its own, so that each caller can
    // release its copy without harming the other or the grid.
    qint64* again = nullptr;
    grid.getCellPointList(1, again, count);
    EXPECT_NE(points, again);
    EXPECT_EQ(take(points, 8), (QVector<qint64>{1, 2, 5, 4, 7, 8, 11, 10}));
    delete[] again;
    EXPECT_EQ(grid.getCellPointList(5, points, count), 0);

    // Points stored: a further load reads nothing; the IJK lookups reach point p at (p + 1, 1, 1).
    EXPECT_EQ(grid.Load(), TaskDone);
    EXPECT_EQ(reader.opens(), 1);
    EXPECT_EQ(grid.getP(5, 1, 1), DVector3D(1, 1, 0));
    // Three doubles of 8 bytes for each of 12 points. The range that follows spans all points, 0
    // to 2 in x, although the index bounds passed in cover only 5 to 6.
    EXPECT_EQ(grid.MemoryRequired(), 24 * 12);
    EXPECT_EQ(grid.RangePlaneNormal(DVector3D(1, 0, 0), IVector3D(5, 5, 5), IVector3D(6, 6, 6)), qMakePair(0.0, 2.0));
    grid.CalculateMinMax();
    EXPECT_EQ(grid.Range(X, false), qMakePair(0.0, 2.0));
    // Points 6 to 11 all have z = 1, and the first of them is reported: p = 6 gives i = 7.
    EXPECT_EQ(grid.MaxIJK(Z), IVector3D(7, 1, 1));
    // Only the points are dropped, while cells and boundary data stay. A range over no points
    // returns the inverted pair it starts from, which tells callers that nothing was found.
    grid.FreeMemory();
    EXPECT_EQ(grid.getCellCount(), 2);
    EXPECT_EQ(grid.getBCNameList(false).size(), 2);
    EXPECT_EQ(grid.RangePlaneNormal(DVector3D(1, 0, 0), IVector3D(), IVector3D()),
              qMakePair(CGrid::s_dUnset, -CGrid::s_dUnset));
}

TEST(UnstructuredGrid, WalkQueriesOverElementGroups)
{
    CGridStarCDASCII grid;
    // Nothing walks while block list 1 is empty: buffer and capacity stay.
    qint64* buffer = nullptr;
    qint64 capacity = 0;
    EXPECT_EQ(grid.getCellEdgeList(0, buffer, capacity), 0);
    EXPECT_EQ(grid.getFacePointList(0, buffer, capacity), 0);
    EXPECT_EQ(grid.getEdgePointList(0, buffer, capacity), 0);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(capacity, 0);

    // This connectivity is already 0-based, and the table receives the address of a local array,
    // so the grid must not try to free it.
    qint64 connectivity[16] = {0, 1, 4, 3, 6, 7, 10, 9, 1, 2, 5, 4, 7, 8, 11, 10};
    grid.getBlockList(1) = {0};
    grid.getGroupShapeTypeTable()[0][17] = 7;
    grid.getGroupCellCountTable()[0][17] = 2;
    grid.getGroupConnectivityTable()[0][17] = connectivity;
    // Without face tables the face neighbours are unknown.
    EXPECT_EQ(grid.getFaceCellList(2, buffer, capacity), 0);
    EXPECT_EQ(grid.getFaceAdjFaceList(2, buffer, capacity), 0);

    // Faces and edges are numbered per cell, 6 and 12 each, so cell 1 owns faces 6 to 11 and edges
    // 12 to 23. Edge 13 is therefore the second edge of cell 1 and joins its corners 2 and 5. The
    // shared face has two numbers, one from each cell.
    struct SCase
    {
        const char* name;
        qint64 (CUnstructuredGrid::*f)(qint64, qint64*&, qint64&) const;
        qint64 n;
        QVector<qint64> expected;
    } cases[] = {
        {"cell edges 1", &CUnstructuredGrid::getCellEdgeList, 1, {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}},
        {"cell faces 1", &CUnstructuredGrid::getCellFaceList, 1, {6, 7, 8, 9, 10, 11}},
        {"face points 6", &CUnstructuredGrid::getFacePointList, 6, {1, 4, 5, 2}},
        {"face points 2", &CUnstructuredGrid::getFacePointList, 2, {1, 4, 10, 7}},
        {"face edges 7", &CUnstructuredGrid::getFaceEdgeList, 7, {12, 17, 20, 16}},
        {"edge points 13", &CUnstructuredGrid::getEdgePointList, 13, {2, 5}},
        {"beyond the cells", &CUnstructuredGrid::getCellEdgeList, 2, {}},
        {"stub", &CUnstructuredGrid::getPointCellList, 0, {}},
    };
    for (const SCase& c : cases) {
        qint64* list = nullptr;
        qint64 size = 0;
        const qint64 n = (grid.*c.f)(c.n, list, size);
        EXPECT_EQ(take(list, n), c.expected) << c.name;
    }

    // Face 2 of cell 0 (x = 1) and face 10 of cell 1 are one interface.
    grid.getFaceTwinTable() = QVector<qint64>(12, -1);
    // The link is entered in both directions, and -1 marks a face without a partner. The neighbour
    // across a face is found in two steps: face 2 has twin 10, and the face-to-cell table gives
    // cell 1 as the owner of face 10.
    grid.getFaceTwinTable()[2] = 10;
    grid.getFaceTwinTable()[10] = 2;
    grid.getFaceCellTable() = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(take(buffer, grid.getCellAdjCellList(0, buffer, capacity)), (QVector<qint64>{-1, -1, 1, -1, -1, -1}));
    buffer = nullptr;
    capacity = 0;
    EXPECT_EQ(take(buffer, grid.getFaceCellList(2, buffer, capacity)), (QVector<qint64>{0, 1}));
    buffer = nullptr;
    capacity = 0;
    EXPECT_EQ(take(buffer, grid.getFaceAdjFaceList(10, buffer, capacity)), QVector<qint64>{2});
    buffer = nullptr;
    capacity = 0;
    // Twelve faces make 11 the last valid number. Both 12 and -1 are turned down before anything
    // is allocated.
    EXPECT_EQ(grid.getFaceCellList(12, buffer, capacity), 0);
    EXPECT_EQ(grid.getFaceAdjFaceList(-1, buffer, capacity), 0);
    EXPECT_EQ(buffer, nullptr);
}

TEST(UnstructuredGrid, ProxyCreatesTheUnstructuredStorage)
{
    CTestGridReader reader;
    reader.file("a.cgns").structured = false;
    reader.file("a.cgns").precision = Precision_Double;
    reader.file("b.vrt").structured = false;
    reader.file("b.vrt").precision = Precision_Single;
    reader.unstructuredLoader = [](IGrid* grid) {
        loadTwoHexahedra(grid);
        return 0;
    };
    CGridMask cgns;
    cgns.setData("a.cgns", 0, IVector3D(12, 1, 1), IVector3D(1, 1, 1), false);
    cgns.initializeGrid();
    // The proxy's inner grid shows which class was chosen, and the queries made on the proxy
    // itself must return the inner grid's data.
    EXPECT_NE(dynamic_cast<CGridCGNS*>(cgns.getInnerGrid()), nullptr);
    EXPECT_EQ(cgns.getPointCount(), 12);
    EXPECT_EQ(cgns.getP(qint64(11)), DVector3D(2, 1, 1));
    CGridMask starcd;
    starcd.setData("b.vrt", 0, IVector3D(12, 1, 1), IVector3D(1, 1, 1), false);
    starcd.initializeGrid();
    EXPECT_NE(dynamic_cast<CGridStarCDASCII*>(starcd.getInnerGrid()), nullptr);
    EXPECT_EQ(starcd.getBCNameList(true).size(), 2);
}

TEST(UnstructuredGrid, StarCdGridLoadsOnceAndFailedLoadKeepsNothing)
{
    CTestGridReader reader;
    int calls = 0;
    reader.unstructuredLoader = [&calls](IGrid* grid) {
        ++calls;
        loadTwoHexahedra(grid);
        // The first call reports an error only after the grid has been filled, so the failed grid
        // has real data to throw away. Later calls succeed.
        return calls == 1 ? 3 : 0;
    };
    CGridStarCDASCII failed;
    failed.setData("f.vrt", 0, IVector3D(12, 1, 1), IVector3D(1, 1, 1), false);
    // Asking for a point triggers the load. The zero vector shows that the loaded point (1, 0, 0)
    // was discarded.
    EXPECT_EQ(failed.getP(qint64(1)), DVector3D(0, 0, 0));
    EXPECT_EQ(failed.MemoryUsage(), 0);
    EXPECT_EQ(failed.getLoadStatus(), TaskFailed);

    CGridStarCDASCII grid;
    grid.setData("g.vrt", 0, IVector3D(12, 1, 1), IVector3D(1, 1, 1), false);
    EXPECT_EQ(grid.getP(qint64(1)), DVector3D(1, 0, 0));
    EXPECT_EQ(grid.Load(), TaskDone);
    // One call for each grid: the failed one did not try again when queried further, and the
    // explicit Load on the second found its points already present.
    EXPECT_EQ(calls, 2);
}
