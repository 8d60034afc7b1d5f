/*
 * Supplies the fixed connectivity of the eight linear cell shapes as tables indexed by
 * ShapeType_e. Points, edges and faces are numbered locally from 0 within a cell. One nested face
 * table is the source from which the face counts, offsets and flat index lists are derived on
 * first use, so these agree with each other. The plain count arrays and the edge point list are
 * written out separately and have to be kept in step with it by hand.
 */
#include "framework/CellTopology.h"

namespace
{
// Index 5, the pyramid, reads 5 points, 8 edges and 5 faces across the three arrays. For each
// solid, points minus edges plus faces is 2, a quick check after a change.
const qint64 g_nShapeTypePointCountList[g_nShapeTypeCount] = {1, 2, 3, 4, 4, 5, 6, 8};
const qint64 g_nShapeTypeEdgeCountList[g_nShapeTypeCount] = {0, 1, 3, 4, 6, 8, 9, 12};
const qint64 g_nShapeTypeFaceCountList[g_nShapeTypeCount] = {0, 0, 1, 1, 4, 5, 5, 6};

// Point and edge runs of each face (CGNS SIDS numbering from 0, normals outward).
struct SShapeFaces
{
    QVector<QVector<qint64>> points;
    // Edge k of a face joins its points k and k+1, the last edge returning to the first point.
    // Tetrahedron face {0, 2, 1} thus has edges {2, 1, 0}. Only the edge number is kept, not the
    // direction in which the face runs along it.
    QVector<QVector<qint64>> edges;
};

const QVector<SShapeFaces>& shapeFaces()
{
    // Entries stand in ShapeType_e order; the empty ones for point and line keep the later shapes
    // at their index.
    static const QVector<SShapeFaces> faces = {
        {},
        {},
        {{{0, 1, 2}}, {{0, 1, 2}}},
        {{{0, 1, 2, 3}}, {{0, 1, 2, 3}}},
        {{{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}}, {{2, 1, 0}, {0, 4, 3}, {1, 5, 4}, {2, 3, 5}}},
        {{{0, 3, 2, 1}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}},
         {{3, 2, 1, 0}, {0, 5, 4}, {1, 6, 5}, {2, 7, 6}, {3, 4, 7}}},
        {{{0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}, {0, 2, 1}, {3, 4, 5}},
         {{0, 4, 6, 3}, {1, 5, 7, 4}, {2, 3, 8, 5}, {2, 1, 0}, {6, 7, 8}}},
        {{{0, 3, 2, 1}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {0, 4, 7, 3}, {4, 5, 6, 7}},
         {{3, 2, 1, 0}, {0, 5, 8, 4}, {1, 6, 9, 5}, {2, 7, 10, 6}, {4, 11, 7, 3}, {8, 9, 10, 11}}},
    };
    return faces;
}

// Concatenates one list of runs per shape.
QVector<QVector<qint64>> flatten(QVector<QVector<qint64>> SShapeFaces::*runs)
{
    QVector<QVector<qint64>> result;
    for (const SShapeFaces& shape : shapeFaces()) {
        QVector<qint64> flat;
        // The member pointer selects the point or the edge runs, so both flat lists get the same
        // layout.
        for (const QVector<qint64>& run : shape.*runs)
            flat += run;
        result.append(flat);
    }
    return result;
}
} // namespace

QHash<int, int> getElementTypeToShapeType()
{
    static const QHash<int, int> table = {
        {CgnsElementType::Node, ShapePoint},         {CgnsElementType::Bar2, ShapeLine},
        {CgnsElementType::Tri3, ShapeTriangle},      {CgnsElementType::Quad4, ShapeQuadrilateral},
        {CgnsElementType::Tetra4, ShapeTetrahedron}, {CgnsElementType::Pyra5, ShapePyramid},
        {CgnsElementType::Penta6, ShapePrism},       {CgnsElementType::Hexa8, ShapeHexahedron},
    };
    return table;
}

// A type without an entry, such as Tetra10, gives the same answer as Node. Callers that must tell
// them apart need to look in the table itself.
int getShapeTypeOfElementType(int elementType)
{
    static const QHash<int, int> table = getElementTypeToShapeType();
    return table.value(elementType, ShapePoint);
}

const qint64* getShapeTypePointCountList()
{
    return g_nShapeTypePointCountList;
}

const qint64* getShapeTypeEdgeCountList()
{
    return g_nShapeTypeEdgeCountList;
}

const qint64* getShapeTypeFaceCountList()
{
    return g_nShapeTypeFaceCountList;
}

// Edge k takes entries 2k and 2k+1: triangle edge 2 reads entries 4 and 5, points 2 and 0.
const QVector<QVector<qint64>>& getShapeTypeEdgePointIndexList()
{
    static const QVector<QVector<qint64>> list = {
        {},
        {0, 1},
        {0, 1, 1, 2, 2, 0},
        {0, 1, 1, 2, 2, 3, 3, 0},
        {0, 1, 1, 2, 2, 0, 0, 3, 1, 3, 2, 3},
        {0, 1, 1, 2, 2, 3, 3, 0, 0, 4, 1, 4, 2, 4, 3, 4},
        {0, 1, 1, 2, 2, 0, 0, 3, 1, 4, 2, 5, 3, 4, 4, 5, 5, 3},
        {0, 1, 1, 2, 2, 3, 3, 0, 0, 4, 1, 5, 2, 6, 3, 7, 4, 5, 5, 6, 6, 7, 7, 4},
    };
    return list;
}

const QVector<QVector<qint64>>& getShapeTypeFacePointCountList()
{
    static const QVector<QVector<qint64>> list = [] {
        QVector<QVector<qint64>> result;
        for (const SShapeFaces& shape : shapeFaces()) {
            QVector<qint64> counts;
            for (const QVector<qint64>& face : shape.points)
                counts.append(face.size());
            result.append(counts);
        }
        return result;
    }();
    return list;
}

// Running sums of the face sizes, restarted for each shape. Pyramid faces of 4, 3, 3, 3 and 3
// points start at 0, 4, 7, 10 and 13.
const QVector<QVector<qint64>>& getShapeTypeFacePointOffsetList()
{
    static const QVector<QVector<qint64>> list = [] {
        QVector<QVector<qint64>> result;
        for (const SShapeFaces& shape : shapeFaces()) {
            QVector<qint64> offsets;
            qint64 offset = 0;
            for (const QVector<qint64>& face : shape.points) {
                offsets.append(offset);
                offset += face.size();
            }
            result.append(offsets);
        }
        return result;
    }();
    return list;
}

const QVector<QVector<qint64>>& getShapeTypeFacePointIndexList()
{
    static const QVector<QVector<qint64>> list = flatten(&SShapeFaces::points);
    return list;
}

// A face has as many edges as points, so the point offsets and counts address this list too.
const QVector<QVector<qint64>>& getShapeTypeFaceEdgeIndexList()
{
    static const QVector<QVector<qint64>> list = flatten(&SShapeFaces::edges);
    return list;
}
