// The colormap of a selectable (held by its drawables), its value and
// coordinate ranges, the extreme search of a variable, and the tests that say
// whether it may be offered to coordinate surfaces, iso-surfaces and extreme searches.

#include "selection/CSelectable.h"

#include "data/grid/IGrid.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/solution/IStructredSolution.h"
#include "data/solution/SolutionValues.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CDisposer.h"
#include "framework/CItem.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "view/CDrawable.h"

#include <cfloat>

namespace
{
// The index range the extreme search asks for: the whole item.
const IVector3D g_FirstIJK(1, 1, 1);
// Passed to getSolution as the far corner of what is asked for, not as a size: the loops in
// searchOwnGrid take their bounds from the limits that the grid and the solution report.
const IVector3D g_LastIJK(32000, 32000, 32000);
} // namespace

// Writes go to every drawable in the list that withDetached selects, while the getters below read
// the list without detached ones.
void CSelectable::setColormap(const CColormap& colormap, bool withDetached)
{
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setColormap(colormap);
}

// The first drawable answers for all, so after drawables were given different colormaps singly the
// result describes only that one. Without drawables a default colormap is returned.
CColormap CSelectable::getColormap() const
{
    const QVector<CDrawable*> drawables = getDrawableList(false);
    return drawables.isEmpty() ? CColormap() : drawables.first()->getColormap();
}

ColormapName_e CSelectable::getColormapName() const
{
    const QVector<CDrawable*> drawables = getDrawableList(false);
    return drawables.isEmpty() ? ColormapName_RGBLinear : drawables.first()->getColormapName();
}

void CSelectable::setColormapName(ColormapName_e name, bool withDetached)
{
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setColormapName(name);
}

// Leaves the listed drawables waiting under two different marks. With group 7 and withDetached
// set, the first pass gives all of them -7 and the second overwrites those of the list without
// detached ones with 7, so only the detached ones keep -7. The passes must stay in this order, or
// the negative mark would end up on all of them. With withDetached false both passes cover the
// same list and everything ends at 7.
void CSelectable::awaitColormapRange(const CColormap& colormap, qint64 group, bool withDetached)
{
    CColormap awaited = colormap;
    awaited.awaitRange(-group);
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setColormap(awaited);
    // Only the group is changed here; whatever else awaitRange set in the copy is handed on
    // unchanged to the second pass.
    awaited.m_nAwaitedGroup = group;
    for (CDrawable* drawable : getDrawableList(false))
        drawable->setColormap(awaited);
}

void CSelectable::setColormapRange(const QPointF& range, bool withDetached)
{
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setColormapRange(range);
}

void CSelectable::setColormapValueRange(const QPointF& range, ColormapRangeSource_e source, bool withDetached)
{
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setColormapValueRange(range, source);
}

void CSelectable::setBindColormapToLocalRange(bool bind, bool withDetached)
{
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setBindColormapToLocalRange(bind);
}

// Three-state answer, with the same numbers as Qt::CheckState: 0 when no drawable is bound or
// there are none, 2 when all are, 1 when they differ. Comparing each with the first is enough:
// true, true, false gives 1 at the third.
qint64 CSelectable::getBindColormapToLocalRange() const
{
    const QVector<CDrawable*> drawables = getDrawableList(false);
    if (drawables.isEmpty())
        return 0;
    const bool first = drawables.first()->getBindColormapToLocalRange();
    for (const CDrawable* drawable : drawables) {
        if (drawable->getBindColormapToLocalRange() != first)
            return 1;
    }
    return first ? 2 : 0;
}

// No colormap is held here. Each drawable is told to back up its own, and restoreColormap fetches
// the list anew, so a drawable that joins in between is told to restore without having been told
// here to back up.
void CSelectable::backupColormap()
{
    for (CDrawable* drawable : getDrawableList(false))
        drawable->backupColormap();
}

void CSelectable::restoreColormap()
{
    for (CDrawable* drawable : getDrawableList(false))
        drawable->restoreColormap();
}

// Joins the ranges of the visible drawables that show a scalar variable. If none qualifies, the
// result is the inverted pair (DBL_MAX, -DBL_MAX), so a caller must check that x is not above y
// before using it. With dataRange set the drawables are asked through updateColormapRange instead
// of the plain getter.
QPointF CSelectable::getColormapRange(bool dataRange) const
{
    double low = DBL_MAX;
    double high = -DBL_MAX;
    for (CDrawable* drawable : getDrawableList(false)) {
        if (!drawable->getVisible() || drawable->getScalarVariable() == -1)
            continue;
        const QPointF range = dataRange ? drawable->updateColormapRange() : drawable->getColormapRange();
        low = qMin(low, range.x());
        high = qMax(high, range.y());
    }
    return QPointF(low, high);
}

CAnnotationColormap* CSelectable::getAnnotationColormap() const
{
    const QVector<CDrawable*> drawables = getDrawableList(false);
    return drawables.isEmpty() ? nullptr : drawables.first()->getAnnotationColormap();
}

// Distinct ids in the order in which the drawables first give them. The id -1, which stands for no
// variable elsewhere in these methods, is not filtered out and can be in the list.
QVector<qint64> CSelectable::getVariableIdList() const
{
    QVector<qint64> ids;
    for (const CDrawable* drawable : getDrawableList(false)) {
        const qint64 id = drawable->getScalarVariable();
        if (!ids.contains(id))
            ids.append(id);
    }
    return ids;
}

// Hidden drawables count here, unlike in getColormapRange. A range with x above y is taken as
// empty and skipped: (1, 0), (2, 5) and (-1, 3) give (-1, 5). When all are empty, valid stays
// false and the (0, 0) returned means nothing.
QPointF CSelectable::getVariableRange(bool& valid) const
{
    valid = false;
    QPointF result(0.0, 0.0);
    for (const CDrawable* drawable : getDrawableList(false)) {
        const QPointF range = drawable->getVariableRange();
        if (range.x() > range.y())
            continue;
        if (!valid)
            result = range;
        else
            result = QPointF(qMin(result.x(), range.x()), qMax(result.y(), range.y()));
        valid = true;
    }
    return result;
}

// The strict comparison keeps the first drawable on a tie. If nothing is below DBL_MAX, value
// stays DBL_MAX and the position is a default one, so value has to be checked before the position
// is used.
DVector3D CSelectable::getMinimum(double& value) const
{
    value = DBL_MAX;
    DVector3D position;
    for (const CDrawable* drawable : getDrawableList(false)) {
        // Preset so that a drawable that leaves it unwritten cannot win the comparison below.
        double own = DBL_MAX;
        const DVector3D where = drawable->getMinimum(&own);
        if (own < value) {
            value = own;
            position = where;
        }
    }
    return position;
}

DVector3D CSelectable::getMaximum(double& value) const
{
    value = -DBL_MAX;
    DVector3D position;
    for (const CDrawable* drawable : getDrawableList(false)) {
        double own = -DBL_MAX;
        const DVector3D where = drawable->getMaximum(&own);
        if (own > value) {
            value = own;
            position = where;
        }
    }
    return position;
}

// The smallest x, y and z are taken separately, so the corner need not be a point of any drawable:
// (0, 5, 0) and (3, 1, 2) give (0, 1, 0). With no visible drawable all three stay DBL_MAX, and
// together with getXYZMaximum that makes an inverted box.
DVector3D CSelectable::getXYZMinimum() const
{
    DVector3D minimum(DBL_MAX, DBL_MAX, DBL_MAX);
    for (const CDrawable* drawable : getDrawableList(false)) {
        if (!drawable->getVisible())
            continue;
        const DVector3D own = drawable->getXYZMinimum();
        minimum = DVector3D(qMin(minimum.x, own.x), qMin(minimum.y, own.y), qMin(minimum.z, own.z));
    }
    return minimum;
}

DVector3D CSelectable::getXYZMaximum() const
{
    DVector3D maximum(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    for (const CDrawable* drawable : getDrawableList(false)) {
        if (!drawable->getVisible())
            continue;
        const DVector3D own = drawable->getXYZMaximum();
        maximum = DVector3D(qMax(maximum.x, own.x), qMax(maximum.y, own.y), qMax(maximum.z, own.z));
    }
    return maximum;
}

// Drawables with refreshed data are prepared even while hidden; those that only need their arrays
// prepared are left until they are visible.
void CSelectable::updateXYZLimits()
{
    // The same test as the drawer's before a drawing.
    for (CDrawable* drawable : getDrawableList(false))
        if (drawable->isDataRefresh() || (drawable->getVisible() && drawable->isPrepareArrays()))
            drawable->prepareArrays();
}

// Works depth first: each child answers for its whole subtree, then the selectable's own grid is
// searched against the result. The children are asked even if this selectable cannot be searched
// itself. Comparisons are strict, so on a tie the earlier child wins, and any child wins over the
// own grid.
SScalarExtreme CSelectable::getScalarExtreme(qint64 variableId) const
{
    SScalarExtreme extreme(m_nSelectableId);
    for (ISelectable* entry : m_pChildList) {
        const CSelectable* child = dynamic_cast<const CSelectable*>(entry);
        if (!child)
            continue;
        const SScalarExtreme own = child->getScalarExtreme(variableId);
        if (!own.isValid())
            continue;
        if (own.m_dMin < extreme.m_dMin) {
            extreme.m_dMin = own.m_dMin;
            extreme.m_MinXYZ = own.m_MinXYZ;
            extreme.m_MinIJK = own.m_MinIJK;
            // The id is that of the direct child, even if the value was found further down in its
            // subtree.
            extreme.m_nMinSelectableId = child->getSelectableId();
        }
        if (own.m_dMax > extreme.m_dMax) {
            extreme.m_dMax = own.m_dMax;
            extreme.m_MaxXYZ = own.m_MaxXYZ;
            extreme.m_MaxIJK = own.m_MaxIJK;
            extreme.m_nMaxSelectableId = child->getSelectableId();
        }
    }
    if (getCanCalculateScalarExtreme())
        searchOwnGrid(variableId, extreme);
    return extreme;
}

// Only improves on the extreme passed in: every early return leaves the children's result as it
// was.
void CSelectable::searchOwnGrid(qint64 variableId, SScalarExtreme& extreme) const
{
    const CItem* item = findItem();
    if (!item || item->getGridType() == 0 || variableId == -1)
        return;
    const IVariable* variable = VariableManager()->getVariable(variableId);
    if (!variable)
        return;
    const double timeCode = SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false);

    CDisposer disposer;
    IGrid* grid = GridManager()->getTransformGrid(m_nSimulationId, m_nItemId, timeCode);
    disposer.append(grid);
    ISolution* values = SolutionManager()->getSolution(variableId, m_nSimulationId, m_nItemId, timeCode, g_FirstIJK,
                                                       g_LastIJK);
    disposer.append(values);
    // The position of the variable decides both which hole variable is looked up, so that its
    // values share the indices of the solution, and where a value found is placed.
    const bool cellCentred = variable->getPosition() == VariablePosition_CellCentres;
    const IStructredSolution* holes = nullptr;
    if (const IVariable* hole = VariableManager()->getHoleVariable(m_nSimulationId, variable->getPosition())) {
        ISolution* holeValues = SolutionManager()->getSolution(hole->getVariableId(), m_nSimulationId, m_nItemId,
                                                               timeCode, g_FirstIJK, g_LastIJK);
        disposer.append(holeValues);
        if (!solutionLacksValues(holeValues))
            holes = dynamic_cast<const IStructredSolution*>(holeValues);
    }
    const IStructredSolution* solution = dynamic_cast<const IStructredSolution*>(values);
    // A failed or null cast ends here as well. Only items of grid type 1 get past this line.
    if (item->getGridType() != 1 || !grid || !solution || solutionLacksValues(values))
        return;

    // Node values sit at the grid's points; cell values at the centres of its
    // cells. Only indices that both the grid and the solution hold are read.
    const IVector3D gridFirst = grid->getIJKMin();
    const IVector3D gridLast = grid->getIJKMax();
    const IVector3D valueFirst = solution->getIJKMin();
    const IVector3D valueLast = solution->getIJKMax();
    // The overlap of both index ranges: grid 1 to 10 and values 2 to 12 give 2 to 10. Without
    // overlap, as with 1 to 4 and 6 to 9, first is 6 and last is 4, and the loops do not run.
    const IVector3D first(qMax(gridFirst.i, valueFirst.i), qMax(gridFirst.j, valueFirst.j),
                          qMax(gridFirst.k, valueFirst.k));
    const IVector3D last(qMin(gridLast.i, valueLast.i), qMin(gridLast.j, valueLast.j), qMin(gridLast.k, valueLast.k));
    const double tolerance = item->getCellPointTolerance();
    for (qint64 i = first.i; i <= last.i; ++i) {
        for (qint64 j = first.j; j <= last.j; ++j) {
            for (qint64 k = first.k; k <= last.k; ++k) {
                // A hole value other than exactly 1.0 excludes the index. Without usable hole
                // values, holes is null and every index counts.
                if (holes && holes->getScalar(i, j, k) != 1.0)
                    continue;
                const double value = solution->getScalar(i, j, k);
                // Both tests are needed because one value can be the new minimum and the new
                // maximum while the extreme is still inverted. A NaN fails both and is skipped.
                const bool lower = value < extreme.m_dMin;
                const bool higher = value > extreme.m_dMax;
                if (!lower && !higher)
                    continue;
                // Worked out only for a value that sets a new extreme, which spares the position
                // lookup for the rest.
                const DVector3D position = cellCentred ? grid->getCell(i, j, k, tolerance) : grid->getP(i, j, k);
                if (lower) {
                    extreme.m_dMin = value;
                    extreme.m_MinXYZ = position;
                    extreme.m_MinIJK = IVector3D(i, j, k);
                    extreme.m_nMinSelectableId = m_nSelectableId;
                }
                if (higher) {
                    extreme.m_dMax = value;
                    extreme.m_MaxXYZ = position;
                    extreme.m_MaxIJK = IVector3D(i, j, k);
                    extreme.m_nMaxSelectableId = m_nSelectableId;
                }
            }
        }
    }
}

// Searches down the item tree for a selectable whose flag method returns true, stopping at the
// first. One that is not a main selectable answers for itself alone.
bool CSelectable::canAddTo(bool (CSelectable::*flag)() const, QVector<const CSelectable*>& visited) const
{
    if ((this->*flag)())
        return true;
    if (!getIsMainSelectable() || visited.contains(this))
        return false;
    // Entered before descending and never removed, so a loop among the items ends and an item
    // reached by two routes is searched once.
    visited.append(this);
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    const CItem* item = findItem();
    if (!simulation || !item)
        return false;
    // The way down goes through the items: child id to item, then to its main selectable in this
    // view. A child missing from the simulation or without one is passed over.
    for (qint64 childId : item->getChildIdList(-1, false)) {
        const CItem* child = simulation->getItem(childId, -1);
        const CSelectable* main = child ? dynamic_cast<const CSelectable*>(child->getMainSelectable(m_nViewId)) : nullptr;
        if (main && main->canAddTo(flag, visited))
            return true;
    }
    return false;
}

bool CSelectable::getCanAddToCoordinateSurface() const
{
    QVector<const CSelectable*> visited;
    return canAddTo(&CSelectable::getCanCalculatePlaneIntersection, visited);
}

bool CSelectable::getCanAddToISOSurface() const
{
    QVector<const CSelectable*> visited;
    return canAddTo(&CSelectable::getCanCalculateISOSurface, visited);
}

// The flag is the one getScalarExtreme tests before it searches a selectable's own grid.
bool CSelectable::getCanAddToScalarExtreme() const
{
    QVector<const CSelectable*> visited;
    return canAddTo(&CSelectable::getCanCalculateScalarExtreme, visited);
}
