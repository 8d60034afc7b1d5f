#include "view/CSurface.h"

#include "data/grid/IGrid.h"
#include "data/solution/IStructredSolution.h"
#include "data/variable/CThreshold.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CDisposer.h"
#include "framework/CItem.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "view/CGLPoint.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// Threshold variables a surface tests at most; the third slot holds the hole value.
const int g_nThresholdSlots = 2;

// The segments of a quad by the corners at or below a level (bit c for corner
// c): the crossings x -> y as (x0, y0, x1, y1) per segment, -1 after the last.
// A corner alone on its side, two against two along an edge, and the saddles
// (0 and 2 against 1 and 3) as a closed loop through the four crossings.
const int g_QuadSegments[16][17] = {
    {-1},
    {0, 1, 0, 3, -1},
    {1, 2, 1, 0, -1},
    {2, 1, 0, 3, -1},
    {2, 3, 2, 1, -1},
    {0, 1, 2, 1, 2, 1, 2, 3, 2, 3, 0, 3, 0, 3, 0, 1, -1},
    {3, 2, 1, 0, -1},
    {3, 0, 3, 2, -1},
    {3, 0, 3, 2, -1},
    {3, 2, 1, 0, -1},
    {0, 1, 2, 1, 2, 1, 2, 3, 2, 3, 0, 3, 0, 3, 0, 1, -1},
    {2, 3, 2, 1, -1},
    {2, 1, 0, 3, -1},
    {1, 2, 1, 0, -1},
    {0, 1, 0, 3, -1},
    {-1},
};

bool isZero(const double* v)
{
    return v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0;
}
} // namespace

CSurface::CSurface(qint64 simulationId, qint64 viewId, qint64 itemId) : CSurfaceFrame(simulationId, viewId, itemId)
{}

CSurface::~CSurface() = default;

unsigned CSurface::getWireframeMode() const
{
    return GL_LINE_STRIP;
}

bool CSurface::isEvaluated(long long a, long long b, long long imax, long long jmax) const
{
    return !getDrawOutline() || a == 1 || b == 1 || a == imax || b == jmax;
}

CSurface::SWalk CSurface::beginWalk(long long repeat) const
{
    SWalk walk;
    walk.imax = getImax();
    walk.jmax = getJmax();
    walk.r = repeatCount(repeat);
    const qint64 n = walk.imax * walk.jmax;
    walk.n = n > 0 && acceptSurfaceSize(n * walk.r, 0) ? n : 0;
    return walk;
}

template <class F> void CSurface::forEachNode(const SWalk& walk, F f) const
{
    for (long long a = 1; a <= walk.imax; ++a)
        for (long long b = 1; b <= walk.jmax; ++b)
            if (isEvaluated(a, b, walk.imax, walk.jmax))
                f(a, b, (a - 1) * walk.jmax + (b - 1));
}

template <class T> void CSurface::fillRepeated(QVector<T>& array, const SWalk& walk, qint64 v, const T& value)
{
    std::fill(array.begin() + v * walk.r, array.begin() + (v + 1) * walk.r, value);
}

IStructredSolution* CSurface::fetchSurfaceHoleSolution(CDisposer& disposer) const
{
    return fetchHoleSolution(getIJK(1, 1), getIJK(getImax(), getJmax()), disposer);
}

void CSurface::prepareSurfaceGeometry()
{
    SSurfaceArrays& s = arrays();
    const CTransform transform = getModelTransform();
    m_ModelMatrix = transform.m_ShaderMatrix;
    clearXYZLimits();
    const SWalk walk = beginWalk(1);
    const long long imax = walk.imax;
    const long long jmax = walk.jmax;
    const qint64 n = walk.n;
    CDisposer disposer;
    IGrid* grid = nullptr;
    if (n > 0 && acceptSurfaceSize(n, qMax(2 * n - 1, 6 * (imax - 1) * (jmax - 1))))
        grid = fetchGrid(disposer);
    if (!grid) {
        s.m_vPoint.clear();
        s.m_vHole.clear();
        s.m_vEvaluated.clear();
        finishGeometryPass();
        return;
    }
    const double tolerance = cellPointTolerance();
    s.m_vPoint.resize(int(n));
    s.m_vNormal.resize(int(n));
    s.m_vIJ.resize(int(n));
    s.m_vIsOutline.resize(int(n));
    s.m_vHole.fill(0, int(n));
    s.m_vEvaluated.fill(0, int(n));
    IStructredSolution* hole = fetchSurfaceHoleSolution(disposer);
    bool valid = false;
    forEachNode(walk, [&](long long a, long long b, qint64 v) {
        s.m_vPoint[int(v)] = getPoint(a, b, valid, grid, tolerance);
        s.m_vIsOutline[int(v)] = a == 1 || a == imax || b == 1 || b == jmax ? 1.0f : 0.0f;
        const bool blanked = hole && isHoleValue(getScalar(a, b, hole));
        s.m_vHole[int(v)] = blanked ? 1 : 0;
        s.m_vEvaluated[int(v)] = 1;
        if (!blanked)
            addVertex(s.m_vPoint.at(int(v)));
        s.m_vIJ[int(v)] = DVector3D(double(a), double(b), 0.0);
    });
    if (getDrawShaded() && imax >= 2 && jmax >= 2)
        computeNormals(imax, jmax);
    else
        s.m_vNormal.fill(DVector3D(0.0, 0.0, 1.0));
    buildIndexLists(imax, jmax);
    placeXYZLimits(transform);
    finishGeometryPass();
}

template <class P>
DVector3D CSurface::nodeNormal(long long a, long long b, long long imax, long long jmax, P point)
{
    const long long a0 = qMin(a, imax - 1);
    const long long b0 = qMin(b, jmax - 1);
    const DVector3D& p00 = point(a0, b0);
    const DVector3D& p10 = point(a0 + 1, b0);
    const DVector3D& p01 = point(a0, b0 + 1);
    const DVector3D& p11 = point(a0 + 1, b0 + 1);
    const double c00[3] = {p00.x, p00.y, p00.z};
    const double c10[3] = {p10.x, p10.y, p10.z};
    const double c01[3] = {p01.x, p01.y, p01.z};
    const double c11[3] = {p11.x, p11.y, p11.z};
    double t1[3];
    double t2[3];
    DVector3D::normalFromPoints(c00, c10, c01, t1);
    DVector3D::normalFromPoints(c11, c01, c10, t2);
    if (isZero(t1))
        std::copy(t2, t2 + 3, t1);
    if (isZero(t2))
        std::copy(t1, t1 + 3, t2);
    const DVector3D sum(t1[0] + t2[0], t1[1] + t2[1], t1[2] + t2[2]);
    const double length = sum.length();
    return length > 0.0 ? DVector3D(sum.x / length, sum.y / length, sum.z / length) : DVector3D();
}

void CSurface::computeNormals(long long imax, long long jmax)
{
    SSurfaceArrays& s = arrays();
    auto point = [&](long long a, long long b) { return s.m_vPoint.at(int((a - 1) * jmax + (b - 1))); };
    for (long long a = 1; a <= imax; ++a)
        for (long long b = 1; b <= jmax; ++b)
            s.m_vNormal[int((a - 1) * jmax + (b - 1))] = nodeNormal(a, b, imax, jmax, point);
}

void CSurface::buildIndexLists(long long imax, long long jmax)
{
    SSurfaceArrays& s = arrays();
    auto vertex = [jmax](long long a, long long b) { return unsigned((a - 1) * jmax + (b - 1)); };

    s.m_vShadedIndex.clear();
    s.m_vShadedIndex.reserve(int(6 * (imax - 1) * (jmax - 1)));
    for (long long a = 1; a < imax; ++a)
        for (long long b = 1; b < jmax; ++b) {
            const unsigned i00 = vertex(a, b);
            const unsigned i01 = vertex(a, b + 1);
            const unsigned i10 = vertex(a + 1, b);
            const unsigned i11 = vertex(a + 1, b + 1);
            s.m_vShadedIndex << i01 << i11 << i00 << i10 << i11 << i00;
        }

    // One path over every grid line: the rows back and forth, then the columns
    // back and forth from the column where the rows ended.
    s.m_vWireframeIndex.clear();
    s.m_vWireframeIndex.reserve(int(2 * imax * jmax - 1));
    for (long long a = 1; a <= imax; ++a)
        for (long long c = 1; c <= jmax; ++c)
            s.m_vWireframeIndex << vertex(a, a % 2 == 1 ? c : jmax + 1 - c);
    const bool endRight = imax % 2 == 1;
    const long long step = endRight ? -1 : 1;
    long long b = endRight ? jmax : 1;
    for (long long a = imax - 1; a >= 1; --a)
        s.m_vWireframeIndex << vertex(a, b);
    bool up = true;
    for (b += step; b >= 1 && b <= jmax; b += step, up = !up)
        for (long long k = 1; k <= imax; ++k)
            s.m_vWireframeIndex << vertex(up ? k : imax + 1 - k, b);

    s.m_vOutlineIndex.clear();
    s.m_vOutlineIndex.reserve(int(2 * (imax + jmax) - 3));
    for (long long c = 1; c <= jmax; ++c)
        s.m_vOutlineIndex << vertex(1, c);
    if (imax >= 2)
        for (long long a = 2; a <= imax; ++a)
            s.m_vOutlineIndex << vertex(a, jmax);
    if (jmax >= 2)
        for (long long c = jmax - 1; c >= 1; --c)
            s.m_vOutlineIndex << vertex(imax, c);
    if (imax >= 2)
        for (long long a = imax - 1; a >= 1; --a)
            s.m_vOutlineIndex << vertex(a, 1);
}

void CSurface::addPickItems(SurfaceNeed_e need, const CTransform& transform)
{
    if (need != SurfaceNeed_Surface)
        return;
    const SSurfaceArrays& s = needArrays(need);
    const QVector<DVector3D> ij = s.m_vIJ;
    const int count = qMin(s.m_vPoint.size(), ij.size());
    beginPickRuns(
        transform, count,
        [ij](int v) {
            const DVector3D& p = ij.at(v);
            return IVector3D(qint64(p.x), qint64(p.y), 0);
        },
        true);
    const bool outlineOnly = getDrawOutline();
    if (outlineOnly)
        addPickRun(CGLItemSource::Run_Points, QVector<unsigned>(s.m_vOutlineIndex.crbegin(), s.m_vOutlineIndex.crend()));
    else
        addPickRun(CGLItemSource::Run_Points, count);
    if (getDrawWireframe() || getDrawOutline())
        addPickRun(CGLItemSource::Run_LineStrip, outlineOnly ? s.m_vOutlineIndex : s.m_vWireframeIndex);
    if (getDrawShaded())
        addPickRun(CGLItemSource::Run_Triangles, s.m_vShadedIndex);
}

void CSurface::prepareSurfaceSolution(long long repeat)
{
    SSurfaceArrays& s = arrays();
    m_dMinimumValue = DBL_MAX;
    m_dMaximumValue = -DBL_MAX;
    const SWalk walk = beginWalk(repeat);
    if (walk.n == 0)
        return;
    s.m_vValue.resize(int(walk.n * walk.r));
    const double tolerance = cellPointTolerance();
    CDisposer disposer;
    IGrid* grid = fetchGrid(disposer);
    IStructredSolution* solution = fetchBlockSolution(getScalarVariable(), disposer);
    if (m_nItemId == -1 || !grid)
        return;
    IStructredSolution* hole = fetchSurfaceHoleSolution(disposer);
    bool valid = false;
    forEachNode(walk, [&](long long a, long long b, qint64 v) {
        const double x = getScalar(a, b, solution);
        fillRepeated(s.m_vValue, walk, v, float(x));
        if ((hole && isHoleValue(getScalar(a, b, hole))) || !isRangeValue(x))
            return;
        if (x < m_dMinimumValue) {
            m_dMinimumValue = x;
            m_MinimumLocation = getPoint(a, b, valid, grid, tolerance);
        }
        if (x > m_dMaximumValue) {
            m_dMaximumValue = x;
            m_MaximumLocation = getPoint(a, b, valid, grid, tolerance);
        }
    });
    setValuesMissing(getScalarVariable() != -1 && lacksValues(solution));
    m_Colormap.m_LocalRange = QPointF(m_dMinimumValue, m_dMaximumValue);
    if (getBindColormapToLocalRange() && m_dMinimumValue != DBL_MAX)
        m_Colormap.m_Range = QPointF(m_dMinimumValue, m_dMaximumValue);
}

void CSurface::prepareSurfaceThreshold(long long repeat)
{
    SSurfaceArrays& s = arrays();
    const SWalk walk = beginWalk(repeat);
    if (walk.n == 0)
        return;
    s.m_vThreshold.resize(int(walk.n * walk.r));
    const CThreshold threshold(getThresholdEnabled(), getThresholdVariable(), getThresholdRange());
    const auto& constraints = threshold.getConstraintList();
    const int used = threshold.getEnabled() ? qMin(constraints.size(), g_nThresholdSlots) : 0;
    CDisposer disposer;
    IStructredSolution* solutions[3] = {nullptr, nullptr, nullptr};
    const IVector3D first = getIJK(1, 1);
    const IVector3D last = getIJK(walk.imax, walk.jmax);
    for (int k = 0; k < used; ++k)
        solutions[k] = fetchSolution(constraints.at(k).variableId, first, last, disposer);
    if (IStructredSolution* hole = fetchSurfaceHoleSolution(disposer))
        solutions[2] = hole;
    forEachNode(walk, [&](long long a, long long b, qint64 v) {
        fillRepeated(
            s.m_vThreshold, walk, v,
            DVector3D(getScalar(a, b, solutions[0]), getScalar(a, b, solutions[1]), getScalar(a, b, solutions[2])));
    });
}

void CSurface::prepareSurfaceVec(long long repeat)
{
    SSurfaceArrays& s = arrays();
    const SWalk walk = beginWalk(repeat);
    if (walk.n == 0)
        return;
    s.m_vVector.resize(int(walk.n * walk.r));
    CDisposer disposer;
    IStructredSolution* solution = fetchBlockSolution(getVectorVariable(), disposer);
    if (!solution)
        return;
    forEachNode(
        walk, [&](long long a, long long b, qint64 v) { fillRepeated(s.m_vVector, walk, v, getVec(a, b, solution)); });
}

void CSurface::prepareVectorsGeometry()
{
    SSurfaceArrays& s = arrays();
    const CTransform transform = beginGlyphPass();
    const long long imax = getImax();
    const long long jmax = getJmax();
    const qint64 n = imax > 0 && jmax > 0 ? imax * jmax : 0;
    const long long r = repeatCount(5);
    CDisposer disposer;
    IGrid* grid = n > 0 && acceptSurfaceSize(n * r, 14 * n) ? fetchGrid(disposer) : nullptr;
    if (!grid) {
        abandonGlyphPass();
        return;
    }
    const double tolerance = cellPointTolerance();
    IStructredSolution* hole = fetchSurfaceHoleSolution(disposer);
    s.m_vPoint.resize(int(n * r));
    s.m_vNormal.resize(int(n * r));
    s.m_vIJ.resize(int(n * r));
    s.m_vIsOutline.fill(0.0f, int(n * r));
    s.m_vWireframeIndex.clear();
    s.m_vWireframeIndex.reserve(int(14 * n));
    bool valid = false;
    for (long long a = 1; a <= imax; ++a)
        for (long long b = 1; b <= jmax; ++b) {
            const qint64 p = (a - 1) * jmax + (b - 1);
            const DVector3D point = getPoint(a, b, valid, grid, tolerance);
            for (long long k = 0; k < r; ++k) {
                s.m_vPoint[int(p * r + k)] = point;
                s.m_vIJ[int(p * r + k)] = DVector3D(double(a - 1), double(b - 1), double(k));
            }
            addGlyphPoint(point, IVector3D(a, b, 0), hole && isHoleValue(getScalar(a, b, hole)));
            appendGlyphIndices(s.m_vWireframeIndex, p);
        }
    if (imax >= 2 && jmax >= 2) {
        auto point = [&](long long a, long long b) { return s.m_vPoint.at(int(((a - 1) * jmax + (b - 1)) * r)); };
        for (long long a = 1; a <= imax; ++a)
            for (long long b = 1; b <= jmax; ++b) {
                const qint64 p = (a - 1) * jmax + (b - 1);
                std::fill(s.m_vNormal.begin() + p * r, s.m_vNormal.begin() + (p + 1) * r,
                          nodeNormal(a, b, imax, jmax, point));
            }
    } else {
        s.m_vNormal.fill(DVector3D(0.0, 0.0, 1.0));
    }
    finishGlyphPass(transform);
}

void CSurface::prepareContoursGeometry()
{
    const CTransform transform = beginContourPass(false);
    const DVector3D normal(0.0, 0.0, 1.0);
    const long long imax = getImax();
    const long long jmax = getJmax();
    const QVector<double> levels = contourLevels();
    if (imax <= 1 || jmax <= 1 || levels.isEmpty() || !acceptSurfaceSize(imax * jmax, 0)) {
        finishContourPass(transform, normal);
        return;
    }
    CDisposer disposer;
    IGrid* grid = fetchGrid(disposer);
    const IVector3D first = getIJK(1, 1);
    const IVector3D last = getIJK(imax, jmax);
    IStructredSolution* solution = fetchSolution(getScalarVariable(), first, last, disposer);
    const qint64 holeId = contourHoleVariableId();
    IStructredSolution* hole = holeId == -1 ? nullptr : fetchSolution(holeId, first, last, disposer);
    // Each node's point, value and usability (valid, not blanked, a finite value), read once.
    const int n = int(imax * jmax);
    QVector<DVector3D> points(n);
    QVector<double> values(n);
    QVector<char> usable(n);
    for (long long a = 1; a <= imax; ++a)
        for (long long b = 1; b <= jmax; ++b) {
            const int v = int((a - 1) * jmax + (b - 1));
            double point[3];
            bool valid = false;
            getPoint(point, a, b, valid, grid, 0.0);
            points[v] = DVector3D(point);
            values[v] = getScalar(a, b, solution);
            usable[v] = valid && std::isfinite(values[v]) && !(hole && isHoleValue(getScalar(a, b, hole))) ? 1 : 0;
        }
    setValuesMissing(getScalarVariable() != -1 && lacksValues(solution));
    const double lowest = levels.first();
    const double highest = levels.last();
    for (long long a = 1; a < imax; ++a)
        for (long long b = 1; b < jmax; ++b) {
            // Corners 0 (a, b), 1 (a + 1, b), 2 (a + 1, b + 1), 3 (a, b + 1).
            const int corner[4] = {int((a - 1) * jmax + (b - 1)), int(a * jmax + (b - 1)), int(a * jmax + b),
                                   int((a - 1) * jmax + b)};
            if (!usable[corner[0]] || !usable[corner[1]] || !usable[corner[2]] || !usable[corner[3]])
                continue;
            DVector3D p[4];
            double v[4];
            for (int c = 0; c < 4; ++c) {
                p[c] = points.at(corner[c]);
                v[c] = values.at(corner[c]);
            }
            const double cellMin = std::min({v[0], v[1], v[2], v[3]});
            const double cellMax = std::max({v[0], v[1], v[2], v[3]});
            if (lowest > cellMax || cellMin > highest)
                continue;
            for (int j = 0; j < levels.size(); ++j) {
                const double level = levels.at(j);
                if (!(cellMin <= level && level <= cellMax))
                    continue;
                // Which corners lie at or below the level.
                int below = 0;
                for (int c = 0; c < 4; ++c)
                    if (level - v[c] >= 0.0)
                        below |= 1 << c;
                // Up to four segments, each from two crossings x -> y.
                const int* row = g_QuadSegments[below];
                for (int e = 0; e < 16 && row[e] >= 0; e += 4)
                    addContourSegment(contourCrossing(p[row[e]], v[row[e]], p[row[e + 1]], v[row[e + 1]], level),
                                      contourCrossing(p[row[e + 2]], v[row[e + 2]], p[row[e + 3]], v[row[e + 3]], level),
                                      level, IVector3D(j, 0, 0));
            }
        }
    finishContourPass(transform, normal);
}

void CSurface::prepareContours()
{
    prepareSurfaceSolution(1);
    prepareContoursGeometry();
    prepareSurfaceThreshold(1);
}

void CSurface::getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                            QString& text)
{
    if (!item)
        return;
    const bool contours = item->m_nGroup == SurfaceNeed_Contour;
    const long long a = item->m_IJK[0];
    const long long b = item->m_IJK[1];
    position = DVector3D(item->m_Position);
    name.clear();
    text.clear();
    value = DBL_MAX;
    if (!contours)
        ijk = getIJK(a, b);
    if (!contours && !isColormapDrawn())
        return;
    const qint64 index = VariableManager()->getIndex(getScalarVariable());
    const QVector<IVariable*>& variables = VariableManager()->getVariableList();
    const IVariable* variable =
        getScalarVariable() != -1 && index >= 0 && index < variables.size() ? variables.at(int(index)) : nullptr;
    if (variable)
        name = variable->getName();
    if (contours) {
        value = item->m_dValue;
    } else {
        CDisposer disposer;
        IStructredSolution* solution = fetchSolution(getScalarVariable(), ijk, ijk, disposer);
        // Values that cannot be had show none.
        if (!lacksValues(solution))
            value = getScalar(a, b, solution);
    }
    if (!variable || !variable->getIsFlagD() || value == DBL_MAX)
        return;
    const double id = std::fabs(value);
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    const CItem* named = simulation && id < 9.0e18 ? simulation->getItem(qint64(id), -1) : nullptr;
    text = named ? QString(": %1 [%2]").arg(named->getFullName(), QString::number(value, 'g', 6))
                 : QStringLiteral(": None");
}
