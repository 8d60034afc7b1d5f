#pragma once

#include "view/CPhantomDrawable.h"

#include <QPointF>

// A cylinder phantom along x: outer wall, inner wall and two end rings; a
// radius pair holds the inner (x) and outer (y) radius at one end.
class CCylinderDrawable : public CPhantomDrawable
{
public:
    CCylinderDrawable(qint64 simulationId, qint64 viewId, qint64 itemId);
    CCylinderDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, const QPointF& r0, const QPointF& r1,
                      double span);

    qint64 getImax(qint64 surface) const override;
    qint64 getJmax(qint64 surface) const override;
    bool getIsValidSurface(qint64 surface) const override;
    void getPoint(double* out, qint64 i, qint64 j, qint64 surface) const override;
    using CPhantomDrawable::getPoint;

    // Radii at the first and the second end; nothing when fuzzily equal to the present pair.
    void setR0(const QPointF& r0);
    void setR1(const QPointF& r1);
    void setR0Inner(double radius);
    void setR0Outer(double radius);
    void setR1Inner(double radius);
    void setR1Outer(double radius);
    void setSpan(double span);

    QPointF m_R0 = QPointF(0.0, 0.5);
    QPointF m_R1 = QPointF(0.0, 0.5);
    double m_dSpan = 1.0;
};
