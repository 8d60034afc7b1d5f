/*
 * Guesses which search tree leaf a model point lies in, without walking the tree. The constructor
 * checks the range and calls build, which fits affine maps on blocks of cells, spreads them over a
 * regular grid of bins and tabulates the leaf bounds per cell index. guessLeaf then needs one bin
 * lookup, one matrix product and one table read per direction, and its result can go to
 * prefetchLeaf. An empty bin table means that no guide exists, and guessLeaf then returns false.
 * The coordinate arrays are read through the held pointers, so they must outlive the guide's use.
 */
#include "data/grid/CCellGuide.h"

#include "core/CGridNode.h"
#include "core/Prefetch.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// Cells along a direction of the blocks the maps are fitted on.
const qint64 FitCells = 16;
// Cells of the block per bin, roughly.
const double CellsPerBin = 8192.0;
// Per direction, so there are at most 12 * 12 * 12 = 1728 bins however large the block is.
const int MostBins = 12;

// An index block's affine map: its centre in model and index space, the
// inverse of its mean edge vectors per index step, and the box of its corners.
struct SFit
{
    double centre[3];
    double index[3];
    double inverse[3][3];
    double low[3];
    double high[3];
};

// Inverts by cofactors. The cyclic row and column indexes already carry the alternating signs, so
// none are applied. Returns false for a singular or non-finite matrix, and inverse may then be
// partly written.
bool invert(const double (&m)[3][3], double (&inverse)[3][3])
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (!std::isfinite(det) || det == 0.0)
        return false;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // The cofactor of (c, r) over the determinant.
            const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            inverse[r][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
            if (!std::isfinite(inverse[r][c]))
                return false;
        }
    }
    return true;
}
} // namespace

// first and last are point indexes, so the cells run from first to last - 1. An early return
// leaves the bins empty. Double arrays are preferred; with neither kind present nothing is built.
CCellGuide::CCellGuide(const SHeldCoordinates& points, const qint64* first, const qint64* last) : m_Points(points)
{
    for (int a = 0; a < 3; ++a) {
        // A range outside the arrays, or flat in a direction, has no guide.
        if (first[a] >= last[a] || first[a] < points.offset[a] ||
            last[a] >= points.offset[a] + points.dimension[a])
            return;
        m_First[a] = first[a];
        m_Last[a] = last[a];
    }
    if (points.doubles[0])
        build(points.doubles, points);
    else if (points.floats[0])
        build(points.floats, points);
}

template <typename T> void CCellGuide::build(const T* const* arrays, const SHeldCoordinates& points)
{
    // Position of grid point (i, j, k) in the arrays: the offset is taken off and i runs fastest.
    auto at = [&](qint64 i, qint64 j, qint64 k) {
        return (i - points.offset[0]) +
               points.dimension[0] * ((j - points.offset[1]) + points.dimension[1] * (k - points.offset[2]));
    };
    std::vector<SFit> fits;
    double low[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
    double high[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (qint64 k0 = m_First[2]; k0 < m_Last[2]; k0 += FitCells) {
        for (qint64 j0 = m_First[1]; j0 < m_Last[1]; j0 += FitCells) {
            for (qint64 i0 = m_First[0]; i0 < m_Last[0]; i0 += FitCells) {
                const qint64 lo[3] = {i0, j0, k0};
                qint64 hi[3];
                SFit fit{};
                double edges[3][3] = {};
                bool finite = true;
                for (int a = 0; a < 3; ++a) {
                    // The last block of a direction may be shorter: a range 1 to 41 gives blocks
                    // 1-17, 17-33 and 33-41, which share their end points.
                    hi[a] = std::min(lo[a] + FitCells, m_Last[a]);
                    fit.index[a] = 0.5 * double(lo[a] + hi[a]);
                    fit.low[a] = DBL_MAX;
                    fit.high[a] = -DBL_MAX;
                }
                for (int c = 0; c < 8; ++c) {
                    // Bit a of c picks the high end in direction a: c = 5 is high in i, low in j
                    // and high in k.
                    const qint64 n = at(c & 1 ? hi[0] : lo[0], c & 2 ? hi[1] : lo[1], c & 4 ? hi[2] : lo[2]);
                    for (int m = 0; m < 3; ++m) {
                        const double v = double(arrays[m][n]);
                        finite = finite && std::isfinite(v);
                        fit.centre[m] += 0.125 * v;
                        fit.low[m] = std::min(fit.low[m], v);
                        fit.high[m] = std::max(fit.high[m], v);
                        // Column a of the edge matrix: model change per index step along a.
                        for (int a = 0; a < 3; ++a)
                            edges[m][a] += ((c >> a) & 1 ? 0.25 : -0.25) * v / double(hi[a] - lo[a]);
                    }
                }
                // A block with a non-finite corner or collapsed edges gives no map and does not
                // widen the guide's box either.
                if (!finite || !invert(edges, fit.inverse))
                    continue;
                for (int m = 0; m < 3; ++m) {
                    low[m] = std::min(low[m], fit.low[m]);
                    high[m] = std::max(high[m], fit.high[m]);
                }
                fits.push_back(fit);
            }
        }
    }
    if (fits.empty())
        return;

    const double cells =
        double(m_Last[0] - m_First[0]) * double(m_Last[1] - m_First[1]) * double(m_Last[2] - m_First[2]);
    // The cube root gives bins per direction: 64 * 64 * 64 cells over 8192 is 32, whose root 3.17
    // rounds to 3.
    m_nBins = std::max(1, std::min(MostBins, int(std::lround(std::cbrt(cells / CellsPerBin)))));
    for (int a = 0; a < 3; ++a) {
        m_Low[a] = low[a];
        // An axis without extent gets scale 0, which sends its points to bin 0 and avoids a
        // division by zero.
        m_Scale[a] = high[a] > low[a] ? double(m_nBins) / (high[a] - low[a]) : 0.0;
    }
    m_Bins.assign(size_t(m_nBins) * size_t(m_nBins) * size_t(m_nBins), SBin());
    // Each bin the corners of a fitted block reach takes the map of the block
    // whose centre lies nearest its own.
    std::vector<double> nearest(m_Bins.size(), DBL_MAX);
    for (const SFit& fit : fits) {
        int b0[3], b1[3];
        for (int a = 0; a < 3; ++a) {
            // The box's upper bound scales to m_nBins itself, one past the last bin, hence the
            // clamp.
            b0[a] = std::max(0, std::min(m_nBins - 1, int((fit.low[a] - m_Low[a]) * m_Scale[a])));
            b1[a] = std::max(0, std::min(m_nBins - 1, int((fit.high[a] - m_Low[a]) * m_Scale[a])));
        }
        for (int c = b0[2]; c <= b1[2]; ++c) {
            for (int b = b0[1]; b <= b1[1]; ++b) {
                for (int a = b0[0]; a <= b1[0]; ++a) {
                    const int bin[3] = {a, b, c};
                    double offset[3];
                    double distance = 0.0;
                    for (int m = 0; m < 3; ++m) {
                        const double centre =
                            m_Scale[m] > 0.0 ? m_Low[m] + (bin[m] + 0.5) / m_Scale[m] : m_Low[m];
                        offset[m] = centre - fit.centre[m];
                        distance += offset[m] * offset[m];
                    }
                    const size_t place = size_t(a + m_nBins * (b + m_nBins * c));
                    // On equal distances the earlier block keeps the bin.
                    if (!(distance < nearest[place]))
                        continue;
                    nearest[place] = distance;
                    SBin& target = m_Bins[place];
                    target.set = true;
                    for (int r = 0; r < 3; ++r) {
                        // Moves the map's origin from the block's centre to the bin's, so
                        // guessLeaf needs only the offset from the bin centre. The sum is made in
                        // double and rounded to float once, when stored.
                        double index = fit.index[r];
                        for (int m = 0; m < 3; ++m) {
                            index += fit.inverse[r][m] * offset[m];
                            target.inverse[r][m] = float(fit.inverse[r][m]);
                        }
                        target.index[r] = float(index);
                    }
                }
            }
        }
    }
    // Spreads the leaf bounds over the cells, so a lookup needs no search: with bounds 1, 9 and
    // 17, cells 1 to 8 get 1 and 9, and cells 9 to 16 get 9 and 17. The bounds must stay within
    // the range the tables are sized for.
    for (int a = 0; a < 3; ++a) {
        const std::vector<qint64> bounds = CGridNode::leafBounds(m_First[a], m_Last[a]);
        const size_t count = size_t(m_Last[a] - m_First[a]);
        m_LeafFirst[a].resize(count);
        m_LeafLast[a].resize(count);
        for (size_t s = 0; s + 1 < bounds.size(); ++s) {
            for (qint64 cell = bounds[s]; cell < bounds[s + 1]; ++cell) {
                m_LeafFirst[a][size_t(cell - m_First[a])] = bounds[s];
                m_LeafLast[a][size_t(cell - m_First[a])] = bounds[s + 1];
            }
        }
    }
}

// Finds the bin, applies its map and looks up the leaf per direction. When it returns false, first
// and last may already be partly written.
bool CCellGuide::guessLeaf(const double* p, qint64* first, qint64* last) const
{
    if (m_Bins.empty())
        return false;
    int bin[3];
    double offset[3];
    for (int a = 0; a < 3; ++a) {
        const double t = (p[a] - m_Low[a]) * m_Scale[a];
        // Written as a negated test so that a NaN coordinate is refused too. A point on the upper
        // bound passes and goes to the last bin.
        if (!(t >= 0.0 && t <= double(m_nBins)))
            return false;
        bin[a] = std::min(m_nBins - 1, int(t));
        offset[a] = p[a] - (m_Scale[a] > 0.0 ? m_Low[a] + (bin[a] + 0.5) / m_Scale[a] : m_Low[a]);
    }
    const SBin& guide = m_Bins[size_t(bin[0] + m_nBins * (bin[1] + m_nBins * bin[2]))];
    if (!guide.set)
        return false;
    for (int r = 0; r < 3; ++r) {
        const double index = double(guide.index[r]) + double(guide.inverse[r][0]) * offset[0] +
                             double(guide.inverse[r][1]) * offset[1] + double(guide.inverse[r][2]) * offset[2];
        if (!std::isfinite(index))
            return false;
        // The map can overshoot near the block's border, so the cell is clamped to the range
        // before it indexes the tables. The finite test above has to come first, as the conversion
        // to an integer needs a finite value.
        const double cell = std::min(std::max(std::floor(index), double(m_First[r])), double(m_Last[r] - 1));
        const size_t place = size_t(qint64(cell) - m_First[r]);
        first[r] = m_LeafFirst[r][place];
        last[r] = m_LeafLast[r][place];
    }
    return true;
}

// Points along i are adjacent in memory, so one request per row and axis covers them. Both ends
// are included: a leaf 1 to 9 has 9 points per row. The leaf must lie inside the arrays, as no
// bounds are checked here.
void CCellGuide::prefetchLeaf(const qint64* first, const qint64* last) const
{
    const qint64* dim = m_Points.dimension;
    const qint64* offset = m_Points.offset;
    const size_t size = m_Points.doubles[0] ? sizeof(double) : sizeof(float);
    const size_t bytes = size_t(last[0] - first[0] + 1) * size;
    for (qint64 k = first[2]; k <= last[2]; ++k) {
        for (qint64 j = first[1]; j <= last[1]; ++j) {
            const qint64 n = (first[0] - offset[0]) + dim[0] * ((j - offset[1]) + dim[1] * (k - offset[2]));
            for (int a = 0; a < 3; ++a) {
                if (m_Points.doubles[a])
                    prefetchBytes(m_Points.doubles[a] + n, bytes);
                else
                    prefetchBytes(m_Points.floats[a] + n, bytes);
            }
        }
    }
}
