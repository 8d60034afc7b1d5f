// Block face edges and their adjacency test (CGrid).

#include "data/grid/CGrid.h"
#include "data/grid/GridGeometry.h"
#include "framework/CPreferences.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace
{
// Directions and fixed index of edge e of a face: the direction it runs
// along (u), the other in-face direction (v) and whether it sits at v's
// first index (else at its last).
struct SEdgeFrame
{
    // Direction held fixed on the face: 0 for I, 1 for J, 2 for K.
    int d = 0;
    int u = 0;
    int v = 0;
    bool atFirst = true;
};

// Edges 0 and 2 run along the direction after d in cyclic order, 1 and 3 along the one after that;
// 0 and 1 sit at v's first index, 2 and 3 at its last. Face 3 with edge 2 gives d = 1, u = 2, v =
// 0 and atFirst false.
SEdgeFrame edgeFrame(Face_e face, qint64 edge)
{
    SEdgeFrame f;
    f.d = int(face) / 2;
    const int a = (f.d + 1) % 3;
    const int b = (f.d + 2) % 3;
    const bool alongA = edge == 0 || edge == 2;
    f.u = alongA ? a : b;
    f.v = alongA ? b : a;
    f.atFirst = edge == 0 || edge == 1;
    return f;
}

bool validFace(Face_e face, qint64 edge)
{
    return face >= Face_Imin && face <= Face_Kmax && edge >= 0 && edge < 4;
}

// Whether a face edge lies on a face at least two points wide in both directions.
bool hasFaceCells(const IGrid& grid, Face_e face, qint64 edge)
{
    const SEdgeFrame f = edgeFrame(face, edge);
    const IVector3D dim = grid.getDimension();
    return component(dim, f.u) >= 2 && component(dim, f.v) >= 2;
}
} // namespace

// Created on first request, so a grid whose edges are not asked for carries no edge arrays.
CGrid::SEdges& CGrid::edges()
{
    if (!m_pEdges)
        m_pEdges = std::make_unique<SEdges>();
    return *m_pEdges;
}

// Clears only the flags; the vectors keep their old contents until UpdateEdge refills them. After
// a coordinate change this has to run, since a set flag makes UpdateEdge return at once.
void CGrid::ClearEdgeData()
{
    if (!m_pEdges)
        return;
    for (auto& face : m_pEdges->updated) {
        for (bool& updated : face)
            updated = false;
    }
}

// Fills the points, normals, out vectors and box of one edge and marks them valid, so later
// requests cost only the flag test. An invalid face or edge changes nothing.
void CGrid::UpdateEdge(Face_e face, qint64 edge)
{
    if (!validFace(face, edge) || edges().updated[face][edge])
        return;
    const SEdgeFrame f = edgeFrame(face, edge);
    const IVector3D dim = getDimension();
    const IVector3D offset = getIJKOffset();
    const qint64 nu = component(dim, f.u);
    const qint64 nv = component(dim, f.v);
    // Even face numbers lie at the first index of d, odd ones at the last, counted from 1 as point
    // expects.
    const qint64 fixed = int(face) % 2 == 0 ? 1 : component(dim, f.d);
    const qint64 c = f.atFirst ? 1 : nv;

    // The point at (s, t) along (u, v) on the face, counted from 1.
    auto point = [&](qint64 s, qint64 t) {
        qint64 ijk[3];
        ijk[f.d] = component(offset, f.d) + fixed - 1;
        ijk[f.u] = component(offset, f.u) + s - 1;
        ijk[f.v] = component(offset, f.v) + t - 1;
        return getP(ijk[0], ijk[1], ijk[2]);
    };

    DVector3D& lo = edges().minimum[face][edge];
    DVector3D& hi = edges().maximum[face][edge];
    // The box starts inside out, so the first point sets both corners.
    lo = DVector3D(s_dUnset, s_dUnset, s_dUnset);
    hi = DVector3D(-s_dUnset, -s_dUnset, -s_dUnset);
    const int n = int(std::max<qint64>(nu, 0));
    QVector<DVector3D>& points = edges().points[face][edge];
    QVector<DVector3D>& normals = edges().normals[face][edge];
    QVector<DVector3D>& outs = edges().outs[face][edge];
    points.resize(n);
    normals.resize(n);
    outs.resize(n);
    // A face one point wide has no face cell: its normals and out vectors stay zero.
    const bool cells = nu >= 2 && nv >= 2;
    for (qint64 s = 1; s <= nu; ++s) {
        const DVector3D e = point(s, c);
        DVector3D normal;
        DVector3D out;
        if (cells) {
            // The last point along either direction has no cell after it and borrows the one
            // before: with nu = 5, points 1 to 5 use cells 1, 2, 3, 4 and 4.
            const qint64 s1 = s == nu ? s - 1 : s;
            const qint64 c1 = c == nv ? c - 1 : c;
            const DVector3D p1 = point(s1, c1), p2 = point(s1 + 1, c1 + 1), p3 = point(s1 + 1, c1),
                            p4 = point(s1, c1 + 1);
            // The diagonals' cross product in single precision.
            const float d1[3] = {float(p1.x - p2.x), float(p1.y - p2.y), float(p1.z - p2.z)};
            const float d2[3] = {float(p3.x - p4.x), float(p3.y - p4.y), float(p3.z - p4.z)};
            const float x[3] = {d1[1] * d2[2] - d1[2] * d2[1], d1[2] * d2[0] - d1[0] * d2[2],
                                d1[0] * d2[1] - d1[1] * d2[0]};
            const float length = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
            // A collapsed cell has no direction to normalise, so its normal stays zero.
            if (length > 0.0f)
                normal = DVector3D(double(x[0] / length), double(x[1] / length), double(x[2] / length));
            // Runs from the edge point to its neighbour one row into the face, which tells on
            // which side of the edge the face lies.
            out = point(s, f.atFirst ? c + 1 : c - 1) - e;
        }
        points[int(s - 1)] = e;
        normals[int(s - 1)] = normal;
        outs[int(s - 1)] = out;
        lo = DVector3D(std::min(lo.x, e.x), std::min(lo.y, e.y), std::min(lo.z, e.z));
        hi = DVector3D(std::max(hi.x, e.x), std::max(hi.y, e.y), std::max(hi.z, e.z));
    }
    m_pEdges->updated[face][edge] = true;
}

// Brings the edge up to date before handing out the stored vector. The reference is to the cache
// itself, so a later refill changes what the caller sees. The face and edge must be valid here, as
// they index the arrays directly.
QVector<DVector3D>& CGrid::Edge(Face_e face, qint64 edge)
{
    UpdateEdge(face, edge);
    return edges().points[face][edge];
}

QVector<DVector3D>& CGrid::EdgeNormal(Face_e face, qint64 edge)
{
    UpdateEdge(face, edge);
    return edges().normals[face][edge];
}

QVector<DVector3D>& CGrid::EdgeOut(Face_e face, qint64 edge)
{
    UpdateEdge(face, edge);
    return edges().outs[face][edge];
}

DVector3D& CGrid::EdgeMin(Face_e face, qint64 edge)
{
    UpdateEdge(face, edge);
    return edges().minimum[face][edge];
}

DVector3D& CGrid::EdgeMax(Face_e face, qint64 edge)
{
    UpdateEdge(face, edge);
    return edges().maximum[face][edge];
}

// Compares the edge's box with the given one, axis by axis. The tolerance of 1e-9 lets boxes that
// merely touch count as overlapping.
bool CGrid::EdgeOverlap(Face_e face, qint64 edge, const DVector3D& boxMin, const DVector3D& boxMax)
{
    if (!validFace(face, edge))
        return false;
    const DVector3D& m = EdgeMin(face, edge);
    const DVector3D& M = EdgeMax(face, edge);
    const double lo[3] = {m.x, m.y, m.z};
    const double hi[3] = {M.x, M.y, M.z};
    const double boxLo[3] = {boxMin.x, boxMin.y, boxMin.z};
    const double boxHi[3] = {boxMax.x, boxMax.y, boxMax.z};
    for (int a = 0; a < 3; ++a) {
        if (lo[a] - 1e-9 > boxHi[a] || boxLo[a] > hi[a] + 1e-9)
            return false;
    }
    return true;
}

// Returns the index of the vertex or segment start where the point meets the polyline, or -1 when
// it is not within 1e-9 of it. The closest candidate wins, and on a tie between segments the
// earlier one. For a polyline (0,0,0), (2,0,0) and the point (1,0,0), l = 1, t = 1 and q = 0, so
// the result is 0.
qint64 CGrid::MapPointToVector(const DVector3D& point, const QVector<DVector3D>& polyline) const
{
    const int n = polyline.size();
    if (n == 0)
        return -1;
    double best = s_dUnset;
    qint64 result = -1;
    for (int i = 0; i + 1 < n; ++i) {
        const DVector3D w = point - polyline[i];
        const double l = dot(w, w);
        if (l < best) {
            result = i;
            best = l;
        }
        const DVector3D s = polyline[i + 1] - polyline[i];
        const double length = s.length();
        // Repeated vertices give a segment without direction; only its start vertex counts, and
        // the division below is avoided.
        if (length == 0.0)
            continue;
        const double t = dot(w, s) / length;
        // t is the signed distance along the segment, and a foot point beyond either end, apart
        // from a small slack, does not count.
        if (t + 1e-9 < 0.0 || t * t - 1e-9 > length * length)
            continue;
        // Pythagoras: the squared distance to the vertex less the squared part along the segment
        // leaves the squared distance to the line.
        const double q = l - t * t;
        if (q < best) {
            result = i;
            best = q;
        }
    }
    // The last vertex itself maps to the last index, also where the last
    // segment's line reaches it as closely.
    const DVector3D w = point - polyline[n - 1];
    if (dot(w, w) < best || dot(w, w) == 0.0) {
        result = n - 1;
        best = dot(w, w);
    }
    // best is a squared distance, so 1e-18 stands for 1e-9 in length.
    return best < 1e-18 ? result : -1;
}

// Decides whether two block face edges run along each other, with their faces continuing across.
// The cheap box test comes first; then the four edge ends are mapped onto the opposite edge, which
// tells whether A lies on B, B lies on A, or they overlap only partly. The points of the shared
// stretch must then also pass the side and angle tests.
bool CGrid::EdgeAdjacent(Face_e face, qint64 edge, IGrid* other, Face_e otherFace, qint64 otherEdge)
{
    if (!other || !validFace(face, edge) || !validFace(otherFace, otherEdge))
        return false;
    // An edge of a face without face cells has no normal to compare.
    if (!hasFaceCells(*this, face, edge) || !hasFaceCells(*other, otherFace, otherEdge))
        return false;
    if (!EdgeOverlap(face, edge, other->EdgeMin(otherFace, otherEdge), other->EdgeMax(otherFace, otherEdge)))
        return false;
    const QVector<DVector3D>& a = Edge(face, edge);
    const QVector<DVector3D>& na = EdgeNormal(face, edge);
    const QVector<DVector3D>& oa = EdgeOut(face, edge);
    const QVector<DVector3D>& b = other->Edge(otherFace, otherEdge);
    const QVector<DVector3D>& nb = other->EdgeNormal(otherFace, otherEdge);
    const QVector<DVector3D>& ob = other->EdgeOut(otherFace, otherEdge);
    if (a.isEmpty() || b.isEmpty())
        return false;

    const qint64 m1 = MapPointToVector(a.first(), b);
    const qint64 m2 = MapPointToVector(a.last(), b);
    const qint64 m3 = MapPointToVector(b.first(), a);
    const qint64 m4 = MapPointToVector(b.last(), a);
    if (m1 == -1 && m2 == -1 && m3 == -1 && m4 == -1)
        return false;

    const double limit = Preferences()->getAngleLimit();
    // The faces must lie on opposite sides of the edge, normals parallel or opposite within the limit.
    auto pointPasses = [&](qint64 ia, qint64 ib) {
        // Out vectors less than 90 degrees apart mean that both faces leave the edge on the same
        // side.
        if (dot(oa[int(ia)], ob[int(ib)]) > 0.0)
            return false;
        // The bound keeps rounding from pushing the cosine outside the domain of acos. Block
        // orientation does not matter: parallel normals give phi = pi and opposite ones phi = 0,
        // and both pass. The limit is compared in radians.
        const double cosine = qBound(-1.0, dot(na[int(ia)], -nb[int(ib)]), 1.0);
        const double phi = std::fabs(std::acos(cosine));
        return !(phi > limit && std::fabs(M_PI - phi) > limit);
    };
    // Points of A from start to end - 1 all lie on B and pass.
    auto runOfAPasses = [&](int start, int end) {
        for (int i = start; i < end; ++i) {
            const qint64 ib = MapPointToVector(a[i], b);
            if (ib == -1 || !pointPasses(i, ib))
                return false;
        }
        return true;
    };

    // Both ends of A on B do not prove that the points between are, so the whole of A is checked.
    if (m1 != -1 && m2 != -1)
        return runOfAPasses(0, a.size());
    // B lies within A, so the walk goes over B's points and looks up their partners on A.
    if (m3 != -1 && m4 != -1) {
        for (int i = 0; i < b.size(); ++i) {
            const qint64 ia = MapPointToVector(b[i], a);
            if (ia == -1 || !pointPasses(ia, i))
                return false;
        }
        return true;
    }
    // What remains is a partial overlap, which needs one end of each edge to lie on the other.
    if ((m1 == -1 && m2 == -1) || (m3 == -1 && m4 == -1))
        return false;
    // Where on A the end of B lies; it divides the shared part of A from the rest.
    const qint64 r = m3 != -1 ? m3 : m4;
    // With 10 points on A and r = 6, points 7 to 9 are checked when A's last end lies on B, and
    // points 0 to 5 when its first does. Edges that meet only at their ends leave an empty run and
    // are not adjacent.
    const int start = m1 == -1 ? int(r + 1) : 0;
    const int end = m2 == -1 ? int(r) : a.size();
    if (end <= start)
        return false;
    return runOfAPasses(start, end);
}

// Collects unit normals of the triangles between the point and successive neighbours in the index
// plane across the direction. An inner point gives up to four; an invalid point gives an empty
// list.
QVector<DVector3D> CGrid::NormalAroundPoint(const IVector3D& ijk, Direction_e direction)
{
    QVector<DVector3D> normals;
    if (!isValid(ijk.i, ijk.j, ijk.k))
        return normals;
    const DVector3D p = getP(ijk);
    const int a = (int(direction) + 1) % 3;
    const int b = (int(direction) + 2) % 3;
    auto moved = [&ijk](int d, qint64 by) {
        IVector3D n = ijk;
        (d == 0 ? n.i : (d == 1 ? n.j : n.k)) += by;
        return n;
    };
    // The first neighbour is repeated at the end, so that four consecutive pairs close the ring.
    const IVector3D around[5] = {moved(a, 1), moved(b, 1), moved(a, -1), moved(b, -1), moved(a, 1)};
    for (int k = 0; k < 4; ++k) {
        const IVector3D& n0 = around[k];
        const IVector3D& n1 = around[k + 1];
        // At the grid's border the pairs with a neighbour outside are left out, so a corner of the
        // plane keeps one pair.
        if (!isValid(n0.i, n0.j, n0.k) || !isValid(n1.i, n1.j, n1.k))
            continue;
        // Taking the later neighbour first gives the four normals the same sense: for direction K
        // on right-handed axes they point towards -K.
        const DVector3D n = cross(getP(n1) - p, getP(n0) - p);
        if (n.length() > 0.0)
            normals.append(n.normalized());
    }
    return normals;
}
