#pragma once

#include "core/Axis.h"
#include "core/IVector3D.h"
#include "data/grid/FileType.h"
#include "data/task/TaskStatus.h"

#include <QString>
#include <QVector>

#include <atomic>

class IGrid;

// Writes PLOT3D grid files. Whatever the kind says about blocks and
// dimension, the file always holds the block count, three dimensions per
// block and three coordinate arrays per block, without blanking values: the
// kind chooses only unformatted or binary records and the precision. Files
// are written through a save file and appear only when every write succeeded.
class CGridFileWriter
{
public:
    // Writes each grid cut to its IJK range (entry g of the lists, else the whole block).
    // TaskFailed for an unwritable file, a failed write, a range that is empty or leaves the block,
    // or a record longer than a record marker can state; TaskAborted when aborted before a grid.
    static TaskStatus_e write(const QString& fileName, FileType_e type, const QVector<IGrid*>& grids,
                              const QVector<IVector3D>& minimum, const QVector<IVector3D>& maximum,
                              const std::atomic<bool>& aborted);
    // Writes each flat grid revolved about the axis into sections + 1 stations. TaskFailed also for a
    // grid that is not flat in exactly one direction or a section count that is not a positive
    // multiple of 4; TaskMemoryRefused when the revolved coordinates cannot be made.
    static TaskStatus_e writeRevolved(const QString& fileName, FileType_e type, const QVector<IGrid*>& grids,
                                      Axis_e axis, qint64 sections, const std::atomic<bool>& aborted);
};
