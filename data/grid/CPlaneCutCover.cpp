#include "data/grid/CPlaneCutCover.h"

#include <algorithm>
#include <cmath>

namespace
{
// A polygon of a cell below: its cut, its place in the cut's list and its box in plane coordinates.
struct SCover
{
    int cut;
    int polygon;
    double lo[2];
    double hi[2];
};

// Whether the point (u, v) lies in the polygon of the corners (us, vs), its
// edges widened by the tolerance: within a tolerance of an edge, or inside by
// the number of edges a ray to +u crosses.
bool holds(double u, double v, const std::vector<double>& us, const std::vector<double>& vs, double tolerance)
{
    const size_t n = us.size();
    bool inside = false;
    for (size_t a = 0, b = n - 1; a < n; b = a++) {
        const double du = us[a] - us[b], dv = vs[a] - vs[b];
        const double length2 = du * du + dv * dv;
        // The nearest point of the edge.
        double t = length2 > 0.0 ? ((u - us[b]) * du + (v - vs[b]) * dv) / length2 : 0.0;
        t = std::max(0.0, std::min(1.0, t));
        const double eu = us[b] + t * du - u, ev = vs[b] + t * dv - v;
        if (eu * eu + ev * ev <= tolerance * tolerance)
            return true;
        if ((vs[a] > v) != (vs[b] > v) && u < us[b] + (v - vs[b]) * du / dv)
            inside = !inside;
    }
    return inside && n >= 3;
}
} // namespace

CPlaneCutCover::CPlaneCutCover(const double* plane, double tolerance) : m_dTolerance(std::max(tolerance, 0.0))
{
    DVector3D n(plane[0], plane[1], plane[2]);
    const double length = n.length();
    n = length > 0.0 ? n * (1.0 / length) : DVector3D(1, 0, 0);
    // The axis least along the normal gives the first direction in the plane.
    const DVector3D axis = std::fabs(n.x) <= std::fabs(n.y) && std::fabs(n.x) <= std::fabs(n.z)
                               ? DVector3D(1, 0, 0)
                               : (std::fabs(n.y) <= std::fabs(n.z) ? DVector3D(0, 1, 0) : DVector3D(0, 0, 1));
    m_U = DVector3D::crossProduct(n, axis).normalized();
    m_V = DVector3D::crossProduct(n, m_U);
}

void CPlaneCutCover::addCut(const DVector3D* points, const QVector<QVector<qint64>>& polygons,
                            const QVector<qint64>& fromAbove, std::vector<char> open)
{
    m_Cuts.push_back({points, &polygons, &fromAbove, std::move(open)});
}

QVector<QVector<qint64>> CPlaneCutCover::covered() const
{
    QVector<QVector<qint64>> result(int(m_Cuts.size()));
    // Without faces from above, or without anything else, nothing is covered.
    bool faces = false;
    bool others = false;
    for (const SCutRef& cut : m_Cuts) {
        faces = faces || !cut.fromAbove->isEmpty();
        others = others || cut.polygons->size() > cut.fromAbove->size();
    }
    if (!faces || !others)
        return result;
    // The centres of the faces from above and their box.
    struct SFace
    {
        int cut;
        qint64 polygon;
        double u, v;
        bool area;
    };
    std::vector<SFace> centres;
    double lo[2] = {HUGE_VAL, HUGE_VAL};
    double hi[2] = {-HUGE_VAL, -HUGE_VAL};
    for (size_t c = 0; c < m_Cuts.size(); ++c) {
        const SCutRef& cut = m_Cuts[c];
        for (qint64 q : *cut.fromAbove) {
            if (q < 0 || q >= cut.polygons->size())
                continue;
            const QVector<qint64>& polygon = cut.polygons->at(int(q));
            if (polygon.size() < 2)
                continue;
            DVector3D centre;
            for (qint64 p : polygon)
                centre += cut.points[p];
            double u = 0.0, v = 0.0;
            project(centre * (1.0 / double(polygon.size())), u, v);
            centres.push_back({int(c), q, u, v, polygon.size() >= 3});
            lo[0] = std::min(lo[0], u);
            lo[1] = std::min(lo[1], v);
            hi[0] = std::max(hi[0], u);
            hi[1] = std::max(hi[1], v);
        }
    }
    if (centres.empty())
        return result;

    // The open polygons of cells below whose box reaches that of the faces.
    std::vector<SCover> covers;
    for (size_t c = 0; c < m_Cuts.size(); ++c) {
        const SCutRef& cut = m_Cuts[c];
        const QVector<qint64>& above = *cut.fromAbove;
        int next = 0;
        for (int q = 0; q < cut.polygons->size(); ++q) {
            while (next < above.size() && above.at(next) < q)
                ++next;
            if (next < above.size() && above.at(next) == q)
                continue;
            const QVector<qint64>& polygon = cut.polygons->at(q);
            if (polygon.size() < 2)
                continue;
            SCover cover{int(c), q, {HUGE_VAL, HUGE_VAL}, {-HUGE_VAL, -HUGE_VAL}};
            bool open = true;
            for (qint64 p : polygon) {
                open = open && (cut.open.empty() || (size_t(p) < cut.open.size() && cut.open[size_t(p)]));
                double u = 0.0, v = 0.0;
                project(cut.points[p], u, v);
                cover.lo[0] = std::min(cover.lo[0], u - m_dTolerance);
                cover.lo[1] = std::min(cover.lo[1], v - m_dTolerance);
                cover.hi[0] = std::max(cover.hi[0], u + m_dTolerance);
                cover.hi[1] = std::max(cover.hi[1], v + m_dTolerance);
            }
            if (open && cover.hi[0] >= lo[0] && cover.lo[0] <= hi[0] && cover.hi[1] >= lo[1] && cover.lo[1] <= hi[1])
                covers.push_back(cover);
        }
    }
    if (covers.empty())
        return result;

    // Bins over the faces' box, about one cover each, list the covers reaching them.
    const qint64 side = std::max<qint64>(1, std::min<qint64>(4096, qint64(std::sqrt(double(covers.size())))));
    const double extent[2] = {std::max(hi[0] - lo[0], 1e-300), std::max(hi[1] - lo[1], 1e-300)};
    auto bin = [&](double x, int a) {
        const double f = std::floor((x - lo[a]) / extent[a] * double(side));
        return qint64(std::max(0.0, std::min(double(side - 1), f == f ? f : 0.0)));
    };
    std::vector<qint64> starts(size_t(side * side + 1), 0);
    auto eachBin = [&](const SCover& cover, auto&& visit) {
        const qint64 u0 = bin(cover.lo[0], 0), u1 = bin(cover.hi[0], 0);
        const qint64 v0 = bin(cover.lo[1], 1), v1 = bin(cover.hi[1], 1);
        for (qint64 bv = v0; bv <= v1; ++bv)
            for (qint64 bu = u0; bu <= u1; ++bu)
                visit(size_t(bu + side * bv));
    };
    for (const SCover& cover : covers)
        eachBin(cover, [&](size_t b) { ++starts[b + 1]; });
    for (size_t b = 1; b < starts.size(); ++b)
        starts[b] += starts[b - 1];
    std::vector<int> entries(size_t(starts.back()));
    {
        std::vector<qint64> fill(starts.begin(), starts.end() - 1);
        for (size_t n = 0; n < covers.size(); ++n)
            eachBin(covers[n], [&](size_t b) { entries[size_t(fill[b]++)] = int(n); });
    }

    // Each face is covered when its centre lies in a cover of its kind (an area, or a segment).
    std::vector<double> us, vs;
    for (const SFace& face : centres) {
        const size_t b = size_t(bin(face.u, 0) + side * bin(face.v, 1));
        for (qint64 e = starts[b]; e < starts[b + 1]; ++e) {
            const SCover& cover = covers[size_t(entries[size_t(e)])];
            if (face.u < cover.lo[0] || face.u > cover.hi[0] || face.v < cover.lo[1] || face.v > cover.hi[1])
                continue;
            const SCutRef& cut = m_Cuts[size_t(cover.cut)];
            const QVector<qint64>& polygon = cut.polygons->at(cover.polygon);
            if ((polygon.size() >= 3) != face.area)
                continue;
            us.resize(size_t(polygon.size()));
            vs.resize(size_t(polygon.size()));
            for (int m = 0; m < polygon.size(); ++m)
                project(cut.points[polygon.at(m)], us[size_t(m)], vs[size_t(m)]);
            if (holds(face.u, face.v, us, vs, m_dTolerance)) {
                result[face.cut].append(face.polygon);
                break;
            }
        }
    }
    return result;
}

void CPlaneCutCover::drop(const SCut& cut, const QVector<qint64>& dropped)
{
    if (dropped.isEmpty())
        return;
    const qint64 n = cut.count;
    QVector<QVector<qint64>>& polygons = cut.polygons;
    std::vector<char> gone(size_t(n), 0);
    std::vector<char> droppedPolygon(size_t(polygons.size()), 0);
    for (qint64 q : dropped) {
        if (q < 0 || q >= polygons.size())
            continue;
        droppedPolygon[size_t(q)] = 1;
        for (qint64 p : polygons.at(int(q)))
            if (p >= 0 && p < n)
                gone[size_t(p)] = 1;
    }
    // The points that stay, moved down over those taken.
    std::vector<qint64> moved(size_t(n), -1);
    qint64 kept = 0;
    for (qint64 p = 0; p < n; ++p) {
        if (gone[size_t(p)])
            continue;
        moved[size_t(p)] = kept;
        if (kept != p) {
            cut.points[kept] = cut.points[p];
            cut.firstNodes[kept] = cut.firstNodes[p];
            cut.secondNodes[kept] = cut.secondNodes[p];
            cut.weights[kept] = cut.weights[p];
        }
        ++kept;
    }
    cut.count = kept;
    const auto at = [&](qint64 p) { return p >= 0 && p < n ? moved[size_t(p)] : qint64(-1); };
    int t = 0;
    for (int m = 0; m < cut.triangles.size(); ++m) {
        const IVector3D& triangle = cut.triangles.at(m);
        const IVector3D placed(at(triangle.i), at(triangle.j), at(triangle.k));
        if (placed.i != -1 && placed.j != -1 && placed.k != -1)
            cut.triangles[t++] = placed;
    }
    cut.triangles.resize(t);
    int m = 0;
    for (int q = 0; q < polygons.size(); ++q) {
        if (droppedPolygon[size_t(q)])
            continue;
        QVector<qint64> polygon = std::move(polygons[q]);
        for (qint64& p : polygon)
            p = at(p);
        polygon.removeAll(-1);
        polygons[m++] = std::move(polygon);
    }
    polygons.resize(m);
    qint64 e = 0;
    for (qint64 k = 0; k < cut.edgeCount; ++k)
        if (at(cut.edges[k]) != -1)
            cut.edges[e++] = at(cut.edges[k]);
    cut.edgeCount = e;
}
