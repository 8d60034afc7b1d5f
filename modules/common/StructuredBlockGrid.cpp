/*
 * Derives identification bytes, point and cell counts and stored paths for structured grid blocks,
 * and ties a block of a grid file to its item. The functions taking an item look up its registered
 * grid and work on that; the counts fall back to the item's own dimension when there is none,
 * while the identifications stay empty. Identification results are kept in caches owned by the
 * caller, the complete one being built on top of the entity one. describeBlock makes the
 * registration that the later lookups find.
 */
#include "modules/common/StructuredBlockGrid.h"

#include "core/CByteWriter.h"
#include "data/grid/IGrid.h"
#include "data/io/registry/CGridManager.h"
#include "framework/CDisposer.h"
#include "framework/CItem.h"
#include "framework/ISimulation.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace
{
// Used in two ways: the entity identification keeps what is left over after whole steps, the
// complete one keeps the whole steps. For 2.5e-9 these are about 0.5e-9 and 2e-9.
const double g_dIdentifyStep = 1e-9;

// The item's whole registered grid at time -1 (null when none); the disposer releases it.
IGrid* registeredGrid(const CItem& item, CDisposer& disposer)
{
    IGrid* grid = GridManager()->getGrid(item.getSimulationId(), item.getId(), -1, -1.0);
    disposer.append(grid);
    return grid;
}
} // namespace

// Takes the squared distance of each listed point from the first one, so for finite coordinates
// the first value is 0. A grid that lists no points still gives the dimensions and a count of 0.
QByteArray StructuredBlockGrid::entityIdentification(const IGrid& grid, const IVector3D& dimension)
{
    const QVector<IVector3D> triples = grid.getIdentifyDeltaIJKList();
    QVector<double> values;
    if (!triples.isEmpty()) {
        const DVector3D origin = grid.getP(triples.first());
        for (const IVector3D& triple : triples) {
            const DVector3D p = grid.getP(triple);
            const double s = (p.x - origin.x) * (p.x - origin.x) + (p.y - origin.y) * (p.y - origin.y) +
                             (p.z - origin.z) * (p.z - origin.z);
            values.append(s - std::floor(s / g_dIdentifyStep) * g_dIdentifyStep);
        }
    }
    CByteWriter writer;
    writer << dimension.i << dimension.j << dimension.k << qint32(values.size());
    for (double value : values)
        writer << value;
    return writer.bytes();
}

// The entity bytes go first, then x, y and z of each identify point in list order. floor rounds
// downwards for negative values too: -0.5e-9 becomes -1e-9.
QByteArray StructuredBlockGrid::completeIdentification(const QByteArray& entity, const IGrid& grid)
{
    CByteWriter writer;
    writer << entity;
    for (const DVector3D& p : grid.getIdentifyPointList())
        for (double v : {p.x, p.y, p.z})
            writer << std::floor(v / g_dIdentifyStep) * g_dIdentifyStep;
    return writer.bytes();
}

// A dimension below 1 in one direction makes the whole block empty; 5 x 4 x 3 gives 60.
qint64 StructuredBlockGrid::pointCount(const IVector3D& dimension)
{
    if (dimension.i < 1 || dimension.j < 1 || dimension.k < 1)
        return 0;
    return dimension.i * dimension.j * dimension.k;
}

// A direction with a single point counts as one layer of cells instead of none, so flat blocks
// still have cells: 5 x 4 x 1 gives 4 * 3 * 1 = 12, and 1 x 1 x 1 gives 1.
qint64 StructuredBlockGrid::cellCount(const IVector3D& dimension)
{
    if (dimension.i < 1 || dimension.j < 1 || dimension.k < 1)
        return 0;
    return qMax<qint64>(dimension.i - 1, 1) * qMax<qint64>(dimension.j - 1, 1) * qMax<qint64>(dimension.k - 1, 1);
}

// The registered grid's count wins over the item's dimension. The grid is used only while the
// disposer is in scope.
qint64 StructuredBlockGrid::pointCount(const CItem& item)
{
    CDisposer disposer;
    const IGrid* grid = registeredGrid(item, disposer);
    return grid ? grid->getPointCount() : pointCount(item.getGridDimension());
}

qint64 StructuredBlockGrid::cellCount(const CItem& item)
{
    CDisposer disposer;
    const IGrid* grid = registeredGrid(item, disposer);
    return grid ? grid->getCellCount() : cellCount(item.getGridDimension());
}

// Without a registered grid the cache stays empty, so the next call tries again. A filled cache is
// returned without looking at the grid: whoever changes the grid or the dimension must empty it.
QByteArray StructuredBlockGrid::entityIdentification(const CItem& item, QByteArray& entityCache)
{
    if (!entityCache.isEmpty())
        return entityCache;
    CDisposer disposer;
    if (const IGrid* grid = registeredGrid(item, disposer))
        entityCache = entityIdentification(*grid, item.getGridDimension());
    return entityCache;
}

QByteArray StructuredBlockGrid::completeIdentification(const CItem& item, QByteArray& entityCache,
                                                       QByteArray& completeCache)
{
    if (!completeCache.isEmpty())
        return completeCache;
    // Fills the entity cache as a side effect. An empty result means no grid was found, and the
    // complete cache is then left empty for a later try.
    const QByteArray entity = entityIdentification(item, entityCache);
    if (entity.isEmpty())
        return completeCache;
    // The grid is looked up again because the disposer of the entity step released its own on
    // return.
    CDisposer disposer;
    if (const IGrid* grid = registeredGrid(item, disposer))
        completeCache = completeIdentification(entity, *grid);
    return completeCache;
}

QString StructuredBlockGrid::relativeGridPath(const QString& simulationFile, const QString& absolute)
{
    // Remembers the last answer per thread, so repeated calls with the same pair skip the path
    // work and need no lock.
    thread_local QString lastSimulationFile;
    thread_local QString lastAbsolute;
    thread_local QString lastRelative;
    // A relative simulation file name is taken from the working folder, which may change.
    if (!QDir::isAbsolutePath(simulationFile))
        return QDir(QFileInfo(simulationFile).absolutePath()).relativeFilePath(absolute);
    // A null result marks that nothing is remembered yet. Both inputs must match: "/a/b/s.tavlo"
    // with "/a/g/x" gives "../g/x", and a change of either computes it anew.
    if (lastRelative.isNull() || simulationFile != lastSimulationFile || absolute != lastAbsolute) {
        lastRelative = QDir(QFileInfo(simulationFile).absolutePath()).relativeFilePath(absolute);
        lastSimulationFile = simulationFile;
        lastAbsolute = absolute;
    }
    return lastRelative;
}

QString StructuredBlockGrid::storedGridPath(const CItem& item)
{
    const ISimulation* simulation = item.getSimulation();
    const QString simulationFile = simulation ? simulation->getFileName() : QString();
    const QString absolute = item.getGridAbsoluteFileName();
    // A simulation without a file name has no folder to be relative to, so the absolute path is
    // stored.
    if (simulationFile.isEmpty())
        return absolute;
    if (!absolute.isEmpty())
        return relativeGridPath(simulationFile, absolute);
    // With no absolute path known, the relative name the item already holds is handed back, so
    // saving does not lose it.
    return item.getGridRelativeFileName();
}

void StructuredBlockGrid::readStoredGridPath(CItem& item, const QString& path, const QString& storedNow)
{
    // A path equal to what the item would store now changes nothing, so the item is left alone. An
    // item that already holds a relative name is always given the path read.
    if (path == storedNow && item.getGridRelativeFileName().isEmpty())
        return;
    item.setGridRelativeFileName(path);
}

CTransform StructuredBlockGrid::placement(const CTransform& transform, const DMatrix4x4& current, bool compose)
{
    CTransform result = transform;
    // The given transform is multiplied from the left onto the current matrix; the order matters,
    // as matrix products do not commute. Without compose, current is not used.
    if (compose)
        result.setMatrix(transform.m_Matrix * current);
    return result;
}

// Fills the item's path, file index, dimension and description, such as "(5 x 4 x 3)", even for an
// empty path; only the registration needs a path.
void StructuredBlockGrid::describeBlock(CItem& item, const QString& path, qint64 blockIndex,
                                        const IVector3D& dimension)
{
    item.setGridAbsoluteFileName(path);
    item.setParameter("Grid.FileIndex", blockIndex, qint64(-1));
    item.setGridDimension(dimension);
    item.setDescription(QStringLiteral("(%1 x %2 x %3)").arg(dimension.i).arg(dimension.j).arg(dimension.k));
    // Registered at time -1, the time registeredGrid asks for; another time here would have to be
    // changed there too.
    if (!path.isEmpty())
        GridManager()->addGrid(item.getSimulationId(), item.getId(), item.getInnerId(), path, blockIndex, -1.0,
                               dimension, IVector3D(1, 1, 1));
}
