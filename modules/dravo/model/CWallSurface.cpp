/*
 * Counts how many faces of one structured surface lie against another one. The constructor takes
 * over the points and derives the box and the area from them. The surface being searched must
 * first get its tree from buildTree, with a reach no smaller than that of the later query. The
 * querying surface then looks up the nearest face for each of its points in that tree, compares
 * directions and counts the faces whose corners all matched. Points are numbered a + countA * b
 * throughout, with a running fastest.
 */
#include "modules/dravo/model/CWallSurface.h"

#include "core/CGridNode.h"
#include "core/IGridBounds.h"
#include "core/PoolParts.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace
{
// Points of the querying surface taken by one part of the work.
const qint64 PartPoints = 4096;

inline void subtract(const double* a, const double* b, double* out)
{
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}

inline double dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The output must not be one of the inputs: out[0] is written before a[0] and b[0] are read for
// the other components.
inline void cross(const double* a, const double* b, double* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// The squared distance from p to the triangle abc (the closest point by the
// regions of the triangle's vertices, edges and inside).
double squaredDistanceToTriangle(const double* p, const double* a, const double* b, const double* c)
{
    double ab[3], ac[3], ap[3];
    subtract(b, a, ab);
    subtract(c, a, ac);
    subtract(p, a, ap);
    double closest[3];
    auto blend = [&](const double* from, const double* along, double t) {
        for (int m = 0; m < 3; ++m)
            closest[m] = from[m] + t * along[m];
    };
    // These are the projections of p, seen from a, on the two edges leaving a. When neither is
    // positive, a itself is the closest point. The pairs d3, d4 and d5, d6 are the same
    // projections seen from b and from c.
    const double d1 = dot(ab, ap);
    const double d2 = dot(ac, ap);
    if (d1 <= 0.0 && d2 <= 0.0) {
        std::copy(a, a + 3, closest);
    } else {
        double bp[3];
        subtract(p, b, bp);
        const double d3 = dot(ab, bp);
        const double d4 = dot(ac, bp);
        double cp[3];
        subtract(p, c, cp);
        const double d5 = dot(ab, cp);
        const double d6 = dot(ac, cp);
        // Up to a common factor, va, vb and vc are the weights of a, b and c at the foot of the
        // perpendicular from p. For a (0,0,0), b (1,0,0), c (0,1,0) and p (0.25,0.25,1) they are
        // 0.5, 0.25 and 0.25, which gives the closest point (0.25,0.25,0) and a squared distance
        // of 1. A weight that is not positive points to the edge opposite that vertex.
        const double vc = d1 * d4 - d3 * d2;
        const double vb = d5 * d2 - d1 * d6;
        const double va = d3 * d6 - d5 * d4;
        if (d3 >= 0.0 && d4 <= d3) {
            std::copy(b, b + 3, closest);
        } else if (d6 >= 0.0 && d5 <= d6) {
            std::copy(c, c + 3, closest);
        } else if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0) {
            blend(a, ab, d1 / (d1 - d3));
        } else if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0) {
            blend(a, ac, d2 / (d2 - d6));
        } else if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0) {
            double bc[3];
            subtract(c, b, bc);
            blend(b, bc, (d4 - d3) / ((d4 - d3) + (d5 - d6)));
        } else {
            const double denominator = va + vb + vc;
            // A triangle without area: its nearest point is on an edge or a vertex, found above.
            if (!(denominator != 0.0))
                return DBL_MAX;
            const double v = vb / denominator;
            const double w = vc / denominator;
            for (int m = 0; m < 3; ++m)
                closest[m] = a[m] + v * ab[m] + w * ac[m];
        }
    }
    double d[3];
    subtract(p, closest, d);
    return dot(d, d);
}

// The points of a surface as held coordinates of a grid one point thick in K.
class CSurfaceBounds : public IGridBounds
{
public:
    CSurfaceBounds(const double* x, const double* y, const double* z, qint64 countA, qint64 countB)
    {
        m_Held.doubles[0] = x;
        m_Held.doubles[1] = y;
        m_Held.doubles[2] = z;
        m_Held.dimension[0] = countA;
        m_Held.dimension[1] = countB;
        m_Held.dimension[2] = 1;
    }
    // Both ends of the range are included, and K is ignored because there is a single layer. A NaN
    // coordinate fails the comparisons in min and max and so leaves the box as it was.
    void CalculateMinMax(const qint64* first, const qint64* last, double* boxMin, double* boxMax,
                         double margin) override
    {
        for (int m = 0; m < 3; ++m) {
            boxMin[m] = DBL_MAX;
            boxMax[m] = -DBL_MAX;
        }
        for (qint64 b = first[1]; b <= last[1]; ++b)
            for (qint64 a = first[0]; a <= last[0]; ++a) {
                const qint64 n = a + m_Held.dimension[0] * b;
                for (int m = 0; m < 3; ++m) {
                    boxMin[m] = std::min(boxMin[m], m_Held.doubles[m][n]);
                    boxMax[m] = std::max(boxMax[m], m_Held.doubles[m][n]);
                }
            }
        for (int m = 0; m < 3; ++m) {
            boxMin[m] -= margin;
            boxMax[m] += margin;
        }
    }
    bool heldCoordinates(SHeldCoordinates& points) override
    {
        points = m_Held;
        return true;
    }

private:
    SHeldCoordinates m_Held;
};

// Moves every box of the tree out by reach.
void widenTree(CGridNode* root, double reach)
{
    // Inner nodes move out by the same reach as the leaves, so a box that enclosed its children
    // still does so afterwards. A second call on the same tree would widen it again.
    std::vector<CGridNode*> pending{root};
    while (!pending.empty()) {
        CGridNode* node = pending.back();
        pending.pop_back();
        for (int m = 0; m < 3; ++m) {
            node->m_BoxMin[m] -= reach;
            node->m_BoxMax[m] += reach;
        }
        if (node->m_pLow)
            pending.push_back(node->m_pLow);
        if (node->m_pHigh)
            pending.push_back(node->m_pHigh);
    }
}
} // namespace

CWallSurface::CWallSurface(qint64 countA, qint64 countB, std::vector<double> x, std::vector<double> y,
                           std::vector<double> z)
    : m_nCountA(std::max<qint64>(countA, 0)), m_nCountB(std::max<qint64>(countB, 0)), m_X(std::move(x)),
      m_Y(std::move(y)), m_Z(std::move(z))
{
    // Negative counts have already become zero here. Arrays longer than needed are accepted and
    // their surplus is not read.
    const size_t count = size_t(getPointCount());
    // Arrays that do not hold every point make an empty surface.
    if (m_X.size() < count || m_Y.size() < count || m_Z.size() < count)
        m_nCountA = m_nCountB = 0;
    // The box starts inside out so that the first point sets both ends. An empty surface keeps it
    // that way, which is why isNear tests the point count before it compares boxes.
    for (int m = 0; m < 3; ++m) {
        m_BoxMin[m] = DBL_MAX;
        m_BoxMax[m] = -DBL_MAX;
    }
    const std::vector<double>* arrays[3] = {&m_X, &m_Y, &m_Z};
    for (int m = 0; m < 3; ++m)
        for (qint64 n = 0; n < getPointCount(); ++n) {
            m_BoxMin[m] = std::min(m_BoxMin[m], (*arrays[m])[size_t(n)]);
            m_BoxMax[m] = std::max(m_BoxMax[m], (*arrays[m])[size_t(n)]);
        }
    for (qint64 b = 0; b + 1 < m_nCountB; ++b)
        for (qint64 a = 0; a + 1 < m_nCountA; ++a) {
            double p00[3], p10[3], p01[3], p11[3], d1[3], d2[3], n[3];
            point(a + m_nCountA * b, p00);
            point(a + 1 + m_nCountA * b, p10);
            point(a + m_nCountA * (b + 1), p01);
            point(a + 1 + m_nCountA * (b + 1), p11);
            // Half the length of the cross product of the diagonals is the area of a flat
            // quadrilateral: a 2 by 3 rectangle has diagonals (2,3) and (-2,3), a cross product of
            // 12 and an area of 6.
            subtract(p11, p00, d1);
            subtract(p01, p10, d2);
            cross(d1, d2, n);
            m_dArea += 0.5 * std::sqrt(dot(n, n));
        }
}

CWallSurface::~CWallSurface() = default;

qint64 CWallSurface::getFaceCount() const
{
    // Faces lie between points, so 4 by 3 points make 3 * 2 = 6 faces, and a single row or column
    // makes none.
    return m_nCountA > 1 && m_nCountB > 1 ? (m_nCountA - 1) * (m_nCountB - 1) : 0;
}

double CWallSurface::getMeanFaceArea() const
{
    const qint64 faces = getFaceCount();
    return faces > 0 ? m_dArea / double(faces) : 0.0;
}

double CWallSurface::getExtent() const
{
    // Starting from zero makes the extent of an empty surface 0, since its inverted box gives
    // negative differences.
    double extent = 0.0;
    for (int m = 0; m < 3; ++m)
        extent = std::max(extent, m_BoxMax[m] - m_BoxMin[m]);
    return extent;
}

bool CWallSurface::isNear(const CWallSurface& other, double reach) const
{
    if (getPointCount() == 0 || other.getPointCount() == 0)
        return false;
    // A gap wider than reach along one axis is enough to rule out contact. With one box ending at
    // 1.0, the other starting at 1.05 and a reach of 0.1, they count as near. A true result only
    // says that a closer search is worthwhile.
    for (int m = 0; m < 3; ++m)
        if (m_BoxMin[m] > other.m_BoxMax[m] + reach || other.m_BoxMin[m] - reach > m_BoxMax[m])
            return false;
    return true;
}

bool CWallSurface::buildTree(double reach)
{
    // The old tree goes first, so after a false return the surface has none and coveredFaceCount
    // against it gives 0.
    m_pTree.reset();
    if (getFaceCount() == 0)
        return false;
    CSurfaceBounds bounds(m_X.data(), m_Y.data(), m_Z.data(), m_nCountA, m_nCountB);
    const qint64 first[3] = {0, 0, 0};
    const qint64 last[3] = {m_nCountA - 1, m_nCountB - 1, 0};
    m_pTree = std::make_unique<CGridNode>(&bounds, first, last);
    // Widening the boxes once lets a query simply ask which leaves hold the point, instead of
    // measuring its distance to each box. A query with a larger reach than this one could miss
    // faces.
    widenTree(m_pTree.get(), reach);
    return true;
}

void CWallSurface::pointNormal(qint64 a, qint64 b, double* normal) const
{
    // The neighbours on both sides give the direction, and at a border the point itself replaces
    // the missing one: a = 3 uses 2 and 4, while a = 0 uses 0 and 1. If the two directions span no
    // area, the normal is left as zero.
    const qint64 a0 = std::max<qint64>(a - 1, 0), a1 = std::min(a + 1, m_nCountA - 1);
    const qint64 b0 = std::max<qint64>(b - 1, 0), b1 = std::min(b + 1, m_nCountB - 1);
    double p0[3], p1[3], alongA[3], alongB[3];
    point(a0 + m_nCountA * b, p0);
    point(a1 + m_nCountA * b, p1);
    subtract(p1, p0, alongA);
    point(a + m_nCountA * b0, p0);
    point(a + m_nCountA * b1, p1);
    subtract(p1, p0, alongB);
    cross(alongA, alongB, normal);
    const double length = std::sqrt(dot(normal, normal));
    for (int m = 0; m < 3; ++m)
        normal[m] = length > 0.0 ? normal[m] / length : 0.0;
}

// Requires a tree. The normal is written only when a face is found, and it is not of unit length.
bool CWallSurface::nearestFace(const double* p, double reach, double* normal) const
{
    // Distances are compared squared. The limit starts at the reach and shrinks with each nearer
    // face, so later faces are rejected sooner; a face exactly at the limit is still taken.
    double best = reach * reach;
    bool found = false;
    m_pTree->visitLeavesHolding(p, [&](const CGridNode* leaf) {
        // The leaf's ranges count points, so the low corner of a face stops one short of the
        // maximum.
        for (qint64 b = leaf->m_IJKMin[1]; b < leaf->m_IJKMax[1]; ++b)
            for (qint64 a = leaf->m_IJKMin[0]; a < leaf->m_IJKMax[0]; ++a) {
                const qint64 n00 = a + m_nCountA * b;
                const qint64 corners[4] = {n00, n00 + 1, n00 + m_nCountA, n00 + m_nCountA + 1};
                double c[4][3];
                // The face's box first: most faces of a leaf lie farther than the best so far.
                double outside = 0.0;
                for (int k = 0; k < 4; ++k)
                    point(corners[k], c[k]);
                for (int m = 0; m < 3; ++m) {
                    const double lo = std::min(std::min(c[0][m], c[1][m]), std::min(c[2][m], c[3][m]));
                    const double hi = std::max(std::max(c[0][m], c[1][m]), std::max(c[2][m], c[3][m]));
                    const double gap = p[m] < lo ? lo - p[m] : (p[m] > hi ? p[m] - hi : 0.0);
                    outside += gap * gap;
                }
                // The squared distance to the face's box cannot exceed the one to the face itself.
                // A point 3 outside in x and 4 outside in y has 25 here, so with a best of 16 the
                // face is skipped without the triangle tests.
                if (outside > best)
                    continue;
                // The face is split along the diagonal from corner 0 to corner 3, so a warped face
                // is measured as two flat triangles.
                const double d = std::min(squaredDistanceToTriangle(p, c[0], c[1], c[3]),
                                          squaredDistanceToTriangle(p, c[0], c[3], c[2]));
                if (d > best)
                    continue;
                best = d;
                found = true;
                double d1[3], d2[3];
                subtract(c[3], c[0], d1);
                subtract(c[2], c[1], d2);
                cross(d1, d2, normal);
            }
        return false;
    });
    return found;
}

qint64 CWallSurface::coveredFaceCount(const CWallSurface& other, double reach, double cosine) const
{
    if (getFaceCount() == 0 || !other.m_pTree || !isNear(other, reach))
        return 0;
    const qint64 count = getPointCount();
    // Each part writes only the bytes of its own rows. A vector of bool would pack neighbouring
    // points into shared bytes and lose that separation.
    std::vector<unsigned char> matched(size_t(count), 0);
    // Parts are made of whole rows: 100 points along A give 4096 / 100 = 40 rows, so 90 rows make
    // 3 parts of 40, 40 and 10. Rows longer than 4096 points go one to a part.
    const qint64 rows = std::max<qint64>(1, PartPoints / m_nCountA);
    const qint64 parts = (m_nCountB + rows - 1) / rows;
    runParts(parts, [&](qint64 part) {
        const qint64 lastRow = std::min(m_nCountB, (part + 1) * rows);
        for (qint64 b = part * rows; b < lastRow; ++b)
            for (qint64 a = 0; a < m_nCountA; ++a) {
                double p[3], faceNormal[3];
                point(a + m_nCountA * b, p);
                if (!other.nearestFace(p, reach, faceNormal))
                    continue;
                double normal[3];
                pointNormal(a, b, normal);
                // The point's normal has unit length but the face's does not, so the cosine limit
                // is scaled by the face's length: length 2 and cosine 0.9 require 1.8. The
                // absolute value lets surfaces numbered in opposite directions agree.
                const double faceLength = std::sqrt(dot(faceNormal, faceNormal));
                // A point or a face without a normal (a collapsed edge) agrees with any.
                const bool agree = faceLength == 0.0 || dot(normal, normal) == 0.0 ||
                                   std::fabs(dot(normal, faceNormal)) >= cosine * faceLength;
                matched[size_t(a + m_nCountA * b)] = agree ? 1 : 0;
            }
    });
    // A face counts only when all four corners matched, though they may have matched different
    // faces of the other surface. Three out of four leave it uncovered.
    qint64 covered = 0;
    for (qint64 b = 0; b + 1 < m_nCountB; ++b)
        for (qint64 a = 0; a + 1 < m_nCountA; ++a) {
            const size_t n = size_t(a + m_nCountA * b);
            const size_t above = n + size_t(m_nCountA);
            if (matched[n] && matched[n + 1] && matched[above] && matched[above + 1])
                ++covered;
        }
    return covered;
}
