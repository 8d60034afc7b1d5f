/*
 * Precomputes the bounding boxes of all leaf faces in one sweep over the points, then serves them
 * by lookup. The constructor checks the range, cuts each direction into segments, tabulates which
 * segments and bounds every position belongs to, and has the sweep widen the boxes. A lookup turns
 * a leaf's range back into three segment numbers and copies its six boxes. Both sides address the
 * boxes through the same index function, so its layout and the face counts must change together. A
 * null box array marks the empty state, in which lookups fail.
 */
#include "core/CLeafFaces.h"

#include "core/Prefetch.h"

#include <algorithm>
#include <cfloat>
#include <new>

// The segments of one direction, and for each position of the range the
// segments holding it and the segment bounds at it (bounds lo > hi: none).
struct CLeafFaces::SAxis
{
    qint64 first = 0;
    std::vector<qint64> bounds;
    // Indexed by position minus first. With bounds 0, 4, 8, position 4 holds segments 0 to 1 and
    // bound 1 to 1; position 3 holds segment 0 only and no bound, stored as lo 3, hi -1.
    std::vector<qint64> segmentLo, segmentHi, boundLo, boundHi;

    qint64 segments() const { return qint64(bounds.size()) - 1; }
};

namespace
{
// Appends the bounds after lo of [lo, hi] halved until at most leafExtent long.
void halve(qint64 lo, qint64 hi, qint64 leafExtent, std::vector<qint64>& bounds)
{
    // Only the upper end is pushed, since the caller or the previous half supplied the lower one.
    // leafExtent must be at least 1, or the halving would not end. For 0 to 10 and an extent of 4
    // the bounds become 0, 2, 5, 7, 10.
    if (hi - lo <= leafExtent) {
        bounds.push_back(hi);
        return;
    }
    const qint64 mid = (lo + hi) / 2;
    halve(lo, mid, leafExtent, bounds);
    halve(mid, hi, leafExtent, bounds);
}

// Widens a stored box (minimum x, y, z, maximum x, y, z) by a point or a box,
// as a walk over their points would: a NaN never widens it.
inline void widen(double* box, double x, double y, double z)
{
    // The stored value must stay the first argument: std::min and std::max return the first when a
    // comparison with NaN is false.
    box[0] = std::min(box[0], x);
    box[1] = std::min(box[1], y);
    box[2] = std::min(box[2], z);
    box[3] = std::max(box[3], x);
    box[4] = std::max(box[4], y);
    box[5] = std::max(box[5], z);
}
inline void widen(double* box, const double* other)
{
    for (int a = 0; a < 3; ++a) {
        box[a] = std::min(box[a], other[a]);
        box[3 + a] = std::max(box[3 + a], other[3 + a]);
    }
}

void clearBoxes(double* boxes, qint64 count)
{
    // Inverted boxes take both limits from their first point; a face whose points are all NaN
    // stays inverted.
    for (qint64 n = 0; n < count; ++n, boxes += 6) {
        boxes[0] = boxes[1] = boxes[2] = DBL_MAX;
        boxes[3] = boxes[4] = boxes[5] = -DBL_MAX;
    }
}
} // namespace

CLeafFaces::CLeafFaces(const SHeldCoordinates& points, const qint64* first, const qint64* last, qint64 leafExtent)
    : m_Axes(3), m_Points(points)
{
    for (int d = 0; d < 3; ++d) {
        // Returning early leaves m_pFaces null, which is what isEmpty reports.
        if (first[d] > last[d] || first[d] < points.offset[d] || last[d] >= points.offset[d] + points.dimension[d])
            return;
    }
    if (!points.doubles[0] && !points.floats[0])
        return;
    for (int d = 0; d < 3; ++d) {
        SAxis& axis = m_Axes[size_t(d)];
        axis.first = first[d];
        axis.bounds = segmentBounds(first[d], last[d], leafExtent);
        const size_t length = size_t(last[d] - first[d] + 1);
        axis.segmentLo.assign(length, axis.segments());
        axis.segmentHi.assign(length, -1);
        axis.boundLo.assign(length, axis.segments() + 1);
        axis.boundHi.assign(length, -1);
        for (qint64 s = 0; s < axis.segments(); ++s) {
            // Both ends are included, so a position shared by two neighbouring segments records
            // both.
            for (qint64 x = axis.bounds[size_t(s)]; x <= axis.bounds[size_t(s) + 1]; ++x) {
                const size_t at = size_t(x - first[d]);
                axis.segmentLo[at] = std::min(axis.segmentLo[at], s);
                axis.segmentHi[at] = std::max(axis.segmentHi[at], s);
            }
        }
        // A direction one point thick has the bounds first, first: its single position then holds
        // bounds 0 to 1, and both opposite faces receive the same points.
        for (qint64 b = 0; b <= axis.segments(); ++b) {
            const size_t at = size_t(axis.bounds[size_t(b)] - first[d]);
            axis.boundLo[at] = std::min(axis.boundLo[at], b);
            axis.boundHi[at] = std::max(axis.boundHi[at], b);
        }
    }
    const qint64 na = m_Axes[0].segments(), nb = m_Axes[1].segments(), nc = m_Axes[2].segments();
    // A direction with n segments has n + 1 planes of faces. With two segments each way there are
    // 12 faces per direction, so the starts are 0, 12, 24 and the count is 36.
    m_FaceStart[1] = nc * nb * (na + 1);
    m_FaceStart[2] = m_FaceStart[1] + nc * (nb + 1) * na;
    const qint64 count = m_FaceStart[2] + (nc + 1) * nb * na;
    m_pFaces.reset(new (std::nothrow) double[size_t(count) * 6]);
    if (!m_pFaces)
        return;
    if (points.doubles[0])
        read(points.doubles);
    else
        read(points.floats);
}

CLeafFaces::~CLeafFaces() = default;

std::vector<qint64> CLeafFaces::segmentBounds(qint64 first, qint64 last, qint64 leafExtent)
{
    std::vector<qint64> bounds{first};
    halve(first, last, leafExtent, bounds);
    return bounds;
}

inline double* CLeafFaces::face(int direction, qint64 plane, qint64 u, qint64 v) const
{
    // I faces by (plane a, b, c), J faces by (plane b, a, c), K faces by (plane c, a, b).
    const qint64 na = m_Axes[0].segments(), nb = m_Axes[1].segments();
    qint64 index = 0;
    if (direction == 0)
        index = (v * nb + u) * (na + 1) + plane;
    else if (direction == 1)
        index = (v * (nb + 1) + plane) * na + u;
    else
        index = (plane * nb + v) * na + u;
    return m_pFaces.get() + 6 * (m_FaceStart[direction] + index);
}

template <typename T> void CLeafFaces::read(const T* const* arrays)
{
    const SAxis& I = m_Axes[0];
    const SAxis& J = m_Axes[1];
    const SAxis& K = m_Axes[2];
    const qint64 na = I.segments(), nb = J.segments(), nc = K.segments();
    // The array was allocated without initial values, so it must be cleared before anything widens
    // it.
    clearBoxes(m_pFaces.get(), m_FaceStart[2] + (nc + 1) * nb * na);

    const qint64* dim = m_Points.dimension;
    const qint64* offset = m_Points.offset;
    const qint64 kLast = K.first + qint64(K.segmentLo.size()) - 1;
    const qint64 jLast = J.first + qint64(J.segmentLo.size()) - 1;
    const size_t rowBytes = I.segmentLo.size() * sizeof(T);
    for (qint64 k = K.first; k <= kLast; ++k) {
        const size_t xk = size_t(k - K.first);
        const qint64 ks0 = K.segmentLo[xk], ks1 = K.segmentHi[xk];
        const qint64 kb0 = K.boundLo[xk], kb1 = K.boundHi[xk];
        const qint64 plane = (I.first - offset[0]) + dim[0] * ((J.first - offset[1]) + dim[1] * (k - offset[2]));
        // The points on I bounds widen the I faces of the leaves around them:
        // each J segment's column at once, in locals.
        for (qint64 a = 0; a <= na; ++a) {
            const qint64 p = plane + I.bounds[size_t(a)] - I.first;
            for (qint64 b = 0; b < nb; ++b) {
                double lo[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
                double hi[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
                // The last row is included, so a row on a shared J bound counts for the columns on
                // both sides.
                const qint64 end = p + (J.bounds[size_t(b) + 1] - J.first) * dim[0];
                for (qint64 n = p + (J.bounds[size_t(b)] - J.first) * dim[0]; n <= end; n += dim[0]) {
                    const double v[3] = {double(arrays[0][n]), double(arrays[1][n]), double(arrays[2][n])};
                    for (int c = 0; c < 3; ++c) {
                        lo[c] = std::min(lo[c], v[c]);
                        hi[c] = std::max(hi[c], v[c]);
                    }
                }
                const double column[6] = {lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]};
                // On a shared K bound this covers the leaves on both sides of it.
                for (qint64 c = ks0; c <= ks1; ++c)
                    widen(face(0, a, b, c), column);
            }
        }
        for (qint64 j = J.first; j <= jLast; ++j) {
            const size_t xj = size_t(j - J.first);
            const qint64 js0 = J.segmentLo[xj], js1 = J.segmentHi[xj];
            const qint64 jb0 = J.boundLo[xj], jb1 = J.boundHi[xj];
            const qint64 start = plane + (j - J.first) * dim[0];
            const T* x = arrays[0] + start;
            const T* y = arrays[1] + start;
            const T* z = arrays[2] + start;
            // The same row of the next plane is read soon: ask for it now.
            if (k < kLast) {
                // Comes before the skip below because the column pass of the next plane also reads
                // rows that are skipped here.
                for (const T* row : {x, y, z})
                    prefetchBytes(row + dim[0] * dim[1], rowBytes);
            }
            if (jb0 > jb1 && kb0 > kb1)
                continue;
            // A row on a J or K bound widens those faces a segment at a time.
            for (qint64 a = 0; a < na; ++a) {
                double row[6] = {DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
                for (qint64 p = I.bounds[size_t(a)] - I.first; p <= I.bounds[size_t(a) + 1] - I.first; ++p)
                    widen(row, double(x[p]), double(y[p]), double(z[p]));
                // When j is on no bound, jb0 exceeds jb1 and this loop does nothing; the K loop
                // below behaves the same way.
                for (qint64 b = jb0; b <= jb1; ++b) {
                    for (qint64 c = ks0; c <= ks1; ++c)
                        widen(face(1, b, a, c), row);
                }
                for (qint64 c = kb0; c <= kb1; ++c) {
                    for (qint64 b = js0; b <= js1; ++b)
                        widen(face(2, c, a, b), row);
                }
            }
        }
    }
}

bool CLeafFaces::leafFaces(const qint64* first, const qint64* last, double (*faces)[6]) const
{
    if (!m_pFaces)
        return false;
    qint64 segment[3];
    for (int d = 0; d < 3; ++d) {
        const SAxis& axis = m_Axes[size_t(d)];
        const qint64 at = first[d] - axis.first;
        if (at < 0 || at >= qint64(axis.boundLo.size()))
            return false;
        // Segment s starts at bound s, so the bound's number is the segment's. Taking the lowest
        // one also works for a direction one point thick.
        segment[d] = axis.boundLo[size_t(at)];
        // A position on no bound holds segments() + 1 and the final bound holds segments(), so
        // both are refused before bounds is read past its end. With bounds 0, 4, 8, the range 4 to
        // 8 is accepted and 4 to 6 is not.
        if (segment[d] >= axis.segments() || axis.bounds[size_t(segment[d]) + 1] != last[d])
            return false;
    }
    const qint64 a = segment[0], b = segment[1], c = segment[2];
    // The leaf's upper face in a direction is the next plane, which is also the lower face of its
    // neighbour there.
    const double* boxes[6] = {face(0, a, b, c), face(0, a + 1, b, c), face(1, b, a, c),
                              face(1, b + 1, a, c), face(2, c, a, b), face(2, c + 1, a, b)};
    for (int f = 0; f < 6; ++f) {
        for (int a = 0; a < 6; ++a)
            faces[f][a] = boxes[f][a];
    }
    return true;
}
