/*
 * Turns an editable list of points into an extruded polygon whose surfaces are computed on demand
 * by getPoint. Surfaces 0 and 1 are the two caps and surface k + 2 is the wall from point k to the
 * next. The edits keep two derived values in step with the list: the normal, which depends on the
 * first three points alone, and the surface count, which is the number of points plus 2.
 */
#include "view/CFanDrawable.h"

CFanDrawable::CFanDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CPhantomDrawable(simulationId, viewId, itemId, 5),
      m_PointList({DVector3D(0, 0, 0), DVector3D(0, 1, 0), DVector3D(1, 0, 0)})
{}

CFanDrawable::CFanDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, const QVector<DVector3D>& points,
                           double span)
    : CPhantomDrawable(simulationId, viewId, itemId, points.size() + 2), m_PointList(points), m_dSpan(span),
      m_Normal(1.0, 0.0, 0.0)
{
    // With fewer than three points no plane is defined, and the normal stays (1, 0, 0).
    if (m_PointList.size() > 2)
        updateNormal();
}

void CFanDrawable::updateNormal()
{
    // The order of the factors sets the extrusion side: for (0,0,0), (0,1,0), (1,0,0) it gives +z.
    // Swapping P1 and P2 would turn the normal round.
    m_Normal = DVector3D::crossProduct(m_PointList.at(2) - m_PointList.at(0), m_PointList.at(1) - m_PointList.at(0))
                   .normalized();
}

const DVector3D& CFanDrawable::point(qint64 index) const
{
    // The wrap lets the last wall close the polygon: with 4 points, surface 5 runs from point(3)
    // to point(4), which is P0. The list must not be empty, as its size is the divisor.
    return m_PointList.at(int(index % m_PointList.size()));
}

qint64 CFanDrawable::getImax(qint64 surface) const
{
    return surface == 0 || surface == 1 ? m_PointList.size() : 2;
}

qint64 CFanDrawable::getJmax(qint64 surface) const
{
    Q_UNUSED(surface);
    return 2;
}

bool CFanDrawable::getIsValidSurface(qint64 surface) const
{
    return surface >= 0 && surface <= m_PointList.size() + 1;
}

void CFanDrawable::getPoint(double* out, qint64 i, qint64 j, qint64 surface) const
{
    const qint64 n = m_PointList.size();
    DVector3D p;
    if (n > 0 && (surface == 0 || surface == 1) && i >= 1 && i <= n) {
        // Row j = 1 repeats P0 for every i, so the cap becomes a fan around it.
        p = j == 1 ? m_PointList.at(0) : m_PointList.at(int(i - 1));
        if (surface == 1)
            p = p + m_Normal * m_dSpan;
    } else if (n > 0 && surface >= 2 && surface <= n + 1) {
        // On a wall, i picks the start or end of the edge and j the base or the lifted side.
        p = i == 1 ? point(surface - 2) : point(surface - 1);
        if (j != 1)
            p = p + m_Normal * m_dSpan;
    }
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

void CFanDrawable::setPointList(const QVector<DVector3D>& points)
{
    SceneRevision::touch();
    // The sharing test is cheap and spares comparing the points one by one when both lists use the
    // same data.
    if (points.isSharedWith(m_PointList) || points == m_PointList)
        return;
    m_PointList = points;
    if (m_PointList.size() > 2)
        updateNormal();
    setSurfaceCount(m_PointList.size() + 2);
    setAllOutdated();
}

void CFanDrawable::setPoint(qint64 index, const DVector3D& point)
{
    SceneRevision::touch();
    if (index < 0 || index >= m_PointList.size() || m_PointList.at(int(index)) == point)
        return;
    m_PointList[int(index)] = point;
    // Points from index 3 on do not enter the normal, so moving them leaves it as it is.
    if (index < 3 && m_PointList.size() >= 3)
        updateNormal();
    setAllOutdated();
}

void CFanDrawable::setPoint(qint64 index, Axis_e axis, double value)
{
    SceneRevision::touch();
    if (index < 0 || index >= m_PointList.size())
        return;
    DVector3D moved = m_PointList.at(int(index));
    (axis == X ? moved.x : axis == Y ? moved.y : moved.z) = value;
    // Going through the other overload keeps the test for an unchanged point and the normal update
    // in one place.
    setPoint(index, moved);
}

void CFanDrawable::addPoint(const DVector3D& point)
{
    SceneRevision::touch();
    m_PointList.append(point);
    // Only the third point completes the plane; later ones are appended behind the three that
    // define it.
    if (m_PointList.size() == 3)
        updateNormal();
    setSurfaceCount(m_PointList.size() + 2);
}

void CFanDrawable::removePoint(qint64 index)
{
    SceneRevision::touch();
    if (index < 0 || index >= m_PointList.size())
        return;
    m_PointList.remove(int(index));
    // Removing one of the first three moves a later point into their place. If fewer than three
    // remain, the last normal is kept.
    if (index < 3 && m_PointList.size() >= 3)
        updateNormal();
    setSurfaceCount(m_PointList.size() + 2);
}

void CFanDrawable::swapPoint(qint64 first, qint64 second)
{
    const qint64 n = m_PointList.size();
    if (first < 0 || first >= n || second < 0 || second >= n)
        return;
    std::swap(m_PointList[int(first)], m_PointList[int(second)]);
    if ((first < 3 || second < 3) && n >= 3)
        updateNormal();
    setAllOutdated();
}
