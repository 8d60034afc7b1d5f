/*
 * Stores a segment by value for picking and answers which side of an axis plane it lies on and
 * whether it meets a circle or rectangle.
 */
#include "view/CGLLine.h"

#include "core/CIntersect.h"

CGLLine::CGLLine(qint64 drawableId, const double* p0, const qint64* ijk0, const double* p1, const qint64* ijk1,
                 bool flag)
    : CGLItem(drawableId, 2, flag), m_Position{{p0[0], p0[1], p0[2]}, {p1[0], p1[1], p1[2]}},
      m_IJK{{ijk0[0], ijk0[1], ijk0[2]}, {ijk1[0], ijk1[1], ijk1[2]}}
{}

double CGLLine::splitSide(const qint64& axis, const double& value) const
{
    const double d0 = m_Position[0][axis] - value;
    const double d1 = m_Position[1][axis] - value;
    // A positive product means both ends lie strictly on one side, and the sign of d0 tells which.
    // Ends at 1 and 3 give 1 for the plane at 0, but 0 for the plane at 2, which they straddle.
    return d0 * d1 > 0.0 ? d0 : 0.0;
}

bool CGLLine::isInCircle(const DMatrix4x4& m, const double* centre, const double& radius2) const
{
    return CIntersect::CircleLine(m, centre, radius2, m_Position[0], m_Position[1]);
}

bool CGLLine::isInRect(const DMatrix4x4& m, const double* lo, const double* hi) const
{
    return CIntersect::RectLine(m, lo, hi, m_Position[0], m_Position[1]);
}

int CGLLine::cornerPositions(const double** p) const
{
    // These point into the item itself, so they hold only while it lives.
    p[0] = m_Position[0];
    p[1] = m_Position[1];
    return 2;
}
