/*
 * Binds one PLOT3D block item to the grid, solution and selectable managers, which are addressed
 * by simulation id and block id. Saving, display state, identification and selectables are mostly
 * handed to the shared StructuredBlock and BlockDisplayBytes helpers; what is decided here is the
 * mask, the order of the steps and what a refusal leaves unchanged. Each save method fixes a byte
 * order that its load counterpart must follow. The destructor takes the block's entries out of the
 * managers again.
 */
#include "modules/plot3d/model/CBlock.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/CTransform.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "modules/common/BlockDisplayBytes.h"
#include "modules/common/StructuredBlockGrid.h"
#include "modules/common/StructuredBlockSelectables.h"
#include "modules/plot3d/model/Plot3DItemTypes.h"
#include "modules/plot3d/model/Plot3DMasks.h"

CBlock::CBlock()
{
    setItemType(PLOT3DItemTypeBlock);
    setMask(Plot3DMask::Blocks);
    setGridType(1);
    setName(QStringLiteral("NONAME"), 0);
}

CBlock::~CBlock()
{
    // Without an id the block registered nothing; item -1 would name every item.
    if (getId() != -1 && getSimulationId() != -1) {
        GridManager()->removeGrid(getSimulationId(), getId(), getInnerId());
        SolutionManager()->removeSolution(getSimulationId(), getId(), -1);
    }
}

// ---------------------------------------------------------------- model bytes

QByteArray CBlock::saveToByteArray() const
{
    CByteWriter writer;
    writer << CItem::saveToByteArray() << StructuredBlockGrid::storedGridPath(*this);
    return writer.bytes();
}

bool CBlock::loadFromByteArray(QByteArray bytes, double version)
{
    CByteReader reader(bytes);
    QByteArray itemBytes;
    QString path;
    // Both fields are read before the item is touched, so bytes that end early leave the block as
    // it was.
    if (!reader.read(itemBytes) || !reader.read(path))
        return false;
    if (!CItem::loadFromByteArray(itemBytes, version))
        return false;
    // Runs after the item bytes are loaded, so the path computed for the last argument reflects
    // the loaded state rather than the previous one.
    StructuredBlockGrid::readStoredGridPath(*this, path, StructuredBlockGrid::storedGridPath(*this));
    // Identification bytes cached before the load would describe the earlier state of the block.
    clearIdentification();
    return true;
}

bool CBlock::copyItemData(CItem* source)
{
    if (!source)
        return false;
    // The pack is held in a local object before the clear below, so a block passed as its own
    // source does not lose it.
    const CDataPack pack = source->getDataPack(QStringLiteral("1D"));
    // Clearing first means that a source with an empty pack leaves this block without one, instead
    // of with its old values.
    clearSubParameter(QStringLiteral("1D"));
    if (!pack.isEmpty())
        setDataPack(QStringLiteral("1D"), pack);
    setName(source->getName(0), 0);
    return true;
}

QByteArray CBlock::getItemData() const
{
    CByteWriter writer;
    // Pack first, then name: the same two things that copyItemData takes from a source.
    writer << getDataPack(QStringLiteral("1D")).saveToByteArray() << getName(0);
    return writer.bytes();
}

qint64 CBlock::getGridFileIndex() const
{
    return getParameterInt("Grid.FileIndex", -1);
}

void CBlock::setGridFileIndex(qint64 index)
{
    setParameter("Grid.FileIndex", index, qint64(-1));
}

// ---------------------------------------------------------------- display

QByteArray CBlock::saveDispToByteArray(qint64 viewId) const
{
    // View -1 stands for all views in createSelectable, but a display state belongs to a single
    // view, so there is nothing to write.
    if (viewId == -1)
        return QByteArray();
    CSelectableManager* manager = SelectableManager();
    SBlockDisplay display;
    // The dimension goes with the entries because loading passes it to applySurfaces, which has to
    // fit surfaces saved at one size to a block that may now have another.
    display.dimension = getGridDimension();
    display.faces = StructuredBlockSelectables::faceEntries(
        manager->getItemSelectableList(viewId, getSimulationId(), getId(), Plot3DMask::Faces));
    display.surfaces = StructuredBlockSelectables::surfaceEntries(
        manager->getItemSelectableList(viewId, getSimulationId(), getId(), Plot3DMask::Surfaces));
    // The false flag must match the one given to BlockDisplayBytes::read in loadDispFromByteArray.
    return BlockDisplayBytes::write(display, false);
}

bool CBlock::loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version)
{
    if (viewId == -1)
        return false;
    // Everything is read first: damaged bytes change nothing.
    SBlockDisplay display;
    if (!BlockDisplayBytes::read(bytes, false, display))
        return false;
    const QVector<ISelectable*> faces =
        SelectableManager()->getItemSelectableList(viewId, getSimulationId(), getId(), Plot3DMask::Faces);
    // Faces come before surfaces, so when a face entry is refused the surfaces of the view have
    // not been touched yet.
    if (!StructuredBlockSelectables::applyFaces(faces, display.faces, version))
        return false;
    return StructuredBlockSelectables::applySurfaces(*this, viewId, Plot3DMask::Surfaces, display.dimension,
                                                     display.surfaces, version);
}

// ---------------------------------------------------------------- grid

qint64 CBlock::getNodeCount() const
{
    return StructuredBlockGrid::pointCount(*this);
}

qint64 CBlock::getCellCount() const
{
    return StructuredBlockGrid::cellCount(*this);
}

QByteArray CBlock::getEntityIdentification()
{
    return StructuredBlockGrid::entityIdentification(*this, m_baEntityIdentification);
}

QByteArray CBlock::getCompleteIdentification()
{
    return StructuredBlockGrid::completeIdentification(*this, m_baEntityIdentification, m_baCompleteIdentification);
}

void CBlock::transformItem(const CTransform& transform, bool compose)
{
    // Computed from the current grid transform, so this has to come before setGridTransform
    // replaces it. The manager and the item then receive the same placement and stay in step.
    const CTransform placement = StructuredBlockGrid::placement(transform, getGridTransform(), compose);
    GridManager()->setGridTransform(getSimulationId(), getId(), placement);
    setGridTransform(placement.m_Matrix);
    // The base class gets the caller's transform and compose flag, not the placement, which was
    // worked out from this block's own transform.
    CItem::transformItem(transform, compose);
}

void CBlock::flipDirection(int direction)
{
    GridManager()->flipGridDirection(getSimulationId(), getId(), direction);
}

// ---------------------------------------------------------------- selectables

void CBlock::createSelectable(qint64 viewId) const
{
    if (viewId == -1) {
        // One call per real view. Skipping -1 matters: passing it on would enter this branch again
        // and recurse without end.
        for (qint64 view : SimulationManager()->getSimulationViewIdList(getSimulationId()))
            if (view != -1)
                createSelectable(view);
        return;
    }
    CItem::createSelectable(viewId);
    StructuredBlockSelectables::createMainAndFaces(*this, viewId, Plot3DMask::Faces);
}
