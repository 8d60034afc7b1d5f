#include "selection/CPlaneCutSet.h"

#include "data/grid/CPlaneCutCover.h"
#include "data/grid/SPlaneCutSet.h"

#include <algorithm>
#include <cmath>

void CPlaneCutSet::appendCloud()
{
    m_Clouds.append(SCloud());
}

void CPlaneCutSet::removeCloud(int k)
{
    if (k >= 0 && k < m_Clouds.size())
        m_Clouds.remove(k);
}

void CPlaneCutSet::setBox(int k, const DVector3D& minimum, const DVector3D& maximum)
{
    if (k < 0 || k >= m_Clouds.size())
        return;
    m_Clouds[k].boxMinimum = minimum;
    m_Clouds[k].boxMaximum = maximum;
    m_Clouds[k].hasBox = true;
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

void CPlaneCutSet::resolve(const SClouds& clouds, const double* plane,
                           const std::function<std::vector<char>(int)>& open)
{
    const int count = std::min(m_Clouds.size(), clouds.points.size());
    bool faces = false;
    bool others = false;
    for (int k = 0; k < count; ++k) {
        faces = faces || !m_Clouds.at(k).fromAbove.isEmpty();
        others = others || clouds.polygons.at(k).size() > m_Clouds.at(k).fromAbove.size();
    }
    // Faces from above with no cell below anywhere (an outer face) all stay.
    if (!faces || !others)
        return;
    CPlaneCutCover cover(plane, std::max(m_dCutTolerance, 0.0));
    for (int k = 0; k < count; ++k) {
        // Only the polygons of cells below cover: a cloud of none needs no hole values.
        const bool covers = clouds.polygons.at(k).size() > m_Clouds.at(k).fromAbove.size();
        cover.addCut(clouds.points[k].constData(), clouds.polygons[k], m_Clouds.at(k).fromAbove,
                     open && covers ? open(k) : std::vector<char>());
    }
    const QVector<QVector<qint64>> covered = cover.covered();
    for (int k = 0; k < count; ++k) {
        const QVector<qint64>& drop = covered.at(k);
        if (drop.isEmpty())
            continue;
        SCloud& cloud = m_Clouds[k];
        // The faces that stay, at their places after the drop.
        QVector<qint64> kept;
        int d = 0;
        for (qint64 q : cloud.fromAbove) {
            while (d < drop.size() && drop.at(d) < q)
                ++d;
            if (d < drop.size() && drop.at(d) == q)
                continue;
            kept.append(q - d);
        }
        qint64 points = clouds.points[k].size();
        qint64 edges = clouds.indexLists[k].size();
        CPlaneCutCover::drop({clouds.points[k].data(), clouds.firstNodes[k].data(), clouds.secondNodes[k].data(),
                              clouds.weights[k].data(), points, clouds.triangles[k], clouds.polygons[k],
                              clouds.indexLists[k].data(), edges},
                             drop);
        clouds.points[k].resize(int(points));
        clouds.firstNodes[k].resize(int(points));
        clouds.secondNodes[k].resize(int(points));
        clouds.weights[k].resize(int(points));
        clouds.indexLists[k].resize(int(edges));
        cloud.fromAbove = kept;
        cloud.dropped = true;
    }
}
