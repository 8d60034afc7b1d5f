#pragma once

#include "core/Axis.h"
#include "data/task/CTask.h"
#include "data/grid/FileType.h"

#include <QString>
#include <QVector>

class IGrid;

// Writes flat grids revolved about a coordinate axis to a PLOT3D grid file.
class CSaveRevolveGridTask : public CTask
{
    Q_OBJECT

public:
    CSaveRevolveGridTask(CTaskCreator* creator, const QString& fileName, FileType_e type,
                         const QVector<IGrid*>& grids, Axis_e axis, qint64 sections);

    // Runs the writing on a pool worker and waits as the task's flags say.
    void Start() override;
    // Asks the writing to stop before the next grid.
    void Abort() override;
    // Shows the progress indicator, labelled "Saving grids".
    void EnableProgressDialog() override;

    // The work: writes the file and gives its status.
    TaskStatus_e SaveGrids();

private:
    QString m_FileName;
    FileType_e m_eType;
    QVector<IGrid*> m_Grids;
    Axis_e m_eAxis;
    qint64 m_nSections;
};
