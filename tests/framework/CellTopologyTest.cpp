/*
 * Checks the tables that describe cell shapes: the mapping from element types, the counts of
 * points, edges and faces, and the index lists. The first tests compare against written-out
 * values, while the last walks through every shape and proves that the lists agree with one
 * another. Face lists are flat, so a face is read as a run given by its offset and its count.
 */
#include "framework/CellTopology.h"

#include <gtest/gtest.h>

#include <QPair>
#include <QSet>

TEST(CellTopology, ElementTypesMapToShapesAndOthersToPoint)
{
    const QHash<int, int> table = getElementTypeToShapeType();
    EXPECT_EQ(table.size(), 8);
    const QList<QPair<int, int>> known = {{2, 0}, {3, 1}, {5, 2}, {7, 3}, {10, 4}, {12, 5}, {14, 6}, {17, 7}};
    for (const auto& entry : known)
        EXPECT_EQ(getShapeTypeOfElementType(entry.first), entry.second) << entry.first;
    // MIXED, NGON_n, NFACE_n, TETRA_10, HEXA_27, the null type and an unknown value.
    for (int type : {20, 22, 23, 11, 19, 0, 1, 56, -3})
        EXPECT_EQ(getShapeTypeOfElementType(type), 0) << type;
    // Looking up unknown types must not add entries to the table, so it still has 8.
    EXPECT_EQ(getElementTypeToShapeType().size(), 8);
}

TEST(CellTopology, CountsPerShape)
{
    // The three arrays are indexed by shape type. For the solids, points - edges + faces is 2, as
    // in the last column: 8 - 12 + 6.
    const qint64 points[] = {1, 2, 3, 4, 4, 5, 6, 8};
    const qint64 edges[] = {0, 1, 3, 4, 6, 8, 9, 12};
    const qint64 faces[] = {0, 0, 1, 1, 4, 5, 5, 6};
    for (int s = 0; s < g_nShapeTypeCount; ++s) {
        EXPECT_EQ(getShapeTypePointCountList()[s], points[s]);
        EXPECT_EQ(getShapeTypeEdgeCountList()[s], edges[s]);
        EXPECT_EQ(getShapeTypeFaceCountList()[s], faces[s]);
        // Each edge takes two entries, its end points, so edge e lies at 2 * e and 2 * e + 1.
        EXPECT_EQ(getShapeTypeEdgePointIndexList()[s].size(), 2 * edges[s]);
        EXPECT_EQ(getShapeTypeFacePointCountList()[s].size(), faces[s]);
        EXPECT_EQ(getShapeTypeFacePointOffsetList()[s].size(), faces[s]);
    }
}

TEST(CellTopology, SmallShapesAndHexahedronLists)
{
    EXPECT_EQ(getShapeTypeEdgePointIndexList()[ShapeLine], (QVector<qint64>{0, 1}));
    EXPECT_TRUE(getShapeTypeFacePointIndexList()[ShapeLine].isEmpty());
    EXPECT_TRUE(getShapeTypeFaceEdgeIndexList()[ShapePoint].isEmpty());
    EXPECT_EQ(getShapeTypeFacePointIndexList()[ShapeTriangle], (QVector<qint64>{0, 1, 2}));
    EXPECT_EQ(getShapeTypeFaceEdgeIndexList()[ShapeTriangle], (QVector<qint64>{0, 1, 2}));
    EXPECT_EQ(getShapeTypeFacePointIndexList()[ShapeHexahedron],
              (QVector<qint64>{0, 3, 2, 1, 0, 1, 5, 4, 1, 2, 6, 5, 2, 3, 7, 6, 0, 4, 7, 3, 4, 5, 6, 7}));
    EXPECT_EQ(getShapeTypeFacePointCountList()[ShapeHexahedron], (QVector<qint64>{4, 4, 4, 4, 4, 4}));
    EXPECT_EQ(getShapeTypeFacePointOffsetList()[ShapeHexahedron], (QVector<qint64>{0, 4, 8, 12, 16, 20}));
    // Offsets are running sums of the point counts: three faces of 4 points give 4, 8 and 12, and
    // the first face of 3 points leads to 15.
    EXPECT_EQ(getShapeTypeFacePointOffsetList()[ShapePrism], (QVector<qint64>{0, 4, 8, 12, 15}));
    // The 16 entries are one face of 4 edges and four of 3. Each of the 8 edges occurs twice, once
    // for each face that it borders.
    EXPECT_EQ(getShapeTypeFaceEdgeIndexList()[ShapePyramid],
              (QVector<qint64>{3, 2, 1, 0, 0, 5, 4, 1, 6, 5, 2, 7, 6, 3, 4, 7}));
}

// Every face edge joins consecutive face points; in a solid every edge lies in
// two faces run through in opposite directions, and all points are used.
TEST(CellTopology, SolidFacesCloseAroundEveryEdge)
{
    for (int s = 0; s < g_nShapeTypeCount; ++s) {
        const QVector<qint64>& edgePoints = getShapeTypeEdgePointIndexList()[s];
        const QVector<qint64>& counts = getShapeTypeFacePointCountList()[s];
        const QVector<qint64>& offsets = getShapeTypeFacePointOffsetList()[s];
        const QVector<qint64>& facePoints = getShapeTypeFacePointIndexList()[s];
        const QVector<qint64>& faceEdges = getShapeTypeFaceEdgeIndexList()[s];
        // Has to stop the test on failure, since the same offsets index both lists below.
        ASSERT_EQ(facePoints.size(), faceEdges.size());
        // Shapes without faces have empty lists, on which last() may not be called.
        if (!counts.isEmpty()) {
            EXPECT_EQ(offsets.last() + counts.last(), facePoints.size()) << s;
        }

        QMap<QPair<qint64, qint64>, int> directed;
        QSet<qint64> usedPoints;
        for (int f = 0; f < counts.size(); ++f) {
            for (qint64 k = 0; k < counts[f]; ++k) {
                const qint64 a = facePoints[offsets[f] + k];
                // The modulo closes the face: with 4 points, k = 3 is followed by point 0.
                const qint64 b = facePoints[offsets[f] + (k + 1) % counts[f]];
                const qint64 e = faceEdges[offsets[f] + k];
                // A set ignores direction, as a face may run along an edge from either end.
                const QSet<qint64> edge = {edgePoints[2 * e], edgePoints[2 * e + 1]};
                EXPECT_EQ(edge, (QSet<qint64>{a, b})) << "shape " << s << " face " << f << " k " << k;
                // Keeps the direction. In the hexahedron, face 0, 3, 2, 1 closes with 1 to 0, and
                // face 0, 1, 5, 4 begins with 0 to 1.
                directed[qMakePair(a, b)] += 1;
                usedPoints.insert(a);
            }
        }
        // Fewer than 4 faces cannot enclose a volume; the edges of a flat shape border just one
        // face.
        if (getShapeTypeFaceCountList()[s] < 4)
            continue;
        EXPECT_EQ(usedPoints.size(), getShapeTypePointCountList()[s]);
        for (qint64 e = 0; e < getShapeTypeEdgeCountList()[s]; ++e) {
            const qint64 a = edgePoints[2 * e];
            const qint64 b = edgePoints[2 * e + 1];
            // value() gives 0 for a missing pair, so this fails both for a gap and for two faces
            // that run the same way.
            EXPECT_EQ(directed.value(qMakePair(a, b)), 1) << "shape " << s << " edge " << e;
            EXPECT_EQ(directed.value(qMakePair(b, a)), 1) << "shape " << s << " edge " << e;
        }
    }
}
