// CDravoSimulation: zones made from the blocks of PLOT3D grid files, and the
// zones' grids written back into one PLOT3D grid file.

#include "modules/dravo/model/CDravoSimulation.h"

#include "data/grid/IGrid.h"
#include "data/io/CGridIO.h"
#include "data/io/registry/CGridManager.h"
#include "framework/CDisposer.h"
#include "framework/CSelectableManager.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "modules/common/StructuredBlockGrid.h"
#include "modules/dravo/model/CZone.h"
#include "modules/dravo/module/DravoMasks.h"
#include "ui/dialogs/CFileBrowser.h"
#include "ui/dialogs/CListDialog.h"

#include <QCoreApplication>
#include <QFileInfo>

// Counts blocks as the entries of the file's dimension list, the same list importPlot3D checks
// block indexes against.
qint64 getGridBlockCount(const QString& path)
{
    return CGridIO::getGridDimensionList(path).size();
}

// Works in passes: settle which blocks to take, create the zones, copy data from linked items,
// then work out handedness and make selectables. Each early return comes before the first
// createZone, so a cancelled or refused import adds no zones.
bool CDravoSimulation::importPlot3D()
{
    const QStringList files = CFileBrowser::getOpenFileNames(
        nullptr, QCoreApplication::translate("Dravo", "Select grid file(s)"), QString(),
        QCoreApplication::translate("Dravo", "Grid Files (*.xyz *.x);; All Files (*)"));
    if (files.isEmpty())
        return false;
    // Runs parallel to files: dimensions.at(f) belongs to files.at(f), and blocks below is filled
    // in the same order.
    QVector<QVector<IVector3D>> dimensions;
    for (const QString& file : files)
        dimensions.append(CGridIO::getGridDimensionList(file));

    QVector<QVector<qint64>> blocks;
    // With a single file the user picks the blocks in a dialog. With several files every block is
    // taken, so files with 2 and 3 blocks give {0, 1} and {0, 1, 2}, five zones in file order.
    if (files.size() == 1) {
        blocks.append(CListDialog::importGridsFromFile(files.first()));
        if (blocks.first().isEmpty())
            return false;
    } else {
        for (const QVector<IVector3D>& list : dimensions) {
            // One file without dimensions refuses the whole selection, not just that file.
            if (list.isEmpty())
                return false;
            QVector<qint64> all;
            for (qint64 block = 0; block < list.size(); ++block)
                all.append(block);
            blocks.append(all);
        }
    }

    QVector<qint64> zoneIds;
    for (int f = 0; f < files.size(); ++f)
        for (qint64 block : blocks.at(f)) {
            // A block the dialog named outside the file's list has no dimension: no zone.
            if (block < 0 || block >= dimensions.at(f).size()) {
                zoneIds.append(-1);
                continue;
            }
            zoneIds.append(createZone(files.at(f), block, dimensions.at(f).at(int(block))));
        }
    // Runs after all zones exist. A zone whose occurrence list holds more than itself takes over
    // the data of the first occurrence, unless it is that first one.
    for (qint64 id : zoneIds) {
        CItem* zone = getItem(id, -1);
        if (!zone)
            continue;
        const QVector<CItem*> linked = getItemOccurrencesList(id, true);
        if (linked.size() > 1 && linked.first() != zone)
            zone->copyItemData(linked.first());
    }
    QVector<CZone*> made;
    for (qint64 id : zoneIds)
        if (auto* zone = dynamic_cast<CZone*>(getItem(id, -1)))
            made.append(zone);
    // Handedness is worked out in one call for all new zones, and before their selectables are
    // made. That is why createZone asks createItem for no selectables.
    CZone::calcIsRightHand(made);
    for (CZone* zone : made)
        zone->createSelectable(-1);
    return true;
}

// Returns the id of the new zone, or -1 when no CZone can be found under it. The caller has to
// make the selectables.
qint64 CDravoSimulation::createZone(const QString& path, qint64 blockIndex, const IVector3D& dimension)
{
    const qint64 id = createItem(ItemTypeZone, -1, false, -1, -1, 0);
    auto* zone = dynamic_cast<CZone*>(getItem(id, -1));
    if (!zone)
        return -1;
    StructuredBlockGrid::describeBlock(*zone, path, blockIndex, dimension);
    return id;
}

bool CDravoSimulation::exportPlot3D(qint64 viewId, QString path, bool selectedOnly)
{
    QVector<qint64> zoneIds;
    // An empty selection falls back to all zones, just as selectedOnly = false does.
    if (selectedOnly)
        for (ISelectable* zone : SelectableManager()->getSelectedSelectableList(viewId, getId(), DravoMask::Zones))
            zoneIds.append(zone->getItemId());
    if (zoneIds.isEmpty())
        zoneIds = getItemIdList(ItemTypeZone);
    if (zoneIds.isEmpty())
        return false;
    if (path.isEmpty()) {
        path = CFileBrowser::getSaveFileName(nullptr, QCoreApplication::translate("Dravo", "Select grid file"),
                                             QString(), QCoreApplication::translate("Dravo", "All Files (*)"));
        if (path.isEmpty())
            return false;
    }
    // Only a name without any suffix is extended: "wing" becomes "wing.x", while "wing.xyz" stays
    // as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path = QStringLiteral("%1.x").arg(path);
    return exportPlot3D(path, zoneIds, FileType_Plot3DGrid, 0.0, true);
}

bool CDravoSimulation::exportPlot3D(const QString& path, const QVector<qint64>& zoneIds, FileType_e fileType,
                                    double time, bool transformed)
{
    // Declared before the loop so that it outlives the Write call below, which still needs the
    // grids handed to it.
    CDisposer disposer;
    QVector<IGrid*> grids;
    for (qint64 id : zoneIds) {
        IGrid* grid = transformed ? GridManager()->getTransformGrid(getId(), id, time)
                                  : GridManager()->getGrid(getId(), id, -1, time);
        disposer.append(grid);
        // Zone i stands as block i of the file: a missing grid would shift every later block.
        if (!grid) {
            // The item may be gone as well, in which case the message names the bare id.
            const CItem* zone = getItem(id, -1);
            showMessage(PromptCritical, QCoreApplication::translate("Dravo", "Export Error"),
                        QCoreApplication::translate("Dravo", "The grid of zone %1 cannot be read. Nothing was written.")
                            .arg(zone ? zone->getFullName() : QString::number(id)));
            return false;
        }
        grids.append(grid);
    }
    CGridIO writer;
    return writer.Write(path, fileType, grids, {}, {});
}
