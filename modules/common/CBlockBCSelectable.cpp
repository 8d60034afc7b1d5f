/*
 * Represents one boundary condition in a view as a selectable object with a single wireframe
 * drawable. It stores only the condition's id and reaches the block through the simulation each
 * time, so names and types are read live and a missing block gives empty texts. A derived class
 * supplies the type names and the copies, and calls build to finish the object. The plane cut
 * works on the grid instead, matching the condition to a face group by name.
 */
#include "modules/common/CBlockBCSelectable.h"

#include "core/DVector4D.h"
#include "data/grid/IGrid.h"
#include "data/io/registry/CGridManager.h"
#include "framework/CDisposer.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "modules/common/CUnstructuredBlock.h"
#include "view/CUnsBCDrawable.h"

CBlockBCSelectable::CBlockBCSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, qint64 bcId)
    : CSelectable(mask, simulationId, viewId, itemId, false), m_nBCId(bcId)
{
}

CBlockBCSelectable::~CBlockBCSelectable() = default;

void CBlockBCSelectable::build(bool registerNow)
{
    startParameters("blockBC", 0, [this] {
        setColumnCount(2);
        setCanCalculatePlaneIntersection(true);
        setIsMainSelectable(true);
    });
    // The drawable receives the name as it is now; if the block cannot be found it gets an empty
    // one.
    const CUnstructuredBlock* owner = block();
    const QString name = owner ? owner->getBCName(m_nBCId) : QString();
    auto* drawable = new CUnsBCDrawable(getSimulationId(), getViewId(), getItemId(), name);
    drawable->setSelectable(this);
    drawable->setDisplayType(DisplayType_Wireframe);
    m_pDrawableList.append(drawable);
    // Registration comes last, so the manager receives an object that already has its flags and
    // drawable. With registerNow false it is left to the caller.
    if (registerNow)
        SelectableManager()->addSelectable(this);
}

CUnstructuredBlock* CBlockBCSelectable::block() const
{
    // The id list is consulted first, so getSimulation is asked only for a registered id.
    if (!SimulationManager()->getSimulationIdList().contains(getSimulationId()))
        return nullptr;
    ISimulation* simulation = SimulationManager()->getSimulation(getSimulationId());
    return simulation ? dynamic_cast<CUnstructuredBlock*>(simulation->getItem(getItemId(), -1)) : nullptr;
}

QString CBlockBCSelectable::getStatusbarString() const
{
    const CUnstructuredBlock* owner = block();
    if (!owner)
        return QString();
    // The two-argument form of arg replaces both places in one pass, so a name that itself
    // contains %2 is shown as it is.
    return QStringLiteral("Face %1 [%2]").arg(owner->getBCName(m_nBCId), typeDisplayName(owner->getBCType(m_nBCId)));
}

QString CBlockBCSelectable::getColumnText(qint64 column) const
{
    const CUnstructuredBlock* owner = block();
    if (!owner || column < 0 || column >= getColumnCount())
        return QString();
    return column == 0 ? owner->getBCName(m_nBCId) : typeDisplayName(owner->getBCType(m_nBCId));
}

ISelectable* CBlockBCSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    CBlockBCSelectable* copy = makeCopy(viewId, itemId);
    if (!copy)
        return nullptr;
    // The copy already exists with its own view and item; the data is copied first and the display
    // state is then carried over through its saved bytes.
    copy->copySelectableData(this);
    copy->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return copy;
}

void CBlockBCSelectable::calculatePlaneIntersection(double timeCode, DVector4D plane, QVector<DVector3D>& points,
                                                    QVector<IVector3D>& firstNodes, QVector<IVector3D>& secondNodes,
                                                    QVector<double>& factors, QVector<IVector3D>& triangles,
                                                    QVector<QVector<qint64>>& polygons, QVector<qint64>& boundaryPoints,
                                                    const SPlaneCutSet& set) const
{
    CDisposer disposer;
    IGrid* grid = GridManager()->getTransformGrid(getSimulationId(), getItemId(), timeCode);
    // The grid is handed to the disposer at the top of the function because rings below points
    // into its group list and is read until the cut is done.
    disposer.append(grid);
    // The face group of the condition's name, as the drawable finds it; the position
    // stands in only for a grid that names no groups.
    const auto rings = [this, grid]() -> const QVector<QVector<qint64>>* {
        if (!isUnstructuredGrid(grid))
            return nullptr;
        const CUnstructuredBlock* owner = block();
        const QStringList& names = grid->getBCNameList(true);
        const BCPolygonList& groups = grid->getBCPolygonList(true);
        int group = -1;
        // With the names inlet and wall, a condition called wall gets index 1. A name that is not
        // listed gives -1 and no group, even if the id would be a valid position.
        if (!names.isEmpty())
            group = owner ? names.indexOf(owner->getBCName(m_nBCId)) : -1;
        else if (m_nBCId >= 1 && m_nBCId <= groups.size())
            group = int(m_nBCId - 1);
        // The index may come from the name list, so it is checked against the number of groups
        // too.
        return group >= 0 && group < groups.size() ? &groups.at(group) : nullptr;
    }();
    // Without a group the cut is still called, with a null grid and no rings, so the output lists
    // are handled in one place.
    cutGridBoundary(rings ? grid : nullptr, plane, rings ? *rings : QVector<QVector<qint64>>(), points, firstNodes,
                    secondNodes, factors, triangles, polygons, boundaryPoints, set);
}
