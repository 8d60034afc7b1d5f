#pragma once

#include "core/IVector3D.h"
#include "modules/dravo/model/CPhantom.h"

#include <QVector>

class CFanDrawable;

// A phantom made of a planar polygon extruded by a span (the solver's
// "fan.cylinder"). Points from the fourth on are projected onto the plane of
// the first three. A convex polygon is written as one shape per block; a
// concave one is split into triangles, each a shape of its own, the span's
// sign telling on which side of the triangle the extrusion goes.
class CFanPhantom : public CPhantom
{
public:
    // The unit square (0,0,0), (1,0,0), (1,1,0), (0,1,0) with span 1.
    CFanPhantom();
    ~CFanPhantom() override;

    // The stored points ("Points.<i>" for i below "PointCount", stopping at the last stored one).
    QVector<DVector3D> getBasePointList() const;
    // The stored points mapped by the phantom transform.
    QVector<DVector3D> getPointList() const;
    // One point mapped by the phantom transform; an index without a point gives (999999, 999999, 999999) mapped.
    DVector3D getPoint(qint64 index) const;
    // Stores the points made planar as the polygon ("PointCount" follows); a point that is not finite refuses the list.
    void setPointList(const QVector<DVector3D>& points);
    // The points with every point from the fourth on projected onto the plane of the first three.
    QVector<DVector3D> calcPlanarPoints(const QVector<DVector3D>& points) const;
    // Replaces a point with one given as shown; out-of-range indices are ignored.
    void setPoint(qint64 index, const DVector3D& point);
    // Replaces one coordinate of a point as seen through the item transform.
    void setPoint(qint64 index, Axis_e axis, double value);
    // Appends a point given as shown; gives it as stored after projection, shown.
    DVector3D addPoint(const DVector3D& point);
    // Removes a point; out-of-range indices are ignored.
    void removePoint(qint64 index);
    // Exchanges two points; out-of-range indices are ignored.
    void swapPoint(qint64 a, qint64 b);
    // "Span": the extrusion length.
    double getSpan() const;
    void setSpan(double span);

    // The main selectable of a view (-1: every view) with the present drawing values.
    void createSelectable(qint64 viewId) const override;
    // Refreshes the drawings.
    void updateSelectable() override;
    // A convex polygon: the common section. A concave one: the vertices once, then per
    // triangle its kill, revive and shape blocks.
    bool exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) const override;
    // The shape line of the whole fan.
    bool exportHeader(QTextStream& stream, PhantomHeader_e header) const override;
    // The shape line of one triangle (index from 0, corners as point indices), or
    // of the whole fan for triangle -1: "<command> <identifier> fan.cylinder np .. span <signed span> <side>".
    bool exportHeaderTriangle(QTextStream& stream, PhantomHeader_e header, qint64 triangle,
                              const IVector3D& corners) const;
    // "    -vertex <name>.p<i> ..." for every point.
    bool writeVertices(QTextStream& stream) const override;

protected:
    bool hasFiniteValues() const override;

private:
    // Hands the drawing values to a drawable of the kind.
    void showDrawingValues(CFanDrawable* drawable) const;
};
