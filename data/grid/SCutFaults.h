#pragma once

#include "core/DVector3D.h"
#include "core/IVector3D.h"

#include <QVector>

#include <functional>
#include <vector>

// The cells a cut or a wall meets that are not sound: folded cells, turned
// against the cells they lie among (their sign of turning is the one the
// fewer of what was met by area, or by volume, have), so that they overlap
// those, and cells whose section or face crosses itself. Each kind is counted
// with the first met, as its lowest node's indices (an unstructured cell by
// its number from 1 in i, j and k 0). A cut keeps the triangles
// it counts of them, three corners each with the two nodes of its edge, so
// that what reads the cut finds the figures they reach.
struct SCutFaults
{
    qint64 folded = 0;
    IVector3D firstFolded;
    qint64 crossing = 0;
    IVector3D firstCrossing;
    QVector<DVector3D> corners;
    QVector<IVector3D> firstNodes;
    QVector<IVector3D> secondNodes;

    bool isEmpty() const { return folded == 0 && crossing == 0; }
    // Counts a folded cell, or one that crosses itself (the first of a kind kept).
    void addFolded(const IVector3D& cell, qint64 count = 1);
    void addCrossing(const IVector3D& cell, qint64 count = 1);
    // Adds the other's counts and triangles after these.
    void append(const SCutFaults& other);
    void clear() { *this = SCutFaults(); }
};

// How each polygon of a cut turns while a cut writes them, parallel to its
// polygons, and the areas of the sections of each way. An entry holds the
// kind in its two low bits: Along (1) with a right-handed cell or Turned (2)
// against it, Crossing (3) for a section that crosses itself, None (0) where
// its cell does not say (a face from above, a section of no area); and in
// bit 2 + d whether its cell's lowest node lies a layer below the least
// node of its points in direction d (a section on the cell's upper side).
struct SCutTurns
{
    enum Kind_e : unsigned char
    {
        None = 0,
        Along = 1,
        Turned = 2,
        Crossing = 3
    };
    std::vector<unsigned char> polygons;
    double along = 0.0;
    double turned = 0.0;

    static Kind_e kindOf(unsigned char entry) { return Kind_e(entry & 3); }
    // The directions (bit d) of an entry in which its cell lies below its points' least node.
    static unsigned belowOf(unsigned char entry) { return unsigned(entry) >> 2; }
    // Appends the other's after these.
    void append(const SCutTurns& other);
    void clear() { *this = SCutTurns(); }
};

struct SPlaneCut;

// Settles how the polygons of a cut turn into its faults: the sections that
// cross themselves, and those turned the way of the smaller area (the turned
// ones where the two are equal), each cell counted once (cellOf gives a
// polygon's from its position and the directions of its entry's bits 2 on);
// the turns are emptied.
void settleCutTurns(SPlaneCut& cut, const std::function<IVector3D(int, unsigned)>& cellOf);
