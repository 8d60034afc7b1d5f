/*
 * Implements what simulations made of unstructured blocks share, leaving the block class, the
 * solver pack and the default input file name to the derived module. Model bytes hold the base
 * part and then the pack, and loading takes them in that order before grids, results and
 * selectables are dealt with. The pack refers to items by id, so each path here that removes items
 * through the simulation tells it. Display state and post objects go through a CPostObjects, and
 * selection commands through a CSelectionEditing; both are built for each call over one shared
 * table of item masks.
 */
#include "modules/common/CBlockSimulation.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CItem.h"
#include "framework/SimulationLoadProblem.h"
#include "modules/common/CPostObjects.h"
#include "modules/common/CResultFilePack.h"
#include "modules/common/CSelectionEditing.h"
#include "modules/common/CSolverInputFile.h"
#include "modules/common/DataFilterPresets.h"
#include "modules/common/CUnstructuredBlock.h"
#include "modules/common/ViewDisplayBytes.h"
#include "ui/dialogs/CFileBrowser.h"
#include "ui/dialogs/GridIssues.h"

#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QTextStream>

namespace
{
// Blocks (mask 1) with their conditions (2), coordinate surfaces (4), iso-surfaces (8) and
// extreme points (16); extreme points search the selected blocks, conditions and surfaces.
const SPostProcessingTable& blockTable()
{
    // Built once, on first use, and then shared by all simulations of this kind, so it must not
    // depend on any one of them.
    static const SPostProcessingTable table = [] {
        SPostProcessingTable t;
        t.displayItemTypes = {0};
        t.coordinateSurfaceMask = 4;
        t.isoSurfaceMask = 8;
        t.extremePointMask = 16;
        t.subjectItemType = 0;
        t.subjectItemMask = 1;
        t.extremeSubjectMasks = {1, 2, 4};
        // One selectable is edited at a time, or several conditions together (their dock merges
        // them); blocks are deleted, copied and moved.
        t.groupEditMasks = {2};
        t.itemMasks = {1};
        t.itemDeleteOrder = {1};
        t.duplicableMasks = {8, 4, 16};
        t.transformableMasks = {1};
        return t;
    }();
    return table;
}
}
CBlockSimulation::CBlockSimulation(qint64 moduleType) : ISimulation(moduleType)
{
}

CBlockSimulation::~CBlockSimulation()
{
    // The list is emptied before the items are deleted, so code that runs during a deletion finds
    // no half-destroyed items in it. The pack is not told here, unlike in releaseMemory:
    // solverPack() is pure virtual and the derived part that implements it is already gone.
    const QVector<CItem*> items = m_pItemList;
    m_pItemList.clear();
    for (CItem* item : items)
        delete item;
}

QByteArray CBlockSimulation::saveToByteArray() const
{
    CByteWriter writer;
    writer << ISimulation::saveToByteArray() << solverPack().saveToByteArray();
    return writer.bytes();
}

bool CBlockSimulation::loadFromByteArray(QByteArray bytes, double version)
{
    CByteReader reader(bytes);
    QByteArray base;
    QByteArray solver;
    // Cleared first, so that a text left by an earlier load cannot be taken for the cause of this
    // one's failure.
    setSimulationLoadProblem(QString());
    if (!reader.read(base) || !reader.read(solver))
        return false;
    if (!ISimulation::loadFromByteArray(base, version))
        return false;
    // The base part is already replaced when this fails, so after false the simulation is only
    // partly loaded. CModuleSimulationFile::open removes it in that case.
    if (!solverPack().loadFromByteArray(solver, version))
    {
        setSimulationLoadProblem(QStringLiteral("its solver settings are damaged"));
        return false;
    }
    // The pack's bytes may carry the id the simulation had when they were written, so the present
    // id is put back after they are loaded.
    solverPack().setSimulationId(getId());
    resolveGridIssues(getId(), true);
    // A case made from a results folder shows the folder's values again where they still are.
    if (version != -1)
        BlockImport::registerLayoutResults(*this, layoutOrder());
    // Comes last, when the items, their grids and any registered results are in place.
    createLoadedSelectables();
    return true;
}

void CBlockSimulation::setId(qint64 id)
{
    // The base and the pack each hold the id, so both are set in one call and cannot drift apart.
    ISimulation::setId(id);
    solverPack().setSimulationId(id);
}

QIcon CBlockSimulation::getTabIcon() const
{
    return QIcon(QStringLiteral(":/Icons/analyze.png"));
}

QByteArray CBlockSimulation::saveLocation() const
{
    CByteWriter writer;
    // The type is written as a qint64 because isMatchLocation reads it back as one. Both methods
    // must keep the same fields in the same order.
    writer << qint64(getModuleType()) << getFileName() << getDirectory();
    return writer.bytes();
}

bool CBlockSimulation::isMatchLocation(const QByteArray& bytes) const
{
    CByteReader reader(bytes);
    qint64 type = -1;
    QString fileName;
    QString directory;
    // Each field is read just before it is compared, and the first mismatch ends the chain. Bytes
    // that stop early give false, not a match on the fields that were there.
    return reader.read(type) && type == getModuleType() && reader.read(fileName) && fileName == getFileName() &&
           reader.read(directory) && directory == getDirectory();
}

QString CBlockSimulation::startClosingSimulation() const
{
    return getLosingQuestion(getIsChangedSinceSaved(), getIsRunning());
}

void CBlockSimulation::releaseMemory()
{
    const QVector<CItem*> items = m_pItemList;
    m_pItemList.clear();
    for (CItem* item : items)
    {
        // The id is read from the item, so the pack has to be told before the delete.
        solverPack().itemIdDeleted(item->getId());
        delete item;
    }
}

void CBlockSimulation::clearItemList(qint64 type)
{
    // Done before the base call, while the items of this type can still be listed and asked for
    // their ids.
    for (CItem* item : getItemList(type))
        solverPack().itemIdDeleted(item->getId());
    ISimulation::clearItemList(type);
}

void CBlockSimulation::itemIdsGone(const QVector<qint64>& ids)
{
    for (qint64 id : ids)
        solverPack().itemIdDeleted(id);
}

qint64 CBlockSimulation::createItem(qint64 type, qint64, bool withSelectables, qint64 position, qint64 id,
                                    qint64 innerId)
{
    // Blocks are the only items, so any other type gives -1 and creates nothing. The second
    // argument, the kind, is not used.
    if (type != 0)
        return -1;
    return registerCreatedItem(makeBlock(), withSelectables, position, id, innerId);
}

void CBlockSimulation::initializeDataFilter(CDataFilter* dataFilter) const
{
    presetFluxCoordinates(dataFilter, getId());
}

bool CBlockSimulation::exportInputFile(const QString& path, bool confirm)
{
    QString fileName = path;
    if (fileName.isEmpty())
    {
        // Without a path, a known directory gives the file name with no question asked; the file
        // browser opens only when there is no directory either. An empty name from it ends the
        // export with false and no message here.
        const QString directory = getDirectory();
        if (!directory.isEmpty())
            fileName = directory + QDir::separator() + defaultInputFileName();
        else
            fileName = CFileBrowser::getSaveFileName(
                nullptr, QCoreApplication::translate("SolverInputFile", "Export Input File Name"), QString(),
                QString());
        if (fileName.isEmpty())
            return false;
    }
    // The lambda calls the stream overload below, and its false tells exportFile that the text is
    // incomplete.
    return CSolverInputFile::exportFile(fileName, confirm,
                                        [this](QTextStream& stream) { return exportInputFile(stream); });
}

bool CBlockSimulation::exportInputFile(QTextStream& stream) const
{
    CSolverInputFile::writeHeader(stream, getName());
    CSolverInputFile::writeParallelSection(stream, *this);
    // The header and the parallel section are already in the stream at this point, so after false
    // the caller must throw the text away.
    if (!solverPack().exportInputFile(stream))
        return false;
    for (CItem* item : getItemList(0))
        if (const auto* block = dynamic_cast<const CUnstructuredBlock*>(item))
            block->exportInputFile(stream);
    // QTextStream buffers its output; flushing hands the last block's text to the device before
    // success is reported.
    stream.flush();
    return true;
}

CPostObjects CBlockSimulation::postObjects() const
{
    return CPostObjects(*this, blockTable());
}

QByteArray CBlockSimulation::saveDispToByteArray(qint64 viewId) const
{
    // View -1 asks for no live view and gets the kept bytes. The loading side differs: there,
    // bytes for view -1 are refused.
    if (viewId == -1)
        return getSavedDisplayByteArray();
    return writeViewDisplay(postObjects().saveDisplay(viewId), false);
}

bool CBlockSimulation::loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version)
{
    // Empty bytes mean there is nothing to restore, which is a success, even for view -1, as this
    // test comes first.
    if (bytes.isEmpty())
        return true;
    // Everything is read first: damaged bytes change nothing in the view and fail the load.
    SViewDisplay display;
    if (viewId == -1 || !parseViewDisplay(bytes, false, &display))
        return false;
    // The bytes name the simulation they were written for as this one, of whichever run.
    const CReadScope scope(getId());
    return postObjects().loadDisplay(display, viewId, version);
}

void CBlockSimulation::backupDisplayToFile(qint64 viewId) const
{
    // Saving and restoring build the path from the same directory, so a backup is found again only
    // while that directory is unchanged.
    CPostObjects::backupView(*this, CPostObjects::backupPath(getDirectory()), viewId);
}

bool CBlockSimulation::restoreDisplayFromFile(qint64 viewId)
{
    return CPostObjects::restoreView(*this, CPostObjects::backupPath(getDirectory()), viewId);
}

qint64 CBlockSimulation::createCoordinateSurface(qint64 viewId, bool interactive)
{
    return postObjects().createCoordinateSurface(viewId, interactive);
}

qint64 CBlockSimulation::createISOSurface(qint64 viewId, bool interactive)
{
    return postObjects().createISOSurface(viewId, interactive);
}

qint64 CBlockSimulation::createExtremePoint(qint64 viewId, bool interactive)
{
    return postObjects().createExtremePoint(viewId, interactive);
}

CSelectionEditing CBlockSimulation::selectionEditing()
{
    return CSelectionEditing(*this, blockTable());
}

QVector<ISelectable*> CBlockSimulation::getSelectedItemsSelectables(qint64 viewId)
{
    return selectionEditing().getSelectedItemsSelectables(viewId);
}

// Overridden to do nothing, so a request to grow the selection leaves it as it is.
void CBlockSimulation::selectAdjacent(qint64)
{
}

void CBlockSimulation::editSelected(qint64 viewId)
{
    selectionEditing().edit(viewId);
}

void CBlockSimulation::deleteSelected(qint64 viewId)
{
    selectionEditing().deleteSelected(viewId);
}

void CBlockSimulation::duplicateSelected(qint64 viewId)
{
    // Only blocks are copied; a selection of post objects alone stays as it is.
    if (!getSelectedItemsSelectables(viewId).isEmpty())
        selectionEditing().duplicateSelected(viewId);
}

void CBlockSimulation::transformSelected(const QVector<ISelectable*>& selectables, const CTransform& transform,
                                         bool append)
{
    selectionEditing().transform(selectables, transform, append);
}

bool CBlockSimulation::canEditSelected(qint64 viewId)
{
    return selectionEditing().canEdit(viewId);
}

bool CBlockSimulation::canDeleteSelected(qint64 viewId)
{
    return selectionEditing().canDelete(viewId);
}

bool CBlockSimulation::canDuplicateSelected(qint64 viewId)
{
    return selectionEditing().canDuplicate(viewId);
}

bool CBlockSimulation::canTransformSelected(qint64 viewId)
{
    return selectionEditing().canTransform(viewId);
}
