#pragma once

#include "core/DVector3D.h"
#include "core/IVector3D.h"

#include <QVector>

#include <vector>

// Where a face lying on the plane counts, for every cut of one plane through
// one grid or through a set of grids cut together (the zones of a case, the
// blocks of a file, the parts of a split grid, the two sides of a seam). A
// cell reaching below the plane always gives its cut. A cell reaching nowhere
// below it gives the face it lays on the plane only as a face from above,
// which counts where the region just below it is covered by no open cell of
// any of the cuts: the section of the cells below through the plane is that
// region's cover, so the face's centre is located among the polygons of
// those cells, whatever their nodes. A face from above on the outer boundary
// of the set counts; one over a hole (a cell with a closed node) counts.
class CPlaneCutCover
{
public:
    // The lists of one cut, the points [0, count) in arrays of their own.
    struct SCut
    {
        DVector3D* points;
        IVector3D* firstNodes;
        IVector3D* secondNodes;
        double* weights;
        qint64& count;
        QVector<IVector3D>& triangles;
        QVector<QVector<qint64>>& polygons;
        qint64* edges;
        qint64& edgeCount;
    };

    // Cuts of the plane a x + b y + c z + d = 0; points within the distance lie on it.
    CPlaneCutCover(const double* plane, double tolerance);

    // A cut's polygons; fromAbove lists (ascending) those that are faces from
    // above; open, when not empty, says of each point whether its nodes are in
    // use (the cells whose polygon has a closed point cover nothing).
    void addCut(const DVector3D* points, const QVector<QVector<qint64>>& polygons, const QVector<qint64>& fromAbove,
                std::vector<char> open = {});
    // For each cut added, in order, the faces from above (ascending) that an open cell below covers.
    QVector<QVector<qint64>> covered() const;

    // Takes the polygons listed (ascending) out of a cut with their triangles
    // and points (each polygon has points of its own), moving what stays down.
    static void drop(const SCut& cut, const QVector<qint64>& polygons);

private:
    struct SCutRef
    {
        const DVector3D* points;
        const QVector<QVector<qint64>>* polygons;
        const QVector<qint64>* fromAbove;
        std::vector<char> open;
    };

    // The point in plane coordinates.
    void project(const DVector3D& p, double& u, double& v) const
    {
        u = p.x * m_U.x + p.y * m_U.y + p.z * m_U.z;
        v = p.x * m_V.x + p.y * m_V.y + p.z * m_V.z;
    }

    DVector3D m_U;
    DVector3D m_V;
    double m_dTolerance;
    std::vector<SCutRef> m_Cuts;
};
