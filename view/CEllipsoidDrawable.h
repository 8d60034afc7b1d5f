#pragma once

#include "view/CPhantomDrawable.h"

// An ellipsoid phantom of revolution about x, from x = 0 to x = 2A, radius B.
class CEllipsoidDrawable : public CPhantomDrawable
{
public:
    CEllipsoidDrawable(qint64 simulationId, qint64 viewId, qint64 itemId);
    CEllipsoidDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, double a, double b);

    qint64 getImax(qint64 surface) const override;
    qint64 getJmax(qint64 surface) const override;
    bool getIsValidSurface(qint64 surface) const override;
    void getPoint(double* out, qint64 i, qint64 j, qint64 surface) const override;
    using CPhantomDrawable::getPoint;

    void setA(double a) { setSize(m_dA, a); }
    void setB(double b) { setSize(m_dB, b); }

    double m_dA = 0.5;
    double m_dB = 0.25;
};
