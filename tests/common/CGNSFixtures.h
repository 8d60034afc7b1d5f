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

// One vertex field of flow solution 1.
struct SCGNSField
{
    QString name;
    QVector<double> values;
};

// Contents of a one-zone unstructured CGNS file.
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
};

// A zone of n vertices with vertex v (from 0) at (offset + v, 2 v, 3 v) and no sections.
SCGNSZone cgnsVertices(int n, double offset = 0.0);
// A zone of one tetrahedron (points 1, 2, 4, 6 of six) with two boundaries: the first over a
// quadrilateral face, the second over two triangles.
SCGNSZone cgnsTetrahedron(const QString& quadBoundary, const QString& triangleBoundary);
// Writes the file; false when the library refuses.
bool writeCGNS(const QString& path, const SCGNSZone& zone);
// Writes a layout root file listing the names.
bool writeLayout(const QString& path, const QStringList& names);
