#pragma once

#include "core/DVector3D.h"
#include "core/IVector3D.h"

#include <QVector>

// What the cuts of the clouds of one plane intersector share, so that the
// blocks they cut (zones, blocks of a file, parts of a split grid, the two
// sides of a seam) are cut as one grid: one tolerance of "on the plane",
// scaled to the box of them all, and the faces lying on the plane that a
// cut took from its own cell above the plane for want of a cell below it in
// its grid. Such a face is kept apart from its cloud and put back only where
// no cloud has the same face (the same node positions, within the tolerance)
// from a cell below it, nor has it put back already: a face on the plane
// counts once, from the cell below it wherever that lies, and a face on the
// outer boundary of the set from its own cell.
class CPlaneCutSet
{
public:
    // The lists of the clouds, one entry per cloud in each.
    struct SClouds
    {
        QVector<QVector<DVector3D>>& points;
        QVector<QVector<IVector3D>>& firstNodes;
        QVector<QVector<IVector3D>>& secondNodes;
        QVector<QVector<double>>& weights;
        QVector<QVector<IVector3D>>& triangles;
        QVector<QVector<QVector<qint64>>>& polygons;
        QVector<QVector<qint64>>& indexLists;
    };

    // Appends a cloud with no box and no faces.
    void appendCloud();
    // Drops cloud k (its box and faces).
    void removeCloud(int k);
    // The box of the grid cut into cloud k; an empty one (minimum above maximum) for none.
    void setBox(int k, const DVector3D& minimum, const DVector3D& maximum);
    // Whether cloud k's box is taken and still holds (its grid and the time code unchanged).
    bool hasBox(int k) const { return k >= 0 && k < m_Clouds.size() && m_Clouds.at(k).hasBox; }
    // Cloud k's box, or every cloud's, is to be taken anew.
    void forgetBox(int k);
    void forgetBoxes();
    // The tolerance for the boxes of all clouds.
    double boxTolerance() const;
    // The tolerance the clouds were cut with; below 0 before the first cut.
    double cutTolerance() const { return m_dCutTolerance; }
    void setCutTolerance(double tolerance) { m_dCutTolerance = tolerance; }

    // Takes the polygons listed in ownFaces (ascending) out of cloud k's lists,
    // just cut, with their points and triangles, keeping them apart.
    void takeOut(const SClouds& clouds, int k, const QVector<qint64>& ownFaces);
    // Puts back at the ends of the clouds' lists the faces kept apart that no
    // cloud has from a cell below and that no face before them is, dropping
    // first those put back before.
    void resolve(const SClouds& clouds);
    // Whether cloud k holds faces kept apart.
    bool holdsFaces(int k) const { return k >= 0 && k < m_Clouds.size() && !m_Clouds.at(k).faces.isEmpty(); }

private:
    // A face kept apart: its points with their nodes and weights, its polygon
    // and triangles over them.
    struct SFace
    {
        QVector<DVector3D> points;
        QVector<IVector3D> firstNodes;
        QVector<IVector3D> secondNodes;
        QVector<double> weights;
        QVector<qint64> polygon;
        QVector<IVector3D> triangles;
    };
    struct SCloud
    {
        // The lengths of the cloud's lists without the faces put back.
        int points = 0;
        int triangles = 0;
        int polygons = 0;
        QVector<SFace> faces;
        DVector3D boxMinimum{1.0, 1.0, 1.0};
        DVector3D boxMaximum{0.0, 0.0, 0.0};
        bool hasBox = false;
    };

    QVector<SCloud> m_Clouds;
    double m_dCutTolerance = -1.0;
};
