/*
 * Keeps a copy of one position and its indices for picking, and passes the circle and rectangle
 * tests on to CIntersect.
 */
#include "view/CGLPoint.h"

#include "core/CIntersect.h"

CGLPoint::CGLPoint(qint64 drawableId, const double* position, const qint64* ijk, double value, bool flag)
    : CGLItem(drawableId, 1, flag), m_Position{position[0], position[1], position[2]}, m_IJK{ijk[0], ijk[1], ijk[2]},
      m_dValue(value)
{}

double CGLPoint::splitSide(const qint64& axis, const double& value) const
{
    // The signed distance from the plane, 0 only when the point lies on it: 2.5 against 2 gives
    // 0.5.
    return m_Position[axis] - value;
}

bool CGLPoint::isInCircle(const DMatrix4x4& m, const double* centre, const double& radius2) const
{
    return CIntersect::CirclePoint(m, centre, radius2, m_Position);
}

bool CGLPoint::isInRect(const DMatrix4x4& m, const double* lo, const double* hi) const
{
    return CIntersect::RectPoint(m, lo, hi, m_Position);
}

int CGLPoint::cornerPositions(const double** p) const
{
    // The caller gets a pointer to the item's own position, valid only as long as the item.
    p[0] = m_Position;
    return 1;
}
