/*
 * Works out the points of an elliptic cylinder on request, surface by surface. Surface 0 is the
 * wall, 1 and 2 are the end caps, and each is a grid of getImax by 2 points with indices from 1.
 * Only the sizes are stored, so getPoint computes every point afresh.
 */
#include "view/CEllipseDrawable.h"

#include <cmath>

CEllipseDrawable::CEllipseDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CPhantomDrawable(simulationId, viewId, itemId, 3)
{}

CEllipseDrawable::CEllipseDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, double a, double b, double span)
    : CPhantomDrawable(simulationId, viewId, itemId, 3), m_dA(a), m_dB(b), m_dSpan(span)
{}

qint64 CEllipseDrawable::getImax(qint64 surface) const
{
    Q_UNUSED(surface);
    // The count is odd so that both halves of the outline get equal steps: at detail 0, 37 points,
    // with x = 2A at point 19 and 18 steps on either side.
    return 36 * (getDetail() + 1) + 1;
}

qint64 CEllipseDrawable::getJmax(qint64 surface) const
{
    Q_UNUSED(surface);
    return 2;
}

bool CEllipseDrawable::getIsValidSurface(qint64 surface) const
{
    return surface >= 0 && surface <= 2;
}

void CEllipseDrawable::getPoint(double* out, qint64 i, qint64 j, qint64 surface) const
{
    out[0] = out[1] = out[2] = 0.0;
    if (surface < 0 || surface > 2)
        return;
    // The outline runs along y >= 0 from (0, 0) to (2A, 0) and back along y <= 0, evenly spaced in x.
    const qint64 imax = getImax(surface);
    const qint64 m = (imax + 1) / 2;
    double u, sign;
    if (i <= m) {
        u = 2.0 * m_dA * double(i - 1) / double(m - 1) - m_dA;
        sign = 1.0;
    } else {
        // At i = imax this is -A again, which closes the outline on its first point.
        u = m_dA - 2.0 * m_dA * double(i - m) / double(imax - m);
        sign = -1.0;
    }
    const double x = m_dA + u;
    const double y = sign * m_dB * std::sqrt(qMax(0.0, 1.0 - u * u / (m_dA * m_dA)));
    const bool first = j == 1;
    switch (surface) {
    case 0:
        out[0] = x;
        out[1] = y;
        out[2] = first ? 0.0 : m_dSpan;
        break;
    case 1:
        // Row j = 1 collapses to the centre (A, 0), so the grid becomes a fan out to the rim.
        out[0] = first ? m_dA : x;
        out[1] = first ? 0.0 : y;
        out[2] = 0.0;
        break;
    default:
        out[0] = first ? m_dA : x;
        out[1] = first ? 0.0 : y;
        out[2] = m_dSpan;
        break;
    }
}
