#pragma once

// Small CGNS files written with the CGNS library for the tests.

#include <QString>
#include <QStringList>
#include <QVector>

// One element section: type is a CGNS ElementType_t value; the connectivity
// holds node numbers (and, for mixed sections, a type word before each element).
struct SCGNSSection
{
    QString name;
    int type;
    int first;
    int last;
    QVector<int> connectivity;
};

// One boundary condition over an element range [first, last]; pointList writes
// it as a point list instead of a face-centred point range.
struct SCGNSBoundary
{
    QString name;
    int first;
    int last;
    bool pointList = false;
};

// One vertex field of flow solution 1; one of another length than the zone's vertices is written
// as an array of its own length, as in a damaged file.
struct SCGNSField
{
    QString name;
    QVector<double> values;
};

// Contents of one unstructured zone of a CGNS file.
struct SCGNSZone
{
    QVector<double> x;
    QVector<double> y;
    QVector<double> z;
    int cells = 0; // the zone's announced cell count
    QVector<SCGNSSection> sections;
    QVector<SCGNSBoundary> boundaries;
    QVector<SCGNSField> fields;
    bool singlePrecision = false;
    QString name; // empty: "Zone", or "Zone<n>" for zone n of several
};

// A zone of n vertices with vertex v (from 0) at (offset + v, 2 v, 3 v) and no sections.
SCGNSZone cgnsVertices(int n, double offset = 0.0);
// A zone of one tetrahedron (points 1, 2, 4, 6 of six) with two boundaries: the first over a
// quadrilateral face, the second over two triangles.
SCGNSZone cgnsTetrahedron(const QString& quadBoundary, const QString& triangleBoundary);
// Two zones of one grid: "Hexa", 27 vertices on the nodes of [0, 2]^3 (vertex 1 + i + 3j + 9k at
// (i, j, k)) making 8 unit hexahedra, with its 4 bottom faces (z = 0) in the boundary "wall"; then
// "Tetra", the unit cube [2, 3] x [0, 1] x [0, 1] (vertices 1-8: (2,0,0), (3,0,0), (3,1,0),
// (2,1,0), then the same at z = 1) cut into 6 tetrahedra around its diagonal from vertex 1 to 7,
// with its bottom in "wall" (2 triangles) and its side x = 3 in "outlet" (2 triangles).
QVector<SCGNSZone> cgnsHexaAndTetraZones();
// Writes the file; false when the library refuses.
bool writeCGNS(const QString& path, const SCGNSZone& zone);
// Writes the zones into base 1 of one file, in order.
bool writeCGNS(const QString& path, const QVector<SCGNSZone>& zones);
// Writes a file of one base of the name and cell dimension holding the zones.
bool writeCGNSBase(const QString& path, const QString& name, int cellDimension, const QVector<SCGNSZone>& zones);
// Adds a base of the name and cell dimension (2 for the boundary surfaces some mesh tools write
// beside the volume) holding the zones, named as writeCGNS names them, to a file.
bool addCGNSBase(const QString& path, const QString& name, int cellDimension, const QVector<SCGNSZone>& zones);
// A zone "Bottom" of the 9 nodes of [0, 2]^2 at z = 0 (node 1 + i + 3j at (i, j, 0)) in 8 triangles.
SCGNSZone cgnsBottomTriangles();
// Adds a structured zone of 2 x 2 x 2 vertices (the unit cube) under the name to base 1 of a file.
bool addStructuredCGNSZone(const QString& path, const QString& name);
// Writes a layout root file listing the names.
bool writeLayout(const QString& path, const QStringList& names);
