/*
 * Keeps one point marker in step with the coordinates stored under "XYZ". The constructor places
 * the marker from the stored value, setXYZ writes the value and moves the marker, and a duplicate
 * is built and filled through the same two calls.
 */
#include "selection/CVertexSelectable.h"

#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "view/CPointDrawable.h"

CVertexSelectable::CVertexSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                     bool registerNow)
    : CItemSelectable(mask, simulationId, viewId, itemId, false)
{
    m_pPointDrawable = new CPointDrawable(simulationId, viewId, itemId);
    m_pPointDrawable->setSelectable(this);
    m_pPointDrawable->setXYZ(getXYZ());
    m_pDrawableList.append(m_pPointDrawable);
    // Registration comes last, with false passed to the base, so that the manager gets the
    // selectable with its marker already in the drawable list.
    if (registerNow)
        SelectableManager()->addSelectable(this);
}

void CVertexSelectable::setXYZ(const DVector3D& point)
{
    // The stored default differs from the read one: (999999, 999999, 999999) removes the key.
    setParameter("XYZ", point, DVector3D(999999, 999999, 999999));
    m_pPointDrawable->setXYZ(point);
    if (ISimulation* simulation = SimulationManager()->getSimulation(getSimulationId()))
        simulation->refreshViews();
}

DVector3D CVertexSelectable::getXYZ() const
{
    return getParameterDVector3D("XYZ", DVector3D());
}

ISelectable* CVertexSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    auto* duplicate = new CVertexSelectable(getMask(), getSimulationId(), viewId, itemId, true);
    // Going through setXYZ moves the duplicate's own marker as well as storing the point.
    duplicate->setXYZ(getXYZ());
    duplicate->copySelectableData(this);
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}
