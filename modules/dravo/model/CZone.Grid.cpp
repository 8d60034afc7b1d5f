// CZone: the grid block (registration, placement, counts, identification)
// and the zone's selectables in the views.

#include "modules/dravo/model/CZone.h"

#include "core/CTransform.h"
#include "data/grid/IGrid.h"
#include "data/io/CGridIO.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/memory/CMemoryManager.h"
#include "data/solution/IStructredSolution.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CDisposer.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/FileChecks.h"
#include "framework/ISimulation.h"
#include "modules/common/ItemPlacement.h"
#include "modules/dravo/selection/CDravoBCSelectable.h"
#include "modules/common/StructuredBlockGrid.h"
#include "modules/common/StructuredBlockSelectables.h"
#include "modules/dravo/model/CDravoSimulation.h"

#include <QDir>
#include <QFileInfo>

// ---------------------------------------------------------------- counts and identification

qint64 CZone::getNodeCount() const
{
    return StructuredBlockGrid::pointCount(*this);
}

qint64 CZone::getCellCount() const
{
    return StructuredBlockGrid::cellCount(*this);
}

QByteArray CZone::getEntityIdentification()
{
    // The member goes to the helper along with the zone, and getCompleteIdentification hands over
    // the same one, so both calls work on one entity identification.
    return StructuredBlockGrid::entityIdentification(*this, m_baEntityIdentification);
}

QByteArray CZone::getCompleteIdentification()
{
    return StructuredBlockGrid::completeIdentification(*this, m_baEntityIdentification, m_baCompleteIdentification);
}

// ---------------------------------------------------------------- grid registration and placement

void CZone::registerGrid()
{
    const ISimulation* simulation = getSimulation();
    if (!simulation)
        return;
    // Only a CDravoSimulation that is open in another mode than edit is turned away; a simulation
    // of another class passes, because the cast then gives null.
    const auto* dravo = dynamic_cast<const CDravoSimulation*>(simulation);
    if (dravo && dravo->getOpenSimulation() != OpenSimulationEdit)
        return;
    const qint64 simulationId = getSimulationId();

    CDisposer disposer;
    IGrid* registered = GridManager()->getGrid(simulationId, getId(), getInnerId(), -1.0);
    disposer.append(registered);
    // A block that is already registered needs no look at its file: it is only placed again and
    // its handedness taken anew.
    if (registered) {
        ItemPlacement::placeGrids(*this);
        calcIsRightHand();
        return;
    }

    // The absolute path is tried first and the relative one is the fallback. Whichever finds the
    // file, the other may be out of date, and the two flags note which one has to be stored again.
    QString absolute = getGridAbsoluteFileName();
    QString relative = getGridRelativeFileName();
    const QString simulationFile = simulation->getFileName();
    bool storeAbsolute = false;
    bool storeRelative = false;
    bool isFile = FileChecks::isFile(absolute);
    if (isFile) {
        if (!simulationFile.isEmpty()) {
            // The file was found by its absolute path, so the relative path is derived from it
            // anew and marked for storing only if it differs.
            const QString fromFolder = StructuredBlockGrid::relativeGridPath(simulationFile, absolute);
            storeRelative = fromFolder != relative;
            relative = fromFolder;
        }
    } else {
        // No relative path names no file (it would name the folder itself).
        absolute = relative.isEmpty() ? QString()
                                      : QDir(QFileInfo(simulationFile).absolutePath()).absoluteFilePath(relative);
        // The simulation was probably moved along with its grids: with the simulation file in
        // /work/b and the relative path grids/a.dat, the file is now sought as
        // /work/b/grids/a.dat.
        storeAbsolute = true;
        isFile = FileChecks::isFile(absolute);
    }
    if (!isFile) {
        // Status 0 is set when the file or the block in it is not found, status 1 when the block
        // is there but its dimension differs from the zone's.
        setGridStatus(0);
        return;
    }
    const QVector<IVector3D> blocks = CGridIO::getGridDimensionList(absolute);
    // The index counts from 0: in a file of three blocks 0 to 2 are accepted, and the -1 that
    // getGridFileIndex returns for an unset index fails the check below.
    const qint64 block = getGridFileIndex();
    // A negative index (a damaged file) names no block either.
    if (block < 0 || block >= blocks.size()) {
        setGridStatus(0);
        return;
    }
    const IVector3D dimension = blocks.at(int(block));
    if (dimension != getGridDimension()) {
        setGridStatus(1);
        return;
    }
    // The paths are stored only after the file, the block and the dimension have passed, so a
    // failed attempt leaves the stored paths as they were.
    if (storeAbsolute)
        setGridAbsoluteFileName(absolute);
    if (storeRelative)
        setGridRelativeFileName(relative);
    // The order matters: the block must be registered before it can be placed, and calcIsRightHand
    // reads the transformed grid from the manager, so it comes last.
    GridManager()->addGrid(simulationId, getId(), getInnerId(), absolute, block, -1.0, dimension, IVector3D(1, 1, 1));
    ItemPlacement::placeGrids(*this);
    calcIsRightHand();
}

namespace
{
// Points to the innermost collector alive on this thread, or null. Being thread-local, it leaves
// handedness calls on other threads to run at once.
thread_local CZone::CHandednessTogether* g_pHandednessTogether = nullptr;
} // namespace

// Collectors nest like a stack: each remembers the one before it and puts it back when it ends, so
// they must be destroyed in the reverse order of their making.
CZone::CHandednessTogether::CHandednessTogether(const ISimulation& simulation)
    : m_Simulation(simulation), m_pOuter(g_pHandednessTogether)
{
    g_pHandednessTogether = this;
}

CZone::CHandednessTogether::~CHandednessTogether()
{
    // This must come first. The calls below end in calcIsRightHand of each zone, which would
    // otherwise append to this dying list and compute nothing. If an outer collector serves the
    // same simulation, the zones move on to its list instead.
    g_pHandednessTogether = m_pOuter;
    QVector<CZone*> zones;
    QSet<const CZone*> listed;
    // Zones are noted by id and looked up only now, so an id that no longer leads to a zone drops
    // out. A zone noted several times is computed once.
    for (const QPair<qint64, qint64>& id : qAsConst(m_Zones))
        if (auto* zone = dynamic_cast<CZone*>(m_Simulation.getItem(id.first, id.second)))
            if (!listed.contains(zone)) {
                listed.insert(zone);
                zones.append(zone);
            }
    CZone::calcIsRightHand(zones);
}

void CZone::calcIsRightHand()
{
    const ISimulation* simulation = getSimulation();
    if (!simulation)
        return;
    // While a collector for this very simulation is alive, the zone is only noted and Grid.IsRHS
    // keeps its old value until the collector ends. Zones of another simulation are computed at
    // once.
    if (g_pHandednessTogether && &g_pHandednessTogether->m_Simulation == simulation) {
        g_pHandednessTogether->m_Zones.append(qMakePair(getId(), getInnerId()));
        return;
    }
    const auto* dravo = dynamic_cast<const CDravoSimulation*>(simulation);
    if (dravo && dravo->getLoadSimulationLevel() == DravoLoadSimulationBatch)
        return;
    CDisposer disposer;
    IGrid* grid = GridManager()->getTransformGrid(getSimulationId(), getId(), -1.0);
    disposer.append(grid);
    // Without a grid the zone counts as right-handed, which is also what getIsRightHand returns
    // when nothing is stored.
    setParameter("Grid.IsRHS", grid ? grid->getIsRightHand() : true, true);
}

void CZone::calcIsRightHand(const QVector<CZone*>& zones)
{
    // The grids whose points the handedness reads (as CGrid finds it) are read at once; each
    // zone's reading then takes its grid's read as if it had read the file itself.
    QVector<IMemoryItem*> reads;
    for (const CZone* zone : zones) {
        // A zone left out here only misses the shared read; the last loop still calls its
        // calcIsRightHand, which applies its own conditions.
        const auto* dravo = dynamic_cast<const CDravoSimulation*>(zone->getSimulation());
        if (!dravo || dravo->getLoadSimulationLevel() == DravoLoadSimulationBatch)
            continue;
        CDisposer disposer;
        IGrid* grid = GridManager()->getTransformGrid(zone->getSimulationId(), zone->getId(), -1.0);
        disposer.append(grid);
        if (grid && !grid->is2D() && grid->getIJKOffset() == IVector3D(1, 1, 1))
            if (IMemoryItem* item = MemoryManager()->getMemoryItem(grid->getMemoryItemId(), false))
                reads.append(item);
    }
    // A single item gains nothing from being read ahead, since the zone's own call reads it
    // anyway.
    if (reads.size() > 1)
        MemoryManager()->PrefetchMemoryItems(reads);
    for (CZone* zone : zones)
        zone->calcIsRightHand();
}

void CZone::setGridTransform(const DMatrix4x4& transform)
{
    // The handedness comes from the manager's transformed grid, not from the matrix stored here,
    // so the manager must know the new placement before this call, as transformItem arranges.
    CDravoItem::setGridTransform(transform);
    calcIsRightHand();
}

void CZone::transformItem(const CTransform& transform, bool compose)
{
    // The placement is worked out from the old grid transform, so this has to happen before
    // setGridTransform replaces it.
    const CTransform placement = StructuredBlockGrid::placement(transform, getGridTransform(), compose);
    GridManager()->setGridTransform(getSimulationId(), getId(), placement);
    setGridTransform(placement.m_Matrix);
    // The base receives the transform as it was passed in, not the composed placement.
    CDravoItem::transformItem(transform, compose);
}

void CZone::flipDirection(int direction)
{
    GridManager()->flipGridDirection(getSimulationId(), getId(), direction);
}

// ---------------------------------------------------------------- selectables

void CZone::createSelectable(qint64 viewId) const
{
    // View -1 stands for every view of the simulation. The check in the loop keeps a listed -1
    // from calling this branch again without end.
    if (viewId == -1) {
        for (qint64 view : SimulationManager()->getSimulationViewIdList(getSimulationId()))
            if (view != -1)
                createSelectable(view);
        return;
    }
    CDravoItem::createSelectable(viewId);
    StructuredBlockSelectables::createMainAndFaces(*this, viewId, 64);

    // The view's patches are listed once; each condition's first one takes its stored values.
    const QHash<qint64, QVector<CDravoBCSelectable*>> listed = listBCPatches(viewId);
    // Fetched after createMainAndFaces, since the patches are placed with the main selectable as
    // an argument.
    ISelectable* main = getMainSelectable(viewId);
    QSet<ISelectable*> patches;
    for (qint64 id : getBCIdList()) {
        const QVector<CDravoBCSelectable*> own = listed.value(id);
        if (CDravoBCSelectable* patch = placeBCSelectable(viewId, id, own.value(0, nullptr), main))
            patches.insert(patch);
        // Further patches of the same condition are kept as they are; left out of the set, they
        // would be removed as stale below.
        for (int n = 1; n < own.size(); ++n)
            patches.insert(own.at(n));
    }
    // What remains in the view under mask 16 without being in the set belongs to no present
    // condition and goes.
    removeStaleSelectables(viewId, 16, patches);

    QSet<ISelectable*> boxes;
    for (qint64 id : getEnvelopeIdList()) {
        createEnvelopeSelectable(viewId, id);
        // The boxes are asked for again after the creation, so the set holds both new and existing
        // ones and only boxes of vanished envelopes are removed.
        for (ISelectable* box : getEnvelopeSelectable(viewId, id))
            boxes.insert(box);
    }
    removeStaleSelectables(viewId, 8, boxes);
}
