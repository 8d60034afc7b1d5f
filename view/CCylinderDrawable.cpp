/*
 * Describes a tube along x as up to four parametric surfaces: the base class asks for their grid
 * sizes, whether they exist, and their points. Surface 0 is the outer wall, 1 the inner wall, 2
 * and 3 the rings at x = 0 and x = span. The setters pass each changed size on through setSize.
 */
#include "view/CCylinderDrawable.h"

#include <cmath>

CCylinderDrawable::CCylinderDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CPhantomDrawable(simulationId, viewId, itemId, 4)
{}

CCylinderDrawable::CCylinderDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, const QPointF& r0,
                                     const QPointF& r1, double span)
    : CPhantomDrawable(simulationId, viewId, itemId, 4), m_R0(r0), m_R1(r1), m_dSpan(span)
{}

qint64 CCylinderDrawable::getImax(qint64 surface) const
{
    Q_UNUSED(surface);
    // The count includes the seam point twice: detail 0 gives 18 points and so 17 segments around.
    return 18 * (getDetail() + 1);
}

qint64 CCylinderDrawable::getJmax(qint64 surface) const
{
    Q_UNUSED(surface);
    return 2;
}

bool CCylinderDrawable::getIsValidSurface(qint64 surface) const
{
    switch (surface) {
    case 0:
        return true;
    case 1:
        // The inner wall is left out only when both inner radii are zero; a ring is left out when
        // its two radii are equal.
        return m_R0.x() != 0.0 || m_R1.x() != 0.0;
    case 2:
        return m_R0.y() != m_R0.x();
    case 3:
        return m_R1.y() != m_R1.x();
    default:
        return false;
    }
}

void CCylinderDrawable::getPoint(double* out, qint64 i, qint64 j, qint64 surface) const
{
    double x = 0.0, r = 0.0;
    const bool first = j == 1;
    switch (surface) {
    case 0:
        x = first ? 0.0 : m_dSpan;
        r = first ? m_R0.y() : m_R1.y();
        break;
    case 1:
        x = first ? 0.0 : m_dSpan;
        r = first ? m_R0.x() : m_R1.x();
        break;
    case 2:
        x = 0.0;
        r = first ? m_R0.x() : m_R0.y();
        break;
    case 3:
        x = m_dSpan;
        r = first ? m_R1.x() : m_R1.y();
        break;
    default:
        out[0] = out[1] = out[2] = 0.0;
        return;
    }
    // Here i runs from 1 to getImax, so the angle goes from 0 at i = 1 to a full turn at the last
    // i, which closes the surface.
    const double theta = 2.0 * M_PI * double(i - 1) / double(getImax(surface) - 1);
    out[0] = x;
    out[1] = r * std::cos(theta);
    out[2] = r * std::sin(theta);
}

void CCylinderDrawable::setR0(const QPointF& r0)
{
    SceneRevision::touch();
    if (r0 == m_R0)
        return;
    // The pair is split so that each radius goes through its own setter.
    setR0Inner(r0.x());
    setR0Outer(r0.y());
}

void CCylinderDrawable::setR1(const QPointF& r1)
{
    SceneRevision::touch();
    if (r1 == m_R1)
        return;
    setR1Inner(r1.x());
    setR1Outer(r1.y());
}

void CCylinderDrawable::setR0Inner(double radius)
{
    SceneRevision::touch();
    setSize(m_R0.rx(), radius);
}

void CCylinderDrawable::setR0Outer(double radius)
{
    SceneRevision::touch();
    setSize(m_R0.ry(), radius);
}

void CCylinderDrawable::setR1Inner(double radius)
{
    SceneRevision::touch();
    setSize(m_R1.rx(), radius);
}

void CCylinderDrawable::setR1Outer(double radius)
{
    SceneRevision::touch();
    setSize(m_R1.ry(), radius);
}

void CCylinderDrawable::setSpan(double span)
{
    SceneRevision::touch();
    setSize(m_dSpan, span);
}
