#pragma once

#include "core/Axis.h"
#include "view/CPhantomDrawable.h"

// A fan phantom: the polygon P0 .. Pn-1 extruded by the span along its unit
// normal N = normalize((P2 - P0) x (P1 - P0)): bottom and top fans around P0
// and one side wall per edge (n + 2 surfaces).
class CFanDrawable : public CPhantomDrawable
{
public:
    CFanDrawable(qint64 simulationId, qint64 viewId, qint64 itemId);
    CFanDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, const QVector<DVector3D>& points, double span);

    qint64 getImax(qint64 surface) const override;
    qint64 getJmax(qint64 surface) const override;
    bool getIsValidSurface(qint64 surface) const override;
    void getPoint(double* out, qint64 i, qint64 j, qint64 surface) const override;
    using CPhantomDrawable::getPoint;

    // Replaces the points (nothing when equal), with the normal from three or more points.
    void setPointList(const QVector<DVector3D>& points);
    void setSpan(double span) { setSize(m_dSpan, span); }
    // Edits of one point; an index outside the list is ignored.
    void setPoint(qint64 index, const DVector3D& point);
    void setPoint(qint64 index, Axis_e axis, double value);
    void addPoint(const DVector3D& point);
    void removePoint(qint64 index);
    void swapPoint(qint64 first, qint64 second);

    const QVector<DVector3D>& getPointList() const { return m_PointList; }
    const DVector3D& getNormal() const { return m_Normal; }

    QVector<DVector3D> m_PointList;
    double m_dSpan = 1.0;
    DVector3D m_Normal = DVector3D(0.0, 0.0, 1.0);

private:
    // Recomputes the normal from the first three points (at least three must exist).
    void updateNormal();
    // The point with a wrapped index.
    const DVector3D& point(qint64 index) const;
};
