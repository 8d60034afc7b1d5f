#include "selection/CPlaneCutSet.h"

#include "data/grid/SPlaneCutSet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace
{
// The distinct positions of a polygon's points (a point of a cut cell at a node
// may stand for several of the cell's edges), sorted, and their centre.
struct SFacePoints
{
    std::vector<DVector3D> positions;
    DVector3D centre;

    // False for fewer than three distinct positions (no face).
    bool take(const QVector<DVector3D>& points, const QVector<qint64>& polygon)
    {
        positions.clear();
        for (qint64 p : polygon) {
            if (p < 0 || p >= points.size())
                return false;
            const DVector3D& point = points.at(int(p));
            if (std::find(positions.begin(), positions.end(), point) == positions.end())
                positions.push_back(point);
        }
        if (positions.size() < 3)
            return false;
        std::sort(positions.begin(), positions.end(), [](const DVector3D& a, const DVector3D& b) {
            return a.x < b.x || (a.x == b.x && (a.y < b.y || (a.y == b.y && a.z < b.z)));
        });
        centre = DVector3D();
        for (const DVector3D& p : positions)
            centre += p;
        centre = centre * (1.0 / double(positions.size()));
        return true;
    }
};

// Whether two faces have the same positions, each within the tolerance of one of the other's.
bool sameFace(const std::vector<DVector3D>& a, const std::vector<DVector3D>& b, double tolerance)
{
    if (a.size() != b.size())
        return false;
    for (const DVector3D& p : a) {
        const bool found = std::any_of(b.begin(), b.end(), [&](const DVector3D& q) {
            return std::fabs(p.x - q.x) <= tolerance && std::fabs(p.y - q.y) <= tolerance &&
                   std::fabs(p.z - q.z) <= tolerance;
        });
        if (!found)
            return false;
    }
    return true;
}

// Whether a polygon's points all lie at grid nodes (weight 1 or 0 on their edge).
bool atNodes(const QVector<double>& weights, const QVector<qint64>& polygon)
{
    if (polygon.size() < 3)
        return false;
    for (qint64 p : polygon) {
        if (p < 0 || p >= weights.size())
            return false;
        const double w = weights.at(int(p));
        if (w != 1.0 && w != 0.0)
            return false;
    }
    return true;
}

// Cells of a regular lattice over space, so that faces whose centres lie
// within the tolerance of each other meet in one cell.
class CFaceLattice
{
public:
    explicit CFaceLattice(double tolerance) : m_dTolerance(tolerance), m_dStep(tolerance > 0.0 ? 4.0 * tolerance : 1.0)
    {}
    // Files an entry under every cell the box of its centre's tolerance reaches (at most eight).
    void insert(const DVector3D& centre, int entry)
    {
        const SKey low = key(centre - DVector3D(m_dTolerance, m_dTolerance, m_dTolerance));
        const SKey high = key(centre + DVector3D(m_dTolerance, m_dTolerance, m_dTolerance));
        for (qint64 i = low[0]; i <= high[0]; ++i)
            for (qint64 j = low[1]; j <= high[1]; ++j)
                for (qint64 k = low[2]; k <= high[2]; ++k)
                    m_Cells[SKey{i, j, k}].push_back(entry);
    }
    // The entries filed under the cell of a centre, or null.
    const std::vector<int>* find(const DVector3D& centre) const
    {
        const auto found = m_Cells.find(key(centre));
        return found == m_Cells.end() ? nullptr : &found->second;
    }

private:
    using SKey = std::array<qint64, 3>;
    struct SHash
    {
        size_t operator()(const SKey& k) const
        {
            return size_t(k[0]) * 73856093u ^ size_t(k[1]) * 19349663u ^ size_t(k[2]) * 83492791u;
        }
    };
    qint64 index(double v) const
    {
        const double cell = std::floor(v / m_dStep);
        return cell != cell ? 0 : qint64(std::max(-4.0e18, std::min(4.0e18, cell)));
    }
    SKey key(const DVector3D& p) const { return SKey{index(p.x), index(p.y), index(p.z)}; }

    double m_dTolerance;
    double m_dStep;
    std::unordered_map<SKey, std::vector<int>, SHash> m_Cells;
};
} // namespace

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

void CPlaneCutSet::takeOut(const SClouds& clouds, int k, const QVector<qint64>& ownFaces)
{
    if (k < 0 || k >= m_Clouds.size() || k >= clouds.points.size())
        return;
    SCloud& cloud = m_Clouds[k];
    cloud.faces.clear();
    QVector<DVector3D>& points = clouds.points[k];
    QVector<IVector3D>& first = clouds.firstNodes[k];
    QVector<IVector3D>& second = clouds.secondNodes[k];
    QVector<double>& weights = clouds.weights[k];
    QVector<IVector3D>& triangles = clouds.triangles[k];
    QVector<QVector<qint64>>& polygons = clouds.polygons[k];
    QVector<qint64>& indexList = clouds.indexLists[k];
    const int n = points.size();
    if (!ownFaces.isEmpty() && first.size() == n && second.size() == n && weights.size() == n) {
        // Each cut cell has points of its own: a point belongs to one polygon at most.
        std::vector<int> faceOf(size_t(n), -1);
        std::vector<qint64> local(size_t(n), -1);
        std::vector<char> own(size_t(polygons.size()), 0);
        for (qint64 q : ownFaces) {
            if (q < 0 || q >= polygons.size() || own[size_t(q)])
                continue;
            own[size_t(q)] = 1;
            SFace face;
            for (qint64 p : polygons.at(int(q))) {
                if (p < 0 || p >= n || (faceOf[size_t(p)] != -1 && faceOf[size_t(p)] != cloud.faces.size()))
                    continue;
                if (faceOf[size_t(p)] == -1) {
                    faceOf[size_t(p)] = cloud.faces.size();
                    local[size_t(p)] = face.points.size();
                    face.points.append(points.at(int(p)));
                    face.firstNodes.append(first.at(int(p)));
                    face.secondNodes.append(second.at(int(p)));
                    face.weights.append(weights.at(int(p)));
                }
                face.polygon.append(local[size_t(p)]);
            }
            cloud.faces.append(face);
        }
        // The points left, moved down over those taken.
        std::vector<qint64> moved(size_t(n), -1);
        int kept = 0;
        for (int p = 0; p < n; ++p) {
            if (faceOf[size_t(p)] != -1)
                continue;
            moved[size_t(p)] = kept;
            points[kept] = points.at(p);
            first[kept] = first.at(p);
            second[kept] = second.at(p);
            weights[kept] = weights.at(p);
            ++kept;
        }
        points.resize(kept);
        first.resize(kept);
        second.resize(kept);
        weights.resize(kept);
        const auto inRange = [n](qint64 p) { return p >= 0 && p < n; };
        int t = 0;
        for (const IVector3D& triangle : QVector<IVector3D>(triangles)) {
            const qint64 corners[3] = {triangle.i, triangle.j, triangle.k};
            if (!inRange(corners[0]) || !inRange(corners[1]) || !inRange(corners[2]))
                continue;
            const int face = faceOf[size_t(corners[0])];
            if (face != -1) {
                if (faceOf[size_t(corners[1])] == face && faceOf[size_t(corners[2])] == face)
                    cloud.faces[face].triangles.append(
                        IVector3D(local[size_t(corners[0])], local[size_t(corners[1])], local[size_t(corners[2])]));
                continue;
            }
            if (faceOf[size_t(corners[1])] != -1 || faceOf[size_t(corners[2])] != -1)
                continue;
            triangles[t++] = IVector3D(moved[size_t(corners[0])], moved[size_t(corners[1])], moved[size_t(corners[2])]);
        }
        triangles.resize(t);
        int m = 0;
        for (int q = 0; q < polygons.size(); ++q) {
            if (own[size_t(q)])
                continue;
            QVector<qint64> polygon = std::move(polygons[q]);
            for (qint64& p : polygon)
                p = inRange(p) ? moved[size_t(p)] : -1;
            polygon.removeAll(-1);
            polygons[m++] = std::move(polygon);
        }
        polygons.resize(m);
        QVector<qint64> listed;
        listed.reserve(indexList.size());
        for (qint64 p : indexList)
            if (inRange(p) && moved[size_t(p)] != -1)
                listed.append(moved[size_t(p)]);
        indexList = listed;
    }
    cloud.points = points.size();
    cloud.triangles = triangles.size();
    cloud.polygons = polygons.size();
}

void CPlaneCutSet::resolve(const SClouds& clouds)
{
    const int count = std::min(m_Clouds.size(), clouds.points.size());
    bool faces = false;
    for (int k = 0; k < count; ++k) {
        const SCloud& cloud = m_Clouds.at(k);
        // Drop the faces put back before.
        if (clouds.points[k].size() > cloud.points) {
            clouds.points[k].resize(cloud.points);
            clouds.firstNodes[k].resize(cloud.points);
            clouds.secondNodes[k].resize(cloud.points);
            clouds.weights[k].resize(cloud.points);
        }
        if (clouds.triangles[k].size() > cloud.triangles)
            clouds.triangles[k].resize(cloud.triangles);
        if (clouds.polygons[k].size() > cloud.polygons)
            clouds.polygons[k].resize(cloud.polygons);
        faces = faces || !cloud.faces.isEmpty();
    }
    if (!faces)
        return;

    // Every face kept apart, in cloud and face order, filed by its centre.
    struct SEntry
    {
        int cloud;
        int face;
        SFacePoints at;
        bool matchable = false;
        bool below = false;
        bool kept = false;
    };
    const double tolerance = std::max(m_dCutTolerance, 0.0);
    std::vector<SEntry> entries;
    CFaceLattice lattice(tolerance);
    for (int k = 0; k < count; ++k) {
        const QVector<SFace>& own = m_Clouds.at(k).faces;
        for (int f = 0; f < own.size(); ++f) {
            SEntry entry{k, f, {}};
            // A face of fewer than three distinct points (a collapsed one) covers nothing to share.
            entry.matchable = entry.at.take(own.at(f).points, own.at(f).polygon);
            if (entry.matchable)
                lattice.insert(entry.at.centre, int(entries.size()));
            entries.push_back(std::move(entry));
        }
    }
    // Faces on the plane that cells below it give, in any cloud: polygons of three or more nodes.
    SFacePoints polygon;
    for (int k = 0; k < count; ++k) {
        const QVector<DVector3D>& points = clouds.points.at(k);
        const QVector<double>& weights = clouds.weights.at(k);
        for (const QVector<qint64>& list : clouds.polygons.at(k)) {
            if (!atNodes(weights, list) || !polygon.take(points, list))
                continue;
            if (const std::vector<int>* near = lattice.find(polygon.centre)) {
                for (int e : *near)
                    if (!entries[size_t(e)].below &&
                        sameFace(entries[size_t(e)].at.positions, polygon.positions, tolerance))
                        entries[size_t(e)].below = true;
            }
        }
    }
    for (size_t e = 0; e < entries.size(); ++e) {
        SEntry& entry = entries[e];
        if (entry.below)
            continue;
        bool taken = false;
        const std::vector<int>* near = entry.matchable ? lattice.find(entry.at.centre) : nullptr;
        if (near) {
            for (int other : *near)
                taken = taken || (size_t(other) < e && entries[size_t(other)].kept &&
                                  sameFace(entries[size_t(other)].at.positions, entry.at.positions, tolerance));
        }
        entry.kept = !taken;
    }
    // The kept faces at the ends of their clouds' lists.
    for (const SEntry& entry : entries) {
        if (!entry.kept)
            continue;
        const SFace& face = m_Clouds.at(entry.cloud).faces.at(entry.face);
        const qint64 start = clouds.points[entry.cloud].size();
        clouds.points[entry.cloud] += face.points;
        clouds.firstNodes[entry.cloud] += face.firstNodes;
        clouds.secondNodes[entry.cloud] += face.secondNodes;
        clouds.weights[entry.cloud] += face.weights;
        for (const IVector3D& t : face.triangles)
            clouds.triangles[entry.cloud].append(IVector3D(t.i + start, t.j + start, t.k + start));
        QVector<qint64> list = face.polygon;
        for (qint64& p : list)
            p += start;
        clouds.polygons[entry.cloud].append(list);
    }
}
