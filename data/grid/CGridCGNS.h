#pragma once

#include "data/grid/CUnstructuredStorageGrid.h"

#include <vector>

struct IntersectedPoint;

// An unstructured grid read from one CGNS file or the CGNS files of a layout
// root file; it cuts its cells and boundary polygons with planes.
class CGridCGNS : public CUnstructuredStorageGrid
{
public:
    CGridCGNS() = default;

    // (minimum, maximum) of normal . P over every held point; the box is ignored.
    QPair<double, double> RangePlaneNormal(const DVector3D& normal, const IVector3D& ijkMin,
                                           const IVector3D& ijkMax) const override;
    // Cuts every cell (a face lying on the plane counted once, with the cell
    // below it): per cut cell one polygon of its cut points, counter-clockwise
    // about the plane normal (by angle from the first point found, a concave
    // cut in the order the cell's faces give) from a corner whose fan lies
    // inside it, with its fan triangles; one whose fan from no corner does
    // gives its triangles as polygons of their own. Entry k of the end vectors holds the grid point numbers of
    // point k's edge ends in i. All point lists, the capacity and the count
    // end at the number of points found. Gives 0.
    qint64 calculatePlaneIntersection(const double* plane, QVector<DVector3D>& points, QVector<IVector3D>& ijkA,
                                      QVector<IVector3D>& ijkB, QVector<double>& factors, QVector<IVector3D>& triangles,
                                      QVector<QVector<qint64>>& polygons, QVector<qint64>& edgeList,
                                      const qint64* referenceIJK, const qint64* ijkMin, const qint64* ijkMax,
                                      qint64& capacity, qint64& count, qint64& edgeCapacity, qint64& edgeCount,
                                      DVector3D*& pointData, IVector3D*& ijkAData, IVector3D*& ijkBData,
                                      double*& factorData, qint64*& edgeData,
                                      const SPlaneCutSet& set = SPlaneCutSet()) override;
    void cutPlane(const double* plane, const qint64* referenceIJK, const qint64* ijkMin, const qint64* ijkMax,
                  SPlaneCut& cut, const SPlaneCutSet& set = SPlaneCutSet()) override;
    // Cuts boundary polygons (rings of grid point numbers): their cut points in
    // edge order, one polygon per polygon crossed, laid out as the cell cut. Gives 0.
    qint64 calculatePlaneIntersectionOnBc(const double* plane, QVector<DVector3D>& points, QVector<IVector3D>& ijkA,
                                          QVector<IVector3D>& ijkB, QVector<double>& factors,
                                          QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                                          QVector<qint64>& edgeList, const QVector<QVector<qint64>>& bcPolygons,
                                          qint64& capacity, qint64& count, qint64& edgeCapacity, qint64& edgeCount,
                                          DVector3D*& pointData, IVector3D*& ijkAData, IVector3D*& ijkBData,
                                          double*& factorData, qint64*& edgeData,
                                          const SPlaneCutSet& set = SPlaneCutSet()) override;
    void cutPlaneOnBc(const double* plane, const QVector<QVector<qint64>>& bcPolygons, SPlaneCut& cut,
                      const SPlaneCutSet& set = SPlaneCutSet()) override;

protected:
    // Loaded as soon as any point is held.
    bool holdsData() const override { return MemoryUsage() != 0; }

private:
    // Point n as held (the zero point, reported, outside the held points).
    DVector3D pointOf(qint64 n) const;
    // The plane values of points (each shifted by offset), 0 within the tolerance.
    void planeValues(const double* plane, double tolerance, const qint64* points, qint64 count, qint64 offset,
                     std::vector<double>& values) const;
    // Appends the point where the plane cuts the edge p-q, if it does.
    void cutEdge(const double* plane, double tolerance, qint64 p, qint64 q, QVector<IntersectedPoint>& found) const;
};
