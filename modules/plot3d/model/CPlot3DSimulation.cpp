/*
 * Keeps a PLOT3D simulation alive from import to closing: its stored file choice, its saved bytes,
 * its blocks and the surfaces made from them. The file choice lives in named parameters. Import
 * and refresh both feed it through the import dialog to get data packs, and
 * updateComputationalData rebuilds the blocks from those and stores the choice again. Loading
 * restores the base simulation first and then runs the same refresh, so the data comes from the
 * files on disk. Each reader of bytes depends on the exact field order of its writer.
 */
#include "modules/plot3d/model/CPlot3DSimulation.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "data/io/CFileCaches.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "framework/ModuleType.h"
#include "framework/SimulationLoadProblem.h"
#include "modules/common/DataFilterPresets.h"
#include "modules/common/ItemPlacement.h"
#include "modules/common/StructuredBlockGrid.h"
#include "modules/plot3d/dialogs/CPlot3DDialog.h"
#include "modules/plot3d/model/CBlock.h"
#include "modules/plot3d/model/Plot3DItemTypes.h"
#include "modules/plot3d/model/Plot3DMasks.h"
#include "selection/CSurfaceSelectable.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

namespace
{
// The parameters hold lists of long long while the simulation's methods use qint64; this helper
// and the next convert between the two.
QVector<qint64> toQint64s(const QVector<long long>& values)
{
    return QVector<qint64>(values.begin(), values.end());
}

QVector<long long> toLongLongs(const QVector<qint64>& values)
{
    return QVector<long long>(values.begin(), values.end());
}
} // namespace

CPlot3DSimulation::CPlot3DSimulation() : ISimulation(ModuleTypePlot3D)
{
    setName(QStringLiteral("Plot3D"));
}

CPlot3DSimulation::~CPlot3DSimulation()
{
    // The values of every block go at once; each block then finds none of its own to remove.
    if (getId() != -1)
        SolutionManager()->removeSolution(getId(), -1, -1);
    // The member list is emptied before the blocks are deleted, so code reached from a block's
    // destructor finds no neighbours that are already gone.
    const QVector<CItem*> items = m_pItemList;
    m_pItemList.clear();
    qDeleteAll(items);
}

// ---------------------------------------------------------------- model bytes and identity

QByteArray CPlot3DSimulation::saveToByteArray() const
{
    CByteWriter writer;
    // The base's bytes are nested as one array, which loadFromByteArray takes out whole before the
    // base parses it.
    writer << ISimulation::saveToByteArray();
    return writer.bytes();
}

bool CPlot3DSimulation::loadFromByteArray(QByteArray bytes, double version)
{
    CByteReader reader(bytes);
    QByteArray simulationBytes;
    // Cleared first, so a problem noted by an earlier load does not outlive this one.
    setSimulationLoadProblem(QString());
    if (!reader.read(simulationBytes) || !ISimulation::loadFromByteArray(simulationBytes, version))
        return false;
    // The loaded blocks get their selectables before the refresh, which then works on them. The
    // refresh result is not checked: a missing grid file brings a message but does not fail the
    // load.
    createLoadedSelectables();
    refreshComputationalDomain();
    return true;
}

QByteArray CPlot3DSimulation::saveStateByteArray() const
{
    CByteWriter writer;
    // readState takes the two parts in this order, the base's snapshot and then the placements.
    writer << ISimulation::saveStateByteArray() << ItemPlacement::save(*this);
    return writer.bytes();
}

namespace
{
// The base's snapshot and the placements of a step.
bool readState(const QByteArray& bytes, QByteArray* state, QByteArray* placements)
{
    // Truncated bytes fail at the first part that cannot be read.
    CByteReader reader(bytes);
    return reader.read(*state) && reader.read(*placements);
}
} // namespace

bool CPlot3DSimulation::loadStateFromByteArray(const QByteArray& bytes)
{
    QByteArray state;
    QByteArray placements;
    // Both parts must be readable before anything is applied. A failed placement restore ends
    // here, before the base state is touched.
    if (!readState(bytes, &state, &placements) || !ItemPlacement::restore(*this, placements))
        return false;
    return ISimulation::loadStateFromByteArray(state);
}

bool CPlot3DSimulation::getIsSameStateByteArray(const QByteArray& bytes) const
{
    QByteArray state;
    QByteArray placements;
    // Bytes that cannot be read count as a different state.
    return readState(bytes, &state, &placements) && ItemPlacement::isSame(*this, placements) &&
           ISimulation::getIsSameStateByteArray(state);
}

QIcon CPlot3DSimulation::getTabIcon() const
{
    return QIcon(QStringLiteral(":/Icons/analyze.png"));
}

QByteArray CPlot3DSimulation::saveLocation() const
{
    CByteWriter writer;
    // isMatchLocation reads the fields in exactly this order, so a field added or moved here has
    // to change there too.
    writer << qint64(getModuleType()) << getFileName() << getDirectory() << getGridFile() << getGridFileIndexList()
           << getQFile() << getFunctionFileList() << getFunctionVariableNameList() << getIsReadTransient();
    return writer.bytes();
}

bool CPlot3DSimulation::isMatchLocation(const QByteArray& bytes) const
{
    // Lists are read entry by entry, each count bounded by the bytes left.
    CByteReader reader(bytes);
    const auto readIndices = [&reader](QVector<qint64>& list) {
        qint32 count = 0;
        // An index takes 8 bytes, so with 40 bytes left a count above 5 cannot be real and is
        // refused before the loop starts.
        if (!reader.readCount(count, 8))
            return false;
        for (qint32 n = 0; n < count; ++n) {
            qint64 value = 0;
            if (!reader.read(value))
                return false;
            list.append(value);
        }
        return true;
    };
    const auto readStrings = [&reader](QStringList& list) {
        qint32 count = 0;
        if (!reader.readCount(count, 4))
            return false;
        for (qint32 n = 0; n < count; ++n) {
            QString value;
            if (!reader.read(value))
                return false;
            list.append(value);
        }
        return true;
    };
    qint64 moduleType = -1;
    QString fileName;
    QString directory;
    QString gridFile;
    QVector<qint64> indices;
    QString qFile;
    QStringList functionFiles;
    qint32 listCount = 0;
    // Each field is read and compared at once, and the first difference ends the match. The reads
    // also move the reader forward, so the order of these conditions cannot be changed freely.
    if (!reader.read(moduleType) || moduleType != getModuleType() || !reader.read(fileName) ||
        fileName != getFileName() || !reader.read(directory) || directory != getDirectory() ||
        !reader.read(gridFile) || gridFile != getGridFile() || !readIndices(indices) ||
        indices != getGridFileIndexList() || !reader.read(qFile) || qFile != getQFile() ||
        !readStrings(functionFiles) || functionFiles != getFunctionFileList() || !reader.readCount(listCount, 4))
        return false;
    const QVector<QStringList> names = getFunctionVariableNameList();
    // The number of lists is compared first, so the loop below reads exactly as many lists as were
    // written.
    if (listCount != names.size())
        return false;
    for (const QStringList& own : names) {
        QStringList list;
        if (!readStrings(list) || list != own)
            return false;
    }
    bool readTransient = false;
    return reader.read(readTransient) && readTransient == getIsReadTransient();
}

QString CPlot3DSimulation::startClosingSimulation() const
{
    // Nothing to lose before the first analysis, open or save. Placements live in the model
    // bytes; what is hidden and the post objects in the display bytes.
    if (getSavedDataByteArray().isEmpty())
        return QString();
    return getLosingQuestion(getIsChangedSinceSaved(), getIsRunning());
}

// Deletes the blocks with the same empty-first order as the destructor, while the simulation
// itself lives on. The rebuild uses it when the grid dimensions have changed.
void CPlot3DSimulation::releaseMemory()
{
    const QVector<CItem*> items = m_pItemList;
    m_pItemList.clear();
    qDeleteAll(items);
}

void CPlot3DSimulation::initializeDataFilter(CDataFilter* dataFilter) const
{
    presetFluxCoordinates(dataFilter, getId());
}

// ---------------------------------------------------------------- the file choice

QString CPlot3DSimulation::getGridFile() const
{
    return getParameterString("GridFile", QString());
}

void CPlot3DSimulation::setGridFile(const QString& fileName)
{
    setParameter("GridFile", fileName, QString());
}

QVector<qint64> CPlot3DSimulation::getGridFileIndexList() const
{
    return toQint64s(getParameterIntList("GridFileIndexList", QVector<long long>()));
}

void CPlot3DSimulation::setGridFileIndexList(const QVector<qint64>& indices)
{
    setParameter("GridFileIndexList", toLongLongs(indices), QVector<long long>());
}

QString CPlot3DSimulation::getQFile() const
{
    return getParameterString("QFile", QString());
}

void CPlot3DSimulation::setQFile(const QString& fileName)
{
    setParameter("QFile", fileName, QString());
}

QStringList CPlot3DSimulation::getFunctionFileList() const
{
    return getParameterStringList("FunctionFileList", QStringList());
}

void CPlot3DSimulation::setFunctionFileList(const QStringList& fileNames)
{
    setParameter("FunctionFileList", fileNames, QStringList());
}

bool CPlot3DSimulation::getIsReadTransient() const
{
    // The default has to stay the one the rebuild passes when it stores this parameter, which is
    // false.
    return getParameterBool("IsReadTransient", false);
}

// The nested lists are stored flat: counts {2, 1} with names {a, b, c} give {{a, b}, {c}}. The
// position in the flat list runs on from one function file to the next.
QVector<QStringList> CPlot3DSimulation::getFunctionVariableNameList() const
{
    const QVector<long long> counts = getParameterIntList("FunctionVariableCountList", QVector<long long>());
    const QStringList names = getParameterStringList("FunctionVariableNameList", QStringList());
    QVector<QStringList> lists;
    int next = 0;
    for (long long count : counts) {
        // A count of zero or less leaves this list empty, and names missing from the flat list
        // become empty strings.
        QStringList list;
        // A damaged count names no more entries than the flat list could ever hold.
        for (long long n = 0; n < count && n <= names.size(); ++n, ++next)
            list.append(next < names.size() ? names.at(next) : QString());
        lists.append(list);
    }
    return lists;
}

void CPlot3DSimulation::setFunctionVariableNameList(const QVector<QStringList>& lists)
{
    QVector<long long> counts;
    QStringList names;
    for (const QStringList& list : lists) {
        // An empty list is still recorded, as count 0, so the positions keep matching the function
        // files.
        counts.append(list.size());
        names += list;
    }
    setParameter("FunctionVariableCountList", counts, QVector<long long>());
    setParameter("FunctionVariableNameList", names, QStringList());
}

// ---------------------------------------------------------------- import and refresh

bool CPlot3DSimulation::importPlot3D()
{
    CPlot3DDialog dialog(nullptr);
    dialog.setData(getGridFile(), getGridFileIndexList(), getQFile(), getFunctionFileList(),
                   getFunctionVariableNameList(), getIsReadTransient());
    // Cancelling changes nothing and gives false; accepting without a grid file also changes
    // nothing but gives true.
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return false;
    const QString gridFile = dialog.getGridPack().getParameterString("FileName", QString());
    if (gridFile.isEmpty())
        return true;
    // A grid file that does not read leaves the simulation as it was, its name too (the
    // update says so).
    if (!dialog.getGridPack().getParameterIVector3DList("GridDimList", QVector<IVector3D>()).isEmpty()) {
        const QDir folder = QFileInfo(gridFile).absoluteDir();
        // The name comes from the folder, not the file: a grid in the folder "wing" gives
        // "wing-Plot3D".
        setName(folder.dirName() + QStringLiteral("-Plot3D"));
        setToolTip(folder.absolutePath());
    }
    updateComputationalData(dialog.getGridPack(), dialog.getQPack(), dialog.getFunctionPackList(),
                            dialog.getIsReadTransient());
    return true;
}

bool CPlot3DSimulation::refreshComputationalDomain()
{
    // The facts of the stored files are read again as they are on disk now.
    for (const QString& name : QStringList{getGridFile(), getQFile()} + getFunctionFileList())
        FileCaches().forget(name);
    // This dialog is filled but not shown. It turns the stored choice into the same packs an
    // import produces, so both ways share one rebuild.
    CPlot3DDialog dialog(nullptr);
    dialog.setData(getGridFile(), getGridFileIndexList(), getQFile(), getFunctionFileList(),
                   getFunctionVariableNameList(), getIsReadTransient());
    updateComputationalData(dialog.getGridPack(), dialog.getQPack(), dialog.getFunctionPackList(),
                            dialog.getIsReadTransient());
    return true;
}

// ---------------------------------------------------------------- items

qint64 CPlot3DSimulation::createItem(qint64 type, qint64, bool withSelectables, qint64 position, qint64 id,
                                     qint64 innerId)
{
    // Blocks are the only item type here; other types give -1 and create nothing.
    if (type != PLOT3DItemTypeBlock)
        return -1;
    // The new block is handed over for registration; the destructor and releaseMemory delete what
    // is in the item list.
    return registerCreatedItem(new CBlock, withSelectables, position, id, innerId);
}

// The blocks come in the order getItemList gives them.
QVector<CItem*> CPlot3DSimulation::getItemListSorted() const
{
    return getItemList(PLOT3DItemTypeBlock);
}

qint64 CPlot3DSimulation::getBlockId(qint64 blockIndex) const
{
    // With several blocks of one index the first is returned. Ask with an index of 0 or more,
    // since -1 also matches a block that has no file index.
    for (CItem* item : getItemList(PLOT3DItemTypeBlock))
        if (item->getParameterInt("Grid.FileIndex", -1) == blockIndex)
            return item->getId();
    return -1;
}

qint64 CPlot3DSimulation::createBlock(const QString& fileName, qint64 blockIndex, const IVector3D& dimension)
{
    // No selectables yet: the block has no grid at this point, and the rebuild creates them after
    // registering it.
    const qint64 id = createItem(PLOT3DItemTypeBlock, -1, false, -1, -1, 0);
    auto* block = dynamic_cast<CBlock*>(getItem(id, -1));
    // The cast of a null item is null as well, so a failed creation also ends here.
    if (!block)
        return -1;
    StructuredBlockGrid::describeBlock(*block, fileName, blockIndex, dimension);
    return id;
}

// ---------------------------------------------------------------- surfaces

void CPlot3DSimulation::createSurface(qint64 viewId)
{
    const qint64 defaultFace = Preferences()->getParameterInt("Data.DefaultFace", 4);
    // The choice is complete before the first surface is made, because selecting a new surface
    // changes the selection it is read from.
    QVector<QPair<qint64, qint64>> choice;
    CSelectableManager* manager = SelectableManager();
    for (ISelectable* block : manager->getSelectedSelectableList(viewId, getId(), Plot3DMask::Blocks))
        choice.append({block->getItemId(), defaultFace});
    for (ISelectable* selectable : manager->getSelectedSelectableList(viewId, getId(), Plot3DMask::Faces)) {
        // A selectable of another class gives no face and is skipped by the check below.
        const auto* face = dynamic_cast<const CSurfaceSelectable*>(selectable);
        const QPair<qint64, qint64> pair(selectable->getItemId(), face ? face->getFace() : -1);
        // A block gets one surface per face. If block 7 is selected and the default face is 4,
        // selecting face 4 of block 7 as well adds nothing.
        if (face && !choice.contains(pair))
            choice.append(pair);
    }
    for (const QPair<qint64, qint64>& entry : choice) {
        // A face outside the six has no plane to show.
        if (entry.second < Face_Imin || entry.second > Face_Kmax)
            continue;
        auto* surface =
            new CSurfaceSelectable(Plot3DMask::Surfaces, getId(), viewId, entry.first, Face_e(entry.second), true);
        const CItem* block = getItem(entry.first, -1);
        // A block without a main selectable in this view leaves the surface without a parent.
        if (ISelectable* main = block ? block->getMainSelectable(viewId) : nullptr)
            surface->setParentSelectable(main, true);
        // Only a single new surface is opened and selected; with several, the selection stays as
        // it was.
        if (choice.size() == 1) {
            surface->doubleClicked();
            manager->selectOnly(viewId, getId(), surface);
        }
        surface->setDisplayType(DisplayType_Wireframe, false);
    }
    // One refresh after the loop serves all new surfaces.
    WidgetManager()->refreshView(viewId, false, true);
}
