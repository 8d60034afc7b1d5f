/*
 * Keeps one record per cloud, found by the cloud's position, so that the clouds of a plane share
 * one tolerance and settle together which faces on the plane each one keeps. The boxes set per
 * cloud are joined by boxTolerance; the faces noted after each cut are weighed against the other
 * cuts by resolve, which writes back what is left. Records must be appended and removed in step
 * with the caller's clouds, since the position alone ties them together.
 */
#include "selection/CPlaneCutSet.h"

#include "data/grid/CPlaneCutCover.h"
#include "data/grid/SPlaneCut.h"
#include "data/grid/SPlaneCutSet.h"

#include <algorithm>
#include <cmath>

void CPlaneCutSet::appendCloud()
{
    m_Clouds.append(SCloud());
}

void CPlaneCutSet::removeClouds(const QVector<bool>& going)
{
    QVector<SCloud> kept;
    kept.reserve(m_Clouds.size());
    // A cloud past the end of going is kept. Those that stay move up: with {true, false} cloud 1
    // becomes cloud 0.
    for (int k = 0; k < m_Clouds.size(); ++k)
        if (k >= going.size() || !going.at(k))
            kept.append(m_Clouds.at(k));
    m_Clouds = kept;
}

void CPlaneCutSet::setBox(int k, const DVector3D& minimum, const DVector3D& maximum)
{
    if (k < 0 || k >= m_Clouds.size())
        return;
    m_Clouds[k].boxMinimum = minimum;
    m_Clouds[k].boxMaximum = maximum;
    m_Clouds[k].hasBox = true;
}

bool CPlaneCutSet::box(int k, DVector3D& minimum, DVector3D& maximum) const
{
    if (!hasBox(k))
        return false;
    minimum = m_Clouds.at(k).boxMinimum;
    maximum = m_Clouds.at(k).boxMaximum;
    return true;
}

void CPlaneCutSet::forgetBox(int k)
{
    if (k >= 0 && k < m_Clouds.size())
        m_Clouds[k].hasBox = false;
}

void CPlaneCutSet::forgetBoxes()
{
    for (SCloud& cloud : m_Clouds)
        cloud.hasBox = false;
}

double CPlaneCutSet::boxTolerance() const
{
    bool found = false;
    DVector3D low;
    DVector3D high;
    for (const SCloud& cloud : m_Clouds) {
        const DVector3D& a = cloud.boxMinimum;
        const DVector3D& b = cloud.boxMaximum;
        // Skips an empty box, such as the default one, and a box with a NaN, for which the
        // comparison fails. A forgotten box keeps its corners and still counts.
        if (!(a.x <= b.x && a.y <= b.y && a.z <= b.z))
            continue;
        low = found ? DVector3D(std::min(low.x, a.x), std::min(low.y, a.y), std::min(low.z, a.z)) : a;
        high = found ? DVector3D(std::max(high.x, b.x), std::max(high.y, b.y), std::max(high.z, b.z)) : b;
        found = true;
    }
    return found ? SPlaneCutSet::toleranceFor((high - low).length()) : 0.0;
}

void CPlaneCutSet::setFacesFromAbove(int k, const QVector<qint64>& faces)
{
    if (k < 0 || k >= m_Clouds.size())
        return;
    m_Clouds[k].fromAbove = faces;
    m_Clouds[k].dropped = false;
}

bool CPlaneCutSet::hasFacesFromAbove() const
{
    return std::any_of(m_Clouds.constBegin(), m_Clouds.constEnd(),
                       [](const SCloud& cloud) { return !cloud.fromAbove.isEmpty(); });
}

std::vector<char> CPlaneCutSet::resolve(const std::vector<SPlaneCut*>& cuts, const double* plane,
                                        const std::function<std::vector<char>(int)>& open)
{
    const int count = std::min(m_Clouds.size(), int(cuts.size()));
    std::vector<SPlaneCut*> taken(cuts.begin(), cuts.begin() + count);
    for (int k = 0; k < count; ++k)
        taken[size_t(k)]->facesFromAbove = m_Clouds.at(k).fromAbove;
    const std::vector<char> dropped = CPlaneCutCover::dropCovered(taken, plane, std::max(m_dCutTolerance, 0.0), open);
    for (int k = 0; k < count; ++k) {
        if (!dropped[size_t(k)])
            continue;
        m_Clouds[k].fromAbove = taken[size_t(k)]->facesFromAbove;
        m_Clouds[k].dropped = true;
    }
    // Sized to the cuts, not the clouds: a cut without a cloud of its own keeps 0.
    std::vector<char> result(cuts.size(), 0);
    std::copy(dropped.begin(), dropped.begin() + std::min(dropped.size(), result.size()), result.begin());
    return result;
}
