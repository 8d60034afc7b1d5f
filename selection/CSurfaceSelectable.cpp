/*
 * Implements a selectable that stands for one constant-index patch of a structured block. The
 * patch's direction, constant value and index range are held by the surface drawable built in
 * initialize, so the getters read from it and the setters write to it and then tell the selectable
 * manager. Only the face number and the memory of last-node positions are kept here. The
 * calculations fetch the transformed grid, and solutions where needed, for a time code, pass them
 * to a local disposer and work on the patch's indices. Nearly all methods rely on initialize
 * having run, because the drawable pointer is used unchecked.
 */
#include "selection/CSurfaceSelectable.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/DVector4D.h"
#include "data/grid/IGrid.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/solution/IStructredSolution.h"
#include "data/solution/SolutionValues.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CDisposer.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "selection/CItemSelectable.h"
#include "view/CSurfaceDrawable.h"

namespace
{
// The index range asked of the solution manager for values and hole flags. It is not the patch's
// own range, so getScalarExtreme checks each index against the data before reading.
const IVector3D g_FirstIJK(1, 1, 1);
const IVector3D g_LastIJK(32000, 32000, 32000);
// Indexed by the numeric value of Direction_e, so the letters must stay in the order of that
// enumeration.
const char* const g_sDirectionLetters = "IJK";
} // namespace

CSurfaceSelectable::CSurfaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, Face_e face,
                                       bool registerNow)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    IVector3D dimension;
    blockDimension(dimension);
    // Faces come in pairs per direction, the even one at index 1 and the odd one at the block's
    // last index. Face 3 gives 3 / 2 = 1, the second direction, with the constant value at
    // dimension[1]. The clamp keeps the direction within 0 to 2, as it indexes the vectors below.
    const Direction_e direction = Direction_e(qBound(0, int(face), 5) / 2);
    IVector3D constantValue(1, 1, 1);
    if (face % 2 == 1)
        constantValue[direction] = dimension[direction];
    // The range covers the block in all three directions, the constant one included; patchCorners
    // later replaces that component. Without an item the dimension is zero, so the range runs from
    // 1 to 0 and is empty.
    initialize(direction, constantValue, IVector3D(1, 1, 1), dimension);
    // Registration waits until initialize has created the drawable, since the getters dereference
    // it without a test.
    if (registerNow)
        SelectableManager()->addSelectable(this);
}

CSurfaceSelectable::CSurfaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                       Direction_e direction, qint64 value, IVector3D ijkMin, IVector3D ijkMax,
                                       bool registerNow)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    IVector3D constantValue(1, 1, 1);
    constantValue[direction] = value;
    initialize(direction, constantValue, ijkMin, ijkMax);
    if (registerNow)
        SelectableManager()->addSelectable(this);
}

void CSurfaceSelectable::initialize(Direction_e direction, const IVector3D& constantValue, const IVector3D& ijkMin,
                                    const IVector3D& ijkMax)
{
    startParameters("surface", 0, [this] {
        setUnifyType(0);
        setColumnCount(3);
        setCanCalculatePlaneIntersection(true);
        setCanCalculateScalarExtreme(true);
        setCanIntegrateForce(true);
        setCanIntegrateScalar(true);
        setBaseMask(1);
        setBaseDataDockMask(1);
        setIsSupportAnnotationColormap(true);
        setAnalyzeDataFilterList({0});
    });
    // This drawable is the single store of the patch's direction, constant value and range; no
    // copy of them is kept in this class.
    m_pSurfaceDrawable = new CSurfaceDrawable(getSimulationId(), getViewId(), getItemId(), direction, constantValue,
                                              ijkMin, ijkMax);
    m_pSurfaceDrawable->setSelectable(this);
    // Most surfaces hold this one drawable: a list grown by one append would take room for five.
    m_pDrawableList.reserve(1);
    // The list entry and m_pSurfaceDrawable are the same object. Replacing one without the other
    // would part the patch state from what the list holds.
    m_pDrawableList.append(m_pSurfaceDrawable);
    // -1 means that no face was given, which makes getFace work it out from the plane.
    m_nFace = -1;
}

bool CSurfaceSelectable::blockDimension(IVector3D& dimension) const
{
    const CItem* item = findItem();
    // The output is written in both cases, so a caller that ignores the result, as the face
    // constructor does, still gets defined values.
    dimension = item ? item->getGridDimension() : IVector3D(0, 0, 0);
    return item != nullptr;
}

void CSurfaceSelectable::setConstantDirection(Direction_e direction)
{
    if (direction == getConstantDirection())
        return;
    m_pSurfaceDrawable->setConstantDirection(direction);
    SelectableManager()->updateSelectable(this);
}

Direction_e CSurfaceSelectable::getConstantDirection() const
{
    return m_pSurfaceDrawable->getConstantDirection();
}

void CSurfaceSelectable::setConstantValue(Direction_e direction, qint64 value)
{
    m_pSurfaceDrawable->setConstantValue(direction, value);
    SelectableManager()->updateSelectable(this);
}

void CSurfaceSelectable::setConstantValue(IVector3D value)
{
    m_pSurfaceDrawable->setConstantValue(value);
    SelectableManager()->updateSelectable(this);
}

IVector3D CSurfaceSelectable::getConstantValue() const
{
    return m_pSurfaceDrawable->getConstantValue();
}

qint64 CSurfaceSelectable::getConstantValue(Direction_e direction) const
{
    return m_pSurfaceDrawable->getConstantValue()[direction];
}

void CSurfaceSelectable::setIJKMin(IVector3D value)
{
    if (value == getIJKMin())
        return;
    m_pSurfaceDrawable->setIJKMin(value);
    SelectableManager()->updateSelectable(this);
}

void CSurfaceSelectable::setIJKMin(Direction_e direction, qint64 value)
{
    if (value == getIJKMin()[direction])
        return;
    m_pSurfaceDrawable->setIJKMin(direction, value);
    SelectableManager()->updateSelectable(this);
}

IVector3D CSurfaceSelectable::getIJKMin() const
{
    return m_pSurfaceDrawable->getIJKMin();
}

void CSurfaceSelectable::setIJKMax(IVector3D value)
{
    if (value == getIJKMax())
        return;
    m_pSurfaceDrawable->setIJKMax(value);
    SelectableManager()->updateSelectable(this);
}

void CSurfaceSelectable::setIJKMax(Direction_e direction, qint64 value)
{
    if (value == getIJKMax()[direction])
        return;
    m_pSurfaceDrawable->setIJKMax(direction, value);
    SelectableManager()->updateSelectable(this);
}

IVector3D CSurfaceSelectable::getIJKMax() const
{
    return m_pSurfaceDrawable->getIJKMax();
}

void CSurfaceSelectable::setXYZMin(const DVector3D& corner)
{
    setIJKMin(IVector3D(corner));
}

void CSurfaceSelectable::setXYZMax(const DVector3D& corner)
{
    setIJKMax(IVector3D(corner));
}

DVector3D CSurfaceSelectable::getXYZ() const
{
    return getParameterDVector3D(QStringLiteral("XYZ"), DVector3D());
}

void CSurfaceSelectable::setFace(qint64 face)
{
    // Stored ahead of the checks, so a face that is out of range, or given without an item, still
    // comes back from getFace. That is why isAdjacent and createBinaryTree test the range
    // themselves. Storing -1 returns getFace to working from the plane.
    m_nFace = face;
    IVector3D dimension;
    if (!blockDimension(dimension) || face < Face_Imin || face > Face_Kmax)
        return;
    const Direction_e direction = Direction_e(face / 2);
    // The drawable is written directly instead of through this class's setters, so that the two
    // changes are announced once, after both are in place.
    m_pSurfaceDrawable->setConstantDirection(direction);
    m_pSurfaceDrawable->setConstantValue(direction, face % 2 == 1 ? dimension[direction] : 1);
    SelectableManager()->updateSelectable(this);
}

qint64 CSurfaceSelectable::getFace() const
{
    if (m_nFace != -1)
        return m_nFace;
    IVector3D dimension;
    if (!blockDimension(dimension))
        return -1;
    const int direction = getConstantDirection();
    const qint64 value = getConstantValue()[direction];
    // The first index is tested before the last one, so a block with a single index in this
    // direction reports its lower face. With a dimension of 17 in direction 1, value 1 gives face
    // 2, value 17 gives face 3 and anything between gives -1.
    if (value == 1)
        return 2 * direction;
    if (value == dimension[direction])
        return 2 * direction + 1;
    return -1;
}

QByteArray CSurfaceSelectable::saveIdentification() const
{
    CByteWriter writer;
    // isMatchIdentification reads these fields back in the same order and with the same types, so
    // both methods must change together. The base part goes in as one byte array, which lets the
    // reader hand it to the base class whole.
    writer << CSelectable::saveIdentification() << qint64(getConstantDirection()) << getConstantValue() << getIJKMin()
           << getIJKMax();
    return writer.bytes();
}

bool CSurfaceSelectable::isMatchIdentification(const QByteArray& bytes) const
{
    CByteReader reader(bytes);
    QByteArray base;
    // The base part is compared first, and data that ends early counts as no match.
    if (!reader.read(base) || !CSelectable::isMatchIdentification(base))
        return false;
    qint64 direction = -1;
    IVector3D constantValue;
    IVector3D ijkMin;
    IVector3D ijkMax;
    if (!reader.read(direction) || !reader.read(constantValue) || !reader.read(ijkMin) || !reader.read(ijkMax))
        return false;
    return direction == getConstantDirection() && constantValue == getConstantValue() && ijkMin == getIJKMin() &&
           ijkMax == getIJKMax();
}

QString CSurfaceSelectable::getStatusbarString() const
{
    const int direction = getConstantDirection();
    // Each arg call fills the lowest-numbered marker left, so the item text, passed first, lands
    // in the brackets at the end.
    return QString("Surface %2 = %3 [%1]")
        .arg(CItemSelectable::getItemStatusbarString(getSimulationId(), getItemId()))
        .arg(QChar(g_sDirectionLetters[direction]))
        .arg(getConstantValue()[direction]);
}

QString CSurfaceSelectable::getColumnText(qint64 column) const
{
    const int direction = getConstantDirection();
    if (column == 0)
        return CItemSelectable::getItemColumnText(getSimulationId(), getItemId(), 0, getColumnCount());
    if (column == 1)
        return QString(QChar(g_sDirectionLetters[direction]));
    if (column == 2)
        return QString::number(getConstantValue()[direction]);
    // Reached for columns beyond the three set in initialize.
    return " ";
}

ISelectable* CSurfaceSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    const Direction_e direction = getConstantDirection();
    // The copy keeps the mask and simulation but takes the given view and item. It is registered
    // during construction, so the manager already knows it while the remaining data is copied.
    // This constructor leaves m_nFace at -1, so the copy starts without a stored face.
    auto* duplicate = new CSurfaceSelectable(getMask(), getSimulationId(), viewId, itemId, direction,
                                             getConstantValue()[direction], getIJKMin(), getIJKMax(), true);
    duplicate->copySelectableData(this);
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}

void CSurfaceSelectable::setDisplayOnNodes(bool onNodes, bool withDetached)
{
    IVector3D dimension;
    // A repeated call for the current mode must stop here. A second switch to cells would compare
    // already converted indices with the node count and overwrite the remembered flags.
    if (!blockDimension(dimension) || onNodes == getDisplayOnNodes())
        return;
    IVector3D cells;
    // A direction with 33 nodes has 32 cell layers; one with a single node still counts as one
    // layer, so no index drops to 0.
    for (int d = 0; d < 3; ++d)
        cells[d] = dimension[d] >= 2 ? dimension[d] - 1 : 1;
    const IVector3D to = onNodes ? dimension : cells;
    const IVector3D from = onNodes ? cells : dimension;

    // A component at the last node goes to the last cell layer and is remembered,
    // so that only it comes back (a cell count of 1 cannot tell the first layer
    // from the last one); without memory, as for a patch loaded on cells, every
    // component at the last layer goes back, except an IJK min of 1.
    IVector3D triples[3] = {getIJKMin(), getIJKMax(), getConstantValue()};
    // Take a dimension of (33, 17, 2) with range (1, 1, 1) to (33, 17, 2) and constant value (1,
    // 1, 2). Going to cells, the maximum becomes (32, 16, 1) and the constant value (1, 1, 1).
    // Going back, the third component is 1 in all three triples, equal to the cell count, but only
    // the maximum and the constant value were remembered at the last node, so they return to 2
    // while the minimum stays 1.
    for (int t = 0; t < 3; ++t) {
        for (int d = 0; d < 3; ++d) {
            qint64& value = triples[t][d];
            const bool atLast = value == from[d];
            if (!onNodes) {
                // All nine flags are rewritten on each switch to cells, so none survives from an
                // earlier one.
                m_bLastNode[t][d] = atLast;
            } else if (m_bRemembered ? !m_bLastNode[t][d] : t == 0 && value == 1) {
                // Without memory, a minimum of 1 is left alone because in a direction with one
                // cell layer it would otherwise jump to the last node and cut the first one off
                // the range.
                continue;
            }
            // The position is tested even for a remembered component: one that was moved to
            // another layer during cell display stays where it was put.
            if (atLast)
                value = to[d];
        }
    }
    // The memory serves one return to nodes and is then dropped until the next switch to cells.
    m_bRemembered = !onNodes;
    if (triples[0] != getIJKMin() || triples[1] != getIJKMax()) {
        // Both ends go over in one call, so the drawable is not left with one converted end and
        // one old one, and the change is announced once.
        m_pSurfaceDrawable->setIJKRange(triples[0], triples[1]);
        SelectableManager()->updateSelectable(this);
    }
    // This setter has no test for an unchanged value, so the manager is updated here even if no
    // index moved.
    setConstantValue(triples[2]);
    for (CDrawable* drawable : getDrawableList(withDetached))
        drawable->setDisplayOnNodes(onNodes);
    // Sent last, when the indices are converted and the drawables have been told the new mode.
    emit SelectableManager()->SignalSelectableDisplayOnNodes(this);
}

bool CSurfaceSelectable::isAdjacent(CSurfaceSelectable* other) const
{
    if (!other)
        return false;
    const qint64 a = getFace();
    const qint64 b = other->getFace();
    // getFace gives -1 for a plane inside the block, and such a patch has no face edges to
    // compare.
    if (a < Face_Imin || a > Face_Kmax || b < Face_Imin || b > Face_Kmax)
        return false;
    // One time code serves both grids, so that moving blocks are compared at the same moment.
    const double timeCode = currentTimeCode();
    CDisposer disposer;
    IGrid* own = GridManager()->getTransformGrid(getSimulationId(), getItemId(), timeCode);
    disposer.append(own);
    IGrid* theirs = GridManager()->getTransformGrid(other->getSimulationId(), other->getItemId(), timeCode);
    disposer.append(theirs);
    if (!own || !theirs)
        return false;
    // Each of the four edges of one face is tried against each of the other's four, up to 16
    // tests, ending at the first match.
    for (qint64 e = 0; e < 4; ++e) {
        for (qint64 f = 0; f < 4; ++f) {
            if (own->EdgeAdjacent(Face_e(a), e, theirs, Face_e(b), f))
                return true;
        }
    }
    return false;
}

bool CSurfaceSelectable::createBinaryTree() const
{
    const qint64 face = getFace();
    if (face < Face_Imin || face > Face_Kmax)
        return false;
    CDisposer disposer;
    IGrid* grid = GridManager()->getTransformGrid(getSimulationId(), getItemId(), currentTimeCode());
    disposer.append(grid);
    return grid && grid->CreateBinaryTree(Face_e(face));
}

SScalarExtreme CSurfaceSelectable::getScalarExtreme(qint64 variableId) const
{
    SScalarExtreme extreme(getSelectableId());
    // An id of -1 stands for no variable; the result then carries only this selectable's id and
    // its initial bounds.
    const IVariable* variable = variableId == -1 ? nullptr : VariableManager()->getVariable(variableId);
    if (!variable)
        return extreme;
    const double timeCode = currentTimeCode();
    CDisposer disposer;
    IGrid* grid = GridManager()->getTransformGrid(getSimulationId(), getItemId(), timeCode);
    disposer.append(grid);
    ISolution* values =
        SolutionManager()->getSolution(variableId, getSimulationId(), getItemId(), timeCode, g_FirstIJK, g_LastIJK);
    disposer.append(values);
    const IStructredSolution* holes = nullptr;
    // The hole variable is looked up for the same position as the scalar, so that its flags can be
    // read with the same indices.
    if (const IVariable* hole = VariableManager()->getHoleVariable(getSimulationId(), variable->getPosition())) {
        ISolution* holeValues = SolutionManager()->getSolution(hole->getVariableId(), getSimulationId(), getItemId(),
                                                               timeCode, g_FirstIJK, g_LastIJK);
        disposer.append(holeValues);
        // If the hole data lacks values, holes stays null and the loop below filters nothing out.
        if (!solutionLacksValues(holeValues))
            holes = dynamic_cast<const IStructredSolution*>(holeValues);
    }
    const IStructredSolution* solution = dynamic_cast<const IStructredSolution*>(values);
    if (!grid || !solution || solutionLacksValues(values))
        return extreme;

    // The two running directions follow the constant one cyclically: for d = 1 they are 2 and 0.
    // Only index[d] stays fixed, and both loops include their upper bound.
    const int d = getConstantDirection();
    const int d1 = (d + 1) % 3;
    const int d2 = (d + 2) % 3;
    const IVector3D ijkMin = getIJKMin();
    const IVector3D ijkMax = getIJKMax();
    IVector3D index;
    index[d] = getConstantValue()[d];
    for (index[d1] = ijkMin[d1]; index[d1] <= ijkMax[d1]; ++index[d1]) {
        for (index[d2] = ijkMin[d2]; index[d2] <= ijkMax[d2]; ++index[d2]) {
            // Indices the data does not hold are passed over rather than read.
            if (!solution->getIsInsideRange(index.i, index.j, index.k) ||
                !grid->isInsideRange(index.i, index.j, index.k))
                continue;
            // With hole data present, a point counts only if its flag is exactly 1.0; points that
            // the hole data does not cover are left out as well.
            if (holes && (!holes->getIsInsideRange(index.i, index.j, index.k) || holes->getScalar(index) != 1.0))
                continue;
            const double value = solution->getScalar(index);
            // The minimum and maximum are tested independently, since one value may set both. The
            // comparisons are strict, so among equal values the first one visited keeps its place,
            // and a NaN changes neither bound.
            if (value < extreme.m_dMin) {
                extreme.m_dMin = value;
                extreme.m_MinXYZ = grid->getP(index);
                extreme.m_MinIJK = index;
            }
            if (value > extreme.m_dMax) {
                extreme.m_dMax = value;
                extreme.m_MaxXYZ = grid->getP(index);
                extreme.m_MaxIJK = index;
            }
        }
    }
    return extreme;
}

void CSurfaceSelectable::patchCorners(IVector3D& lower, IVector3D& upper) const
{
    const int d = getConstantDirection();
    lower = getIJKMin();
    upper = getIJKMax();
    // The stored range keeps its own extent in the constant direction, so both corners are pinned
    // to the plane there. With direction 2 at value 5, the range (1, 1, 1) to (33, 17, 9) becomes
    // (1, 1, 5) to (33, 17, 5).
    lower[d] = getConstantValue()[d];
    upper[d] = getConstantValue()[d];
}

void CSurfaceSelectable::calculatePlaneIntersection(double timeCode, DVector4D plane, QVector<DVector3D>& points,
                                                    QVector<IVector3D>& firstNodes, QVector<IVector3D>& secondNodes,
                                                    QVector<double>& factors, QVector<IVector3D>& triangles,
                                                    QVector<QVector<qint64>>& polygons, QVector<qint64>& boundaryPoints,
                                                    const SPlaneCutSet& set) const
{
    CDisposer disposer;
    // Uses the time code passed in, not the current one that getScalarExtreme and isAdjacent work
    // with.
    IGrid* grid = GridManager()->getTransformGrid(getSimulationId(), getItemId(), timeCode);
    disposer.append(grid);
    IVector3D lower;
    IVector3D upper;
    patchCorners(lower, upper);
    cutGrid(grid, plane, lower, upper, points, firstNodes, secondNodes, factors, triangles, polygons, boundaryPoints,
            set);
}

QPointF CSurfaceSelectable::calculatePlaneNormalRange(const DVector3D& normal, double timeCode) const
{
    CDisposer disposer;
    IGrid* grid = GridManager()->getTransformGrid(getSimulationId(), getItemId(), timeCode);
    disposer.append(grid);
    // Without a grid the first bound is above the second, an inverted range that a caller can tell
    // from a real one.
    if (!grid)
        return QPointF(1.0, 0.0);
    IVector3D lower;
    IVector3D upper;
    patchCorners(lower, upper);
    const QPair<double, double> range = grid->RangePlaneNormal(normal, lower, upper);
    return QPointF(range.first, range.second);
}
