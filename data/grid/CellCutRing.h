#pragma once

#include <QtGlobal>

class DVector3D;

// The order round a cell's cut of the points the plane gives on it, from the
// cell's faces: two points lie next to each other where a face of the cell
// holds just them. A point lies on nodes of the cell (nodes on the plane, a
// bit each, several for nodes at one place) or on the edge between two
// nodes; points of one place (the same nodes, the same kind) stay together.
// Unlike an order by angle or along an axis it follows a concave cell's cut.
struct SCellCutPoint
{
    quint64 nodes = 0;
    bool onNode = false;
};

// Writes into ring the positions of the count points in order round the cut
// and gives true; gives false where the faces (each the bits of its nodes)
// do not close one ring through them all: a face other than one lying on
// the plane (all its nodes in onPlane) holding more than two places, a place
// with more than two neighbours, rings apart, or more than 64 points.
bool orderCellCutRing(const SCellCutPoint* points, int count, const quint64* faces, int faceCount, quint64 onPlane,
                      int* ring);

// A face of a cell: its nodes (positions in the cell) in order round it,
// counter-clockwise seen from outside the cell where the cell is right-handed.
struct SCellFace
{
    int count = 0;
    int nodes[4] = {0, 0, 0, 0};
};

// Whether a face of the cell (each the bits of its nodes) other than one
// lying on the plane holds both points.
bool cellCutNeighbours(const SCellCutPoint& a, const SCellCutPoint& b, const quint64* faces, int faceCount,
                       quint64 onPlane);

// The faces of a cell for cellCutTurn and cellCutKind: each face's nodes in
// order round it (see SCellFace) and as bits, and the bits of its nodes below,
// on and above the plane.
struct SCellCutFaces
{
    const SCellFace* faces = nullptr;
    const quint64* bits = nullptr;
    int count = 0;
    quint64 below = 0;
    quint64 onPlane = 0;
    quint64 above = 0;
};

// How the cut turns with its count points in the given order (positions into
// points), as the cell's faces say: 1 where it runs counter-clockwise about
// the way from the nodes below the plane to those above in the cell's own
// node space, as it does about the plane's normal in a right-handed cell; -1
// the other way; 0 where no side of it crosses a face from a node below to
// one above. Exact: it reads which nodes lie below and above, not where.
int cellCutTurn(const SCellCutPoint* points, const int* order, int count, const SCellCutFaces& faces);

// How a cell's cut of count points (positions: where each lies) turns, as an
// SCutTurns kind: Crossing where the cell's faces order them in a ring whose
// sides cross, else Along or Turned by the way it turns about the plane's
// normal against cellCutTurn's (None where either says nothing, or its area
// lies within the round-off epsilon of the coordinates gives). order holds
// the order they were written in round the cut: by the faces (ordered true),
// or by place, which stands for the faces' ring unless two points following
// each other share no face (order then takes the ring). Gives the section's
// area in area.
int cellCutKind(const SCellCutPoint* points, const DVector3D* positions, int* order, int count, bool ordered,
                const SCellCutFaces& faces, const DVector3D& normal, double epsilon, double* area);
