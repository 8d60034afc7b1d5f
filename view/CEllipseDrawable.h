#pragma once

#include "view/CPhantomDrawable.h"

// An elliptic cylinder phantom: the ellipse of half axes A (x) and B (y) in
// the plane z = 0, from x = 0 to 2A, extruded by the span along z.
class CEllipseDrawable : public CPhantomDrawable
{
public:
    CEllipseDrawable(qint64 simulationId, qint64 viewId, qint64 itemId);
    CEllipseDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, double a, double b, double span);

    qint64 getImax(qint64 surface) const override;
    qint64 getJmax(qint64 surface) const override;
    bool getIsValidSurface(qint64 surface) const override;
    void getPoint(double* out, qint64 i, qint64 j, qint64 surface) const override;
    using CPhantomDrawable::getPoint;

    void setA(double a) { setSize(m_dA, a); }
    void setB(double b) { setSize(m_dB, b); }
    void setSpan(double span) { setSize(m_dSpan, span); }

    double m_dA = 0.5;
    double m_dB = 0.25;
    double m_dSpan = 1.0;
};
