/*
 * Turns a plane of constant index in a structured block into an array of (a, b) positions, and
 * gives its size and the block index, point, scalar or vector at a position. These lookups pass
 * through getIJK, which builds on lowerBound. The setters store the plane and its range, and mark
 * the surface outdated when the plane moves. beginPrepare takes the grid's dimension, after which
 * bounds and plane value are clamped to it; changeData forgets that dimension until the next
 * preparation.
 */
#include "view/CSurfaceDrawable.h"

#include "data/grid/IGrid.h"
#include "data/io/registry/CGridManager.h"
#include "data/solution/IStructredSolution.h"
#include "framework/CDisposer.h"
#include "framework/CItem.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "view/CGridFetchScope.h"

#include <cfloat>
#include <limits>

namespace
{
// Cyclic, so the two directions in the plane keep one order: from direction 2, one step gives 0
// and two give 1.
int following(int direction, int steps)
{
    return (direction + steps) % 3;
}
} // namespace

void CSurfaceDrawable::CIJKStore::set(IJK_e which, int d, qint64 value)
{
    const int at = which * 3 + d;
    if (!m_pWide) {
        if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max()) {
            m_nNarrow[at] = qint32(value);
            return;
        }
        // value() reads the wide array as soon as it exists, so the twelve narrow numbers must be
        // copied before the new one is stored. The store does not go back to 32 bits.
        m_pWide = std::make_unique<qint64[]>(12);
        for (int n = 0; n < 12; ++n)
            m_pWide[n] = m_nNarrow[n];
    }
    m_pWide[at] = value;
}

CSurfaceDrawable::CSurfaceDrawable(long long simulationId, long long viewId, long long itemId)
    : CSurface(simulationId, viewId, itemId)
{
    // Plane 0 lies before the first one; getIJK raises it to 1 once a preparation has taken the
    // dimension. Without an item the maximum is 0 under a minimum of 1, which countAlong turns
    // into 0 - 1 + 1 = 0 positions.
    m_IJK.set(IJK_Constant, IVector3D(0, 0, 0));
    m_IJK.set(IJK_Minimum, IVector3D(1, 1, 1));
    m_IJK.set(IJK_Maximum, getBlockDimension());
    addValueDisplayTypes();
}

CSurfaceDrawable::CSurfaceDrawable(long long simulationId, long long viewId, long long itemId, Direction_e direction,
                                   IVector3D constantValue, IVector3D ijkMin, IVector3D ijkMax)
    : CSurface(simulationId, viewId, itemId), m_nConstantDirection(direction)
{
    m_IJK.set(IJK_Constant, constantValue);
    m_IJK.set(IJK_Minimum, ijkMin);
    m_IJK.set(IJK_Maximum, ijkMax);
    addValueDisplayTypes();
}

CSurfaceDrawable::~CSurfaceDrawable() = default;

IVector3D CSurfaceDrawable::getBlockDimension() const
{
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    const CItem* item = simulation ? simulation->getItem(m_nItemId, -1) : nullptr;
    return item ? item->getGridDimension() : IVector3D(0, 0, 0);
}

void CSurfaceDrawable::setConstantDirection(Direction_e direction)
{
    SceneRevision::touch();
    if (direction == m_nConstantDirection)
        return;
    m_nConstantDirection = direction;
    setAllOutdated();
}

void CSurfaceDrawable::setConstantValue(Direction_e direction, long long value)
{
    SceneRevision::touch();
    if (value == m_IJK.value(IJK_Constant, direction))
        return;
    m_IJK.set(IJK_Constant, direction, value);
    if (direction == m_nConstantDirection)
        setAllOutdated();
}

void CSurfaceDrawable::setConstantValue(IVector3D value)
{
    SceneRevision::touch();
    for (int d = 0; d < 3; ++d)
        setConstantValue(Direction_e(d), value[d]);
}

void CSurfaceDrawable::setIJKMin(Direction_e direction, long long value)
{
    SceneRevision::touch();
    // The test is against the maximum held now, so the order of calls matters: going from 1..5 to
    // 8..10, a minimum of 8 is rejected until the maximum is 10. setIJKRange moves both at once.
    if (value < 1 || value == m_IJK.value(IJK_Minimum, direction) || value > m_IJK.value(IJK_Maximum, direction))
        return;
    m_IJK.set(IJK_Minimum, direction, value);
    if (direction != m_nConstantDirection)
        setAllOutdated();
}

void CSurfaceDrawable::setIJKMin(IVector3D value)
{
    SceneRevision::touch();
    for (int d = 0; d < 3; ++d)
        setIJKMin(Direction_e(d), value[d]);
}

void CSurfaceDrawable::setIJKMax(Direction_e direction, long long value)
{
    SceneRevision::touch();
    if (value == m_IJK.value(IJK_Maximum, direction) || value < m_IJK.value(IJK_Minimum, direction) ||
        value > getBlockDimension()[direction])
        return;
    m_IJK.set(IJK_Maximum, direction, value);
    if (direction != m_nConstantDirection)
        setAllOutdated();
}

void CSurfaceDrawable::setIJKMax(IVector3D value)
{
    SceneRevision::touch();
    for (int d = 0; d < 3; ++d)
        setIJKMax(Direction_e(d), value[d]);
}

bool CSurfaceDrawable::setIJKRange(const IVector3D& ijkMin, const IVector3D& ijkMax)
{
    SceneRevision::touch();
    const IVector3D dimension = getBlockDimension();
    // Every direction is checked before anything is stored, the constant one included, so a false
    // return leaves the old range whole.
    for (int d = 0; d < 3; ++d)
        if (ijkMin[d] < 1 || ijkMin[d] > ijkMax[d] || ijkMax[d] > dimension[d])
            return false;
    // Compared before the new range overwrites the old; the bounds along the constant direction do
    // not shape the plane, so a change there needs no refresh.
    bool moved = false;
    for (int d = 0; d < 3; ++d)
        if (d != m_nConstantDirection &&
            (ijkMin[d] != m_IJK.value(IJK_Minimum, d) || ijkMax[d] != m_IJK.value(IJK_Maximum, d)))
            moved = true;
    m_IJK.set(IJK_Minimum, ijkMin);
    m_IJK.set(IJK_Maximum, ijkMax);
    if (moved)
        setAllOutdated();
    return true;
}

void CSurfaceDrawable::changeData(long long itemId, IVector3D constantValue, IVector3D ijkMin, IVector3D ijkMax)
{
    SceneRevision::touch();
    m_nItemId = itemId;
    m_IJK.set(IJK_Constant, constantValue);
    m_IJK.set(IJK_Minimum, ijkMin);
    m_IJK.set(IJK_Maximum, ijkMax);
    // The dimension taken belongs to the former item; until the next beginPrepare the stored
    // bounds are used unclamped.
    m_bDimensionKnown = false;
    setAllOutdated();
}

void CSurfaceDrawable::beginPrepare()
{
    CDisposer disposer;
    const IGrid* grid = fetchGrid(disposer);
    m_IJK.set(IJK_Evaluated, grid ? grid->getDimension() : getBlockDimension());
    m_bDimensionKnown = true;
    // getModelTransform returns the held placement when there is one, so endPrepare must have
    // dropped the last one for a fresh one to be fetched here.
    m_pPreparedTransform = std::make_unique<CTransform>(getModelTransform());
}

void CSurfaceDrawable::endPrepare()
{
    m_pPreparedTransform.reset();
}

long long CSurfaceDrawable::lowerBound(int direction) const
{
    const long long value = m_IJK.value(IJK_Minimum, direction);
    return m_bDimensionKnown ? qMax(1LL, value) : value;
}

long long CSurfaceDrawable::upperBound(int direction) const
{
    const long long value = m_IJK.value(IJK_Maximum, direction);
    return m_bDimensionKnown ? qMin(m_IJK.value(IJK_Evaluated, direction), value) : value;
}

long long CSurfaceDrawable::countAlong(int direction) const
{
    if (m_bDimensionKnown && m_IJK.value(IJK_Evaluated, m_nConstantDirection) < 1)
        return 0;
    // For example, 3..20 in a dimension of 10 counts 10 - 3 + 1 = 8; a minimum of 12 would give -1
    // and counts as 0.
    return qMax(0LL, upperBound(direction) - lowerBound(direction) + 1);
}

long long CSurfaceDrawable::getImax() const
{
    return countAlong(following(m_nConstantDirection, 1));
}

long long CSurfaceDrawable::getJmax() const
{
    return countAlong(following(m_nConstantDirection, 2));
}

qint64 CSurfaceDrawable::getDim() const
{
    // Both counts share one number, so 8 by 5 and 5 by 8 differ: Imax 8 and Jmax 5 give 5 * 2^32 +
    // 8.
    return (qint64(quint32(getJmax())) << 32) | qint64(quint32(getImax()));
}

void CSurfaceDrawable::getIJK(long long* ijk, long long a, long long b) const
{
    const int d = m_nConstantDirection;
    const long long value = m_IJK.value(IJK_Constant, d);
    // Clamped like the bounds: with a dimension of 10, value 0 reads plane 1 and 15 reads plane
    // 10. a and b count from 1, so a = 3 over a lower bound of 4 is index 6.
    ijk[d] = m_bDimensionKnown ? qBound(1LL, value, m_IJK.value(IJK_Evaluated, d)) : value;
    ijk[following(d, 1)] = lowerBound(following(d, 1)) + a - 1;
    ijk[following(d, 2)] = lowerBound(following(d, 2)) + b - 1;
}

IVector3D CSurfaceDrawable::getIJK(long long a, long long b) const
{
    long long ijk[3];
    getIJK(ijk, a, b);
    return IVector3D(ijk);
}

void CSurfaceDrawable::getPoint(double* out, long long a, long long b, bool& valid, IGrid* grid, double tolerance) const
{
    if (!grid) {
        out[0] = out[1] = out[2] = 0.0;
        valid = false;
        return;
    }
    const IVector3D ijk = getIJK(a, b);
    if (getDisplayOnNodes())
        grid->getP(ijk.i, ijk.j, ijk.k, out);
    else
        grid->getCell(ijk.i, ijk.j, ijk.k, out, tolerance);
    valid = grid->isValid(ijk.i, ijk.j, ijk.k);
}

DVector3D CSurfaceDrawable::getPoint(long long a, long long b, bool& valid, IGrid* grid, double tolerance) const
{
    double point[3];
    getPoint(point, a, b, valid, grid, tolerance);
    return DVector3D(point);
}

double CSurfaceDrawable::getScalar(long long a, long long b, IStructredSolution* solution) const
{
    if (!solution)
        return getColormapRange().y();
    return solution->getScalar(getIJK(a, b));
}

DVector3D CSurfaceDrawable::getVec(long long a, long long b, IStructredSolution* solution) const
{
    if (!solution)
        return DVector3D(DBL_MAX, DBL_MAX, DBL_MAX);
    return solution->getVec(getIJK(a, b));
}

CTransform CSurfaceDrawable::getModelTransform() const
{
    if (m_pPreparedTransform)
        return *m_pPreparedTransform;
    return CGridFetchScope::fetchTransform(m_nSimulationId, m_nItemId, m_dTimeCode);
}
