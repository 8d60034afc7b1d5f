#include "core/CGeometry.h"

#include "core/DVector3D.h"

#include <algorithm>
#include <cmath>

namespace
{
DVector3D crossOf(const DVector3D& a, const DVector3D& b)
{
    return DVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double dotOf(const DVector3D& a, const DVector3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Squared distance below which a vertex counts as lying on a diagonal.
const double DiagonalTolerance = 1e-10;

// Largest convex polygon a triangle clipped by two parallel planes can give.
const int MaxClipPoints = 5;

// Clips the convex polygon (points, count) to the half-space where
// normal.x + offset >= 0 when keepPositive, <= 0 otherwise.
int clipToHalfSpace(const DVector3D* in, int count, const DVector3D& normal, double offset, bool keepPositive,
                    DVector3D* out)
{
    int outCount = 0;
    for (int i = 0; i < count; ++i) {
        const DVector3D& a = in[i];
        const DVector3D& b = in[(i + 1) % count];
        double fa = dotOf(normal, a) + offset;
        double fb = dotOf(normal, b) + offset;
        if (!keepPositive) {
            fa = -fa;
            fb = -fb;
        }
        if (fa >= 0.0)
            out[outCount++] = a;
        if ((fa > 0.0 && fb < 0.0) || (fa < 0.0 && fb > 0.0)) {
            const double t = fa / (fa - fb);
            out[outCount++] = a + (b - a) * t;
        }
    }
    return outCount;
}

// Area of a planar convex polygon.
double convexArea(const DVector3D* points, int count)
{
    DVector3D sum;
    for (int i = 1; i + 1 < count; ++i)
        sum += crossOf(points[i] - points[0], points[i + 1] - points[0]);
    return 0.5 * sum.length();
}
} // namespace

QVector<DVector3D> CGeometry::convertPolygonTo2D(const QVector<DVector3D>& polygon)
{
    if (polygon.size() <= 2)
        return polygon;
    const DVector3D& origin = polygon[0];
    const DVector3D e1 = polygon[1] - origin;
    const DVector3D e2 = polygon[2] - polygon[1];
    const DVector3D n = crossOf(e1, e2).normalized();
    const DVector3D u = e1.normalized();
    const DVector3D v = crossOf(n, u);
    QVector<DVector3D> result;
    result.reserve(polygon.size());
    for (const DVector3D& p : polygon) {
        const DVector3D d = p - origin;
        result.append(DVector3D(dotOf(d, u), dotOf(d, v), 0.0));
    }
    return result;
}

QVector<qint64> CGeometry::triangulatePolygon(const QVector<DVector3D>& polygon)
{
    return triangulate2DPolygon(convertPolygonTo2D(polygon), QVector<qint64>());
}

qint64 CGeometry::getSegmentSign(const DVector3D& p, const DVector3D& a, const DVector3D& b)
{
    const double s = (a.y - b.y) * (p.x - b.x) - (p.y - b.y) * (a.x - b.x);
    return std::signbit(s) ? -1 : 1;
}

QVector<qint64> CGeometry::triangulate2DPolygon(const QVector<DVector3D>& polygon, QVector<qint64> ids)
{
    QVector<qint64> triangles;
    const int n = polygon.size();
    if (n <= 2)
        return triangles;
    for (int i = ids.size(); i < n; ++i)
        ids.append(i);
    ids.resize(n);

    // Parts still to triangulate, as vertex positions in the polygon. The
    // first part of a split is pushed last, so parts come out in the same
    // order as a depth-first recursion would give them.
    QVector<QVector<int>> stack;
    QVector<int> whole(n);
    for (int i = 0; i < n; ++i)
        whole[i] = i;
    stack.append(whole);

    while (!stack.isEmpty()) {
        const QVector<int> part = stack.takeLast();
        const int m = part.size();
        if (m < 3)
            continue;
        if (m == 3) {
            const DVector3D& a = polygon[part[0]];
            const DVector3D& b = polygon[part[1]];
            const DVector3D& c = polygon[part[2]];
            if (!(a == b) && !(b == c) && !(a == c)) {
                triangles.append(ids[part[0]]);
                triangles.append(ids[part[1]]);
                triangles.append(ids[part[2]]);
            }
            continue;
        }

        // Leftmost vertex: smallest x, then smallest y, then first in order.
        int b = 0;
        for (int i = 1; i < m; ++i) {
            const DVector3D& p = polygon[part[i]];
            const DVector3D& q = polygon[part[b]];
            if (p.x < q.x || (p.x == q.x && p.y < q.y))
                b = i;
        }
        const int prev = (b + m - 1) % m;
        const int next = (b + 1) % m;
        const DVector3D& A = polygon[part[prev]];
        const DVector3D& B = polygon[part[b]];
        const DVector3D& C = polygon[part[next]];
        const double diagonalLength = (C - A).length();
        const DVector3D u = (C - A).normalized();

        // The vertex farthest from the line A-C among those inside the ear
        // (A, B, C) or lying on the diagonal A-C itself.
        int best = b;
        double bestDistance = 0.0;
        for (int j = 0; j < m; ++j) {
            if (j == b || j == prev || j == next)
                continue;
            const DVector3D& p = polygon[part[j]];
            const DVector3D w = p - A;
            const double along = dotOf(u, w);
            const DVector3D offLine = w - u * along;
            const double d2 = dotOf(offLine, offLine);
            const bool onDiagonal = d2 <= DiagonalTolerance && along >= 0.0 && along <= diagonalLength;
            const qint64 s1 = getSegmentSign(p, A, B);
            const bool inEar = s1 == getSegmentSign(p, B, C) && s1 == getSegmentSign(p, C, A);
            if ((onDiagonal || inEar) && d2 >= bestDistance) {
                best = j;
                bestDistance = d2;
            }
        }

        QVector<int> first;
        QVector<int> second;
        if (best == b) {
            // Cut off the ear (prev, b, next); the rest keeps every other vertex.
            first = {part[prev], part[b], part[next]};
            second.reserve(m - 1);
            for (int i = next; i != b; i = (i + 1) % m)
                second.append(part[i]);
        } else {
            // Split along the diagonal b-best; both parts keep both ends.
            for (int i = b;; i = (i + 1) % m) {
                first.append(part[i]);
                if (i == best)
                    break;
            }
            for (int i = best;; i = (i + 1) % m) {
                second.append(part[i]);
                if (i == b)
                    break;
            }
        }
        stack.append(second);
        stack.append(first);
    }
    return triangles;
}

bool CGeometry::isConvex2DPolygon(const QVector<DVector3D>& polygon)
{
    const int n = polygon.size();
    if (n <= 3)
        return true;
    qint64 previousSign = 0;
    for (int i = 1; i <= n; ++i) {
        const DVector3D& vertex = polygon[i % n];
        const DVector3D& predecessor = polygon[i - 1];
        const DVector3D& successor = polygon[(i + 1) % n];
        const qint64 sign = getSegmentSign(successor, predecessor, vertex);
        if (i > 1 && sign != previousSign)
            return false;
        previousSign = sign;
    }
    return true;
}

namespace
{
// Twice the area of the triangle a b c seen along normal, positive when it
// turns as sign says.
double turnOf(const DVector3D& a, const DVector3D& b, const DVector3D& c, const DVector3D& normal, double sign)
{
    return sign * dotOf(normal, crossOf(b - a, c - a));
}

// Twice the polygon's area seen along normal (positive when it winds about it).
double windingArea(const DVector3D* corners, int count, const DVector3D& normal)
{
    DVector3D sum;
    for (int m = 1; m + 1 < count; ++m)
        sum += crossOf(corners[m] - corners[0], corners[m + 1] - corners[0]);
    return dotOf(normal, sum);
}

// Turns below this part of twice the polygon's area count as in line.
const double TurnTolerance = 1e-12;
} // namespace

bool CGeometry::isConvexPolygon(const DVector3D* corners, int count, const DVector3D& normal)
{
    if (count <= 3)
        return true;
    const double area = windingArea(corners, count, normal);
    const double sign = area < 0.0 ? -1.0 : 1.0;
    const double least = -TurnTolerance * std::fabs(area);
    for (int m = 0; m < count; ++m) {
        const DVector3D& before = corners[(m + count - 1) % count];
        const DVector3D& after = corners[(m + 1) % count];
        if (!(turnOf(before, corners[m], after, normal, sign) >= least))
            return false;
    }
    return true;
}

int CGeometry::splitPolygon(const DVector3D* corners, int count, const DVector3D& normal, int* triangles)
{
    if (count < 3)
        return 0;
    const double area = windingArea(corners, count, normal);
    const double sign = area < 0.0 ? -1.0 : 1.0;
    return splitRing(
        count, [&](int a, int b, int c) { return turnOf(corners[a], corners[b], corners[c], normal, sign); },
        [&](int a, int b) { return corners[a] == corners[b]; }, -TurnTolerance * std::fabs(area), triangles);
}

namespace
{
// The side of c from the line a-b seen along normal: 1 left, -1 right, 0 within least of it.
int sideOf(const DVector3D& a, const DVector3D& b, const DVector3D& c, const DVector3D& normal, double least)
{
    const double turn = dotOf(normal, crossOf(b - a, c - a));
    return turn > least ? 1 : turn < -least ? -1 : 0;
}

// Whether the sides a-b and c-d have each the other's ends on its two sides.
bool sidesCrossing(const DVector3D& a, const DVector3D& b, const DVector3D& c, const DVector3D& d,
                   const DVector3D& normal, double least)
{
    return sideOf(a, b, c, normal, least) * sideOf(a, b, d, normal, least) < 0 &&
           sideOf(c, d, a, normal, least) * sideOf(c, d, b, normal, least) < 0;
}
} // namespace

bool CGeometry::sidesCross(const DVector3D* corners, int count, const DVector3D& normal)
{
    if (count < 4)
        return false;
    // Turns below this part of the largest a side can make count as in line.
    double extent = 0.0;
    for (int m = 1; m < count; ++m)
        extent = std::max(extent, (corners[m] - corners[0]).length());
    const double least = TurnTolerance * normal.length() * extent * extent;
    for (int a = 0; a < count; ++a)
        for (int c = a + 2; c < count; ++c)
            if ((c + 1) % count != a && sidesCrossing(corners[a], corners[(a + 1) % count], corners[c],
                                                      corners[(c + 1) % count], normal, least))
                return true;
    return false;
}

bool CGeometry::splitQuadrilateral(const DVector3D* corners, int* triangles)
{
    static const int fromFirst[6] = {0, 1, 2, 0, 2, 3};
    std::copy(fromFirst, fromFirst + 6, triangles);
    const DVector3D normal = crossOf(corners[2] - corners[0], corners[3] - corners[1]);
    // Twice the area seen along the mean normal, times its length.
    const double twice = dotOf(normal, normal);
    if (!(twice > 0.0) || !std::isfinite(twice))
        return !(DVector3D::triangleArea(&corners[0].x, &corners[1].x, &corners[2].x) > 0.0 ||
                 DVector3D::triangleArea(&corners[0].x, &corners[2].x, &corners[3].x) > 0.0);
    const double least = TurnTolerance * twice;
    if (sidesCrossing(corners[0], corners[1], corners[2], corners[3], normal, least) ||
        sidesCrossing(corners[1], corners[2], corners[3], corners[0], normal, least))
        return false;
    splitPolygon(corners, 4, normal, triangles);
    return true;
}

double CGeometry::hexahedronVolume(const DVector3D* corners)
{
    // A third of the flux of the position through the six faces, each round
    // it counter-clockwise seen from outside: the centre of a bilinear face
    // dotted with its vector area is the exact flux through it. Taken from
    // corner 0, as the faces' vector areas add up to 0.
    static const int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    double flux = 0.0;
    for (const int* face : faces) {
        DVector3D q[4];
        for (int m = 0; m < 4; ++m)
            q[m] = corners[face[m]] - corners[0];
        flux += dotOf((q[0] + q[1] + q[2] + q[3]) * 0.25, crossOf(q[2] - q[0], q[3] - q[1]) * 0.5);
    }
    return flux / 3.0;
}

void CGeometry::calculateAreaBetweenPlanes(qint64 count, const double* normal, const double* offsets, double* areas,
                                           const double* p1, const double* p2, const double* p3)
{
    if (count < 2)
        return;
    const DVector3D n(normal);
    const DVector3D corners[3] = {DVector3D(p1), DVector3D(p2), DVector3D(p3)};

    // Slab of a corner: 0 .. count - 2 between planes, -1 before the first,
    // count - 1 beyond the last; a corner on a plane by the exact-zero rule.
    qint64 slab[3];
    for (int c = 0; c < 3; ++c) {
        const double s = dotOf(n, corners[c]);
        if (!std::isfinite(s))
            return;
        const double first = s + offsets[0];
        const double last = s + offsets[count - 1];
        if (first == 0.0) {
            slab[c] = 0;
        } else if (last == 0.0) {
            slab[c] = count - 2;
        } else if ((first < 0.0) == (last < 0.0)) {
            slab[c] = std::abs(last) > std::abs(first) ? -1 : count - 1;
        } else if (count < 3) {
            slab[c] = 0;
        } else {
            qint64 lo = 0;
            qint64 hi = count - 1;
            slab[c] = -2;
            while (hi - lo > 1) {
                const qint64 mid = (lo + hi) / 2;
                const double f = s + offsets[mid];
                if (f == 0.0) {
                    slab[c] = mid;
                    break;
                }
                if ((f < 0.0) == (last < 0.0))
                    hi = mid;
                else
                    lo = mid;
            }
            if (slab[c] == -2)
                slab[c] = lo;
        }
    }

    if (slab[0] == slab[1] && slab[1] == slab[2]) {
        if (slab[0] >= 0 && slab[0] <= count - 2)
            areas[slab[0]] += DVector3D::triangleArea(p1, p2, p3);
        return;
    }

    // The triangle spans several slabs: clip it to each of them.
    const qint64 from = std::max<qint64>(0, *std::min_element(slab, slab + 3));
    const qint64 to = std::min<qint64>(count - 2, *std::max_element(slab, slab + 3));
    const bool ascending = offsets[count - 1] >= offsets[0];
    for (qint64 k = from; k <= to; ++k) {
        // Between the planes: n.x + offsets[k] and n.x + offsets[k + 1] of opposite signs.
        DVector3D once[MaxClipPoints];
        DVector3D twice[MaxClipPoints];
        const int onceCount = clipToHalfSpace(corners, 3, n, offsets[k], !ascending, once);
        const int twiceCount = clipToHalfSpace(once, onceCount, n, offsets[k + 1], ascending, twice);
        if (twiceCount >= 3)
            areas[k] += convexArea(twice, twiceCount);
    }
}
