#pragma once

#include "core/IVector3D.h"
#include "data/task/CTask.h"
#include "data/grid/FileType.h"

#include <QString>
#include <QVector>

class IGrid;

// Writes grids, each cut to an IJK range, to a PLOT3D grid file.
class CSaveGridTask : public CTask
{
    Q_OBJECT

public:
    CSaveGridTask(CTaskCreator* creator, const QString& fileName, FileType_e type, const QVector<IGrid*>& grids,
                  const QVector<IVector3D>& minimum, const QVector<IVector3D>& maximum);

    // Runs the writing on a pool worker and blocks until it has finished.
    void Start() override;
    // Runs the writing on the calling thread and gives its status; nothing is reported.
    TaskStatus_e StartNow();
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
    QVector<IVector3D> m_Minimum;
    QVector<IVector3D> m_Maximum;
};
