// CZone: the grid block (registration, placement, counts, identification)
// and the zone's selectables in the views.

#include "modules/dravo/model/CZone.h"

#include "core/CByteWriter.h"
#include "core/CTransform.h"
#include "data/grid/IGrid.h"
#include "data/io/CGridIO.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/solution/IStructredSolution.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CDisposer.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "selection/CFaceSelectable.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace
{
const double g_dIdentifyStep = 1e-9;

// Points of a block of the dimension; 0 for an empty one.
qint64 blockPoints(const IVector3D& dimension)
{
    if (dimension.i < 1 || dimension.j < 1 || dimension.k < 1)
        return 0;
    return dimension.i * dimension.j * dimension.k;
}

// Cells of a block of the dimension (a direction of one point counts one cell layer).
qint64 blockCells(const IVector3D& dimension)
{
    if (dimension.i < 1 || dimension.j < 1 || dimension.k < 1)
        return 0;
    return qMax<qint64>(dimension.i - 1, 1) * qMax<qint64>(dimension.j - 1, 1) * qMax<qint64>(dimension.k - 1, 1);
}

CTransform transformOf(const DMatrix4x4& matrix)
{
    CTransform transform;
    transform.setMatrix(matrix);
    return transform;
}
} // namespace

// ---------------------------------------------------------------- counts and identification

IGrid* CZone::registeredGrid(CDisposer& disposer) const
{
    IGrid* grid = GridManager()->getGrid(getSimulationId(), getId(), -1, -1.0);
    disposer.append(grid);
    return grid;
}

qint64 CZone::getNodeCount() const
{
    CDisposer disposer;
    IGrid* grid = registeredGrid(disposer);
    // Before its grid is registered (or when its file is missing) a zone counts the block it stands for.
    return grid ? grid->getPointCount() : blockPoints(getGridDimension());
}

qint64 CZone::getCellCount() const
{
    CDisposer disposer;
    IGrid* grid = registeredGrid(disposer);
    return grid ? grid->getCellCount() : blockCells(getGridDimension());
}

QByteArray CZone::getEntityIdentification()
{
    if (!m_baEntityIdentification.isEmpty())
        return m_baEntityIdentification;
    CDisposer disposer;
    IGrid* grid = registeredGrid(disposer);
    if (!grid)
        return m_baEntityIdentification;
    const IVector3D dimension = getGridDimension();
    const QVector<IVector3D> triples = grid->getIdentifyDeltaIJKList();
    QVector<double> values;
    if (!triples.isEmpty()) {
        const DVector3D origin = grid->getP(triples.first());
        for (const IVector3D& triple : triples) {
            const DVector3D p = grid->getP(triple);
            const double s = (p.x - origin.x) * (p.x - origin.x) + (p.y - origin.y) * (p.y - origin.y) +
                             (p.z - origin.z) * (p.z - origin.z);
            values.append(s - std::floor(s / g_dIdentifyStep) * g_dIdentifyStep);
        }
    }
    CByteWriter writer;
    writer << dimension.i << dimension.j << dimension.k << qint32(values.size());
    for (double value : values)
        writer << value;
    m_baEntityIdentification = writer.bytes();
    return m_baEntityIdentification;
}

QByteArray CZone::getCompleteIdentification()
{
    if (!m_baCompleteIdentification.isEmpty())
        return m_baCompleteIdentification;
    const QByteArray entity = getEntityIdentification();
    if (entity.isEmpty())
        return m_baCompleteIdentification;
    CDisposer disposer;
    IGrid* grid = registeredGrid(disposer);
    if (!grid)
        return m_baCompleteIdentification;
    CByteWriter writer;
    writer << entity;
    for (const DVector3D& p : grid->getIdentifyPointList())
        for (double v : {p.x, p.y, p.z})
            writer << std::floor(v / g_dIdentifyStep) * g_dIdentifyStep;
    m_baCompleteIdentification = writer.bytes();
    return m_baCompleteIdentification;
}

// ---------------------------------------------------------------- grid registration and placement

void CZone::registerGrid()
{
    const ISimulation* simulation = getSimulation();
    if (!simulation)
        return;
    const auto* dravo = dynamic_cast<const CDravoSimulation*>(simulation);
    if (dravo && dravo->getOpenSimulation() != OpenSimulationEdit)
        return;
    const qint64 simulationId = getSimulationId();

    CDisposer disposer;
    IGrid* registered = GridManager()->getGrid(simulationId, getId(), getInnerId(), -1.0);
    disposer.append(registered);
    if (registered) {
        GridManager()->setGridTransform(simulationId, getId(), transformOf(getGridTransform()));
        calcIsRightHand();
        return;
    }

    QString absolute = getGridAbsoluteFileName();
    QString relative = getGridRelativeFileName();
    const QString simulationFile = simulation->getFileName();
    const QDir folder(QFileInfo(simulationFile).absolutePath());
    bool storeAbsolute = false;
    bool storeRelative = false;
    if (!absolute.isEmpty() && QFileInfo(absolute).isFile()) {
        if (!simulationFile.isEmpty()) {
            const QString fromFolder = folder.relativeFilePath(absolute);
            storeRelative = fromFolder != relative;
            relative = fromFolder;
        }
    } else {
        // No relative path names no file (it would name the folder itself).
        absolute = relative.isEmpty() ? QString() : folder.absoluteFilePath(relative);
        storeAbsolute = true;
    }
    if (absolute.isEmpty() || !QFileInfo(absolute).isFile()) {
        setGridStatus(0);
        return;
    }
    const QVector<IVector3D> blocks = CGridIO::getGridDimensionList(absolute);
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
    if (storeAbsolute)
        setGridAbsoluteFileName(absolute);
    if (storeRelative)
        setGridRelativeFileName(relative);
    GridManager()->addGrid(simulationId, getId(), getInnerId(), absolute, block, -1.0, dimension, IVector3D(1, 1, 1));
    GridManager()->setGridTransform(simulationId, getId(), transformOf(getGridTransform()));
    calcIsRightHand();
}

void CZone::calcIsRightHand()
{
    const ISimulation* simulation = getSimulation();
    if (!simulation)
        return;
    const auto* dravo = dynamic_cast<const CDravoSimulation*>(simulation);
    if (dravo && dravo->getLoadSimulationLevel() == DravoLoadSimulationBatch)
        return;
    CDisposer disposer;
    IGrid* grid = GridManager()->getTransformGrid(getSimulationId(), getId(), -1.0);
    disposer.append(grid);
    setParameter("Grid.IsRHS", grid ? grid->getIsRightHand() : true, true);
}

void CZone::setGridTransform(const DMatrix4x4& transform)
{
    CDravoItem::setGridTransform(transform);
    calcIsRightHand();
}

void CZone::transformItem(const CTransform& transform, bool compose)
{
    CTransform placement = transform;
    if (compose)
        placement.setMatrix(transform.m_Matrix * getGridTransform());
    GridManager()->setGridTransform(getSimulationId(), getId(), placement);
    setGridTransform(placement.m_Matrix);
    CDravoItem::transformItem(transform, compose);
}

void CZone::flipDirection(int direction)
{
    GridManager()->flipGridDirection(getSimulationId(), getId(), direction);
}

// ---------------------------------------------------------------- selectables

void CZone::createSelectable(qint64 viewId) const
{
    if (viewId == -1) {
        for (qint64 view : SimulationManager()->getSimulationViewIdList(getSimulationId()))
            if (view != -1)
                createSelectable(view);
        return;
    }
    CDravoItem::createSelectable(viewId);
    auto* main = dynamic_cast<CSelectable*>(getMainSelectable(viewId));
    if (main) {
        main->setCanCalculatePlaneIntersection(true);
        main->setCanCalculateScalarExtreme(true);
        main->setCanCalculateISOSurface(true);
    }

    // The six whole faces: refreshed to the block when present, else made.
    const QVector<ISelectable*> faces = SelectableManager()->getItemSelectableList(viewId, getSimulationId(), getId(), 64);
    if (!faces.isEmpty()) {
        for (ISelectable* selectable : faces) {
            auto* face = dynamic_cast<CFaceSelectable*>(selectable);
            if (!face)
                continue;
            face->setIJKMin(IVector3D(1, 1, 1));
            face->setIJKMax(getGridDimension());
            face->setFace(face->getFace());
            if (main)
                main->addChildSelectable(face, false);
        }
    } else {
        for (int f = Face_Imin; f <= Face_Kmax; ++f) {
            auto* face = new CFaceSelectable(64, getSimulationId(), viewId, getId(), Face_e(f), true);
            if (main)
                main->addChildSelectable(face, false);
        }
    }

    QVector<ISelectable*> patches;
    for (qint64 id : getBCIdList()) {
        createBCSelectable(viewId, id);
        patches += getBCSelectable(viewId, id);
    }
    removeStaleSelectables(viewId, 16, patches);

    QVector<ISelectable*> boxes;
    for (qint64 id : getEnvelopeIdList()) {
        createEnvelopeSelectable(viewId, id);
        boxes += getEnvelopeSelectable(viewId, id);
    }
    removeStaleSelectables(viewId, 8, boxes);
}
