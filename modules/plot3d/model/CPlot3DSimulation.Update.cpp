// CPlot3DSimulation: the rebuild of blocks, grids, solutions, file variables
// and time codes from a file choice.

#include "modules/plot3d/model/CPlot3DSimulation.h"

#include "data/io/CGridIO.h"
#include "data/io/CSolutionIO.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/variable/CVariableManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IAnalyzeItemService.h"
#include "framework/IItemSelectable.h"
#include "framework/IPrompt.h"
#include "modules/common/FileVariables.h"
#include "modules/common/ItemPlacement.h"
#include "modules/plot3d/model/CBlock.h"
#include "modules/plot3d/model/Plot3DItemTypes.h"

#include <QHash>
#include <QStringList>

namespace
{
// The format version the data filters and analysis items are saved and loaded back with.
const double g_dFilterVersion = 1.7;

// The files of one pack and the time code of each: its numbered series when series are read
// and it has one, else its one file at time -1.
struct SSeries
{
    // Both lists have the same length, and entry n of one belongs to entry n of the other.
    QStringList files;
    QVector<qint64> timeCodes;
};

SSeries seriesOf(const CDataPack& pack, bool readTransient)
{
    SSeries series;
    // A missing flag counts as transient; with no lists in the pack either, the series then comes
    // out empty.
    if (readTransient && pack.getParameterBool("IsTransient", true)) {
        const QStringList files = pack.getParameterStringList("TransientFileList", QStringList());
        const QVector<long long> codes = pack.getParameterIntList("TransientTimeCodeList", QVector<long long>());
        // Lists of unequal length are cut to the shorter one, so no file is left without a time
        // code.
        for (int n = 0; n < files.size() && n < codes.size(); ++n) {
            series.files.append(files.at(n));
            series.timeCodes.append(codes.at(n));
        }
    } else {
        series.files.append(pack.getParameterString("FileName", QString()));
        series.timeCodes.append(-1);
    }
    return series;
}

// Whether each file is among the names (exact comparison).
QVector<bool> presentFlags(const QStringList& files, const QStringList& names)
{
    // The flags keep the order of the files, so a loop over the files can use its own index on
    // them.
    QVector<bool> flags;
    for (const QString& file : files)
        flags.append(names.contains(file));
    return flags;
}

} // namespace

// Decides whether the present blocks can survive a rebuild. The full dimension list of the last
// rebuild must be equal, and each block must match the entry at its own file index.
bool CPlot3DSimulation::isSameBlockDimensions(const QVector<IVector3D>& dimensions) const
{
    if (!m_BuiltGridDimensions.isEmpty() && m_BuiltGridDimensions != dimensions)
        return false;
    // Blocks read from a file before any rebuild in this run are held to their own dimensions.
    for (CItem* item : getItemList(PLOT3DItemTypeBlock)) {
        // A block without a file index reads as -1 and counts as different. So does a block with
        // index 2 when the file now has two grids, as the valid indices are then 0 and 1.
        const qint64 index = item->getParameterInt("Grid.FileIndex", -1);
        if (index < 0 || index >= dimensions.size() || dimensions.at(int(index)) != item->getGridDimension())
            return false;
    }
    return true;
}

// Turns the file choice into blocks, grids and solutions. The choice is gathered and checked
// first, then the analysis state is saved, outdated blocks go, the registries are updated, missing
// data is registered, and the choice is stored before the analysis state is loaded back. Blocks
// are kept where the dimensions allow it, so their ids and placements survive. The result is true
// on both paths, including the one where the grid file could not be read, so callers cannot learn
// of that from it.
bool CPlot3DSimulation::updateComputationalData(CDataPack gridPack, CDataPack qPack, QVector<CDataPack> functionPacks,
                                                bool readTransient)
{
    const qint64 simulationId = getId();

    // Gathering the choice.
    const QString gridFile = gridPack.getParameterString("FileName", QString());
    const QVector<IVector3D> dimensions = gridPack.getParameterIVector3DList("GridDimList", QVector<IVector3D>());
    // This check stands before any change to the simulation. An empty file name passes it: without
    // dimensions no index is kept, and all existing blocks are removed below.
    if (!gridFile.isEmpty() && dimensions.isEmpty()) {
        // The grid file is gone or no longer a grid: the simulation keeps its blocks and choice.
        Prompt().message(nullptr, PromptCritical, QStringLiteral("Grid File"),
                         QStringLiteral("The grid file %1 could not be read; the simulation was left as it was")
                             .arg(gridFile),
                         PromptButton::Ok);
        return true;
    }
    QVector<qint64> blockIndices;
    QStringList dropped;
    for (long long index : gridPack.getParameterIntList("FileIndexList", QVector<long long>())) {
        // Indices count from 0 but are shown from 1. With three grids in the file, the list 0, 2,
        // 5 keeps 0 and 2 and reports block 6 as removed.
        if (index >= 0 && index < dimensions.size())
            blockIndices.append(index);
        else
            dropped.append(QString::number(index + 1));
    }
    if (!dropped.isEmpty())
        Prompt().message(nullptr, PromptWarning, QStringLiteral("Grid File"),
                         QStringLiteral("The grid file %1 has no block %2 any more; the block was removed")
                             .arg(gridFile, dropped.join(QStringLiteral(", "))),
                         PromptButton::Ok);

    const SSeries grids = seriesOf(gridPack, readTransient);
    const FileType_e gridType = CGridIO::getFileType(gridFile, true, true);
    const bool iblank = CGridIO::isIBlank(gridType);
    const QString qFile = qPack.getParameterString("FileName", QString());
    // A Q file that is not valid takes no part in the rebuild, but its name is still stored below,
    // so a later refresh tries it again.
    const bool hasQ = qPack.getParameterBool("IsValid", true) && !qFile.isEmpty();
    const bool is3D = hasQ && CSolutionIO::is3DFile(CSolutionIO::getFileType(qFile));
    const SSeries qs = hasQ ? seriesOf(qPack, readTransient) : SSeries();

    // Grid files are listed as solution files too, because their coordinates and blanking values
    // are registered as solutions further down. The codes must be joined in the same order as the
    // files.
    QStringList solutionFiles = qs.files + grids.files;
    QVector<qint64> solutionCodes = qs.timeCodes + grids.timeCodes;
    QVector<SSeries> functions;
    QStringList functionFiles;
    QVector<qint64> variableCounts;
    QVector<QStringList> variableNames;
    for (const CDataPack& pack : functionPacks) {
        const SSeries series = seriesOf(pack, readTransient);
        functions.append(series);
        solutionFiles += series.files;
        solutionCodes += series.timeCodes;
        const QString name = pack.getParameterString("FileName", QString());
        functionFiles.append(name);
        // The count is taken from the named file and used for each file of its series.
        variableCounts.append(CSolutionIO::getSolutionCount(name));
        variableNames.append(pack.getParameterStringList("VariableNameList", QStringList()));
    }
    // A grid file holds X, Y (and Z in 3-D), then its blanking values: a 2-D file has no Z, and
    // its blanking is its third variable.
    QStringList gridVariables{QStringLiteral("X"), QStringLiteral("Y")};
    if (CGridIO::is3D(gridType))
        gridVariables.append(QStringLiteral("Z"));
    // Taken before "Hole" is added, so blanking is not counted as a coordinate. A 3-D file with
    // blanking has 3 coordinates and its hole at index 3; a 2-D one has 2 coordinates and its hole
    // at index 2.
    const qint64 coordinateCount = gridVariables.size();
    const qint64 holeIndex = iblank ? gridVariables.size() : -1;
    if (iblank)
        gridVariables.append(QStringLiteral("Hole"));
    // The Q file's own type decides here, not the grid's: five values in 3-D, four in 2-D, where
    // RW is absent.
    const QStringList qVariables = is3D ? QStringList{"R", "RU", "RV", "RW", "RE"} : QStringList{"R", "RU", "RV", "RE"};

    // Preparing the rebuild.
    const bool same = isSameBlockDimensions(dimensions);
    // Filters and analysis items are saved while the old blocks and variables still exist, and are
    // loaded back at the very end.
    const QByteArray dataFilters = AnalyzeItemService().saveDataFilters();
    const QByteArray analyzeItems = AnalyzeItemService().saveAnalyzeItems();
    clearTimeCodes();
    // Drawing stays blocked until the matching call with false near the end. An early return added
    // in between would leave the views blocked.
    WidgetManager()->blockSimulationViewDrawing(simulationId, true);
    // With other dimensions no block can be reused, so all of them go and the loop below creates
    // each one anew.
    if (!same)
        releaseMemory();
    // The ids are collected first, as removing blocks while walking the item list would change the
    // list under the loop.
    QVector<QPair<qint64, qint64>> removed;
    for (const CItem* block : getItemList(PLOT3DItemTypeBlock))
        if (!blockIndices.contains(block->getParameterInt("Grid.FileIndex", -1)))
            removed.append(qMakePair(block->getId(), qint64(-1)));
    removeItems(removed);
    GridManager()->updateSimulationGrids(simulationId, grids.files, grids.timeCodes);
    SolutionManager()->updateSimulationSolutions(simulationId, solutionFiles, solutionCodes);

    // Asked only after both registry updates, so the presence flags below show what the registries
    // hold now.
    const QVector<qint64> blockIds = getItemIdList(PLOT3DItemTypeBlock);
    // One kept block stands for all of them, as a rebuild registers the same files for each block.
    // Without a kept block the name lists are empty and all flags are false.
    const qint64 reference = blockIds.isEmpty() ? -1 : blockIds.first();
    const QStringList gridNames =
        reference == -1 ? QStringList() : GridManager()->getItemGridNameList(simulationId, reference);
    const QStringList solutionNames =
        reference == -1 ? QStringList() : SolutionManager()->getItemSolutionNameList(simulationId, reference);
    const QVector<bool> gridPresent = presentFlags(grids.files, gridNames);
    const QVector<bool> qPresent = presentFlags(qs.files, solutionNames);
    QVector<QVector<bool>> functionPresent;
    for (const SSeries& series : functions)
        functionPresent.append(presentFlags(series.files, solutionNames));

    // Building the blocks: each file index takes the first block of that index, as getBlockId finds it.
    QHash<qint64, qint64> blockOfIndex;
    for (const CItem* block : getItemList(PLOT3DItemTypeBlock)) {
        const qint64 index = block->getParameterInt("Grid.FileIndex", -1);
        if (!blockOfIndex.contains(index))
            blockOfIndex.insert(index, block->getId());
    }
    const IVector3D offset(1, 1, 1);
    for (qint64 b : blockIndices) {
        qint64 blockId = blockOfIndex.value(b, -1);
        const IVector3D dimension = dimensions.at(int(b));
        // A new block needs all files registered, whatever the flags say; a kept one needs only
        // the files that are not present yet.
        const bool isNew = blockId == -1;
        if (isNew) {
            blockId = createBlock(QString(), b, dimension);
            if (CItem* block = getItem(blockId, -1)) {
                // File index 0 is shown as "Block 1".
                block->setName(QStringLiteral("Block %1").arg(b + 1), 0);
                blockOfIndex.insert(b, blockId);
            }
        }
        // The first values of a grid file are the block's coordinates.
        const auto registerValues = [&](const QString& file, qint64 code, const QStringList& names, qint64 count,
                                        qint64 hole, qint64 coordinates) {
            // v is at once the position of the value in the file, the index of its name and, below
            // the coordinate count, its axis. A hole of -1 matches no value, and a coordinate
            // count of 0 sets no axis.
            for (qint64 v = 0; v < count; ++v) {
                const QString name = v < names.size() ? names.at(int(v)) : QString();
                const qint64 variable = FileVariables::findOrMake(simulationId, name, VariablePosition_Nodes, v == hole);
                if (v < coordinates)
                    FileVariables::setCoordinateAxis(variable, int(v));
                SolutionManager()->addSolution(simulationId, blockId, variable, file, b, v, double(code), dimension,
                                               offset, false);
            }
        };
        for (int j = 0; j < grids.files.size(); ++j) {
            // The code is added before the skip below, because clearTimeCodes emptied the list and
            // files that are already present must appear in it again. The same holds for the Q and
            // function files.
            addTimeCode(double(grids.timeCodes.at(j)), grids.timeCodes.at(j));
            if (!isNew && gridPresent.at(j))
                continue;
            GridManager()->addGrid(simulationId, blockId, 0, grids.files.at(j), b, double(grids.timeCodes.at(j)),
                                   dimension, offset);
            // A grid file serves twice: as the geometry just added and as the source of the
            // coordinate and blanking variables.
            registerValues(grids.files.at(j), grids.timeCodes.at(j), gridVariables, gridVariables.size(), holeIndex,
                           coordinateCount);
        }
        for (int i = 0; i < qs.files.size(); ++i) {
            addTimeCode(double(qs.timeCodes.at(i)), qs.timeCodes.at(i));
            if (!isNew && qPresent.at(i))
                continue;
            registerValues(qs.files.at(i), qs.timeCodes.at(i), qVariables, qVariables.size(), -1, 0);
        }
        for (int k = 0; k < functions.size(); ++k) {
            QStringList names = variableNames.at(k);
            // Missing names are filled up to the variable count. A second function file with four
            // variables and two names gets "F2.3" and "F2.4". Names beyond the count are not used.
            for (qint64 v = names.size(); v < variableCounts.at(k); ++v)
                names.append(QStringLiteral("F%1.%2").arg(k + 1).arg(v + 1));
            for (int i = 0; i < functions.at(k).files.size(); ++i) {
                const qint64 code = functions.at(k).timeCodes.at(i);
                addTimeCode(double(code), code);
                if (!isNew && functionPresent.at(k).at(i))
                    continue;
                registerValues(functions.at(k).files.at(i), code, names, variableCounts.at(k), -1, 0);
            }
        }
        // Grids registered now (an opened simulation's, a new time's) stand where the block is placed.
        if (const CItem* block = getItem(blockId, -1))
            ItemPlacement::placeGrids(*block);
    }

    // Storing the choice.
    setParameter("IsReadTransient", readTransient, false);
    setGridFile(gridFile);
    // The checked list is stored, so a block dropped above is not asked for again at the next
    // refresh.
    setGridFileIndexList(blockIndices);
    setQFile(qFile);
    setFunctionFileList(functionFiles);
    setFunctionVariableNameList(variableNames);
    // The next rebuild compares its dimensions with these.
    m_BuiltGridDimensions = dimensions;

    // Finishing.
    initializeQBaseVariables(QString());
    // Time index 0 can be resolved only now that the loop has filled the time codes again. Views
    // still at -1 move to that first time; a view already at another time keeps it.
    const double first = TimeIndexToTimeCode(0.0);
    for (qint64 viewId : SimulationManager()->getSimulationViewIdList(simulationId))
        if (SimulationManager()->getSimulationTimeCode(viewId, simulationId, true) == -1.0)
            SimulationManager()->setSimulationTimeCode(viewId, simulationId, first);
    // createBlock makes its blocks without selectables, so these are created here, once grids and
    // solutions are registered.
    for (qint64 id : getItemIdList(PLOT3DItemTypeBlock))
        if (const CItem* block = getItem(id, -1))
            block->createSelectable(-1);
    // The selectable list is copied for the loop, so a refresh that adds or removes selectables
    // cannot disturb the iteration.
    for (qint64 viewId : SimulationManager()->getViewIdList())
        for (ISelectable* selectable :
             QVector<ISelectable*>(SelectableManager()->getAllSimulationSelectableList(viewId, simulationId)))
            if (IItemSelectable* own = itemSelectable(selectable))
                own->refresh();
    // Released only when blocks, time codes and selectables fit together again, so no view draws a
    // half-built state.
    WidgetManager()->blockSimulationViewDrawing(simulationId, false);
    VariableManager()->clearUnusedVariables(simulationId);
    // Views keep their ids through a rebuild, so the same list is passed for both arguments when
    // the filters are loaded.
    const QVector<qint64> viewIds = SimulationManager()->getViewIdList();
    AnalyzeItemService().loadDataFilters(dataFilters, viewIds, viewIds, g_dFilterVersion);
    AnalyzeItemService().loadAnalyzeItems(analyzeItems, g_dFilterVersion);
    SimulationManager()->SlotSimulationTransientChanged(simulationId);
    return true;
}
