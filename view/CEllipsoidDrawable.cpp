/*
 * Generates an ellipsoid of revolution as one square grid of points, with i running around the x
 * axis and j along it, both from 1.
 */
#include "view/CEllipsoidDrawable.h"

#include <cmath>

CEllipsoidDrawable::CEllipsoidDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CPhantomDrawable(simulationId, viewId, itemId, 1)
{}

CEllipsoidDrawable::CEllipsoidDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, double a, double b)
    : CPhantomDrawable(simulationId, viewId, itemId, 1), m_dA(a), m_dB(b)
{}

qint64 CEllipsoidDrawable::getImax(qint64 surface) const
{
    Q_UNUSED(surface);
    return 36 * (getDetail() + 1);
}

qint64 CEllipsoidDrawable::getJmax(qint64 surface) const
{
    return getImax(surface);
}

bool CEllipsoidDrawable::getIsValidSurface(qint64 surface) const
{
    return surface == 0;
}

void CEllipsoidDrawable::getPoint(double* out, qint64 i, qint64 j, qint64 surface) const
{
    if (surface != 0) {
        out[0] = out[1] = out[2] = 0.0;
        return;
    }
    const qint64 n = getImax(surface);
    // The first and last i give the angles 0 and 2 pi, so the seam is covered twice and the
    // surface closes.
    const double theta = 2.0 * M_PI * double(i - 1) / double(n - 1);
    // Rows are evenly spaced in x, not in angle. At j = 1 and j = n, h is -A and A, rho is 0 and
    // the whole row falls on a pole.
    const double h = double(j - 1) * 2.0 * m_dA / double(n - 1) - m_dA;
    // Rounding at the poles must not take the root of a negative number.
    const double rho = m_dB * std::sqrt(qMax(0.0, 1.0 - h * h / (m_dA * m_dA)));
    out[0] = m_dA + h;
    out[1] = rho * std::cos(theta);
    out[2] = rho * std::sin(theta);
}
