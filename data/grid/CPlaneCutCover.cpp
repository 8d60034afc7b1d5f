#include "data/grid/CPlaneCutCover.h"

#include "core/CGeometry.h"

#include "core/PoolParts.h"
#include "data/grid/SPlaneCut.h"
#include "data/grid/SPlaneCutSet.h"
#include "data/memory/CMemoryManager.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace
{
// A triangle (c >= 0) or a segment (c = -1) of the points of one cut.
struct SPiece
{
    int cut;
    int a, b, c;
};

// Plane coordinates of the points of the cuts, from an origin on the cut:
// they keep the digits of the cells wherever the case lies.
class CFrame
{
public:
    CFrame(const double* plane, const std::vector<SPlaneCut*>& cuts, double tolerance, const DVector3D& origin)
        : m_Cuts(cuts), m_dTolerance(tolerance), m_Origin(origin)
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

    double tolerance() const { return m_dTolerance; }
    // Round-off of plane coordinates as far from the origin as those: below
    // it nothing is told apart.
    void setFloor(double farthest) { m_dFloor = 16.0 * std::numeric_limits<double>::epsilon() * farthest; }
    // The tolerance for shapes of that size: the cut's, or less for cells
    // much smaller than the grids, but not below round-off.
    double near(double size) const { return std::max(m_dFloor, std::min(m_dTolerance, 1e-9 * size)); }

    // Point p of a cut in plane coordinates.
    void at(int cut, int p, double& u, double& v) const
    {
        const DVector3D& q = m_Cuts[size_t(cut)]->points.at(p);
        const double x = q.x - m_Origin.x, y = q.y - m_Origin.y, z = q.z - m_Origin.z;
        u = x * m_U.x + y * m_U.y + z * m_U.z;
        v = x * m_V.x + y * m_V.y + z * m_V.z;
    }
    // The corners of a piece (two or three).
    int corners(const SPiece& piece, double* u, double* v) const
    {
        at(piece.cut, piece.a, u[0], v[0]);
        at(piece.cut, piece.b, u[1], v[1]);
        if (piece.c < 0)
            return 2;
        at(piece.cut, piece.c, u[2], v[2]);
        return 3;
    }
    // The box of a piece, widened by the tolerance; false when it is not a number.
    bool box(const SPiece& piece, double* lo, double* hi) const
    {
        double us[3], vs[3];
        const int n = corners(piece, us, vs);
        lo[0] = *std::min_element(us, us + n) - m_dTolerance;
        hi[0] = *std::max_element(us, us + n) + m_dTolerance;
        lo[1] = *std::min_element(vs, vs + n) - m_dTolerance;
        hi[1] = *std::max_element(vs, vs + n) + m_dTolerance;
        return lo[0] <= hi[0] && lo[1] <= hi[1];
    }
    // Whether a piece is wider than the tolerance, so that it covers anything.
    bool hasExtent(const SPiece& piece) const
    {
        double us[3], vs[3];
        const int n = corners(piece, us, vs);
        double longest = 0.0;
        for (int m = 0; m < n; ++m) {
            const int e = (m + 1) % n;
            longest = std::max(longest, std::hypot(us[e] - us[m], vs[e] - vs[m]));
        }
        const double tolerance = near(longest);
        if (n == 2)
            return longest > tolerance;
        const double twiceArea = std::fabs((us[1] - us[0]) * (vs[2] - vs[0]) - (us[2] - us[0]) * (vs[1] - vs[0]));
        return twiceArea > tolerance * longest && twiceArea > 0.0;
    }

private:
    const std::vector<SPlaneCut*>& m_Cuts;
    double m_dTolerance;
    double m_dFloor = 0.0;
    DVector3D m_Origin;
    DVector3D m_U;
    DVector3D m_V;
};

// Bins over a box of plane coordinates, each listing the pieces whose box
// reaches it. Their sides follow the pieces' mean extents, grown alike until
// there are about as many bins as pieces: a piece reaches a few bins, and a
// bin holds a few pieces, whatever the shape of the box or of the pieces (a
// row of faces as well as a square, long cells as well as square ones).
class CBins
{
public:
    CBins(const double* lo, const double* hi, qint64 pieces, const double* meanExtent)
    {
        const double target = double(std::max<qint64>(pieces, 1));
        const double extent[2] = {std::max(hi[0] - lo[0], 0.0), std::max(hi[1] - lo[1], 0.0)};
        double side[2];
        for (int a = 0; a < 2; ++a) {
            side[a] = meanExtent[a];
            if (!(side[a] > 0.0))
                side[a] = extent[a] > 0.0 ? extent[a] / std::sqrt(target) : 1.0;
        }
        const double grow = std::sqrt(extent[0] * extent[1] / (side[0] * side[1] * target));
        double count[2];
        for (int a = 0; a < 2; ++a) {
            count[a] = std::ceil(extent[a] / (side[a] * std::max(1.0, grow == grow ? grow : 1.0)));
            count[a] = std::max(1.0, std::min(count[a] == count[a] ? count[a] : 1.0, target));
        }
        // Never many more bins than pieces.
        const double most = 2.0 * target + 16.0;
        if (count[0] * count[1] > most) {
            const double shrink = std::sqrt(count[0] * count[1] / most);
            for (double& c : count)
                c = std::max(1.0, std::floor(c / shrink));
        }
        for (int a = 0; a < 2; ++a) {
            m_Lo[a] = lo[a];
            m_Count[a] = qint64(count[a]);
            m_Size[a] = extent[a] > 0.0 ? extent[a] / count[a] : 1.0;
        }
    }

    qint64 binCount() const { return m_Count[0] * m_Count[1]; }

    // Lists the pieces [0, count) by their boxes, box(n, lo, hi) false for one
    // that covers nothing, its memory borrowed on the loan.
    template <typename Box> void fill(qint64 count, Box&& box, CMemoryLoan& loan)
    {
        loan.add(qint64(sizeof(qint64)) * (binCount() + 1));
        m_Starts.assign(size_t(binCount() + 1), 0);
        eachBin(count, box, [&](qint64, qint64 b) { ++m_Starts[size_t(b + 1)]; });
        for (size_t b = 1; b < m_Starts.size(); ++b)
            m_Starts[b] += m_Starts[b - 1];
        loan.add(qint64(sizeof(int)) * m_Starts.back() + qint64(sizeof(qint64)) * binCount());
        m_Entries.resize(size_t(m_Starts.back()));
        std::vector<qint64> next(m_Starts.begin(), m_Starts.end() - 1);
        eachBin(count, box, [&](qint64 n, qint64 b) { m_Entries[size_t(next[size_t(b)]++)] = int(n); });
    }

    // Calls visit(n) for each piece listed in the bins the box [lo, hi] reaches
    // (a piece in several bins as often).
    template <typename Visit> void visitBox(const double* lo, const double* hi, Visit&& visitPiece) const
    {
        const qint64 u0 = at(lo[0], 0), u1 = at(hi[0], 0);
        const qint64 v0 = at(lo[1], 1), v1 = at(hi[1], 1);
        for (qint64 bv = v0; bv <= v1; ++bv)
            for (qint64 bu = u0; bu <= u1; ++bu) {
                const qint64 b = bu + m_Count[0] * bv;
                for (qint64 e = m_Starts[size_t(b)]; e < m_Starts[size_t(b + 1)]; ++e)
                    visitPiece(m_Entries[size_t(e)]);
            }
    }
    // The bins the box [lo, hi] reaches, as the range of their columns and rows.
    void range(const double* lo, const double* hi, qint64* first, qint64* last) const
    {
        for (int a = 0; a < 2; ++a) {
            first[a] = at(lo[a], a);
            last[a] = at(hi[a], a);
        }
    }
    qint64 columns() const { return m_Count[0]; }
    // The box of bin b.
    void binBox(qint64 b, double* lo, double* hi) const
    {
        const qint64 at[2] = {b % m_Count[0], b / m_Count[0]};
        for (int a = 0; a < 2; ++a) {
            lo[a] = m_Lo[a] + double(at[a]) * m_Size[a];
            hi[a] = lo[a] + m_Size[a];
        }
    }
    // Calls visit(n) for each piece listed in bin b.
    template <typename Visit> void visitBin(qint64 b, Visit&& visitPiece) const
    {
        for (qint64 e = m_Starts[size_t(b)]; e < m_Starts[size_t(b + 1)]; ++e)
            visitPiece(m_Entries[size_t(e)]);
    }

    // Calls visit(n) for each piece listed in the bin of (u, v).
    template <typename Visit> void visit(double u, double v, Visit&& visitPiece) const
    {
        const qint64 b = at(u, 0) + m_Count[0] * at(v, 1);
        for (qint64 e = m_Starts[size_t(b)]; e < m_Starts[size_t(b + 1)]; ++e)
            if (visitPiece(m_Entries[size_t(e)]))
                return;
    }

private:
    qint64 at(double x, int a) const
    {
        const double f = std::floor((x - m_Lo[a]) / m_Size[a]);
        return qint64(std::max(0.0, std::min(double(m_Count[a] - 1), f == f ? f : 0.0)));
    }
    template <typename Box, typename Take> void eachBin(qint64 count, Box& box, Take&& take) const
    {
        double lo[2], hi[2];
        for (qint64 n = 0; n < count; ++n) {
            if (!box(n, lo, hi))
                continue;
            const qint64 u0 = at(lo[0], 0), u1 = at(hi[0], 0);
            const qint64 v0 = at(lo[1], 1), v1 = at(hi[1], 1);
            for (qint64 bv = v0; bv <= v1; ++bv)
                for (qint64 bu = u0; bu <= u1; ++bu)
                    take(n, bu + m_Count[0] * bv);
        }
    }

    double m_Lo[2];
    double m_Size[2];
    qint64 m_Count[2];
    std::vector<qint64> m_Starts;
    std::vector<int> m_Entries;
};

// Calls take(cut, q, polygon) for the polygons of each cut that are not
// faces from above, in order, those with valid points only.
template <typename Take>
void eachPolygonBelow(const std::vector<SPlaneCut*>& cuts, Take&& take)
{
    for (size_t c = 0; c < cuts.size(); ++c) {
        const SPlaneCut& cut = *cuts[c];
        const QVector<qint64>& above = cut.facesFromAbove;
        const qint64 points = std::min<qint64>(cut.count, cut.points.size());
        auto valid = [points](qint64 p) { return p >= 0 && p < points; };
        int next = 0;
        for (int q = 0; q < cut.polygons.size(); ++q) {
            while (next < above.size() && above.at(next) < q)
                ++next;
            if (next < above.size() && above.at(next) == q)
                continue;
            const QVector<qint64>& polygon = cut.polygons.at(q);
            if (polygon.size() >= 2 && std::all_of(polygon.begin(), polygon.end(), valid))
                take(int(c), q, polygon);
        }
    }
}

// Calls take(q, m, piece) for the pieces of the faces from above of cut c
// listed at [first, last) of its list, in order, those with valid points
// only: a polygon's fan triangles, or the polygon itself when it has two points.
template <typename Take>
void eachPieceFromAbove(const SPlaneCut& cut, int c, int first, int last, Take&& take)
{
    const QVector<qint64>& above = cut.facesFromAbove;
    const qint64 points = std::min<qint64>(cut.count, cut.points.size());
    auto valid = [points](qint64 p) { return p >= 0 && p < points; };
    for (int f = first; f < last; ++f) {
        const qint64 q = above.at(f);
        if (q < 0 || q >= cut.polygons.size() || (f > 0 && above.at(f - 1) == q))
            continue;
        const QVector<qint64>& polygon = cut.polygons.at(int(q));
        if (polygon.size() < 2 || !std::all_of(polygon.begin(), polygon.end(), valid))
            continue;
        if (polygon.size() == 2) {
            take(int(q), 0, SPiece{c, int(polygon.at(0)), int(polygon.at(1)), -1});
            continue;
        }
        for (int m = 0; m + 2 < polygon.size(); ++m)
            take(int(q), m, SPiece{c, int(polygon.at(0)), int(polygon.at(m + 1)), int(polygon.at(m + 2))});
    }
}

// Whether every corner of a piece has its nodes in use (an empty list: all).
bool counted(const std::vector<char>& open, const SPiece& piece)
{
    auto in = [&open](int p) { return open.empty() || (size_t(p) < open.size() && open[size_t(p)]); };
    return in(piece.a) && in(piece.b) && (piece.c < 0 || in(piece.c));
}

// A convex region of the plane by its corners (u, v) in order: a segment of
// two, or a polygon.
struct SShape
{
    static constexpr int s_nMost = 16;
    int n = 0;
    double u[s_nMost];
    double v[s_nMost];

    void add(double pu, double pv)
    {
        u[n] = pu;
        v[n] = pv;
        ++n;
    }
    // Twice the signed area, from the first corner: as exact for a cell far from the origin.
    double twiceArea() const { return twiceAreaOf(u, v, n); }
    static double twiceAreaOf(const double* u, const double* v, int n)
    {
        double sum = 0.0;
        for (int m = 1; m + 1 < n; ++m)
            sum += (u[m] - u[0]) * (v[m + 1] - v[0]) - (u[m + 1] - u[0]) * (v[m] - v[0]);
        return sum;
    }
    // Whether the polygon is convex (corners in line or doubled allowed), so
    // that its edge lines bound it: it turns one way only, and winds once.
    bool convex() const
    {
        const double orientation = twiceArea();
        if (n < 3 || !(orientation != 0.0))
            return n < 3;
        // Changes of direction along u and v: two each round a convex polygon.
        int turns[2] = {0, 0};
        double last[2] = {0.0, 0.0};
        for (int m = 0; m < n; ++m) {
            const int e = (m + 1) % n, f = (m + 2) % n;
            const double d[2] = {u[e] - u[m], v[e] - v[m]};
            const double cross = d[0] * (v[f] - v[e]) - d[1] * (u[f] - u[e]);
            if ((orientation > 0.0 && cross < 0.0) || (orientation < 0.0 && cross > 0.0))
                return false;
            for (int a = 0; a < 2; ++a) {
                if (d[a] == 0.0)
                    continue;
                turns[a] += last[a] != 0.0 && (d[a] > 0.0) != (last[a] > 0.0) ? 1 : 0;
                last[a] = d[a];
            }
        }
        return turns[0] <= 2 && turns[1] <= 2;
    }
    double perimeter() const
    {
        double sum = 0.0;
        for (int m = 0; m < n; ++m)
            sum += std::hypot(u[(m + 1) % n] - u[m], v[(m + 1) % n] - v[m]);
        return sum;
    }
    void box(double tolerance, double* lo, double* hi) const
    {
        lo[0] = *std::min_element(u, u + n) - tolerance;
        hi[0] = *std::max_element(u, u + n) + tolerance;
        lo[1] = *std::min_element(v, v + n) - tolerance;
        hi[1] = *std::max_element(v, v + n) + tolerance;
    }
    // Whether every corner of other lies in this polygon or within the tolerance of it.
    bool holds(const SShape& other, double tolerance) const
    {
        const double orientation = twiceArea() > 0.0 ? 1.0 : -1.0;
        for (int m = 0; m < n; ++m) {
            const int e = (m + 1) % n;
            const double du = u[e] - u[m], dv = v[e] - v[m];
            const double reach = -tolerance * std::sqrt(du * du + dv * dv);
            for (int k = 0; k < other.n; ++k)
                if (orientation * (du * (other.v[k] - v[m]) - dv * (other.u[k] - u[m])) < reach)
                    return false;
        }
        return true;
    }
};

// The area two convex polygons share: the first cut by each edge line of the other.
double sharedArea(const SShape& a, const SShape& b)
{
    // A polygon cut by a line gains at most one corner.
    constexpr int s_nMost = 2 * SShape::s_nMost + 4;
    double u[2][s_nMost], v[2][s_nMost];
    int n = a.n;
    std::copy(a.u, a.u + a.n, u[0]);
    std::copy(a.v, a.v + a.n, v[0]);
    int from = 0;
    const double orientation = b.twiceArea() > 0.0 ? 1.0 : -1.0;
    for (int m = 0; m < b.n && n > 0; ++m) {
        const int e = (m + 1) % b.n;
        const double du = b.u[e] - b.u[m], dv = b.v[e] - b.v[m];
        const double* pu = u[from];
        const double* pv = v[from];
        double* qu = u[1 - from];
        double* qv = v[1 - from];
        int kept = 0;
        for (int k = 0; k < n && kept + 2 <= s_nMost; ++k) {
            const int next = k + 1 == n ? 0 : k + 1;
            const double here = orientation * (du * (pv[k] - b.v[m]) - dv * (pu[k] - b.u[m]));
            const double there = orientation * (du * (pv[next] - b.v[m]) - dv * (pu[next] - b.u[m]));
            if (here >= 0.0) {
                qu[kept] = pu[k];
                qv[kept++] = pv[k];
            }
            if ((here >= 0.0) != (there >= 0.0)) {
                const double f = here / (here - there);
                qu[kept] = pu[k] + f * (pu[next] - pu[k]);
                qv[kept++] = pv[k] + f * (pv[next] - pv[k]);
            }
        }
        n = kept;
        from = 1 - from;
    }
    return 0.5 * std::fabs(SShape::twiceAreaOf(u[from], v[from], n));
}

// Whether two convex shapes share at most what lies within the distance of
// their edges: an edge line of one has the other wholly on its outer side.
bool apart(const SShape& a, const SShape& b, double distance)
{
    // Boxes that meet at most along a side (cells of a grid along its lines) need no more.
    double aLo[2], aHi[2], bLo[2], bHi[2];
    a.box(-distance, aLo, aHi);
    b.box(-distance, bLo, bHi);
    if (aHi[0] <= bLo[0] || bHi[0] <= aLo[0] || aHi[1] <= bLo[1] || bHi[1] <= aLo[1])
        return true;
    auto separates = [distance](const SShape& s, const SShape& o) {
        const double orientation = s.twiceArea() > 0.0 ? 1.0 : -1.0;
        for (int m = 0; m < s.n; ++m) {
            const int e = (m + 1) % s.n;
            const double du = s.u[e] - s.u[m], dv = s.v[e] - s.v[m];
            const double reach = distance * std::sqrt(du * du + dv * dv);
            bool outside = true;
            for (int k = 0; k < o.n && outside; ++k)
                outside = orientation * (du * (o.v[k] - s.v[m]) - dv * (o.u[k] - s.u[m])) <= reach;
            if (outside)
                return true;
        }
        return false;
    };
    return separates(a, b) || separates(b, a);
}

// Whether the shapes overlap nowhere, pair by pair (within the distance of
// their edges), so that the areas they share with a region add up to their union's.
bool allApart(const std::vector<SShape>& shapes, double distance)
{
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = i + 1; j < shapes.size(); ++j)
            if (!apart(shapes[i], shapes[j], distance))
                return false;
    return true;
}

// The shape of a piece of a cut (a fan triangle, or a segment).
SShape shapeOf(const CFrame& frame, const SPiece& piece)
{
    SShape shape;
    for (int p : {piece.a, piece.b, piece.c}) {
        if (p < 0)
            break;
        double u = 0.0, v = 0.0;
        frame.at(piece.cut, p, u, v);
        shape.add(u, v);
    }
    return shape;
}

// A counted region below: fan of polygon (all of it for fan -1).
struct SCover
{
    int cut;
    int polygon;
    int fan;
};

SShape shapeOf(const CFrame& frame, const std::vector<SPlaneCut*>& cuts, const SCover& cover)
{
    const QVector<qint64>& polygon = cuts[size_t(cover.cut)]->polygons.at(cover.polygon);
    if (cover.fan >= 0)
        return shapeOf(frame, SPiece{cover.cut, int(polygon.at(0)), int(polygon.at(cover.fan + 1)),
                                     int(polygon.at(cover.fan + 2))});
    SShape shape;
    for (qint64 p : polygon) {
        double u = 0.0, v = 0.0;
        frame.at(cover.cut, int(p), u, v);
        shape.add(u, v);
    }
    return shape;
}

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
using STriangle = std::array<IntPoint, 3>;

__int128 crossOf(const IntPoint& a, const IntPoint& b, const IntPoint& c)
{
    return __int128(b.X - a.X) * __int128(c.Y - a.Y) - __int128(b.Y - a.Y) * __int128(c.X - a.X);
}

// Triangles of a simple polygon inside it, exactly on the integer corners
// (the split of every cut polygon); those of no area are left out.
void cutEars(Path polygon, std::vector<STriangle>& out)
{
    if (!ClipperLib::Orientation(polygon))
        ClipperLib::ReversePath(polygon);
    const int n = int(polygon.size());
    if (n < 3)
        return;
    std::vector<int> corners(3 * size_t(n - 2));
    CGeometry::splitRing(
        n, [&](int a, int b, int c) { return crossOf(polygon[size_t(a)], polygon[size_t(b)], polygon[size_t(c)]); },
        [&](int a, int b) { return polygon[size_t(a)] == polygon[size_t(b)]; }, __int128(0), corners.data());
    for (size_t t = 0; t + 2 < corners.size(); t += 3) {
        const IntPoint& a = polygon[size_t(corners[t])];
        const IntPoint& b = polygon[size_t(corners[t + 1])];
        const IntPoint& c = polygon[size_t(corners[t + 2])];
        if (crossOf(a, b, c) > 0)
            out.push_back({a, b, c});
    }
}

// Triangles of an outer polygon of a clip result with its holes: one with
// holes is split through the middle of its first hole, until none is left.
void triangulate(const ClipperLib::PolyNode& outer, std::vector<STriangle>& out, int depth = 0)
{
    for (const ClipperLib::PolyNode* hole : outer.Childs)
        for (const ClipperLib::PolyNode* island : hole->Childs)
            triangulate(*island, out, depth);
    if (outer.Childs.empty()) {
        cutEars(outer.Contour, out);
        return;
    }
    auto extent = [](const Path& path, cInt* lo, cInt* hi) {
        lo[0] = lo[1] = std::numeric_limits<cInt>::max();
        hi[0] = hi[1] = std::numeric_limits<cInt>::min();
        for (const IntPoint& p : path) {
            lo[0] = std::min(lo[0], p.X);
            hi[0] = std::max(hi[0], p.X);
            lo[1] = std::min(lo[1], p.Y);
            hi[1] = std::max(hi[1], p.Y);
        }
    };
    cInt holeLo[2], holeHi[2], lo[2], hi[2];
    extent(outer.Childs.front()->Contour, holeLo, holeHi);
    extent(outer.Contour, lo, hi);
    // A hole too thin to split (or splits past any sense) is left in.
    if (holeHi[0] - holeLo[0] < 2 || depth > 64) {
        cutEars(outer.Contour, out);
        return;
    }
    const cInt middle = holeLo[0] + (holeHi[0] - holeLo[0]) / 2;
    Paths region{outer.Contour};
    for (const ClipperLib::PolyNode* hole : outer.Childs)
        region.push_back(hole->Contour);
    for (int side = 0; side < 2; ++side) {
        const cInt from = side == 0 ? lo[0] - 1 : middle, to = side == 0 ? middle : hi[0] + 1;
        const Path half{{from, lo[1] - 1}, {to, lo[1] - 1}, {to, hi[1] + 1}, {from, hi[1] + 1}};
        ClipperLib::Clipper clipper;
        clipper.StrictlySimple(true);
        clipper.AddPaths(region, ClipperLib::ptSubject, true);
        clipper.AddPath(half, ClipperLib::ptClip, true);
        ClipperLib::PolyTree part;
        clipper.Execute(ClipperLib::ctIntersection, part, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        for (const ClipperLib::PolyNode* piece : part.Childs)
            triangulate(*piece, out, depth + 1);
    }
}

enum Clip_e { ClipWhole, ClipNone, ClipPieces };

// What of the triangle t no cover holds, exactly: the difference of polygons
// on integer coordinates scaled from the plane, as triangles (corners in
// plane coordinates). Pieces thinner than the tolerance do not count.
Clip_e clipTriangle(const SShape& t, const std::vector<SShape>& covers, double tolerance,
                    std::vector<SShape>& pieces)
{
    pieces.clear();
    const double originU = t.u[0], originV = t.v[0];
    double most = 0.0;
    for (int k = 0; k < t.n; ++k)
        most = std::max({most, std::fabs(t.u[k] - originU), std::fabs(t.v[k] - originV)});
    for (const SShape& cover : covers)
        for (int k = 0; k < cover.n; ++k)
            most = std::max({most, std::fabs(cover.u[k] - originU), std::fabs(cover.v[k] - originV)});
    if (!(most > 0.0) || !std::isfinite(most))
        return ClipWhole;
    // 2^50 units for the farthest corner: far inside the library's range.
    const double scale = 1125899906842624.0 / most;
    auto path = [&](const SShape& shape) {
        Path points;
        points.reserve(size_t(shape.n));
        for (int k = 0; k < shape.n; ++k)
            points.emplace_back(cInt(std::llround((shape.u[k] - originU) * scale)),
                                cInt(std::llround((shape.v[k] - originV) * scale)));
        if (!ClipperLib::Orientation(points))
            ClipperLib::ReversePath(points);
        return points;
    };
    ClipperLib::Clipper clipper;
    clipper.StrictlySimple(true);
    clipper.AddPath(path(t), ClipperLib::ptSubject, true);
    for (const SShape& cover : covers) {
        const Path points = path(cover);
        if (ClipperLib::Area(points) > 0.0)
            clipper.AddPath(points, ClipperLib::ptClip, true);
    }
    ClipperLib::PolyTree left;
    if (!clipper.Execute(ClipperLib::ctDifference, left, ClipperLib::pftNonZero, ClipperLib::pftNonZero))
        return ClipWhole;
    std::vector<STriangle> triangles;
    for (const ClipperLib::PolyNode* outer : left.Childs)
        triangulate(*outer, triangles);

    const double whole = 0.5 * std::fabs(t.twiceArea());
    const double thin = std::max(tolerance, 1e-12 * most);
    double kept = 0.0;
    for (const STriangle& triangle : triangles) {
        SShape piece;
        for (const IntPoint& p : triangle)
            piece.add(originU + double(p.X) / scale, originV + double(p.Y) / scale);
        double longest = 0.0;
        for (int k = 0; k < 3; ++k)
            longest = std::max(longest, std::hypot(piece.u[(k + 1) % 3] - piece.u[k], piece.v[(k + 1) % 3] - piece.v[k]));
        const double area = 0.5 * std::fabs(piece.twiceArea());
        if (!(2.0 * area > thin * longest))
            continue;
        kept += area;
        pieces.push_back(piece);
    }
    if (pieces.empty())
        return ClipNone;
    if (whole - kept <= thin * t.perimeter()) {
        pieces.clear();
        return ClipWhole;
    }
    return ClipPieces;
}

// A corner of a clipped piece of the fan triangle piece (plane shape t): its
// place and its value blended linearly over the triangle's corners, each
// with the nodes it blends itself (a piece of a piece blends the same ones).
SPlaneCut::SBlend blendOf(const SPlaneCut& cut, const SPiece& piece, const SShape& t, double u, double v)
{
    const double d = (t.u[1] - t.u[0]) * (t.v[2] - t.v[0]) - (t.u[2] - t.u[0]) * (t.v[1] - t.v[0]);
    double l[3];
    l[1] = ((u - t.u[0]) * (t.v[2] - t.v[0]) - (t.u[2] - t.u[0]) * (v - t.v[0])) / d;
    l[2] = ((t.u[1] - t.u[0]) * (v - t.v[0]) - (u - t.u[0]) * (t.v[1] - t.v[0])) / d;
    l[0] = 1.0 - l[1] - l[2];
    // Round-off off the edges goes: a corner on an edge blends that edge's two nodes.
    double sum = 0.0;
    for (double& w : l) {
        w = w < 1e-9 || !(w == w) ? 0.0 : std::min(w, 1.0);
        sum += w;
    }
    for (int k = 0; k < 3; ++k)
        l[k] = sum > 0.0 ? l[k] / sum : (k == 0 ? 1.0 : 0.0);
    const int corners[3] = {piece.a, piece.b, piece.c};
    SPlaneCut::SBlend blend;
    // From the first corner: the digits of the piece stay far from the origin.
    const DVector3D& first = cut.points.at(corners[0]);
    blend.point = first + (cut.points.at(corners[1]) - first) * l[1] + (cut.points.at(corners[2]) - first) * l[2];
    // Each node once, with the weights of the corners that blend it.
    IVector3D nodes[9];
    double weights[9];
    int used = 0;
    for (int k = 0; k < 3; ++k) {
        if (l[k] == 0.0)
            continue;
        const SPlaneCut::SBlend corner = cut.blendAt(corners[k]);
        for (int c = 0; c < 3; ++c) {
            const double w = l[k] * corner.weights[c];
            if (w == 0.0)
                continue;
            int at = 0;
            while (at < used && !(nodes[at] == corner.nodes[c]))
                ++at;
            if (at == used) {
                nodes[used] = corner.nodes[c];
                weights[used++] = 0.0;
            }
            weights[at] += w;
        }
    }
    // Nodes whose weights cancel go; more than three (corners that are not
    // of one face) leave the three of most weight, scaled to the whole.
    int kept = 0;
    for (int m = 0; m < used; ++m) {
        if (std::fabs(weights[m]) <= 1e-15)
            continue;
        nodes[kept] = nodes[m];
        weights[kept++] = weights[m];
    }
    used = kept;
    if (used > 3) {
        for (int m = 0; m < 3; ++m)
            for (int k = m + 1; k < used; ++k)
                if (std::fabs(weights[k]) > std::fabs(weights[m])) {
                    std::swap(weights[k], weights[m]);
                    std::swap(nodes[k], nodes[m]);
                }
        const double total = weights[0] + weights[1] + weights[2];
        for (int m = 0; m < 3; ++m)
            weights[m] /= total;
        used = 3;
    }
    if (used == 0) {
        const SPlaneCut::SBlend corner = cut.blendAt(corners[0]);
        nodes[0] = corner.nodes[0];
        weights[0] = 1.0;
        used = 1;
    }
    for (int k = 0; k < 3; ++k) {
        blend.nodes[k] = nodes[k < used ? k : used - 1];
        blend.weights[k] = k < used ? weights[k] : 0.0;
    }
    if (used == 1)
        blend.weights[0] = 1.0;
    return blend;
}
} // namespace

std::vector<char> CPlaneCutCover::dropCovered(const std::vector<SPlaneCut*>& cuts, const double* plane,
                                              double tolerance, const OpenPoints& open)
{
    std::vector<char> dropped(cuts.size(), 0);
    // Nothing is covered without faces from above, or without cells below
    // and faces from above in two cuts.
    int withFaces = 0;
    bool below = false;
    for (const SPlaneCut* cut : cuts) {
        withFaces += cut->facesFromAbove.isEmpty() ? 0 : 1;
        below = below || cut->polygons.size() > cut->facesFromAbove.size();
    }
    if (withFaces == 0 || (!below && withFaces < 2))
        return dropped;
    const double reach = std::max(tolerance, 0.0);
    // The plane coordinates start at a point of a face from above.
    DVector3D origin;
    for (size_t c = 0; c < cuts.size(); ++c) {
        bool found = false;
        eachPieceFromAbove(*cuts[c], int(c), 0, cuts[c]->facesFromAbove.size(), [&](int, int, const SPiece& piece) {
            if (!found)
                origin = cuts[c]->points.at(piece.a);
            found = true;
        });
        if (found)
            break;
    }
    CFrame frame(plane, cuts, reach, origin);

    // The box of the faces' pieces, and their mean extent.
    double lo[2] = {HUGE_VAL, HUGE_VAL};
    double hi[2] = {-HUGE_VAL, -HUGE_VAL};
    double faceExtent[2] = {0.0, 0.0};
    qint64 faces = 0;
    for (size_t c = 0; c < cuts.size(); ++c)
        eachPieceFromAbove(*cuts[c], int(c), 0, cuts[c]->facesFromAbove.size(), [&](int, int, const SPiece& piece) {
            double pieceLo[2], pieceHi[2];
            if (!frame.box(piece, pieceLo, pieceHi))
                return;
            ++faces;
            for (int a = 0; a < 2; ++a) {
                lo[a] = std::min(lo[a], pieceLo[a]);
                hi[a] = std::max(hi[a], pieceHi[a]);
                faceExtent[a] += pieceHi[a] - pieceLo[a];
            }
        });
    if (faces == 0 || !(lo[0] <= hi[0]))
        return dropped;
    frame.setFloor(std::max({std::fabs(lo[0]), std::fabs(lo[1]), std::fabs(hi[0]), std::fabs(hi[1])}));
    for (double& e : faceExtent)
        e /= double(faces);

    // Whether each point of a cut has its nodes in use, asked once.
    std::vector<std::vector<char>> opens(cuts.size());
    std::vector<char> asked(cuts.size(), 0);
    auto openOf = [&](int c) -> const std::vector<char>& {
        if (!asked[size_t(c)] && open)
            opens[size_t(c)] = open(c);
        asked[size_t(c)] = 1;
        return opens[size_t(c)];
    };
    auto reaches = [&](const double* pieceLo, const double* pieceHi) {
        return pieceHi[0] >= lo[0] && pieceLo[0] <= hi[0] && pieceHi[1] >= lo[1] && pieceLo[1] <= hi[1];
    };

    // What is counted below covers: a cell's whole polygon where all its
    // triangles count and it is convex (its fan triangles then tile it),
    // else its triangles that count; segments of rings.
    std::vector<SCover> covers;
    double coverExtent[2] = {0.0, 0.0};
    CMemoryLoan coversLoan;
    if (below) {
        qint64 most = 0;
        eachPolygonBelow(cuts, [&](int, int, const QVector<qint64>& polygon) {
            most += std::max<qint64>(1, polygon.size() - 2);
        });
        coversLoan.add(qint64(sizeof(SCover)) * most);
        covers.reserve(size_t(most));
        auto take = [&](const SCover& cover, const SShape& shape) {
            double coverLo[2], coverHi[2];
            shape.box(reach, coverLo, coverHi);
            if (!reaches(coverLo, coverHi))
                return;
            if (shape.n > 2 && !(std::fabs(shape.twiceArea()) > 0.0))
                return;
            covers.push_back(cover);
            coverExtent[0] += coverHi[0] - coverLo[0];
            coverExtent[1] += coverHi[1] - coverLo[1];
        };
        eachPolygonBelow(cuts, [&](int c, int q, const QVector<qint64>& polygon) {
            const std::vector<char>& opened = openOf(c);
            if (polygon.size() == 2) {
                const SPiece segment{c, int(polygon.at(0)), int(polygon.at(1)), -1};
                if (counted(opened, segment) && frame.hasExtent(segment))
                    take({c, q, -1}, shapeOf(frame, segment));
                return;
            }
            int fans = 0;
            for (int m = 0; m + 2 < polygon.size(); ++m)
                fans += counted(opened, SPiece{c, int(polygon.at(0)), int(polygon.at(m + 1)), int(polygon.at(m + 2))})
                            ? 1
                            : 0;
            if (fans == 0)
                return;
            if (fans == polygon.size() - 2 && polygon.size() <= SShape::s_nMost) {
                const SShape whole = shapeOf(frame, cuts, SCover{c, q, -1});
                double wholeLo[2], wholeHi[2];
                whole.box(reach, wholeLo, wholeHi);
                if (!reaches(wholeLo, wholeHi))
                    return;
                if (whole.convex()) {
                    take({c, q, -1}, whole);
                    return;
                }
            }
            for (int m = 0; m + 2 < polygon.size(); ++m) {
                const SPiece fan{c, int(polygon.at(0)), int(polygon.at(m + 1)), int(polygon.at(m + 2))};
                if (counted(opened, fan) && frame.hasExtent(fan))
                    take({c, q, m}, shapeOf(frame, fan));
            }
        });
        const double n = double(std::max<size_t>(covers.size(), 1));
        coverExtent[0] /= n;
        coverExtent[1] /= n;
    }
    CBins bins(lo, hi, qint64(covers.size()), coverExtent);
    CMemoryLoan binsLoan;
    bins.fill(
        qint64(covers.size()),
        [&](qint64 n, double* coverLo, double* coverHi) {
            shapeOf(frame, cuts, covers[size_t(n)]).box(reach, coverLo, coverHi);
            return true;
        },
        binsLoan);

    // Whether each bin is wholly covered by what is counted below, found when
    // first asked: 0 not yet, 1 covered, 2 not. The areas the covers share with
    // it add up to its own only where no two of them overlap (the cells of a
    // block folded over itself, or of blocks overlapping, may).
    // A triangle lying in such bins only is covered, asked of nothing.
    // Triangles are decided on in parallel: a bin's answer is the same whoever finds it.
    std::vector<std::atomic<char>> full;
    CMemoryLoan fullLoan;
    if (!covers.empty()) {
        fullLoan.add(bins.binCount());
        full = std::vector<std::atomic<char>>(size_t(bins.binCount()));
    }
    auto isFull = [&](qint64 b, bool find, std::vector<SShape>& in) {
        std::atomic<char>& slot = full[size_t(b)];
        const char known = slot.load(std::memory_order_relaxed);
        if (known != 0 || !find)
            return known == 1;
        double binLo[2], binHi[2];
        bins.binBox(b, binLo, binHi);
        SShape rect;
        rect.add(binLo[0], binLo[1]);
        rect.add(binHi[0], binLo[1]);
        rect.add(binHi[0], binHi[1]);
        rect.add(binLo[0], binHi[1]);
        const double area = (binHi[0] - binLo[0]) * (binHi[1] - binLo[1]);
        const double near = frame.near(std::max(binHi[0] - binLo[0], binHi[1] - binLo[1]));
        double shared = 0.0;
        in.clear();
        bins.visitBin(b, [&](int n) {
            const SShape cover = shapeOf(frame, cuts, covers[size_t(n)]);
            if (cover.n < 3)
                return;
            const double part = sharedArea(rect, cover);
            if (!(part > 0.0))
                return;
            shared += part;
            in.push_back(cover);
        });
        const bool covered = area > 0.0 && area - shared <= near * rect.perimeter() && allApart(in, near);
        slot.store(covered ? 1 : 2, std::memory_order_relaxed);
        return covered;
    };
    auto inFull = [&](const double* pieceLo, const double* pieceHi, bool find, std::vector<SShape>& in) {
        if (full.empty() || pieceLo[0] < lo[0] || pieceLo[1] < lo[1] || pieceHi[0] > hi[0] || pieceHi[1] > hi[1])
            return false;
        qint64 first[2], last[2];
        bins.range(pieceLo, pieceHi, first, last);
        for (qint64 bv = first[1]; bv <= last[1]; ++bv)
            for (qint64 bu = first[0]; bu <= last[0]; ++bu)
                if (!isFull(bu + bins.columns() * bv, find, in))
                    return false;
        return true;
    };

    // What faces from above of an earlier cut keep and count covers too: its
    // pieces, binned as they are kept (only bins that hold any are made).
    const CBins keptBins(lo, hi, faces, faceExtent);
    std::unordered_map<qint64, std::vector<int>> keptIn;
    std::vector<SShape> kept;
    std::vector<SShape> pending;
    auto flush = [&]() {
        if (withFaces < 2)
            return;
        for (const SShape& shape : pending) {
            double shapeLo[2], shapeHi[2];
            shape.box(reach, shapeLo, shapeHi);
            qint64 first[2], last[2];
            keptBins.range(shapeLo, shapeHi, first, last);
            for (qint64 bv = first[1]; bv <= last[1]; ++bv)
                for (qint64 bu = first[0]; bu <= last[0]; ++bu)
                    keptIn[bu + keptBins.columns() * bv].push_back(int(kept.size()));
            kept.push_back(shape);
        }
        pending.clear();
    };

    // What one run of faces from above gives: the pieces that go, the clipped
    // ones that come, what it keeps (for the next cuts), in order.
    struct SPart
    {
        std::vector<SPlaneCut::SPiece> gone;
        std::vector<std::array<SPlaneCut::SBlend, 3>> added;
        std::vector<SShape> kept;
    };
    struct SWork
    {
        std::vector<int> near;
        std::vector<SShape> overlapping;
        std::vector<SShape> pieces;
        std::vector<SShape> inBin;
        // Whether the bins below answered last.
        bool binsFirst = false;
    };
    // What is kept covers for the next cuts only.
    auto keep = [withFaces](SPart& out, const SShape& shape) {
        if (withFaces > 1)
            out.kept.push_back(shape);
    };
    auto decide = [&](int q, int m, const SPiece& piece, SPart& out, SWork& work) {
        const SShape t = shapeOf(frame, piece);
        double tLo[2], tHi[2];
        t.box(reach, tLo, tHi);
        if (!(tLo[0] <= tHi[0] && tLo[1] <= tHi[1]))
            return;
        const bool isCounted = counted(opens[size_t(piece.cut)], piece);
        // Its tolerance follows its size.
        double size = 0.0;
        for (int k = 1; k < t.n; ++k)
            size = std::max({size, std::fabs(t.u[k] - t.u[0]), std::fabs(t.v[k] - t.v[0])});
        const double near = frame.near(size);
        // A segment goes where its centre lies on a counted segment.
        if (t.n == 2) {
            const double u = 0.5 * (t.u[0] + t.u[1]), v = 0.5 * (t.v[0] + t.v[1]);
            auto on = [&](const SShape& s) {
                if (s.n != 2)
                    return false;
                const double du = s.u[1] - s.u[0], dv = s.v[1] - s.v[0];
                const double length2 = du * du + dv * dv;
                double f = length2 > 0.0 ? ((u - s.u[0]) * du + (v - s.v[0]) * dv) / length2 : 0.0;
                f = std::max(0.0, std::min(1.0, f));
                return std::hypot(s.u[0] + f * du - u, s.v[0] + f * dv - v) <= near;
            };
            bool covered = false;
            bins.visit(u, v, [&](int n) { return covered = on(shapeOf(frame, cuts, covers[size_t(n)])); });
            if (!covered && !kept.empty()) {
                const double point[2] = {u, v};
                qint64 first[2], last[2];
                keptBins.range(point, point, first, last);
                const auto found = keptIn.find(first[0] + keptBins.columns() * first[1]);
                if (found != keptIn.end())
                    for (int k : found->second)
                        covered = covered || on(kept[size_t(k)]);
            }
            if (covered)
                out.gone.push_back({q, m});
            else if (isCounted)
                keep(out, t);
            return;
        }

        // Most triangles lie wholly in bins known to be covered, in the cover of their centre (a
        // matching face), or in bins found covered now; the last of these that answered is asked
        // first, as neighbours meet what lies below alike.
        auto inCentreCover = [&]() {
            bool holds = false;
            bins.visit((t.u[0] + t.u[1] + t.u[2]) / 3.0, (t.v[0] + t.v[1] + t.v[2]) / 3.0, [&](int n) {
                const SShape cover = shapeOf(frame, cuts, covers[size_t(n)]);
                return holds = cover.n > 2 && cover.holds(t, near);
            });
            return holds;
        };
        bool covered = inFull(tLo, tHi, false, work.inBin);
        if (!covered && work.binsFirst) {
            covered = inFull(tLo, tHi, true, work.inBin);
            if (!covered && inCentreCover())
                covered = true, work.binsFirst = false;
        } else if (!covered) {
            covered = inCentreCover();
            if (!covered && inFull(tLo, tHi, true, work.inBin))
                covered = work.binsFirst = true;
        }
        if (covered) {
            out.gone.push_back({q, m});
            return;
        }
        // The covers near the triangle, each once.
        work.near.clear();
        bins.visitBox(tLo, tHi, [&](int n) { work.near.push_back(n); });
        std::sort(work.near.begin(), work.near.end());
        work.near.erase(std::unique(work.near.begin(), work.near.end()), work.near.end());
        work.overlapping.clear();
        // Each cover near it is cut by the triangle: what they share adds up to the triangle
        // where they cover it, when no two of them overlap.
        const double whole = 0.5 * std::fabs(t.twiceArea());
        const double slack = near * t.perimeter();
        double shared = 0.0;
        auto consider = [&](const SShape& cover) {
            if (cover.n < 3 || covered)
                return;
            double coverLo[2], coverHi[2];
            cover.box(reach, coverLo, coverHi);
            if (coverHi[0] < tLo[0] || coverLo[0] > tHi[0] || coverHi[1] < tLo[1] || coverLo[1] > tHi[1])
                return;
            const double part = sharedArea(t, cover);
            if (!(part > slack))
                return;
            if (whole - part <= slack || cover.holds(t, near)) {
                covered = true;
                return;
            }
            work.overlapping.push_back(cover);
            shared += part;
        };
        for (int n : work.near)
            consider(shapeOf(frame, cuts, covers[size_t(n)]));
        if (!covered && !kept.empty()) {
            work.near.clear();
            qint64 first[2], last[2];
            keptBins.range(tLo, tHi, first, last);
            for (qint64 bv = first[1]; bv <= last[1]; ++bv)
                for (qint64 bu = first[0]; bu <= last[0]; ++bu) {
                    const auto found = keptIn.find(bu + keptBins.columns() * bv);
                    if (found != keptIn.end())
                        work.near.insert(work.near.end(), found->second.begin(), found->second.end());
                }
            std::sort(work.near.begin(), work.near.end());
            work.near.erase(std::unique(work.near.begin(), work.near.end()), work.near.end());
            for (int k : work.near)
                consider(kept[size_t(k)]);
        }
        if (!covered && work.overlapping.size() > 1)
            covered = whole - shared <= slack && allApart(work.overlapping, near);
        if (covered) {
            out.gone.push_back({q, m});
            return;
        }
        // Wholly free, or counted nowhere (a closed node): kept as it is.
        if (work.overlapping.empty() || !isCounted || !frame.hasExtent(piece)) {
            if (isCounted)
                keep(out, t);
            return;
        }
        switch (clipTriangle(t, work.overlapping, near, work.pieces)) {
        case ClipWhole:
            keep(out, t);
            return;
        case ClipNone:
            out.gone.push_back({q, m});
            return;
        case ClipPieces:
            break;
        }
        out.gone.push_back({q, m});
        const SPlaneCut& cut = *cuts[size_t(piece.cut)];
        for (const SShape& triangle : work.pieces) {
            std::array<SPlaneCut::SBlend, 3> corners;
            for (int k = 0; k < 3; ++k)
                corners[size_t(k)] = blendOf(cut, piece, t, triangle.u[k], triangle.v[k]);
            out.added.push_back(corners);
            keep(out, triangle);
        }
    };

    // The points' nodes in use are asked here, as the question may not be asked from other threads.
    for (size_t c = 0; c < cuts.size(); ++c)
        if (!cuts[c]->facesFromAbove.isEmpty())
            openOf(int(c));
    std::vector<std::vector<SPlaneCut::SPiece>> gone(cuts.size());
    std::vector<std::vector<std::array<SPlaneCut::SBlend, 3>>> added(cuts.size());
    // Faces are decided on cut after cut, as what an earlier cut keeps covers;
    // the faces of one cut in runs, in parallel, each on its own.
    constexpr qint64 s_nRun = 2048;
    for (size_t c = 0; c < cuts.size(); ++c) {
        const SPlaneCut& cut = *cuts[c];
        const QVector<qint64>& above = cut.facesFromAbove;
        if (above.isEmpty())
            continue;
        flush();
        std::vector<SPart> parts(size_t((above.size() + s_nRun - 1) / s_nRun));
        runParts(qint64(parts.size()), [&](qint64 part) {
            SWork work;
            const int first = int(part * s_nRun), last = int(std::min<qint64>(above.size(), (part + 1) * s_nRun));
            eachPieceFromAbove(cut, int(c), first, last, [&](int q, int m, const SPiece& piece) {
                decide(q, m, piece, parts[size_t(part)], work);
            });
        });
        for (SPart& part : parts) {
            gone[c].insert(gone[c].end(), part.gone.begin(), part.gone.end());
            added[c].insert(added[c].end(), part.added.begin(), part.added.end());
            pending.insert(pending.end(), part.kept.begin(), part.kept.end());
            part = SPart();
        }
    }

    // Each cut drops its pieces that go and takes the clipped ones.
    for (size_t c = 0; c < cuts.size(); ++c) {
        if (gone[c].empty())
            continue;
        cuts[c]->drop(gone[c]);
        for (const std::array<SPlaneCut::SBlend, 3>& corners : added[c]) {
            const SPlaneCut::SBlend triangle[3] = {corners[0], corners[1], corners[2]};
            cuts[c]->addFaceTriangle(triangle);
        }
        dropped[c] = 1;
    }
    return dropped;
}

void CPlaneCutCover::settle(SPlaneCut& cut, const double* plane, const SPlaneCutSet& set, double distance)
{
    if (set.facesFromAbove)
        *set.facesFromAbove += cut.facesFromAbove;
    else
        dropCovered({&cut}, plane, distance);
}
