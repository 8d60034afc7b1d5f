#pragma once

#include <QtGlobal>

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
