/*
 * Supplies what solutions share on top of their value reads: extents, index arithmetic, value
 * ranges, searches and interpolation. Ranges and their positions are found by one scan on first
 * demand and then kept. prepareLookupStructure() divides the points into boxes with a value range
 * each, and must run before getBlockList() or the box getters have anything to give.
 */
#include "data/solution/CSolution.h"

#include "data/grid/CGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

CSolution::CSolution() = default;

CSolution::~CSolution() = default;

// The unset mark is the pair calculateMinMax() starts from, so a solution without a valid point
// stays unset and is scanned again at the next request.
bool CSolution::isRangeUnset(Axis_e component) const
{
    // Ranges compare as the grids' ranges do.
    return CGrid::fuzzyCompare(m_Range[component][0], s_dUnset) &&
           CGrid::fuzzyCompare(m_Range[component][1], -s_dUnset);
}

// Without calculate, the stored pair comes back as it is, even when unset.
QPair<double, double> CSolution::getRange(Axis_e component, bool calculate)
{
    if (calculate && isRangeUnset(component))
        calculateMinMax();
    return qMakePair(m_Range[component][0], m_Range[component][1]);
}

void CSolution::setData(const QString& fileName, const qint64& fileIndex, const qint64& variableIndex,
                        const IVector3D& dimension, const IVector3D& offset)
{
    m_FileName = fileName;
    m_nFileIndex = fileIndex;
    m_nVariableIndex = variableIndex;
    setExtent(dimension, offset);
}

// The maximum is inclusive: dimension (4, 3, 2) at offset (1, 1, 1) ends at (4, 3, 2). A zero
// dimension puts the maximum below the minimum, so loops between them do nothing.
void CSolution::setExtent(const IVector3D& dimension, const IVector3D& offset)
{
    m_Dimension = dimension;
    m_IJKOffset = offset;
    m_IJKMin = offset;
    m_IJKMax = offset + dimension - IVector3D(1, 1, 1);
}

// Both ends belong to an interval. NaN fits none, nor does any value fit an interval whose x
// exceeds its y.
bool CSolution::isInIntervals(const QVector<QPointF>& intervals, double value)
{
    for (const QPointF& interval : intervals)
    {
        if (interval.x() <= value && value <= interval.y())
            return true;
    }
    return false;
}

bool CSolution::getIsInsideRange(qint64 i, qint64 j, qint64 k) const
{
    const IVector3D o = getIJKOffset();
    const IVector3D d = getDimension();
    return i >= o.i && i < o.i + d.i && j >= o.j && j < o.j + d.j && k >= o.k && k < o.k + d.k;
}

qint64 CSolution::getIndexDelta(Direction_e direction) const
{
    switch (direction)
    {
    case Direction_I: return 1;
    case Direction_J: return m_pDim[0];
    case Direction_K: return m_pDim[0] * m_pDim[1];
    }
    return 1;
}

qint64 CSolution::getByteScalar(const qint64* ijk) const
{
    const double value = getScalar(ijk);
    // Values beyond the 64-bit range (and NaN) have no integer; give 0 rather than undefined results.
    if (!(std::fabs(value) < 9.2233720368547758e18))
        return 0;
    // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    return qint64(value);
}

IVector3D CSolution::splitIndex(qint64 index) const
{
    const IVector3D d = getDimension();
    const IVector3D o = getIJKOffset();
    if (d.i <= 0 || d.j <= 0)
        return o;
    return IVector3D(index % d.i + o.i, (index / d.i) % d.j + o.j, index / (d.i * d.j) + o.k);
}

qint64 CSolution::getIJKInRangeList(const QPointF& interval, QVector<IVector3D>& out)
{
    return getIJKInRangeList(QVector<QPointF>{interval}, out);
}

// The return value tells how many leading entries of out are results. Older entries may follow
// them, because out grows when needed but is never shortened; without hits it is left untouched.
qint64 CSolution::getIJKInRangeList(const QVector<QPointF>& intervals, QVector<IVector3D>& out)
{
    const IVector3D first = getIJKMin();
    const IVector3D last = getIJKMax();
    // Values of views may be costly to compute: read each point once.
    QVector<IVector3D> hits;
    for (qint64 i = first.i; i <= last.i; ++i)
        for (qint64 j = first.j; j <= last.j; ++j)
            for (qint64 k = first.k; k <= last.k; ++k)
                if (isInIntervals(intervals, getScalar(i, j, k)))
                    hits.append(IVector3D(i, j, k));
    const int count = hits.size();
    if (count == 0)
        return 0;
    if (out.size() < count)
        out.resize(count);
    std::copy(hits.constBegin(), hits.constEnd(), out.begin());
    return count;
}

// Gives the offset when no point is valid. Of equal minima, the first one scanned wins.
IVector3D CSolution::getMinIJK(Axis_e component)
{
    if (isRangeUnset(component))
        calculateMinMax();
    return m_MinIJK[component];
}

IVector3D CSolution::getMaxIJK(Axis_e component)
{
    if (isRangeUnset(component))
        calculateMinMax();
    return m_MaxIJK[component];
}

// One scan fills the ranges and positions of all three components, whichever was asked for. NaN
// fails both comparisons below and so changes nothing.
void CSolution::calculateMinMax()
{
    const IVector3D o = getIJKOffset();
    const IVector3D d = getDimension();
    double minimum[3] = {s_dUnset, s_dUnset, s_dUnset};
    double maximum[3] = {-s_dUnset, -s_dUnset, -s_dUnset};
    IVector3D minPoint[3] = {o, o, o};
    IVector3D maxPoint[3] = {o, o, o};
    for (qint64 i = o.i; i < o.i + d.i; ++i)
        for (qint64 j = o.j; j < o.j + d.j; ++j)
            for (qint64 k = o.k; k < o.k + d.k; ++k)
            {
                if (!getIsValid(i, j, k))
                    continue;
                double v[3];
                getVec(i, j, k, v);
                for (int c = 0; c < 3; ++c)
                {
                    if (v[c] < minimum[c])
                    {
                        minimum[c] = v[c];
                        minPoint[c] = IVector3D(i, j, k);
                    }
                    if (v[c] > maximum[c])
                    {
                        maximum[c] = v[c];
                        maxPoint[c] = IVector3D(i, j, k);
                    }
                }
            }
    for (int c = 0; c < 3; ++c)
    {
        m_Range[c][0] = minimum[c];
        m_Range[c][1] = maximum[c];
        m_MinIJK[c] = minPoint[c];
        m_MaxIJK[c] = maxPoint[c];
    }
}

void CSolution::prepareLookupStructure(const IVector3D& size)
{
    // Boxes are built once; a later call with another size keeps the first division.
    if (!m_LookupMinValueList.isEmpty())
        return;
    if (size.i <= 0 || size.j <= 0 || size.k <= 0)
        return;
    const IVector3D d = getDimension();
    const IVector3D o = getIJKOffset();
    const IVector3D last = o + d - IVector3D(1, 1, 1);
    // Dimension 10 with size 4 gives nI = 2 and so three boxes, the last one holding the
    // remainder.
    const qint64 nI = d.i / size.i, nJ = d.j / size.j, nK = d.k / size.k;
    const qint64 count = (nI + 1) * (nJ + 1) * (nK + 1);
    m_LookupBoxMinList.resize(int(count));
    m_LookupBoxMaxList.resize(int(count));
    // The range 1 to 0 contains no value, so getBlockList() passes over a box that keeps it.
    m_LookupMinValueList.fill(1.0, int(count));
    m_LookupMaxValueList.fill(0.0, int(count));
    qint64 box = 0;
    for (qint64 bk = 0; bk <= nK; ++bk)
        for (qint64 bj = 0; bj <= nJ; ++bj)
            for (qint64 bi = 0; bi <= nI; ++bi, ++box)
            {
                const IVector3D first(bi * size.i + o.i, bj * size.j + o.j, bk * size.k + o.k);
                // The end is inclusive, so neighbouring boxes share a layer of points. At offset
                // 0, dimension 10 and size 4 give 0-4, 4-8 and 8-9. Dimension 8 gives 0-4, 4-7 and
                // an empty box from 8 to 7.
                const IVector3D end(qMin(first.i + size.i, last.i), qMin(first.j + size.j, last.j),
                                    qMin(first.k + size.k, last.k));
                m_LookupBoxMinList[int(box)] = first;
                m_LookupBoxMaxList[int(box)] = end;
                double low = s_dUnset;
                double high = -s_dUnset;
                for (qint64 k = first.k; k <= end.k; ++k)
                    for (qint64 j = first.j; j <= end.j; ++j)
                        for (qint64 i = first.i; i <= end.i; ++i)
                        {
                            const double value = getScalar(i, j, k);
                            // Points with exactly this value are left out, so they do not widen
                            // the box's range.
                            if (value == 999999.0)
                                continue;
                            low = qMin(low, value);
                            high = qMax(high, value);
                        }
                if (low <= high)
                {
                    m_LookupMinValueList[int(box)] = low;
                    m_LookupMaxValueList[int(box)] = high;
                }
            }
}

// For an unknown box this minimum lies above the maximum that getLookupBoxMax() returns, so
// together they describe an empty box.
IVector3D CSolution::getLookupBoxMin(int box) const
{
    return box >= 0 && box < m_LookupBoxMinList.size() ? m_LookupBoxMinList[box] : IVector3D(1, 1, 1);
}

IVector3D CSolution::getLookupBoxMax(int box) const
{
    return box >= 0 && box < m_LookupBoxMaxList.size() ? m_LookupBoxMaxList[box] : IVector3D(0, 0, 0);
}

const IVector3D* CSolution::getLookupBoxMinList() const
{
    return m_LookupBoxMinList.isEmpty() ? nullptr : m_LookupBoxMinList.constData();
}

const IVector3D* CSolution::getLookupBoxMaxList() const
{
    return m_LookupBoxMaxList.isEmpty() ? nullptr : m_LookupBoxMaxList.constData();
}

// Box numbers run fastest along I, then J, then K, and match the positions in the box corner
// lists.
QVector<qint64> CSolution::getBlockList(double value) const
{
    QVector<qint64> boxes;
    for (int n = 0; n < m_LookupMinValueList.size(); ++n)
    {
        if (m_LookupMinValueList[n] <= value && value <= m_LookupMaxValueList[n])
            boxes.append(n);
    }
    return boxes;
}

// Averages the points up to one step around ijk, weighted by the inverse of their distance. Values
// 10 and 20 at distances 1 and 3 give (10 + 20/3) / (1 + 1/3) = 12.5.
double CSolution::getInterpolatedScalar(const DVector3D& point, const IVector3D& ijk, IGrid* grid)
{
    const IVector3D d = getDimension();
    // Clipping to 1 and the dimension leaves up to 27 points; at (1, 1, 1), with at least two
    // points each way, 8 remain.
    const qint64 i0 = qMax<qint64>(1, ijk.i - 1), i1 = qMin(ijk.i + 1, d.i);
    const qint64 j0 = qMax<qint64>(1, ijk.j - 1), j1 = qMin(ijk.j + 1, d.j);
    const qint64 k0 = qMax<qint64>(1, ijk.k - 1), k1 = qMin(ijk.k + 1, d.k);
    if (k0 > k1 || !grid)
        return std::numeric_limits<double>::quiet_NaN();
    double weights = 0.0;
    double sum = 0.0;
    for (qint64 k = k0; k <= k1; ++k)
        for (qint64 j = j0; j <= j1; ++j)
            for (qint64 i = i0; i <= i1; ++i)
            {
                const IVector3D n(i, j, k);
                const DVector3D p = grid->getP(n);
                const double r = (point - p).length();
                // On a grid point the weight would be infinite, so that point's own value is
                // returned.
                if (r <= 0.0)
                    return getScalar(n);
                const double w = 1.0 / r;
                weights += w;
                sum += w * getScalar(n);
            }
    return sum / weights;
}
