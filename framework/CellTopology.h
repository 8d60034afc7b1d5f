#pragma once

#include <QHash>
#include <QVector>
#include <QtGlobal>

// Shape of an unstructured cell; the index of every table below.
enum ShapeType_e
{
    ShapePoint = 0,
    ShapeLine = 1,
    ShapeTriangle = 2,
    ShapeQuadrilateral = 3,
    ShapeTetrahedron = 4,
    ShapePyramid = 5,
    ShapePrism = 6,
    ShapeHexahedron = 7
};

// Number of shapes, the length of every per-shape table.
constexpr int g_nShapeTypeCount = 8;

// The CGNS element types (published ElementType_t values) of the linear shapes.
namespace CgnsElementType
{
enum : int
{
    ElementTypeNull = 0,
    Node = 2,
    Bar2 = 3,
    Tri3 = 5,
    Quad4 = 7,
    Tetra4 = 10,
    Tetra10 = 11,
    Pyra5 = 12,
    Penta6 = 14,
    Hexa8 = 17,
    Hexa27 = 19,
    Mixed = 20,
    NGonN = 22,
    NFaceN = 23
};
}

// CGNS element type to shape type; exactly the eight linear types (a shared copy).
QHash<int, int> getElementTypeToShapeType();
// Shape of a CGNS element type; 0 (point) for a type without an entry.
int getShapeTypeOfElementType(int elementType);

// The eight point counts, in shape order.
const qint64* getShapeTypePointCountList();
// The eight edge counts, in shape order.
const qint64* getShapeTypeEdgeCountList();
// The eight face counts, in shape order.
const qint64* getShapeTypeFaceCountList();

// Per shape: the local point pairs of its edges, edge after edge.
const QVector<QVector<qint64>>& getShapeTypeEdgePointIndexList();
// Per shape: the point count of each face.
const QVector<QVector<qint64>>& getShapeTypeFacePointCountList();
// Per shape: where each face starts in the face point and face edge lists.
const QVector<QVector<qint64>>& getShapeTypeFacePointOffsetList();
// Per shape: the local points of all faces, face after face, normals outward.
const QVector<QVector<qint64>>& getShapeTypeFacePointIndexList();
// Per shape: the local edges of all faces, laid out like the face point list.
const QVector<QVector<qint64>>& getShapeTypeFaceEdgeIndexList();
