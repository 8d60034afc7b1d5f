/*
 * Implements the core of the Dravo simulation: saving and loading, item creation, run settings,
 * and the values data filters need. Items and the solver settings are stored as two consecutive
 * packs, the base class's first and m_Solver's second, so each save and load pair must keep that
 * order. Whole-model saving and loading does its work only in edit mode. The solver carries a copy
 * of the simulation id, which is set again whenever the id changes or the settings are loaded. The
 * drag, side and lift directions held here feed the filter setup.
 */
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/module/CDravoModule.h"

#include "data/variable/CVariableManager.h"

#include "analysis/filter/CFluxDataFilter.h"
#include "analysis/filter/CForceDistributionDataFilter.h"
#include "analysis/filter/CForceIntegrationDataFilter.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CPreferences.h"
#include "framework/ModuleType.h"
#include "framework/SimulationLoadProblem.h"
#include "modules/dravo/model/CBody.h"
#include "modules/dravo/model/CForcing.h"
#include "modules/dravo/model/CFormation.h"
#include "modules/dravo/model/CIntegrator.h"
#include "modules/dravo/model/CLogItem.h"
#include "modules/dravo/model/CPhantom.h"
#include "modules/dravo/model/CVertex.h"
#include "modules/dravo/model/CZone.h"
#include "ui/dialogs/GridIssues.h"

#include <QIcon>

#include <optional>

namespace
{
// Sizes m_ItemCounters, so the valid counter indexes are 0 to 8. A larger item type would get no
// counter: reading gives -1 and writing is ignored.
const int g_nItemTypeCount = 9;
}

// The directions start as the x, y and z axes and keep these values until setDragSideLiftDirection
// replaces them.
CDravoSimulation::CDravoSimulation()
    : ISimulation(ModuleTypeDravo),
      m_ItemCounters(g_nItemTypeCount, 0),
      m_DragDirection(1, 0, 0),
      m_SideDirection(0, 1, 0),
      m_LiftDirection(0, 0, 1)
{
    m_Solver.initializeData();
    setName(QStringLiteral("DRAVO"));
    setSolverPath(CDravoModule::getDefaultDravoExectuable());
}

CDravoSimulation::~CDravoSimulation()
{
    // The member list is emptied before the items are deleted, so code that runs during their
    // destruction cannot find half-deleted items through it.
    const QVector<CItem*> items = m_pItemList;
    m_pItemList.clear();
    qDeleteAll(items);
    qDeleteAll(m_pPossibleForcingList);
}

// ---------------------------------------------------------------- model bytes

QByteArray CDravoSimulation::saveToByteArray() const
{
    // Outside edit mode there is nothing to store. loadFromByteArray mirrors this by returning
    // true without reading the bytes.
    if (m_eOpenSimulation != OpenSimulationEdit)
        return QByteArray();
    CByteWriter writer;
    writer << ISimulation::saveToByteArray() << m_Solver.saveToByteArray();
    return writer.bytes();
}

// Checks the solver pack first, loads the items next, and only then changes m_Solver. Grid issues,
// clamping and selectables follow once everything is in place.
bool CDravoSimulation::loadFromByteArray(QByteArray bytes, double version)
{
    if (m_eOpenSimulation != OpenSimulationEdit)
        return true;
    CByteReader reader(bytes);
    QByteArray simulationBytes;
    QByteArray solverBytes;
    setSimulationLoadProblem(QString());
    if (!reader.read(simulationBytes) || !reader.read(solverBytes))
        return false;
    const bool importing = getIsImporting();
    if (!importing)
    {
        // A throwaway solver tries the bytes before anything is loaded, so damaged settings fail
        // the load while the items and m_Solver are still unchanged.
        CSolver probe;
        if (!probe.loadFromByteArray(solverBytes, version))
        {
            setSimulationLoadProblem(QStringLiteral("its solver settings are damaged"));
            return false;
        }
    }
    {
        // Loaded into a simulation without items (an open), the zones find their handedness
        // together once they are all there.
        std::optional<CZone::CHandednessTogether> together;
        // Loading into a simulation that already has items, as an import may, leaves the optional
        // empty. The enclosing block ends its lifetime before grid issues are handled, and a
        // failed load drops it first.
        if (m_pItemList.isEmpty())
            together.emplace(*this);
        if (!ISimulation::loadFromByteArray(simulationBytes, version)) {
            if (together)
                together->drop();
            return false;
        }
    }
    // An import brings in items only: the solver settings of the receiving simulation stay as they
    // are.
    if (!importing)
    {
        m_Solver.loadFromByteArray(solverBytes, version);
        m_Solver.setSimulationId(getId());
    }
    resolveGridIssues();
    // Loops over a copy of the list, so a change to m_pItemList during clamping cannot upset the
    // iteration. Selectables are created last and therefore see clamped items.
    for (CItem* item : QVector<CItem*>(m_pItemList))
        item->clampData();
    m_Solver.clampData(-1);
    createLoadedSelectables();
    return true;
}

// Unlike saveToByteArray, this writes in every open mode and uses the base class's own pack
// instead of the full one.
QByteArray CDravoSimulation::saveOwnToByteArray() const
{
    CByteWriter writer;
    writer << ISimulation::saveOwnToByteArray() << m_Solver.saveToByteArray();
    return writer.bytes();
}

bool CDravoSimulation::loadOwnFromByteArray(const QByteArray& bytes)
{
    CByteReader reader(bytes);
    QByteArray pack;
    QByteArray solverBytes;
    CSolver probe;
    // The checks run left to right and stop at the first failure. Leftover bytes and bad solver
    // settings are caught before the base class loads anything, and m_Solver changes only when all
    // of them have passed.
    if (!reader.read(pack) || !reader.read(solverBytes) || !reader.atEnd() ||
        !probe.loadFromByteArray(solverBytes, -1) || !ISimulation::loadOwnFromByteArray(pack))
        return false;
    m_Solver.loadFromByteArray(solverBytes, -1);
    m_Solver.setSimulationId(getId());
    return true;
}

void CDravoSimulation::resolveGridIssues() const
{
    // Dravo items always keep their grids shown: no continuing without them. Issues of
    // items that were there before an import were asked when they came in.
    ::resolveGridIssues(getId(), false, getImportIdOffset());
}

// The solver keeps its own copy of the id, so both have to change together.
void CDravoSimulation::setId(qint64 id)
{
    ISimulation::setId(id);
    m_Solver.setSimulationId(id);
}

QIcon CDravoSimulation::getTabIcon() const
{
    return QIcon(m_eOpenSimulation != OpenSimulationEdit ? QStringLiteral(":/Icons/analyze.png")
                                                         : QStringLiteral(":/Icons/edit.png"));
}

QByteArray CDravoSimulation::saveLocation() const
{
    CByteWriter writer;
    // isMatchLocation reads these fields in exactly this order. The open mode is part of the
    // location, so the same file opened for editing and for analysis counts as two locations.
    writer << qint64(getModuleType()) << getFileName() << getDirectory() << qint64(m_eOpenSimulation);
    return writer.bytes();
}

bool CDravoSimulation::isMatchLocation(const QByteArray& bytes) const
{
    CByteReader reader(bytes);
    qint64 moduleType = -1;
    QString fileName;
    QString directory;
    qint64 openMode = -1;
    return reader.read(moduleType) && moduleType == getModuleType() && reader.read(fileName) &&
           fileName == getFileName() && reader.read(directory) && directory == getDirectory() &&
           reader.read(openMode) && openMode == qint64(m_eOpenSimulation);
}

void CDravoSimulation::setOSGroup(const QString& group)
{
    setParameter("OSGroup", group, QString());
}

QString CDravoSimulation::getOSGroup() const
{
    return getParameterString("OSGroup", QString());
}

// Only gathers values and touches no filter. Variables are looked up under this simulation's id,
// the reference values come from the solver parameters, and the directions from the members.
SDataFilterSetup CDravoSimulation::getDataFilterSetup(qint64 filterType) const
{
    const qint64 id = getId();
    const auto search = [id](const QString& name, VariablePosition_e position) {
        return VariableManager()->searchVariable(id, name, position);
    };
    return makeDataFilterSetup(filterType, search,
                               m_Solver.getParameterDouble("Reference.ForceSummationPressure", 999999),
                               m_Solver.getParameterDouble("Flow.DynamicPressure", 999999),
                               m_Solver.getParameterDouble("Reference.RefArea", 999999), m_DragDirection,
                               m_SideDirection, m_LiftDirection);
}

void CDravoSimulation::initializeDataFilter(CDataFilter* dataFilter) const
{
    if (!dataFilter)
        return;
    const SDataFilterSetup setup = getDataFilterSetup(dataFilter->getType());
    if (!setup.used)
        return;
    const auto apply = [dataFilter](const SDataFilterSetup::SProperty& property) {
        if (property.isVector)
            dataFilter->setPropertyValue(property.name, property.vector);
        else
            dataFilter->setPropertyValue(property.name, property.value);
    };
    // The static pressure arrives before the variables, the directions and references after them.
    int next = 0;
    // With the list {StaticPressure, A, B}, the pressure is applied here and next becomes 1, so A
    // and B follow after the variables. If another name comes first, next stays 0 and the final
    // loop applies them all.
    if (!setup.propertyList.isEmpty() && setup.propertyList.first().name == QLatin1String("StaticPressure"))
        apply(setup.propertyList.at(next++));
    if (auto* flux = qobject_cast<CFluxDataFilter*>(dataFilter))
        flux->setFluxDataIdList(setup.variableIdList);
    else if (auto* distribution = qobject_cast<CForceDistributionDataFilter*>(dataFilter))
        distribution->setForceDataIdList(setup.variableIdList);
    else if (auto* integration = qobject_cast<CForceIntegrationDataFilter*>(dataFilter))
        integration->setForceDataIdList(setup.variableIdList);
    for (; next < setup.propertyList.size(); ++next)
        apply(setup.propertyList.at(next));
}

// An empty string means there is nothing to ask before closing, which is always so outside edit
// mode.
QString CDravoSimulation::startClosingSimulation() const
{
    if (m_eOpenSimulation != OpenSimulationEdit)
        return QString();
    return getLosingQuestion(getIsChangedSinceSaved(), getIsRunning());
}

// ---------------------------------------------------------------- items

qint64 CDravoSimulation::createItem(qint64 type, qint64 kind, bool withSelectables, qint64 position, qint64 id,
                                   qint64 innerId)
{
    CDravoItem* item = nullptr;
    switch (type)
    {
    case ItemTypeZone:
        item = new CZone;
        break;
    case ItemTypeBody:
        item = new CBody;
        break;
    case ItemTypePhantom:
        item = CPhantom::createPhantom(kind);
        // No phantom is made for this kind, so the method leaves before the null pointer is used
        // or registered.
        if (!item)
            return -1;
        break;
    case ItemTypeFormation:
        item = new CFormation;
        break;
    case ItemTypeForcing:
        item = new CForcing;
        break;
    case ItemTypeIntegrator:
        item = new CIntegrator;
        break;
    case ItemTypeVertex:
        item = new CVertex;
        break;
    case ItemTypeLog:
        item = new CLogItem;
        break;
    default:
        return -1;
    }
    // The kind is set before registration, so the item already has it when selectables are
    // requested.
    item->setItemKind(kind);
    return registerCreatedItem(item, withSelectables, position, id, innerId);
}

// ---------------------------------------------------------------- dock states

bool CDravoSimulation::getAdvanceButton(int index) const
{
    // Each button has its own parameter, for example "AdvanceButton.2" for index 2. The setter
    // passes the same default, false, as this getter falls back to.
    return getParameterBool(QStringLiteral("AdvanceButton.%1").arg(index), false);
}

void CDravoSimulation::setAdvanceButton(int index, bool show)
{
    setParameter(QStringLiteral("AdvanceButton.%1").arg(index), show, false);
}

// ---------------------------------------------------------------- run settings

void CDravoSimulation::setBoardCount(qint64 count)
{
    // The last argument repeats the default used by getBoardCount. Change both together, and
    // likewise for the crop settings below.
    setParameter("Run.BoardCount", count, qint64(1));
}

qint64 CDravoSimulation::getBoardCount() const
{
    return getParameterInt("Run.BoardCount", 1);
}

void CDravoSimulation::setCropMethod(qint64 method)
{
    setParameter("Run.CropMethod", method, qint64(0));
}

qint64 CDravoSimulation::getCropMethod() const
{
    return getParameterInt("Run.CropMethod", 0);
}

void CDravoSimulation::setCropMaximumPoints(qint64 points)
{
    setParameter("Run.CropMaximumPoints", points, qint64(0));
}

qint64 CDravoSimulation::getCropMaximumPoints() const
{
    return getParameterInt("Run.CropMaximumPoints", 0);
}

// ---------------------------------------------------------------- counters and directions

qint64 CDravoSimulation::getItemCounter(qint64 type) const
{
    // The range check keeps unknown types from reaching the list; they yield -1.
    return type >= 0 && type < m_ItemCounters.size() ? m_ItemCounters.at(int(type)) : -1;
}

void CDravoSimulation::setItemCounter(qint64 type, qint64 value)
{
    if (type >= 0 && type < m_ItemCounters.size())
        m_ItemCounters[int(type)] = value;
}

// Hands out the current value and stores the next: a counter at 4 returns 4 and then holds 5. For
// a type out of range it returns -1 and stores nothing.
qint64 CDravoSimulation::takeItemCounter(qint64 type)
{
    const qint64 value = getItemCounter(type);
    setItemCounter(type, value + 1);
    return value;
}

// The vectors are stored as given, without normalising them or checking that they are
// perpendicular. Filters initialised afterwards use the new values.
void CDravoSimulation::setDragSideLiftDirection(const DVector3D& drag, const DVector3D& side, const DVector3D& lift)
{
    m_DragDirection = drag;
    m_SideDirection = side;
    m_LiftDirection = lift;
}
