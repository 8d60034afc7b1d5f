/*
 * Holds a plane cut as a selectable: the plane intersector computes it, the drawable shows it, and
 * this class connects both to the selectable and simulation managers. Signals about deleted,
 * changed or re-timed objects arrive in the slots, which update the intersector and, where the
 * subjects or the cut changed, refresh the view. Integrals and extremes are passed on to the same
 * intersector, so they are taken from the cut that is drawn. A change in a cut object is announced
 * again as a change of this surface, which lets objects that depend on the cut follow it.
 */
#include "selection/CCoordinateSurfaceSelectable.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/DVector4D.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "selection/CPlaneIntersector.h"
#include "view/CCoordinateSurfaceDrawable.h"

#include <QScopedValueRollback>

CCoordinateSurfaceSelectable::CCoordinateSurfaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId,
                                                           qint64 itemId, bool registerNow)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    setColumnCount(3);
    setCanCalculatePlaneIntersection(true);
    setCanCalculateScalarExtreme(true);
    setCanIntegrateForce(true);
    setCanIntegrateScalar(true);
    setBaseMask(2);
    setBaseDataDockMask(2);
    setIsSupportAnnotationColormap(true);
    // The intersector gets this selectable's own id and the current time code before the drawable
    // is given a pointer to it. The drawable only borrows that pointer; this class deletes the
    // intersector.
    m_pPlaneIntersector = new CPlaneIntersector(simulationId, viewId, getSelectableId());
    m_pPlaneIntersector->setTimeCode(currentTimeCode());
    m_pCoordinateSurface = new CCoordinateSurfaceDrawable(simulationId, viewId, itemId);
    m_pCoordinateSurface->m_pPlaneIntersector = m_pPlaneIntersector;
    m_pCoordinateSurface->setSelectable(this);
    m_pDrawableList.append(m_pCoordinateSurface);
    if (registerNow)
        SelectableManager()->addSelectable(this);
    connect(SelectableManager(), &CSelectableManager::SignalSelectableDeleted, this,
            &CCoordinateSurfaceSelectable::SlotSelectableDeleted);
    connect(SelectableManager(), &CSelectableManager::SignalSelectablesGoing, this,
            &CCoordinateSurfaceSelectable::SlotSelectablesGoing);
    connect(SelectableManager(), &CSelectableManager::SignalUpdateSelectable, this,
            &CCoordinateSurfaceSelectable::SlotSelectableChanged);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationTimeChanged, this,
            &CCoordinateSurfaceSelectable::SlotSimulationTimeChanged);
}

CCoordinateSurfaceSelectable::~CCoordinateSurfaceSelectable()
{
    // The base announces the deletion when this part is gone: the slots must not hear it.
    disconnect(SelectableManager(), nullptr, this, nullptr);
    // The drawable may still be asked for its clouds until the base deletes it.
    m_pCoordinateSurface->m_pPlaneIntersector = nullptr;
    // The pointer is cleared after the delete because the slots test it and return when it is
    // null.
    delete m_pPlaneIntersector;
    m_pPlaneIntersector = nullptr;
}

void CCoordinateSurfaceSelectable::writeDispTo(CByteWriter& writer) const
{
    writer << saveDispToByteArray();
}

QByteArray CCoordinateSurfaceSelectable::saveDispToByteArray() const
{
    CByteWriter writer;
    // Both parts are written as byte arrays of their own, so the loader can split them without
    // knowing what the base wrote. The order must match the reads in loadDispFromByteArray.
    writer << CSelectable::saveDispToByteArray()
           << SelectableManager()->saveSelectableIdentification(m_pPlaneIntersector->getSubjectIdList());
    return writer.bytes();
}

bool CCoordinateSurfaceSelectable::loadDispFromByteArray(const QByteArray& bytes, double version)
{
    // Equal bytes end the load early, which spares setting the subjects again and cutting anew for
    // no change.
    if (bytes == saveDispToByteArray())
        return true;
    CByteReader reader(bytes);
    QByteArray base;
    QByteArray subjects;
    // Both parts are read before either is applied, so bytes that end too soon leave the surface
    // as it was.
    if (!reader.read(base) || !reader.read(subjects))
        return false;
    if (!CSelectable::loadDispFromByteArray(base, version))
        return false;
    // Subjects are saved by identification and not by id, and are looked up here in this surface's
    // own view and simulation. The same bytes can thus be loaded by a copy in another view.
    m_pPlaneIntersector->setSubjectIdList(
        SelectableManager()->getSelectableFromIdentification(subjects, getViewId(), getSimulationId()));
    return true;
}

QByteArray CCoordinateSurfaceSelectable::saveIdentification() const
{
    CByteWriter writer;
    writer << CSelectable::saveIdentification() << m_pPlaneIntersector->saveIdentification();
    return writer.bytes();
}

bool CCoordinateSurfaceSelectable::isMatchIdentification(const QByteArray& bytes) const
{
    CByteReader reader(bytes);
    QByteArray base;
    // The base part is compared first; the plane is read and compared only when the base matches.
    // Bytes missing either part count as no match.
    if (!reader.read(base) || !CSelectable::isMatchIdentification(base))
        return false;
    QByteArray plane;
    return reader.read(plane) && m_pPlaneIntersector->isMatchIdentification(plane);
}

QString CCoordinateSurfaceSelectable::getStatusbarString() const
{
    return QString("Coordinate Surface: %1 %2").arg(getColumnText(0), getColumnText(1));
}

QString CCoordinateSurfaceSelectable::getColumnText(qint64 column) const
{
    // Numbers are written with six significant digits, so a normal component of 0.123456789 shows
    // as 0.123457. The status bar text is built from the same two columns.
    const DVector3D normal = m_pPlaneIntersector->getPlaneNormal();
    if (column == 0)
        return QString("Normal: %1, %2, %3")
            .arg(normal.x, 0, 'g', 6)
            .arg(normal.y, 0, 'g', 6)
            .arg(normal.z, 0, 'g', 6);
    if (column == 1)
        return QString("Value: %1").arg(m_pPlaneIntersector->getPlaneValue(), 0, 'g', 6);
    return QString();
}

ISelectable* CCoordinateSurfaceSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    auto* duplicate = new CCoordinateSurfaceSelectable(getMask(), getSimulationId(), viewId, itemId, true);
    duplicate->copySelectableData(this);
    CPlaneIntersector* cut = duplicate->m_pPlaneIntersector;
    const CPlaneIntersector* source = m_pPlaneIntersector;
    // The plane is carried over in two steps: first the source's normal with the copy's own value,
    // then the source's value with the normal now in place. The range follows, and the clamp comes
    // last because it needs both the value and the range.
    cut->setPlane(source->getPlaneNormal(), cut->getPlaneValue());
    cut->setPlane(cut->getPlaneNormal(), source->getPlaneValue());
    cut->setPlaneRange(source->getPlaneRange());
    const QPointF range = cut->getPlaneRange();
    // With a range of 0 to 10, a value of 12 becomes 10 and a value of -3 becomes 0. The lower end
    // is applied last, so it wins if the range is empty: for (1, 0) the result is 1.
    cut->setPlane(cut->getPlaneNormal(), qMax(qMin(cut->getPlaneValue(), range.y()), range.x()));
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}

void CCoordinateSurfaceSelectable::takeCopiedReferences(const ISelectable* source)
{
    const auto* copied = dynamic_cast<const CCoordinateSurfaceSelectable*>(source);
    if (!copied)
        return;
    // After the display state is loaded the subjects may still be the source's own; here they are
    // replaced by their copies in this view. An unchanged list is not set again.
    const QVector<qint64> subjects = getCopiesInView(copied->m_pPlaneIntersector->getSubjectIdList());
    if (subjects != m_pPlaneIntersector->getSubjectIdList())
        m_pPlaneIntersector->setSubjectIdList(subjects);
}

SScalarIntegral CCoordinateSurfaceSelectable::integrateScalar(qint64 scalarVariableId, qint64 uVariableId,
                                                              qint64 vVariableId, qint64 wVariableId,
                                                              double timeCode) const
{
    // Unlike getScalarExtreme, the integrals pass the caller's time code on and do not set the
    // intersector's own first.
    return m_pPlaneIntersector->integrateScalar(scalarVariableId, uVariableId, vVariableId, wVariableId, timeCode);
}

QVector<SForceSegment> CCoordinateSurfaceSelectable::integrateForce(
    const DVector3D& direction, const QPointF& range, qint64 segmentCount, const DVector3D& pivot,
    qint64 pressureVariableId, qint64 uVariableId, qint64 vVariableId, qint64 wVariableId,
    qint64 temperatureVariableId, qint64 factorVariableId, double timeCode) const
{
    return m_pPlaneIntersector->integrateForce(direction, range, segmentCount, pivot, pressureVariableId,
                                               uVariableId, vVariableId, wVariableId, temperatureVariableId,
                                               factorVariableId, timeCode);
}

// Although const, this changes the intersector behind the pointer: its time code and its point
// clouds are brought up to date. The time code must be set before the refresh, or the clouds would
// be cut for the old one.
SScalarExtreme CCoordinateSurfaceSelectable::getScalarExtreme(qint64 variableId) const
{
    // The extreme is searched on the cut the view shows now, not on clouds a table left
    // at another time code or not yet cut.
    m_pPlaneIntersector->setTimeCode(currentTimeCode());
    m_pPlaneIntersector->refreshPointClouds();
    return m_pPlaneIntersector->getScalarExtreme(variableId);
}

void CCoordinateSurfaceSelectable::calculatePlaneIntersection(
    double, DVector4D, QVector<DVector3D>& points, QVector<IVector3D>& firstNodes, QVector<IVector3D>& secondNodes,
    QVector<double>& factors, QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
    QVector<qint64>& boundaryPoints, const SPlaneCutSet&) const
{
    // Time, plane and cut set are ignored, so the outcome is the same for whatever plane asks.
    cutGrid(nullptr, DVector4D(), IVector3D(), IVector3D(), points, firstNodes, secondNodes, factors, triangles,
            polygons, boundaryPoints);
}

QPointF CCoordinateSurfaceSelectable::calculatePlaneNormalRange(const DVector3D&, double) const
{
    // The lower end lies above the upper one, which marks the range as empty: no plane value fits
    // between 1 and 0.
    return QPointF(1, 0);
}

DVector3D CCoordinateSurfaceSelectable::getXYZ() const
{
    return getParameterDVector3D("XYZ", DVector3D());
}

void CCoordinateSurfaceSelectable::SlotSelectableDeleted(ISelectable* selectable)
{
    // Deletions of objects that are not subjects are ignored, so they cost no view refresh.
    if (!m_pPlaneIntersector || !selectable ||
        !m_pPlaneIntersector->getSubjectIdList().contains(selectable->getSelectableId()))
        return;
    m_pPlaneIntersector->removeSubjectId(selectable->getSelectableId());
    WidgetManager()->refreshView(getViewId(), false, true);
}

void CCoordinateSurfaceSelectable::SlotSelectablesGoing(const QVector<ISelectable*>& selectables)
{
    if (!m_pPlaneIntersector)
        return;
    // The ids are gathered in a set so that the intersector drops them in a single call, and the
    // view is refreshed at most once however many subjects go.
    QSet<qint64> going;
    going.reserve(selectables.size());
    for (const ISelectable* selectable : selectables)
        going.insert(selectable->getSelectableId());
    // The size before the removal is compared with the size after it; a difference is the sign
    // that at least one subject was among those going.
    const int subjects = m_pPlaneIntersector->getSubjectIdList().size();
    m_pPlaneIntersector->removeSubjectIds(going);
    if (m_pPlaneIntersector->getSubjectIdList().size() != subjects)
        WidgetManager()->refreshView(getViewId(), false, true);
}

void CCoordinateSurfaceSelectable::SlotSelectableChanged(ISelectable* selectable)
{
    if (!m_pPlaneIntersector || !selectable)
        return;
    // The position is taken from the examined list, not the subject list, because
    // takeExaminedChange expects an index into that one.
    const qint64 index = m_pPlaneIntersector->getExaminedIdList().indexOf(selectable->getSelectableId());
    // Suppose A cuts B and B cuts A. When A announces its change, B reacts and announces its own;
    // that reaches A while m_bRelaying is still set, so A returns here and the chain ends.
    if (index < 0 || selectable == this || m_bRelaying)
        return;
    // A change that cannot move the cut (a colour) leaves it, and what reads it, as it is.
    if (!m_pPlaneIntersector->takeExaminedChange(index))
        return;
    // The plane travels over what it cuts where that lies now.
    m_pPlaneIntersector->followPlaneRange();
    // The cut changed with what it cuts: what reads the cut hears it as from the cut itself
    // (once: two surfaces that cut each other do not pass it back and forth).
    const QScopedValueRollback<bool> relaying(m_bRelaying, true);
    // The announcement comes after the range has followed the change, so listeners that read the
    // plane get the new state. The flag is restored when the slot is left, whichever way that
    // happens.
    SelectableManager()->updateSelectable(this);
    WidgetManager()->refreshView(getViewId(), false, true);
}

void CCoordinateSurfaceSelectable::SlotSimulationTimeChanged(qint64 viewId, qint64 simulationId)
{
    if (!m_pPlaneIntersector || viewId != getViewId() || simulationId != getSimulationId())
        return;
    // The range is derived from where the cut objects lie at the intersector's time code, so the
    // new time code has to be set first.
    m_pPlaneIntersector->setTimeCode(currentTimeCode());
    m_pPlaneIntersector->followPlaneRange();
}
