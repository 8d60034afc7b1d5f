/*
 * Holds the lists of one plane cut together with their counts, capacities and raw write pointers,
 * and keeps these in step. Points and edges are written through the pointers past the counts, so
 * whatever resizes or swaps a list must take its pointer anew before the next write. Once a cut is
 * written, drop takes fan triangles out of it and renumbers the points in every list that refers
 * to them, while blendAt and addFaceTriangle read corners and append new triangles. Last, trim
 * cuts the lists from their capacities to the counts.
 */
#include "data/grid/SPlaneCut.h"

#include <algorithm>
#include <array>

SPlaneCut::SPlaneCut(qint64 expectedPoints)
{
    // This sets the length of the point lists, not just their reserve, because points are written
    // by index; the count stays 0.
    setCapacity(expectedPoints);
    triangles.reserve(int(expectedPoints));
    polygons.reserve(int(expectedPoints / 3));
}

void SPlaneCut::exchange(QVector<DVector3D>& otherPoints, QVector<IVector3D>& otherFirstNodes,
                         QVector<IVector3D>& otherSecondNodes, QVector<double>& otherWeights,
                         QVector<IVector3D>& otherTriangles, QVector<QVector<qint64>>& otherPolygons,
                         QVector<qint64>& otherEdges)
{
    points.swap(otherPoints);
    firstNodes.swap(otherFirstNodes);
    secondNodes.swap(otherSecondNodes);
    weights.swap(otherWeights);
    triangles.swap(otherTriangles);
    polygons.swap(otherPolygons);
    edges.swap(otherEdges);
    // The buffers change owner in the swaps, so the old pointers would now write into the caller's
    // lists.
    refresh();
}

void SPlaneCut::clear()
{
    points.clear();
    firstNodes.clear();
    secondNodes.clear();
    weights.clear();
    thirdNodes.clear();
    thirdWeights.clear();
    triangles.clear();
    polygons.clear();
    edges.clear();
    facesFromAbove.clear();
    turns.clear();
    faults.clear();
    count = capacity = edgeCount = edgeCapacity = 0;
    refresh();
}

void SPlaneCut::trim()
{
    // The count is held within the list's length, so trimming never lengthens the points.
    const int kept = int(std::max<qint64>(0, std::min<qint64>(count, points.size())));
    points.resize(kept);
    firstNodes.resize(kept);
    secondNodes.resize(kept);
    weights.resize(kept);
    // Third lists that are empty stay empty, since that is what says no point has a third node.
    if (!thirdNodes.isEmpty() || !thirdWeights.isEmpty()) {
        thirdNodes.resize(kept);
        thirdWeights.resize(kept);
    }
    edges.resize(int(std::max<qint64>(0, std::min<qint64>(edgeCount, edges.size()))));
    // With the capacity equal to the count, the next addPoint grows first: from 7 points to room
    // for 14, from none to 10.
    count = capacity = kept;
    edgeCount = edgeCapacity = edges.size();
    refresh();
}

void SPlaneCut::reservePoints(qint64 added)
{
    const qint64 total = count + added;
    // Walks the doublings that single writes would cause: with 10 points in room for 10 and 25
    // more to come, the room goes to 20, then to 40, and n stops at 35.
    for (qint64 n = count; n < total; n = std::min(total, capacity)) {
        if (n >= capacity)
            grow(n);
    }
}

void SPlaneCut::reserveEdges(qint64 added)
{
    const qint64 total = edgeCount + added;
    for (qint64 n = edgeCount; n < total; n = std::min(total, edgeCapacity)) {
        if (n >= edgeCapacity)
            growEdges(n);
    }
}

void SPlaneCut::setCapacity(qint64 room)
{
    capacity = room;
    points.resize(int(room));
    firstNodes.resize(int(room));
    secondNodes.resize(int(room));
    weights.resize(int(room));
    refresh();
}

void SPlaneCut::growEdges(qint64 n)
{
    edgeCapacity = n == 0 ? 10 : 2 * n;
    edges.resize(int(edgeCapacity));
    m_pEdges = edges.data();
}

void SPlaneCut::refresh()
{
    // Calling data() on a non-const list also detaches it from any list sharing its buffer, so
    // later writes through the pointer reach this cut alone.
    m_pPoints = points.data();
    m_pFirst = firstNodes.data();
    m_pSecond = secondNodes.data();
    m_pWeights = weights.data();
    m_pEdges = edges.data();
}

// Works in three stages: marks which points and polygons go, moves the remaining points down while
// noting each one's new number, then rewrites triangles, polygons and edges with those numbers.
// The pieces must ascend by polygon, as they are read in runs.
void SPlaneCut::drop(const std::vector<SPiece>& pieces)
{
    if (pieces.empty())
        return;
    const qint64 n = std::min<qint64>(count, points.size());
    // Points 1: still used; 2: used only by what goes. Polygons: 1 gone, 2 kept in part.
    std::vector<char> gone(size_t(n), 0);
    std::vector<char> fate(size_t(polygons.size()), 0);
    // The fan triangles that go from faces kept in part, as sorted corner triples.
    std::vector<std::array<qint64, 3>> goneFans;
    auto sorted = [](qint64 a, qint64 b, qint64 c) {
        std::array<qint64, 3> key{a, b, c};
        std::sort(key.begin(), key.end());
        return key;
    };
    // A 1 overwrites a 2 but never the reverse, so a point that anything kept still uses stays,
    // whatever the order of the marks.
    auto mark = [&](qint64 p, char how) {
        if (p >= 0 && p < n && (how == 1 || gone[size_t(p)] == 0))
            gone[size_t(p)] = how;
    };
    for (size_t first = 0; first < pieces.size();) {
        const qint64 q = pieces[first].polygon;
        size_t last = first;
        while (last < pieces.size() && pieces[last].polygon == q)
            ++last;
        if (q >= 0 && q < polygons.size()) {
            const QVector<qint64>& polygon = polygons.at(int(q));
            // A polygon of five points has three fans; one of two points counts as a single fan,
            // so its piece 0 is the whole of it.
            const qint64 fans = std::max<qint64>(1, polygon.size() - 2);
            std::vector<char> goes(size_t(fans), 0);
            for (size_t m = first; m < last; ++m)
                if (pieces[m].fan >= 0 && pieces[m].fan < fans)
                    goes[size_t(pieces[m].fan)] = 1;
            // Flags are counted rather than pieces, so a fan listed twice does not make a face
            // look wholly gone.
            const bool all = std::count(goes.begin(), goes.end(), 1) == fans;
            fate[size_t(q)] = all ? 1 : 2;
            // All corners are first marked to go, then those of the kept fans are raised to stay.
            // If fan 0 of the quad 0, 1, 2, 3 goes, fan (0, 2, 3) keeps its corners and only point
            // 1 is lost.
            for (qint64 p : polygon)
                mark(p, 2);
            if (!all) {
                // The corners of the triangles that stay stay.
                for (qint64 m = 0; m < fans; ++m) {
                    if (goes[size_t(m)]) {
                        // Such a triangle has to be remembered by its corners, since all three may
                        // survive through neighbouring fans and would not give it away.
                        goneFans.push_back(sorted(polygon.at(0), polygon.at(int(m + 1)), polygon.at(int(m + 2))));
                        continue;
                    }
                    for (int c : {0, int(m + 1), int(m + 2)})
                        mark(polygon.at(c), 1);
                }
            }
        }
        first = last;
    }
    // Points used by any polygon that stays stay.
    for (int q = 0; q < polygons.size(); ++q)
        if (fate[size_t(q)] == 0)
            for (qint64 p : polygons.at(q))
                mark(p, 1);
    std::sort(goneFans.begin(), goneFans.end());

    // The points that stay, moved down over those taken.
    std::vector<qint64> moved(size_t(n), -1);
    if (!thirdNodes.isEmpty() || !thirdWeights.isEmpty()) {
        thirdNodes.resize(int(n));
        thirdWeights.resize(int(n));
    }
    const bool third = !thirdNodes.isEmpty();
    qint64 kept = 0;
    // A point no polygon uses has mark 0 and stays too. As kept never exceeds p, copying downwards
    // overwrites no point still to be read. If point 1 of four goes, moved becomes 0, -1, 1, 2.
    for (qint64 p = 0; p < n; ++p) {
        if (gone[size_t(p)] == 2)
            continue;
        moved[size_t(p)] = kept;
        if (kept != p) {
            m_pPoints[kept] = m_pPoints[p];
            m_pFirst[kept] = m_pFirst[p];
            m_pSecond[kept] = m_pSecond[p];
            m_pWeights[kept] = m_pWeights[p];
            if (third) {
                thirdNodes[int(kept)] = thirdNodes.at(int(p));
                thirdWeights[int(kept)] = thirdWeights.at(int(p));
            }
        }
        ++kept;
    }
    // Only the count falls; the four point lists keep their length as room for further points.
    count = kept;
    if (third) {
        thirdNodes.resize(int(kept));
        thirdWeights.resize(int(kept));
    }
    const auto at = [&](qint64 p) { return p >= 0 && p < n ? moved[size_t(p)] : qint64(-1); };
    int t = 0;
    for (int m = 0; m < triangles.size(); ++m) {
        const IVector3D& triangle = triangles.at(m);
        // The search uses the old point numbers, so it comes before the renumbering; sorting makes
        // the order of the corners irrelevant.
        if (!goneFans.empty() &&
            std::binary_search(goneFans.begin(), goneFans.end(), sorted(triangle.i, triangle.j, triangle.k)))
            continue;
        const IVector3D placed(at(triangle.i), at(triangle.j), at(triangle.k));
        if (placed.i != -1 && placed.j != -1 && placed.k != -1)
            triangles[t++] = placed;
    }
    triangles.resize(t);

    // Polygons, with the faces from above at their new places; a face kept in
    // part becomes its kept triangles.
    QVector<QVector<qint64>> result;
    result.reserve(polygons.size());
    QVector<qint64> above;
    int next = 0;
    size_t piece = 0;
    for (int q = 0; q < polygons.size(); ++q) {
        // Both lists ascend, so one pass with a moving position finds each face from above.
        while (next < facesFromAbove.size() && facesFromAbove.at(next) < q)
            ++next;
        const bool fromAbove = next < facesFromAbove.size() && facesFromAbove.at(next) == q;
        if (fate[size_t(q)] == 1)
            continue;
        QVector<qint64> polygon = std::move(polygons[q]);
        if (fate[size_t(q)] == 2) {
            while (piece < pieces.size() && pieces[piece].polygon < q)
                ++piece;
            const qint64 fans = polygon.size() - 2;
            for (qint64 m = 0; m < fans; ++m) {
                bool goes = false;
                for (size_t e = piece; e < pieces.size() && pieces[e].polygon == q && !goes; ++e)
                    goes = pieces[e].fan == m;
                if (goes)
                    continue;
                // The size before the append is the position the triangle is about to take, which
                // also keeps the new list ascending.
                if (fromAbove)
                    above.append(result.size());
                result.append({at(polygon.at(0)), at(polygon.at(int(m + 1))), at(polygon.at(int(m + 2)))});
            }
            continue;
        }
        for (qint64& p : polygon)
            p = at(p);
        // Every counted point of an untouched polygon was marked to stay, so only numbers outside
        // the counted points are -1 here.
        polygon.removeAll(-1);
        if (fromAbove)
            above.append(result.size());
        result.append(std::move(polygon));
    }
    polygons = std::move(result);
    facesFromAbove = std::move(above);

    qint64 e = 0;
    // Compacts in place, as e never passes k; the list keeps its length and only edgeCount drops.
    for (qint64 k = 0; k < edgeCount && k < edges.size(); ++k)
        if (at(m_pEdges[k]) != -1)
            m_pEdges[e++] = at(m_pEdges[k]);
    edgeCount = e;
}

SPlaneCut::SBlend SPlaneCut::blendAt(qint64 p) const
{
    SBlend blend;
    const int n = int(p);
    // Empty third lists give weight 0, so a plain point needs no separate path.
    const double t = n < thirdNodes.size() && n < thirdWeights.size() ? thirdWeights.at(n) : 0.0;
    blend.point = points.at(n);
    blend.nodes[0] = firstNodes.at(n);
    blend.nodes[1] = secondNodes.at(n);
    // Without a third weight the second node is repeated, which adds nothing to a blend.
    blend.nodes[2] = t != 0.0 ? thirdNodes.at(n) : blend.nodes[1];
    blend.weights[0] = weights.at(n);
    // The second weight is not stored but is what remains to 1: with 0.5 and a third weight of 0.2
    // it is 0.3.
    blend.weights[1] = 1.0 - blend.weights[0] - t;
    blend.weights[2] = t;
    return blend;
}

void SPlaneCut::addFaceTriangle(const SBlend (&corners)[3])
{
    QVector<qint64> polygon;
    polygon.reserve(3);
    for (const SBlend& corner : corners) {
        // A point with a third node makes the lists run parallel to the
        // points (those before it have none), from the first point on too.
        const bool third = corner.weights[2] != 0.0 || !thirdNodes.isEmpty() || !thirdWeights.isEmpty();
        if (third) {
            // Fills in zero weights for earlier points: if the first blended corner comes when the
            // count is 10, the lists grow to 10 entries and its own becomes the eleventh.
            thirdNodes.resize(int(count));
            thirdWeights.resize(int(count));
        }
        // The number is taken before addPoint, which raises the count.
        polygon.append(count);
        addPoint(corner.point, corner.nodes[0], corner.nodes[1], corner.weights[0]);
        if (third) {
            thirdNodes.append(corner.nodes[2]);
            thirdWeights.append(corner.weights[2]);
        }
    }
    triangles.append(IVector3D(polygon.at(0), polygon.at(1), polygon.at(2)));
    // The new polygon goes last, so its position keeps this list ascending, as drop requires.
    facesFromAbove.append(polygons.size());
    polygons.append(std::move(polygon));
}
