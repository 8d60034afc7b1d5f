/*
 * Orders the points where a plane cuts a cell into a ring and judges which way that ring turns.
 * Cell nodes are bits of a 64-bit mask, so whether a point lies on a face is a mask test and needs
 * no coordinates. cellCutKind ties the steps together: it repairs the order if neighbours share no
 * face, rejects crossing sides, takes the expected turn from the nodes on either side of the
 * plane, and compares it with the sign of the area measured along the normal.
 */
#include "data/grid/CellCutRing.h"

#include "core/CGeometry.h"
#include "core/DVector3D.h"
#include "data/grid/SCutFaults.h"

#include <algorithm>
#include <cmath>

namespace
{
// Most points a ring is ordered for.
constexpr int s_nMost = 64;

bool onFace(const SCellCutPoint& point, quint64 face)
{
    // A point on a node needs that node in the face, while a point on an edge needs both ends. An
    // edge point with nodes 0011 lies on face 0111 but not on 1110, which holds only one end.
    return point.onNode ? (point.nodes & face) != 0 : (point.nodes & face) == point.nodes;
}
} // namespace

bool orderCellCutRing(const SCellCutPoint* points, int count, const quint64* faces, int faceCount, quint64 onPlane,
                      int* ring)
{
    // The limit also bounds the fixed arrays below.
    if (count < 3 || count > s_nMost)
        return false;
    // The places: the first point of each, and the place of each point.
    int placeOf[s_nMost];
    int places[s_nMost];
    int n = 0;
    for (int p = 0; p < count; ++p) {
        placeOf[p] = -1;
        for (int q = 0; q < n && placeOf[p] < 0; ++q) {
            const SCellCutPoint& first = points[places[q]];
            // Points with the same nodes and the same kind share a place, since a repeated point
            // would otherwise be a third neighbour and break the ring.
            if (first.nodes == points[p].nodes && first.onNode == points[p].onNode)
                placeOf[p] = q;
        }
        if (placeOf[p] < 0) {
            placeOf[p] = n;
            places[n++] = p;
        }
    }
    if (n < 3)
        return false;
    // Each place has two slots for its neighbours, at 2 * place and 2 * place + 1, with -1 for an
    // empty one.
    int next[2 * s_nMost];
    std::fill(next, next + 2 * n, -1);
    auto link = [&](int a, int b) {
        for (int side : {0, 1}) {
            const int from = side == 0 ? a : b, to = side == 0 ? b : a;
            int* linked = next + 2 * from;
            // Two faces may join the same pair of places; the second link changes nothing.
            if (linked[0] == to || linked[1] == to)
                continue;
            if (linked[0] < 0)
                linked[0] = to;
            else if (linked[1] < 0)
                linked[1] = to;
            else
                return false;
        }
        // Reached only if neither place needed a third neighbour, which a single ring cannot have.
        return true;
    };
    for (int f = 0; f < faceCount; ++f) {
        int held[2];
        int holds = 0;
        bool more = false;
        for (int q = 0; q < n && !more; ++q) {
            if (!onFace(points[places[q]], faces[f]))
                continue;
            if (holds == 2)
                more = true;
            else
                held[holds++] = q;
        }
        if (more) {
            // A face lying wholly in the plane holds all its corners, so it cannot tell which are
            // neighbours and is passed over. Any other face with more than two places makes the
            // order ambiguous.
            if ((faces[f] & ~onPlane) == 0)
                continue;
            return false;
        }
        // A face with one place is only touched and links nothing.
        if (holds == 2 && !link(held[0], held[1]))
            return false;
    }
    // One ring through every place.
    int order[s_nMost];
    int length = 0;
    int before = -1;
    int at = 0;
    do {
        const int* linked = next + 2 * at;
        // An open end stops the walk, and the length test keeps order within its n entries.
        if (linked[0] < 0 || linked[1] < 0 || length == n)
            return false;
        order[length++] = at;
        // Going on to the neighbour it did not come from keeps the walk in one direction; at the
        // start, before is -1 and the first link is taken.
        const int step = linked[0] != before ? linked[0] : linked[1];
        before = at;
        at = step;
    } while (at != 0);
    // A ring that closes early leaves places outside it, as when the cut falls into two loops.
    if (length != n)
        return false;
    int written = 0;
    // Points sharing a place are written next to each other, so ring receives all count indexes.
    // It is untouched on failure.
    for (int m = 0; m < length; ++m)
        for (int p = 0; p < count; ++p)
            if (placeOf[p] == order[m])
                ring[written++] = p;
    return true;
}

bool cellCutNeighbours(const SCellCutPoint& a, const SCellCutPoint& b, const quint64* faces, int faceCount,
                       quint64 onPlane)
{
    for (int f = 0; f < faceCount; ++f)
        if ((faces[f] & ~onPlane) != 0 && onFace(a, faces[f]) && onFace(b, faces[f]))
            return true;
    return false;
}

namespace
{
// Where a point lies round a face: 2 m at its node m, 2 m + 1 on its side from
// node m to node m + 1; -1 where it does not lie on the face once.
int placeOnFace(const SCellCutPoint& point, const SCellFace& face)
{
    int found = -1;
    for (int m = 0; m < face.count; ++m) {
        const quint64 node = quint64(1) << face.nodes[m];
        const quint64 next = quint64(1) << face.nodes[(m + 1) % face.count];
        // An edge point must match both ends of a side exactly. On face nodes 4, 5, 6, 7, a point
        // between 5 and 6 gives 3, node 6 gives 4, and a point between 7 and 4 gives 7.
        const bool here = point.onNode ? (point.nodes & node) != 0 : point.nodes == (node | next);
        if (!here)
            continue;
        if (found >= 0)
            return -1;
        found = point.onNode ? 2 * m : 2 * m + 1;
    }
    return found;
}
} // namespace

int cellCutTurn(const SCellCutPoint* points, const int* order, int count, const SCellCutFaces& faces)
{
    const quint64 below = faces.below;
    const quint64 above = faces.above;
    for (int m = 0; m < count; ++m) {
        const SCellCutPoint& a = points[order[m]];
        const SCellCutPoint& b = points[order[(m + 1) % count]];
        // The first face that separates the nodes cleanly decides. On face nodes 0, 1, 2, 3, with
        // a between 0 and 1 (place 1) and b between 2 and 3 (place 5), the way there passes nodes
        // 1 and 2 and the way back 3 and 0. If 1 and 2 are below and 3 and 0 above, the turn is 1.
        // Listing the face's nodes in reverse would flip the sign.
        for (int f = 0; f < faces.count; ++f) {
            if (!onFace(a, faces.bits[f]) || !onFace(b, faces.bits[f]))
                continue;
            const SCellFace& face = faces.faces[f];
            const int from = placeOnFace(a, face);
            const int to = placeOnFace(b, face);
            if (from < 0 || to < 0 || from == to)
                continue;
            // The nodes passed going round the face from a to b, and from b back to a.
            const int places = 2 * face.count;
            quint64 there = 0;
            quint64 back = 0;
            for (int at = (from + 1) % places; at != to; at = (at + 1) % places)
                if (at % 2 == 0)
                    there |= quint64(1) << face.nodes[at / 2];
            for (int at = (to + 1) % places; at != from; at = (at + 1) % places)
                if (at % 2 == 0)
                    back |= quint64(1) << face.nodes[at / 2];
            // One way round may pass no node (a and b at the two ends of a side lying on the plane).
            if (there == 0 && back == 0)
                continue;
            // A passed node that is neither below nor above fails both tests, and the search goes
            // on.
            if ((there & ~below) == 0 && (back & ~above) == 0)
                return 1;
            if ((there & ~above) == 0 && (back & ~below) == 0)
                return -1;
        }
    }
    return 0;
}

int cellCutKind(const SCellCutPoint* points, const DVector3D* positions, int* order, int count, bool ordered,
                const SCellCutFaces& faces, const DVector3D& normal, double epsilon, double* area)
{
    *area = 0.0;
    if (count < 3 || count > s_nMost)
        return SCutTurns::None;
    // Three points form a ring in any order, so only larger cuts are checked.
    if (!ordered && count > 3) {
        bool neighbours = true;
        for (int m = 0; m < count && neighbours; ++m)
            neighbours = cellCutNeighbours(points[order[m]], points[order[(m + 1) % count]], faces.bits, faces.count,
                                           faces.onPlane);
        if (!neighbours) {
            if (!orderCellCutRing(points, count, faces.bits, faces.count, faces.onPlane, order))
                return SCutTurns::None;
            ordered = true;
        }
    }
    DVector3D corners[s_nMost];
    double magnitude = 0.0;
    double reach = 0.0;
    for (int m = 0; m < count; ++m) {
        corners[m] = positions[order[m]];
        magnitude = std::max({magnitude, std::fabs(corners[m].x), std::fabs(corners[m].y), std::fabs(corners[m].z)});
        const DVector3D d = corners[m] - corners[0];
        // Holds the squared distance from the first corner; the root is taken in the tolerance.
        reach = std::max(reach, d.x * d.x + d.y * d.y + d.z * d.z);
    }
    if (ordered && CGeometry::sidesCross(corners, count, normal))
        return SCutTurns::Crossing;
    const int turn = cellCutTurn(points, order, count, faces);
    if (turn == 0)
        return SCutTurns::None;
    DVector3D sum;
    // The fan of triangles from the first corner sums to a vector of twice the polygon's area.
    for (int m = 1; m + 1 < count; ++m)
        sum += DVector3D::crossProduct(corners[m] - corners[0], corners[m + 1] - corners[0]);
    const DVector3D unit = normal.normalized();
    const double twice = unit.x * sum.x + unit.y * sum.y + unit.z * sum.z;
    // The tolerance grows with coordinate size and extent, as rounding does. A unit square at
    // coordinates up to 1000 with epsilon 1e-7 needs more than about 0.0023 and has 2. The negated
    // test also rejects a NaN.
    if (!(std::fabs(twice) > 4.0 * count * epsilon * magnitude * std::sqrt(reach)))
        return SCutTurns::None;
    *area = 0.5 * std::fabs(twice);
    return (twice > 0.0) == (turn > 0) ? SCutTurns::Along : SCutTurns::Turned;
}
