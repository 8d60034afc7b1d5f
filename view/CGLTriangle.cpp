/*
 * Holds a triangle's corners by value for picking, sorts it against axis planes and leaves the
 * circle and rectangle tests to CIntersect.
 */
#include "view/CGLTriangle.h"

#include "core/CIntersect.h"

CGLTriangle::CGLTriangle(qint64 drawableId, const double* const* positions, const qint64* const* ijks, bool flag)
    : CGLItem(drawableId, 4, flag)
{
    // The corners are copied, so the caller's arrays may go once the constructor returns.
    for (int corner = 0; corner < 3; ++corner)
        for (int c = 0; c < 3; ++c) {
            m_Position[corner][c] = positions[corner][c];
            m_IJK[corner][c] = ijks[corner][c];
        }
}

double CGLTriangle::splitSide(const qint64& axis, const double& value) const
{
    const double d0 = m_Position[0][axis] - value;
    const double d1 = m_Position[1][axis] - value;
    const double d2 = m_Position[2][axis] - value;
    // The tests are strict, so a triangle that merely touches the plane counts as crossing it.
    // Corners at 1, 2 and 3 give 1 for the plane at 0 and 0 for the plane at 1. The size is the
    // first corner's distance, not the nearest one's.
    return (d0 > 0.0 && d1 > 0.0 && d2 > 0.0) || (d0 < 0.0 && d1 < 0.0 && d2 < 0.0) ? d0 : 0.0;
}

bool CGLTriangle::isInCircle(const DMatrix4x4& m, const double* centre, const double& radius2) const
{
    return CIntersect::CircleTriangle(m, centre, radius2, m_Position[0], m_Position[1], m_Position[2]);
}

bool CGLTriangle::isInRect(const DMatrix4x4& m, const double* lo, const double* hi) const
{
    return CIntersect::RectTriangle(m, lo, hi, m_Position[0], m_Position[1], m_Position[2]);
}

int CGLTriangle::cornerPositions(const double** p) const
{
    p[0] = m_Position[0];
    p[1] = m_Position[1];
    p[2] = m_Position[2];
    return 3;
}
