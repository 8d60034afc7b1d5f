// CPlot3DSimulation: the blocks written back as one PLOT3D grid file.

#include "modules/plot3d/model/CPlot3DSimulation.h"

#include "data/grid/IGrid.h"
#include "data/io/CGridIO.h"
#include "data/io/registry/CGridManager.h"
#include "framework/CDisposer.h"
#include "framework/CSelectableManager.h"
#include "framework/ISelectable.h"
#include "modules/plot3d/model/Plot3DItemTypes.h"
#include "modules/plot3d/model/Plot3DMasks.h"
#include "ui/dialogs/CFileBrowser.h"

#include <QCoreApplication>
#include <QFileInfo>

bool CPlot3DSimulation::exportPlot3D(qint64 viewId, const QString& fileName, bool selectedOnly)
{
    QVector<qint64> blockIds;
    if (selectedOnly)
        for (ISelectable* block : SelectableManager()->getSelectedSelectableList(viewId, getId(), Plot3DMask::Blocks))
            blockIds.append(block->getItemId());
    // With no block selected the export falls back to all blocks, even when only the selection was
    // asked for.
    if (blockIds.isEmpty())
        blockIds = getItemIdList(PLOT3DItemTypeBlock);
    if (blockIds.isEmpty())
        return false;
    QString path = fileName;
    if (path.isEmpty()) {
        path = CFileBrowser::getSaveFileName(nullptr, QStringLiteral("Select grid file"), QString(),
                                             QCoreApplication::translate("CPlot3DSimulation", "All Files (*)"));
        if (path.isEmpty())
            return false;
    }
    // "wing" becomes "wing.x", while "wing.v2" already has a suffix and is kept.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".x");
    // The blocks are written as they are placed at time 0.
    return exportPlot3D(path, blockIds, FileType_Plot3DGrid, 0.0, true);
}

bool CPlot3DSimulation::exportPlot3D(const QString& fileName, const QVector<qint64>& blockIds, FileType_e type,
                                     double time, bool placed)
{
    CDisposer disposer;
    QVector<IGrid*> grids;
    for (qint64 id : blockIds) {
        IGrid* grid = placed ? GridManager()->getTransformGrid(getId(), id, time)
                             : GridManager()->getGrid(getId(), id, -1, time);
        // A block without a grid at this time is left out, so the file can hold fewer blocks than
        // ids were given.
        if (!grid)
            continue;
        disposer.append(grid);
        grids.append(grid);
    }
    CGridIO writer;
    const bool written = writer.Write(fileName, type, grids, {}, {});
    // The disposer holds the same grids the writer was given as plain pointers, so they may be
    // released only after Write has returned.
    disposer.disposeSelf();
    return written;
}
