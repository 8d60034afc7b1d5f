#include "data/grid/CellCutRing.h"

#include <algorithm>

namespace
{
// Most points a ring is ordered for.
constexpr int s_nMost = 64;

bool onFace(const SCellCutPoint& point, quint64 face)
{
    return point.onNode ? (point.nodes & face) != 0 : (point.nodes & face) == point.nodes;
}
} // namespace

bool orderCellCutRing(const SCellCutPoint* points, int count, const quint64* faces, int faceCount, quint64 onPlane,
                      int* ring)
{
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
    int next[2 * s_nMost];
    std::fill(next, next + 2 * n, -1);
    auto link = [&](int a, int b) {
        for (int side : {0, 1}) {
            const int from = side == 0 ? a : b, to = side == 0 ? b : a;
            int* linked = next + 2 * from;
            if (linked[0] == to || linked[1] == to)
                continue;
            if (linked[0] < 0)
                linked[0] = to;
            else if (linked[1] < 0)
                linked[1] = to;
            else
                return false;
        }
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
            if ((faces[f] & ~onPlane) == 0)
                continue;
            return false;
        }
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
        if (linked[0] < 0 || linked[1] < 0 || length == n)
            return false;
        order[length++] = at;
        const int step = linked[0] != before ? linked[0] : linked[1];
        before = at;
        at = step;
    } while (at != 0);
    if (length != n)
        return false;
    int written = 0;
    for (int m = 0; m < length; ++m)
        for (int p = 0; p < count; ++p)
            if (placeOf[p] == order[m])
                ring[written++] = p;
    return true;
}
