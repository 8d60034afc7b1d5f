// CZone: boundary conditions, envelopes and the mirroring of their index
// ranges after a reversal of grid directions.

#include "modules/dravo/model/CZone.h"

#include "core/DataPackKey.h"
#include "data/grid/GridGeometry.h"
#include "framework/CDebugger.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IItemSelectable.h"
#include "framework/ISelectable.h"
#include "modules/dravo/selection/CDravoBCSelectable.h"
#include "modules/dravo/selection/CDravoEnvelopeSelectable.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CForcing.h"

#include <limits>

namespace
{
const QString g_sBC = QStringLiteral("BC");
const QString g_sEnvelope = QStringLiteral("Envelope");

QString bcKey(qint64 id, const char* name)
{
    return DataPackKey::nested(QLatin1String("BC"), id, QLatin1String(name));
}

QString envelopeKey(qint64 id, const char* name)
{
    return DataPackKey::nested(QLatin1String("Envelope"), id, QLatin1String(name));
}

// One more than the last id of the list, 1 for an empty list. The list keeps
// the order in which the entries were made, so the last id is normally the
// largest; where a reordered or damaged list would give an id that is taken,
// or one the pack does not list as an id (ids are read in 32 bits), the
// smallest free positive id is given instead.
qint64 nextId(const QVector<long long>& ids)
{
    if (ids.isEmpty())
        return 1;
    const qint64 last = ids.last();
    if (last > 0 && last < std::numeric_limits<qint32>::max() && !ids.contains(last + 1))
        return last + 1;
    qint64 id = 1;
    while (ids.contains(id))
        ++id;
    return id;
}

// The range mirrored in direction d of a block with n points along it.
void mirror(IVector3D& start, IVector3D& end, int d, qint64 n)
{
    const qint64 first = component(start, d);
    component(start, d) = n - component(end, d) + 1;
    component(end, d) = n - first + 1;
}
} // namespace

// ---------------------------------------------------------------- boundary conditions

QVector<qint64> CZone::getBCIdList() const
{
    return getSubParameterIdList(g_sBC);
}

qint64 CZone::getBCIndexOfId(qint64 bcId) const
{
    return getBCIdList().indexOf(bcId);
}

qint64 CZone::getBCCount() const
{
    return getBCIdList().size();
}

bool CZone::hasBC(qint64 bcId) const
{
    return hasEntry(g_sBC, bcId);
}

bool CZone::hasEntry(const QString& group, qint64 id) const
{
    // Ids are read in 32 bits. A nested pack is found by name (a copy keeps the link to the
    // pack that holds it; none is found without a parent).
    return id >= std::numeric_limits<qint32>::min() && id <= std::numeric_limits<qint32>::max() &&
           getDataPack(QStringLiteral("%1.%2").arg(group).arg(id)).getParent() != nullptr;
}

qint64 CZone::nextEntryId(const QString& group) const
{
    // The last entry written as the program writes ids gives its successor when that is free;
    // any other list is read whole.
    const QStringList names = getSubParameterNameList(group);
    for (int n = names.size() - 1; n >= 0; --n) {
        bool ok = false;
        const int last = names.at(n).toInt(&ok, 10);
        if (!ok)
            continue;
        if (last > 0 && last < std::numeric_limits<qint32>::max() && names.at(n) == QString::number(last) &&
            !hasEntry(group, qint64(last) + 1))
            return qint64(last) + 1;
        break;
    }
    return nextId(getSubParameterIdList(group));
}

qint64 CZone::createBC(Face_e face, DravoBCType_e type, bool withSelectable)
{
    const qint64 id = nextEntryId(g_sBC);
    // Fractions left behind by a deleted condition of that id do not pass to the new one.
    clearSubParameter(QStringLiteral("BCComp.%1").arg(id));
    const QStringList subTypes = getBCSubTypeNameList(type, face);
    const qint64 subType = subTypes.isEmpty() ? -1 : (type == DravoBCWall ? 2 : 0);
    setBCFace(id, face);
    setBCType(id, type);
    setBCSubType(id, subType);
    if (withSelectable)
        createBCSelectable(-1, id);
    return id;
}

qint64 CZone::duplicateBC(qint64 bcId)
{
    if (!hasBC(bcId))
        return -1;
    const qint64 id = nextEntryId(g_sBC);
    const CDataPack pack = getDataPack(QStringLiteral("BC.%1").arg(bcId));
    clearSubParameter(QStringLiteral("BCComp.%1").arg(id));
    setDataPack(QStringLiteral("BC.%1").arg(id), pack);
    createBCSelectable(-1, id);
    return id;
}

qint64 CZone::deleteBC(qint64 bcId)
{
    if (!hasBC(bcId))
        return -1;
    clearSubParameter(QStringLiteral("BC.%1").arg(bcId));
    clearBCSelectable(-1, bcId);
    return bcId;
}

QVector<qint64> CZone::deleteBCList(const QVector<qint64>& bcIds)
{
    QVector<qint64> removed;
    QSet<QString> names;
    for (qint64 bcId : bcIds)
        if (hasBC(bcId) && !names.contains(QString::number(bcId))) {
            names.insert(QString::number(bcId));
            removed.append(bcId);
        }
    if (removed.isEmpty())
        return removed;
    clearSubParameters(g_sBC, [&names](const QString& name) { return names.contains(name); });
    // Their patches go view by view, in registry order.
    const QSet<qint64> gone(removed.cbegin(), removed.cend());
    QVector<ISelectable*> patches;
    for (qint64 view : SimulationManager()->getSimulationViewIdList(getSimulationId()))
        if (view != -1)
            for (ISelectable* selectable :
                 SelectableManager()->getItemSelectableList(view, getSimulationId(), getId(), 16))
                if (auto* patch = dynamic_cast<CDravoBCSelectable*>(selectable))
                    if (gone.contains(patch->getBCId()))
                        patches.append(selectable);
    SelectableManager()->removeSelectables(patches, true);
    return removed;
}

qint64 CZone::getBCFace(qint64 bcId) const
{
    return getParameterInt(bcKey(bcId, "FaceIndex"), 0);
}

void CZone::setBCFace(qint64 bcId, qint64 face)
{
    setParameter(bcKey(bcId, "FaceIndex"), face, qint64(999999));
    updateBCSelectables(bcId);
}

qint64 CZone::getBCType(qint64 bcId) const
{
    const qint64 type = getParameterInt(bcKey(bcId, "BCType"), 0);
    // Files written by the module's actions hold 9 for None, the last entry (8) of every list.
    return type == 9 ? qint64(DravoBCNone) : type;
}

void CZone::setBCType(qint64 bcId, qint64 type)
{
    if (!hasBC(bcId))
        return;
    setParameter(bcKey(bcId, "BCType"), type, qint64(999999));
    updateBCSelectables(bcId);
}

qint64 CZone::getBCSubType(qint64 bcId) const
{
    return getParameterInt(bcKey(bcId, "BCSubType"), -1);
}

void CZone::setBCSubType(qint64 bcId, qint64 subType)
{
    setParameter(bcKey(bcId, "BCSubType"), subType, qint64(-1));
}

qint64 CZone::getBCPriority(qint64 bcId) const
{
    return getParameterInt(bcKey(bcId, "Priority"), 0);
}

void CZone::setBCPriority(qint64 bcId, qint64 priority)
{
    setParameter(bcKey(bcId, "Priority"), priority, qint64(0));
}

IVector3D CZone::getBCIJKMin(qint64 bcId) const
{
    return readStart(g_sBC, bcId);
}

IVector3D CZone::getBCIJKMax(qint64 bcId) const
{
    return readEnd(g_sBC, bcId);
}

void CZone::setBCIJKMin(qint64 bcId, const IVector3D& start)
{
    if (writeLimits(g_sBC, bcId, &start, nullptr))
        updateBCSelectables(bcId);
}

void CZone::setBCIJKMax(qint64 bcId, const IVector3D& end)
{
    if (writeLimits(g_sBC, bcId, nullptr, &end))
        updateBCSelectables(bcId);
}

void CZone::setBCLimits(qint64 bcId, const IVector3D& start, const IVector3D& end)
{
    if (writeLimits(g_sBC, bcId, &start, &end))
        updateBCSelectables(bcId);
}

bool CZone::getBCIsForce(qint64 bcId) const
{
    return getParameterBool(bcKey(bcId, "IsForce"), true);
}

void CZone::setBCIsForce(qint64 bcId, bool value)
{
    setParameter(bcKey(bcId, "IsForce"), value, true);
}

bool CZone::getBCIsEntity(qint64 bcId) const
{
    return getParameterBool(bcKey(bcId, "IsEntity"), true);
}

void CZone::setBCIsEntity(qint64 bcId, bool value)
{
    setParameter(bcKey(bcId, "IsEntity"), value, true);
}

qint64 CZone::getBCIsDistance(qint64 bcId) const
{
    return getParameterInt(bcKey(bcId, "IsDistance"), 2);
}

void CZone::setBCIsDistance(qint64 bcId, qint64 value)
{
    setParameter(bcKey(bcId, "IsDistance"), value, qint64(2));
}

qint64 CZone::getBCWallFunc(qint64 bcId) const
{
    return getParameterInt(bcKey(bcId, "WallFunc"), 2);
}

void CZone::setBCWallFunc(qint64 bcId, qint64 value)
{
    setParameter(bcKey(bcId, "WallFunc"), value, qint64(2));
}

bool CZone::getBCUseComponents(qint64 bcId) const
{
    return getParameterBool(bcKey(bcId, "UseComponents"), false);
}

void CZone::setBCUseComponents(qint64 bcId, bool value)
{
    setParameter(bcKey(bcId, "UseComponents"), value, false);
}

double CZone::getBCParameter(qint64 bcId, const QString& name) const
{
    return getParameterDouble(QStringLiteral("BC.%1.Parameter.%2").arg(bcId).arg(name), 999999.0);
}

void CZone::setBCParameter(qint64 bcId, const QString& name, double value)
{
    setFiniteParameter(QStringLiteral("BC.%1.Parameter.%2").arg(bcId).arg(name), value, 999999.0);
}

QStringList CZone::getBCStoredParameterNameList(qint64 bcId) const
{
    return getDoubleParameterNameList(QStringLiteral("BC.%1.Parameter").arg(bcId));
}

double CZone::getBCComponentData(qint64 bcId, qint64 component) const
{
    return getParameterDouble(QStringLiteral("BCComp.%1.%2.Data").arg(bcId).arg(component), 999999.0);
}

void CZone::setBCComponentData(qint64 bcId, qint64 component, double value)
{
    setFiniteParameter(QStringLiteral("BCComp.%1.%2.Data").arg(bcId).arg(component), value, 999999.0);
}

double CZone::getBCComponentFraction(qint64 bcId, qint64 component) const
{
    const double own = getBCComponentData(bcId, component);
    if (own != 999999.0)
        return own;
    const CDravoSimulation* simulation = getDravoSimulation();
    return simulation ? simulation->getSolver().getYuvoComponentFraction(component)
                      : std::numeric_limits<double>::quiet_NaN();
}

qint64 CZone::loadBCFSComponent(qint64 bcId)
{
    if (!hasBC(bcId))
        return -1;
    const CDravoSimulation* simulation = getDravoSimulation();
    if (!simulation)
        return -1;
    const CSolver& solver = simulation->getSolver();
    for (qint64 component : solver.getYuvoActiveIdList())
        setBCComponentData(bcId, component, solver.getYuvoComponentFraction(component));
    return bcId;
}

// ---------------------------------------------------------------- envelopes

QVector<qint64> CZone::getEnvelopeIdList() const
{
    return getSubParameterIdList(g_sEnvelope);
}

qint64 CZone::getEnvelopeIndexOfId(qint64 envelopeId) const
{
    return getEnvelopeIdList().indexOf(envelopeId);
}

qint64 CZone::getEnvelopeCount() const
{
    return getEnvelopeIdList().size();
}

qint64 CZone::getEnvelopeIndex(const IVector3D& start, const IVector3D& end) const
{
    for (qint64 id : getEnvelopeIdList())
        if (getEnvelopeIJKMin(id) == start && getEnvelopeIJKMax(id) == end)
            return id;
    return -1;
}

qint64 CZone::createEnvelope(const IVector3D& start, const IVector3D& end, bool withSelectable)
{
    const qint64 id = nextEntryId(g_sEnvelope);
    setEnvelopeUsage(id, 0);
    setEnvelopeLimits(id, start, end);
    if (withSelectable)
        createEnvelopeSelectable(-1, id);
    return id;
}

qint64 CZone::duplicateEnvelope(qint64 envelopeId)
{
    if (!hasEntry(g_sEnvelope, envelopeId))
        return -1;
    const qint64 id = nextEntryId(g_sEnvelope);
    setDataPack(QStringLiteral("Envelope.%1").arg(id), getDataPack(QStringLiteral("Envelope.%1").arg(envelopeId)));
    createEnvelopeSelectable(-1, id);
    return id;
}

qint64 CZone::deleteEnvelope(qint64 envelopeId)
{
    if (!hasEntry(g_sEnvelope, envelopeId))
        return -1;
    clearSubParameter(QStringLiteral("Envelope.%1").arg(envelopeId));
    clearEnvelopeSelectable(-1, envelopeId);
    return envelopeId;
}

qint64 CZone::getEnvelopeUsage(qint64 envelopeId) const
{
    return getParameterInt(envelopeKey(envelopeId, "Usage"), 0);
}

void CZone::setEnvelopeUsage(qint64 envelopeId, qint64 usage)
{
    setParameter(envelopeKey(envelopeId, "Usage"), usage, qint64(999999));
}

IVector3D CZone::getEnvelopeIJKMin(qint64 envelopeId) const
{
    return readStart(g_sEnvelope, envelopeId);
}

IVector3D CZone::getEnvelopeIJKMax(qint64 envelopeId) const
{
    return readEnd(g_sEnvelope, envelopeId);
}

void CZone::setEnvelopeIJKMin(qint64 envelopeId, const IVector3D& start)
{
    if (writeLimits(g_sEnvelope, envelopeId, &start, nullptr))
        updateEnvelopeSelectables(envelopeId);
}

void CZone::setEnvelopeIJKMax(qint64 envelopeId, const IVector3D& end)
{
    if (writeLimits(g_sEnvelope, envelopeId, nullptr, &end))
        updateEnvelopeSelectables(envelopeId);
}

qint64 CZone::setEnvelopeLimits(qint64 envelopeId, const IVector3D& start, const IVector3D& end)
{
    if (!hasEntry(g_sEnvelope, envelopeId))
        return -1;
    if (writeLimits(g_sEnvelope, envelopeId, &start, &end))
        updateEnvelopeSelectables(envelopeId);
    return envelopeId;
}

void CZone::addEnvelopeSubject(qint64 envelopeId, qint64 itemId)
{
    setParameter(QStringLiteral("Envelope.%1.SubjectIdList.%2.Data").arg(envelopeId).arg(itemId), qint64(1), qint64(0));
}

void CZone::removeEnvelopeSubject(qint64 envelopeId, qint64 itemId)
{
    setParameter(QStringLiteral("Envelope.%1.SubjectIdList.%2.Data").arg(envelopeId).arg(itemId), qint64(0), qint64(0));
}

QVector<qint64> CZone::getEnvelopeSubjectIdList(qint64 envelopeId) const
{
    return getSubParameterIdList(QStringLiteral("Envelope.%1.SubjectIdList").arg(envelopeId));
}

// ---------------------------------------------------------------- index conversion

void CZone::applyConvertOnValues()
{
    ISimulation* simulation = getSimulation();
    const IVector3D convert = getConvert();
    // Most zones convert nothing: the simulation's overlaps are looked up only for one that does.
    if (!simulation || convert == IVector3D(0, 0, 0))
        return;
    const QVector<CItem*> forcings = simulation->getItemList(ItemTypeForcing);
    auto* dravo = dynamic_cast<CDravoSimulation*>(simulation);
    const IVector3D dimension = getGridDimension();
    for (int d = 0; d < 3; ++d) {
        if (component(convert, d) == 0)
            continue;
        const qint64 n = component(dimension, d);
        for (qint64 id : getBCIdList()) {
            const qint64 face = getBCFace(id);
            if (face < Face_Imin || face > Face_Kmax) {
                Debugger()->Debug(QStringLiteral("Zone %1: boundary condition %2 lies on no face (%3); not mirrored")
                                      .arg(getId())
                                      .arg(id)
                                      .arg(face));
                continue;
            }
            if (face / 2 == d) {
                setBCFace(id, face % 2 == 0 ? face + 1 : face - 1);
                continue;
            }
            IVector3D start = getBCIJKMin(id);
            IVector3D end = getBCIJKMax(id);
            mirror(start, end, d, n);
            setBCIJKMin(id, start);
            setBCIJKMax(id, end);
        }
        for (qint64 id : getEnvelopeIdList()) {
            IVector3D start = getEnvelopeIJKMin(id);
            IVector3D end = getEnvelopeIJKMax(id);
            mirror(start, end, d, n);
            setEnvelopeLimits(id, start, end);
        }
        for (CItem* item : forcings)
            if (auto* forcing = dynamic_cast<CForcing*>(item))
                forcing->applyConvertOnValues(getId(), d);
        if (dravo)
            dravo->getSolver().applyConvertOnValues(getId(), d);
    }
}

// ---------------------------------------------------------------- selectables of conditions and envelopes

void CZone::createBCSelectable(qint64 viewId, qint64 bcId) const
{
    if (viewId == -1) {
        for (qint64 view : SimulationManager()->getSimulationViewIdList(getSimulationId()))
            if (view != -1)
                createBCSelectable(view, bcId);
        return;
    }
    placeBCSelectable(viewId, bcId, findBCPatch(viewId, bcId), nullptr);
}

CDravoBCSelectable* CZone::placeBCSelectable(qint64 viewId, qint64 bcId, CDravoBCSelectable* patch,
                                             ISelectable* main) const
{
    const qint64 face = getBCFace(bcId);
    // A stored face outside the six (a damaged file) gets no patch.
    if (face < Face_Imin || face > Face_Kmax) {
        Debugger()->Debug(QStringLiteral("Zone %1: boundary condition %2 lies on no face (%3); it is not shown")
                              .arg(getId())
                              .arg(bcId)
                              .arg(face));
        if (patch) {
            m_PatchIndex.remove(qMakePair(viewId, bcId));
            SelectableManager()->removeSelectable(patch, true);
        }
        return nullptr;
    }
    const DravoBCType_e type = DravoBCType_e(getBCType(bcId));
    if (patch) {
        patch->setFace(face);
        patch->setBCType(type);
    } else {
        patch = new CDravoBCSelectable(16, getSimulationId(), viewId, getId(), Face_e(face), type, bcId, true);
        m_PatchIndex.insert(qMakePair(viewId, bcId), patch);
    }
    // Minimum, maximum, minimum: each step stays inside the range the patch holds at the time.
    const IVector3D start = getBCIJKMin(bcId);
    const IVector3D end = getBCIJKMax(bcId);
    patch->setIJKMin(start);
    patch->setIJKMax(end);
    patch->setIJKMin(start);
    // A patch under the zone's registered main selectable of the view stays there.
    ISelectable* parent = patch->getParentSelectable();
    const bool placed = !main && parent && SelectableManager()->isFound(parent) &&
                        parent->getIsMainSelectable() && parent->getItemId() == getId() &&
                        parent->getSimulationId() == getSimulationId() && parent->getViewId() == viewId;
    if (!placed && !main)
        main = getMainSelectable(viewId);
    if (main && !placed)
        patch->setParentSelectable(main, true);
    return patch;
}

CDravoBCSelectable* CZone::findBCPatch(qint64 viewId, qint64 bcId) const
{
    const auto isPatch = [&](CDravoBCSelectable* patch) {
        return SelectableManager()->isFound(patch) && patch->getBCId() == bcId && patch->getMask() == 16 &&
               patch->getItemId() == getId() && patch->getSimulationId() == getSimulationId() &&
               patch->getViewId() == viewId;
    };
    CDravoBCSelectable* patch = m_PatchIndex.value(qMakePair(viewId, bcId), nullptr);
    if (patch && isPatch(patch))
        return patch;
    return listBCPatches(viewId).value(bcId).value(0, nullptr);
}

QHash<qint64, QVector<CDravoBCSelectable*>> CZone::listBCPatches(qint64 viewId) const
{
    QHash<qint64, QVector<CDravoBCSelectable*>> listed;
    for (auto it = m_PatchIndex.begin(); it != m_PatchIndex.end();) {
        if (it.key().first == viewId)
            it = m_PatchIndex.erase(it);
        else
            ++it;
    }
    for (ISelectable* selectable : SelectableManager()->getItemSelectableList(viewId, getSimulationId(), getId(), 16))
        if (auto* patch = dynamic_cast<CDravoBCSelectable*>(selectable)) {
            QVector<CDravoBCSelectable*>& own = listed[patch->getBCId()];
            if (own.isEmpty())
                m_PatchIndex.insert(qMakePair(viewId, patch->getBCId()), patch);
            own.append(patch);
        }
    return listed;
}

QVector<ISelectable*> CZone::getBCSelectable(qint64 viewId, qint64 bcId) const
{
    QVector<ISelectable*> result;
    for (ISelectable* selectable : SelectableManager()->getItemSelectableList(viewId, getSimulationId(), getId(), 16))
        if (auto* patch = dynamic_cast<CDravoBCSelectable*>(selectable))
            if (patch->getBCId() == bcId)
                result.append(selectable);
    return result;
}

void CZone::clearBCSelectable(qint64 viewId, qint64 bcId) const
{
    for (ISelectable* selectable : getBCSelectable(viewId, bcId))
        SelectableManager()->removeSelectable(selectable, true);
}

void CZone::createEnvelopeSelectable(qint64 viewId, qint64 envelopeId) const
{
    if (viewId == -1) {
        for (qint64 view : SimulationManager()->getSimulationViewIdList(getSimulationId()))
            if (view != -1)
                createEnvelopeSelectable(view, envelopeId);
        return;
    }
    const IVector3D start = getEnvelopeIJKMin(envelopeId);
    const IVector3D end = getEnvelopeIJKMax(envelopeId);
    const QVector<ISelectable*> present = getEnvelopeSelectable(viewId, envelopeId);
    CDravoEnvelopeSelectable* box = present.isEmpty() ? nullptr : static_cast<CDravoEnvelopeSelectable*>(present.first());
    if (box) {
        box->setIJKMin(start);
        box->setIJKMax(end);
    } else {
        box = new CDravoEnvelopeSelectable(8, getSimulationId(), viewId, getId(), start, end, envelopeId, true);
    }
    if (ISelectable* main = getMainSelectable(viewId))
        box->setParentSelectable(main, true);
}

QVector<ISelectable*> CZone::getEnvelopeSelectable(qint64 viewId, qint64 envelopeId) const
{
    QVector<ISelectable*> result;
    for (ISelectable* selectable : SelectableManager()->getItemSelectableList(viewId, getSimulationId(), getId(), 8))
        if (auto* box = dynamic_cast<CDravoEnvelopeSelectable*>(selectable))
            if (box->getEnvelopeId() == envelopeId)
                result.append(selectable);
    return result;
}

void CZone::clearEnvelopeSelectable(qint64 viewId, qint64 envelopeId) const
{
    for (ISelectable* selectable : getEnvelopeSelectable(viewId, envelopeId))
        SelectableManager()->removeSelectable(selectable, true);
}

void CZone::updateBCSelectables(qint64 bcId) const
{
    // Each view's patch takes the condition's stored face, type and limits.
    for (qint64 view : SimulationManager()->getSimulationViewIdList(getSimulationId()))
        if (view != -1)
            if (CDravoBCSelectable* patch = findBCPatch(view, bcId))
                placeBCSelectable(view, bcId, patch, nullptr);
}

void CZone::updateEnvelopeSelectables(qint64 envelopeId) const
{
    // Each box takes the envelope's stored limits, minimum first.
    const IVector3D start = getEnvelopeIJKMin(envelopeId);
    const IVector3D end = getEnvelopeIJKMax(envelopeId);
    for (ISelectable* selectable : getEnvelopeSelectable(-1, envelopeId)) {
        auto* box = static_cast<CDravoEnvelopeSelectable*>(selectable);
        box->setIJKMin(start);
        box->setIJKMax(end);
    }
}

void CZone::removeStaleSelectables(qint64 viewId, qint64 mask, const QSet<ISelectable*>& kept) const
{
    const QVector<ISelectable*> present =
        SelectableManager()->getItemSelectableList(viewId, getSimulationId(), getId(), mask);
    QVector<ISelectable*> stale;
    for (ISelectable* selectable : present)
        if (!kept.contains(selectable))
            stale.append(selectable);
    SelectableManager()->removeSelectables(stale, true);
}
