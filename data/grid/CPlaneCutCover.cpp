#include "data/grid/CPlaneCutCover.h"

#include "data/grid/SPlaneCut.h"
#include "data/grid/SPlaneCutSet.h"
#include "data/memory/CMemoryManager.h"

#include <algorithm>
#include <cmath>

namespace
{
// A triangle (c >= 0) or a segment (c = -1) of the points of one cut.
struct SPiece
{
    int cut;
    int a, b, c;
};

// Plane coordinates of the points of the cuts.
class CFrame
{
public:
    CFrame(const double* plane, const std::vector<SPlaneCut*>& cuts, double tolerance)
        : m_Cuts(cuts), m_dTolerance(tolerance)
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

    // Point p of a cut in plane coordinates.
    void at(int cut, int p, double& u, double& v) const
    {
        const DVector3D& q = m_Cuts[size_t(cut)]->points.at(p);
        u = q.x * m_U.x + q.y * m_U.y + q.z * m_U.z;
        v = q.x * m_V.x + q.y * m_V.y + q.z * m_V.z;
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
    // The centre of a piece.
    void centre(const SPiece& piece, double& u, double& v) const
    {
        double us[3], vs[3];
        const int n = corners(piece, us, vs);
        u = v = 0.0;
        for (int m = 0; m < n; ++m) {
            u += us[m];
            v += vs[m];
        }
        u /= double(n);
        v /= double(n);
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
        if (n == 2)
            return longest > m_dTolerance;
        const double twiceArea = std::fabs((us[1] - us[0]) * (vs[2] - vs[0]) - (us[2] - us[0]) * (vs[1] - vs[0]));
        return twiceArea > m_dTolerance * longest && twiceArea > 0.0;
    }
    // Whether (u, v) lies in a piece or within the tolerance of it.
    bool holds(const SPiece& piece, double u, double v) const
    {
        double us[3], vs[3];
        const int n = corners(piece, us, vs);
        if (n == 2) {
            const double du = us[1] - us[0], dv = vs[1] - vs[0];
            const double length2 = du * du + dv * dv;
            double t = length2 > 0.0 ? ((u - us[0]) * du + (v - vs[0]) * dv) / length2 : 0.0;
            t = std::max(0.0, std::min(1.0, t));
            return std::hypot(us[0] + t * du - u, vs[0] + t * dv - v) <= m_dTolerance;
        }
        // Signed distances to the three edges, inside positive whichever way the corners run.
        const double orientation =
            (us[1] - us[0]) * (vs[2] - vs[0]) - (us[2] - us[0]) * (vs[1] - vs[0]) > 0.0 ? 1.0 : -1.0;
        for (int m = 0; m < 3; ++m) {
            const int e = (m + 1) % 3;
            const double du = us[e] - us[m], dv = vs[e] - vs[m];
            const double cross = du * (v - vs[m]) - dv * (u - us[m]);
            if (orientation * cross < -m_dTolerance * std::hypot(du, dv))
                return false;
        }
        return true;
    }

private:
    const std::vector<SPlaneCut*>& m_Cuts;
    double m_dTolerance;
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

// Calls take(piece) for the pieces of the polygons of each cut that are
// (fromAbove) or are not faces from above, in order: a polygon's fan
// triangles, or the polygon itself when it has two points.
template <typename Take>
void eachPiece(const std::vector<SPlaneCut*>& cuts, bool fromAbove, Take&& take)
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
            if ((next < above.size() && above.at(next) == q) != fromAbove)
                continue;
            const QVector<qint64>& polygon = cut.polygons.at(q);
            if (polygon.size() < 2 || !std::all_of(polygon.begin(), polygon.end(), valid))
                continue;
            if (polygon.size() == 2) {
                take(q, 0, SPiece{int(c), int(polygon.at(0)), int(polygon.at(1)), -1});
                continue;
            }
            for (int m = 0; m + 2 < polygon.size(); ++m)
                take(q, m, SPiece{int(c), int(polygon.at(0)), int(polygon.at(m + 1)), int(polygon.at(m + 2))});
        }
    }
}

// Whether every corner of a piece has its nodes in use (an empty list: all).
bool counted(const std::vector<char>& open, const SPiece& piece)
{
    auto in = [&open](int p) { return open.empty() || (size_t(p) < open.size() && open[size_t(p)]); };
    return in(piece.a) && in(piece.b) && (piece.c < 0 || in(piece.c));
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
    const CFrame frame(plane, cuts, std::max(tolerance, 0.0));

    // The box of the centres of the faces' pieces.
    double lo[2] = {HUGE_VAL, HUGE_VAL};
    double hi[2] = {-HUGE_VAL, -HUGE_VAL};
    qint64 faces = 0;
    eachPiece(cuts, true, [&](int, int, const SPiece& piece) {
        double u = 0.0, v = 0.0;
        frame.centre(piece, u, v);
        ++faces;
        if (u != u || v != v)
            return;
        lo[0] = std::min(lo[0], u);
        lo[1] = std::min(lo[1], v);
        hi[0] = std::max(hi[0], u);
        hi[1] = std::max(hi[1], v);
    });
    if (faces == 0 || !(lo[0] <= hi[0]))
        return dropped;
    // The working memory, counted while it is held.
    CMemoryLoan loan;
    loan.add(faces);
    std::vector<char> goes(size_t(faces), 0);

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

    // Covers are kept pieces whose box reaches that of the faces, with their mean extent.
    struct SCovers
    {
        std::vector<SPiece> pieces;
        std::vector<qint64> faces; // for pieces of faces, their place among the faces' pieces
        double extent[2] = {0.0, 0.0};
        void add(const SPiece& piece, const double* pieceLo, const double* pieceHi, qint64 face = -1)
        {
            pieces.push_back(piece);
            if (face >= 0)
                faces.push_back(face);
            extent[0] += pieceHi[0] - pieceLo[0];
            extent[1] += pieceHi[1] - pieceLo[1];
        }
        void finish()
        {
            const double n = double(std::max<size_t>(pieces.size(), 1));
            extent[0] /= n;
            extent[1] /= n;
        }
    };
    // Locates the centre of each face piece among the covers; decide(face, piece, cover) says whether it goes.
    auto locate = [&](const SCovers& covers, auto&& decide) {
        CBins bins(lo, hi, qint64(covers.pieces.size()), covers.extent);
        CMemoryLoan binsLoan;
        bins.fill(
            qint64(covers.pieces.size()),
            [&](qint64 n, double* pieceLo, double* pieceHi) {
                return frame.box(covers.pieces[size_t(n)], pieceLo, pieceHi);
            },
            binsLoan);
        qint64 face = 0;
        eachPiece(cuts, true, [&](int, int, const SPiece& piece) {
            const qint64 f = face++;
            if (goes[size_t(f)])
                return;
            double u = 0.0, v = 0.0;
            frame.centre(piece, u, v);
            if (u != u || v != v)
                return;
            bins.visit(u, v, [&](int n) {
                const SPiece& cover = covers.pieces[size_t(n)];
                if ((cover.c < 0) != (piece.c < 0) || !decide(f, piece, n) || !frame.holds(cover, u, v))
                    return false;
                goes[size_t(f)] = 1;
                return true;
            });
        });
    };

    // What is counted below covers.
    if (below) {
        qint64 most = 0;
        eachPiece(cuts, false, [&](int, int, const SPiece&) { ++most; });
        SCovers covers;
        CMemoryLoan coversLoan;
        coversLoan.add(qint64(sizeof(SPiece)) * most);
        covers.pieces.reserve(size_t(most));
        eachPiece(cuts, false, [&](int, int, const SPiece& piece) {
            double pieceLo[2], pieceHi[2];
            if (counted(openOf(piece.cut), piece) && frame.box(piece, pieceLo, pieceHi) &&
                reaches(pieceLo, pieceHi) && frame.hasExtent(piece))
                covers.add(piece, pieceLo, pieceHi);
        });
        covers.finish();
        if (!covers.pieces.empty())
            locate(covers, [](qint64, const SPiece&, int) { return true; });
    }

    // Then what faces from above of an earlier cut keep and count covers.
    {
        SCovers covers;
        std::vector<char> cutsLeft(cuts.size(), 0);
        qint64 face = 0;
        qint64 left = 0;
        eachPiece(cuts, true, [&](int, int, const SPiece& piece) {
            const qint64 f = face++;
            if (!goes[size_t(f)]) {
                cutsLeft[size_t(piece.cut)] = 1;
                ++left;
            }
        });
        CMemoryLoan coversLoan;
        if (std::count(cutsLeft.begin(), cutsLeft.end(), 1) >= 2) {
            coversLoan.add(qint64(sizeof(SPiece) + sizeof(qint64)) * left);
            covers.pieces.reserve(size_t(left));
            covers.faces.reserve(size_t(left));
            face = 0;
            eachPiece(cuts, true, [&](int, int, const SPiece& piece) {
                const qint64 f = face++;
                double pieceLo[2], pieceHi[2];
                if (!goes[size_t(f)] && counted(openOf(piece.cut), piece) && frame.box(piece, pieceLo, pieceHi) &&
                    frame.hasExtent(piece))
                    covers.add(piece, pieceLo, pieceHi, f);
            });
            covers.finish();
            // Faces are decided on cut after cut: a cover of an earlier cut covers while it stays.
            if (!covers.pieces.empty())
                locate(covers, [&](qint64, const SPiece& piece, int n) {
                    return covers.pieces[size_t(n)].cut < piece.cut && !goes[size_t(covers.faces[size_t(n)])];
                });
        }
    }

    // Each cut drops its pieces that go.
    std::vector<std::vector<SPlaneCut::SPiece>> pieces(cuts.size());
    qint64 face = 0;
    eachPiece(cuts, true, [&](int q, int m, const SPiece& piece) {
        if (goes[size_t(face++)])
            pieces[size_t(piece.cut)].push_back({q, m});
    });
    for (size_t c = 0; c < cuts.size(); ++c) {
        if (pieces[c].empty())
            continue;
        cuts[c]->drop(pieces[c]);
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
