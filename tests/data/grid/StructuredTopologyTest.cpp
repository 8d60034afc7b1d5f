/*
 * Checks how a structured grid numbers its points, edges, faces and cells, and how it lists the
 * neighbours of each kind. A small subclass supplies nothing but a dimension, so the expected
 * numbers follow from index arithmetic alone. Most tests use a 3 x 3 x 2 block, small enough to
 * work out by hand, and a flat 3 x 3 x 1 block covers the case without a second layer. The list
 * queries share one buffer contract, which a helper hides in the table-driven tests and the last
 * test examines directly.
 */
#include "data/grid/CStructuredGrid.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Topology only: no coordinates.
class CTopologyGrid : public CStructuredGrid
{
public:
    explicit CTopologyGrid(const IVector3D& dimension) { setData("t", 0, dimension, IVector3D(1, 1, 1), true); }
    bool allocateMemory(qint64) override { return false; }
    void setP(qint64, const DVector3D&) override {}
    float* getFloatVec(Axis_e) override { return nullptr; }
    double* getDoubleVec(Axis_e) override { return nullptr; }
    void clearExtraVec() override {}

protected:
    void pointByIndex(qint64, double*) const override {}
};

using ListFunction = qint64 (CStructuredGrid::*)(qint64, qint64*&, qint64&) const;

// Starts from a null buffer with capacity 0, so the grid has to allocate the array itself, and the
// caller then owns it and must release it with delete[]. When nothing is listed and the buffer
// stays null, the range is empty and delete[] does nothing, so an empty vector comes back.
QVector<qint64> list(const CStructuredGrid& grid, ListFunction f, qint64 n)
{
    qint64* buffer = nullptr;
    qint64 capacity = 0;
    const qint64 count = (grid.*f)(n, buffer, capacity);
    QVector<qint64> result(buffer, buffer + count);
    delete[] buffer;
    return result;
}
} // namespace

TEST(StructuredTopology, CountsAndDirections)
{
    // Numbers run X first, then Y, then Z, with i fastest inside each group. Edges: 2*3*2 = 12
    // along X, 3*2*2 = 12 along Y and 3*3*1 = 9 along Z, together 33. Faces are grouped by their
    // normal: 3*2*1 = 6, 2*3*1 = 6 and 2*2*2 = 8, together 20. The expected values below rest on
    // the resulting group starts 0, 12, 24 for edges and 0, 6, 12 for faces.
    CTopologyGrid grid(IVector3D(3, 3, 2));
    EXPECT_EQ(grid.getGridType(), 1);
    EXPECT_FALSE(grid.is2D());
    EXPECT_EQ(grid.getPointCount(), 18);
    EXPECT_EQ(grid.getCellCount(), 4);
    EXPECT_EQ(grid.getEdgeCount(), 33);
    EXPECT_EQ(grid.getFaceCount(), 20);
    // The samples sit on both sides of each group border: 11 is the last X edge, 12 the first Y
    // edge, 23 the last Y edge and 24 the first Z edge. Number 33 is one past the end and gives
    // -1, while a negative number is not rejected and falls into the X group.
    const qint64 edges[][2] = {{11, 0}, {12, 1}, {23, 1}, {24, 2}, {32, 2}, {33, -1}, {-4, 0}};
    for (const auto& e : edges)
        EXPECT_EQ(grid.getEdgeDirection(e[0]), e[1]) << e[0];
    const qint64 faces[][2] = {{5, 0}, {6, 1}, {12, 2}, {19, 2}, {20, -1}};
    for (const auto& f : faces)
        EXPECT_EQ(grid.getFaceDirection(f[0]), f[1]) << f[0];

    // A flat block is still counted as if it had one layer of cells: 6 + 6 + 9 = 21 edges,
    // including 9 along Z, and 6 + 6 + 4 = 16 faces.
    CTopologyGrid flat(IVector3D(3, 3, 1));
    EXPECT_TRUE(flat.is2D());
    EXPECT_EQ(flat.getPointCount(), 9);
    EXPECT_EQ(flat.getCellCount(), 4);
    EXPECT_EQ(flat.getEdgeCount(), 21);
    EXPECT_EQ(flat.getFaceCount(), 16);
}

TEST(StructuredTopology, ListsOfTheBlock332)
{
    CTopologyGrid grid(IVector3D(3, 3, 2));
    using V = QVector<qint64>;
    // Order matters in the expected lists, because QVector compares element by element. Corners
    // and surrounding cells go round in a ring, as in 0, 1, 3, 2 for the cells at point 13. Point
    // neighbours come as i-1, i+1, j-1, j+1, k-1, k+1 with those outside the block dropped: point
    // 5 is (2, 1, 0), so it lists 4, 2, 8, 14. Edge neighbours continue the same grid line, and
    // face neighbours lie in the same plane.
    struct SCase
    {
        const char* name;
        ListFunction f;
        qint64 n;
        V expected;
    } cases[] = {
        {"cell points 0", &CStructuredGrid::getCellPointList, 0, {0, 1, 4, 3, 9, 10, 13, 12}},
        {"cell edges 0", &CStructuredGrid::getCellEdgeList, 0, {0, 2, 8, 6, 12, 18, 19, 13, 24, 25, 28, 27}},
        {"cell faces 3", &CStructuredGrid::getCellFaceList, 3, {4, 5, 9, 11, 15, 19}},
        {"cell cells 0", &CStructuredGrid::getCellAdjCellList, 0, {1, 2}},
        {"cell cells 1", &CStructuredGrid::getCellAdjCellList, 1, {0, 3}},
        {"cell cells 2", &CStructuredGrid::getCellAdjCellList, 2, {3, 0}},
        {"face points 0", &CStructuredGrid::getFacePointList, 0, {0, 3, 12, 9}},
        {"face points 6", &CStructuredGrid::getFacePointList, 6, {0, 9, 10, 1}},
        {"face points 12", &CStructuredGrid::getFacePointList, 12, {0, 1, 4, 3}},
        {"face edges 0", &CStructuredGrid::getFaceEdgeList, 0, {12, 18, 24, 27}},
        {"face edges 12", &CStructuredGrid::getFaceEdgeList, 12, {0, 2, 12, 13}},
        {"face faces 12", &CStructuredGrid::getFaceAdjFaceList, 12, {14, 13}},
        {"face faces 1", &CStructuredGrid::getFaceAdjFaceList, 1, {4}},
        {"face cells 0", &CStructuredGrid::getFaceCellList, 0, {0}},
        {"face cells 1", &CStructuredGrid::getFaceCellList, 1, {0, 1}},
        {"edge points 12", &CStructuredGrid::getEdgePointList, 12, {0, 3}},
        {"edge points 24", &CStructuredGrid::getEdgePointList, 24, {0, 9}},
        {"edge edges 1", &CStructuredGrid::getEdgeAdjEdgeList, 1, {0}},
        {"edge edges 2", &CStructuredGrid::getEdgeAdjEdgeList, 2, {3}},
        {"edge faces 0", &CStructuredGrid::getEdgeFaceList, 0, {6, 12}},
        {"edge faces 28", &CStructuredGrid::getEdgeFaceList, 28, {1, 4, 8, 9}},
        {"edge cells 28", &CStructuredGrid::getEdgeCellList, 28, {0, 1, 3, 2}},
        {"point points 0", &CStructuredGrid::getPointAdjPointList, 0, {1, 3, 9}},
        {"point points 5", &CStructuredGrid::getPointAdjPointList, 5, {4, 2, 8, 14}},
        {"point edges 13", &CStructuredGrid::getPointEdgeList, 13, {8, 9, 19, 22, 28}},
        {"point faces 0", &CStructuredGrid::getPointFaceList, 0, {0, 6, 12}},
        {"point cells 13", &CStructuredGrid::getPointCellList, 13, {0, 1, 3, 2}},
        {"beyond the cells", &CStructuredGrid::getCellPointList, 4, {}},
        {"beyond the edges", &CStructuredGrid::getEdgePointList, 33, {}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(list(grid, c.f, c.n), c.expected) << c.name;
}

TEST(StructuredTopology, FlatBlockListsOnlyExistingElements)
{
    CTopologyGrid flat(IVector3D(3, 3, 1));
    // With no second layer the cell has four corners instead of eight.
    EXPECT_EQ(list(flat, &CStructuredGrid::getCellPointList, 0), (QVector<qint64>{0, 1, 4, 3}));
    EXPECT_EQ(list(flat, &CStructuredGrid::getCellAdjCellList, 1), (QVector<qint64>{0, 3}));
    // Every listed number lies in its kind's range.
    for (qint64 cell = 0; cell < flat.getCellCount(); ++cell) {
        for (qint64 edge : list(flat, &CStructuredGrid::getCellEdgeList, cell))
            EXPECT_LT(edge, flat.getEdgeCount());
        for (qint64 face : list(flat, &CStructuredGrid::getCellFaceList, cell))
            EXPECT_LT(face, flat.getFaceCount());
    }
}

TEST(StructuredTopology, Conversions)
{
    CTopologyGrid grid(IVector3D(3, 3, 2));
    // Cell 3 is (1, 1, 0), so its first corner is point 1 + 1*3 = 4. The second argument selects
    // the axis group: Y edges start at 12, and Z faces at 12 as well.
    EXPECT_EQ(grid.convertCellToPoint(3), 4);
    EXPECT_EQ(grid.convertCellToEdge(3, 1), 12 + 4);
    EXPECT_EQ(grid.convertCellToFace(3, 2), 15);
    EXPECT_EQ(grid.convertFaceToPoint(1), 1);
    EXPECT_EQ(grid.convertFaceToCell(1), 0);
    EXPECT_EQ(grid.convertFaceToEdge(1, 0), 0);
    EXPECT_EQ(grid.convertFaceToEdge(1, 1), 13);
    // Edge 28 is the fifth Z edge, 28 - 24 = 4, so it starts at point 4, right below point 13.
    // Going from a point or edge to a cell steps back by one on the axes concerned, which is why
    // both 28 and 13 lead to cell 0.
    EXPECT_EQ(grid.convertEdgeToPoint(28), 13 - 9);
    EXPECT_EQ(grid.convertEdgeToCell(28), 0);
    EXPECT_EQ(grid.convertEdgeToFace(28, 0), 1);
    EXPECT_EQ(grid.convertEdgeToFace(28, 2), 12);
    EXPECT_EQ(grid.convertPointToEdge(13, 0), 8);
    EXPECT_EQ(grid.convertPointToFace(13, 2), 12 + 4);
    EXPECT_EQ(grid.convertPointToCell(13), 0);
    // No range test on the derived position: the formula's value.
    EXPECT_EQ(grid.convertPointToCell(0), -1 - 2 - 2 * 2);
    // An axis outside 0 to 2 and a face number equal to the face count both give -1.
    EXPECT_EQ(grid.convertCellToEdge(0, 3), -1);
    EXPECT_EQ(grid.convertFaceToCell(20), -1);
}

TEST(StructuredTopology, BufferProtocol)
{
    CTopologyGrid grid(IVector3D(3, 3, 2));
    // Room for three numbers is one too few for a face's four corners, so the query must replace
    // the array and raise the capacity. After the call only buffer may be used, not small.
    qint64* small = new qint64[3];
    qint64* buffer = small;
    qint64 capacity = 3;
    EXPECT_EQ(grid.getFacePointList(0, buffer, capacity), 4);
    EXPECT_EQ(capacity, 4);
    EXPECT_NE(buffer, nullptr);
    delete[] buffer;

    // Twelve is the longest list in the table, the edges of one cell, so no query has a reason to
    // reallocate. Pointer and capacity must therefore come back unchanged from all of them.
    qint64* big = new qint64[12];
    for (int n = 0; n < 12; ++n)
        big[n] = -7;
    buffer = big;
    capacity = 12;
    const ListFunction all[] = {
        &CStructuredGrid::getCellPointList,   &CStructuredGrid::getCellEdgeList,
        &CStructuredGrid::getCellFaceList,    &CStructuredGrid::getCellAdjCellList,
        &CStructuredGrid::getFacePointList,   &CStructuredGrid::getFaceEdgeList,
        &CStructuredGrid::getFaceAdjFaceList, &CStructuredGrid::getEdgePointList,
        &CStructuredGrid::getEdgeAdjEdgeList, &CStructuredGrid::getEdgeFaceList,
        &CStructuredGrid::getEdgeCellList,    &CStructuredGrid::getPointAdjPointList,
        &CStructuredGrid::getPointEdgeList,   &CStructuredGrid::getPointFaceList,
        &CStructuredGrid::getPointCellList,
    };
    for (ListFunction f : all) {
        (grid.*f)(0, buffer, capacity);
        EXPECT_EQ(buffer, big);
        EXPECT_EQ(capacity, 12);
    }
    // The calls above have overwritten the marker, so it is set again. Face 0 lies on the block's
    // border and has one cell, so only the first slot may be written.
    big[1] = -7;
    EXPECT_EQ(grid.getFaceCellList(0, buffer, capacity), 1);
    EXPECT_EQ(buffer, big);
    EXPECT_EQ(big[0], 0);
    EXPECT_EQ(big[1], -7);
    delete[] big;
}
