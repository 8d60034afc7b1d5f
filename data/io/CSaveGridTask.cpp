/*
 * Hands a set of grids, with a lower and an upper IJK bound for each, to CGridFileWriter, on a
 * pool worker through Start or on the calling thread through StartNow.
 */
#include "data/io/CSaveGridTask.h"

#include "data/io/CGridFileWriter.h"

CSaveGridTask::CSaveGridTask(CTaskCreator* creator, const QString& fileName, FileType_e type,
                             const QVector<IGrid*>& grids, const QVector<IVector3D>& minimum,
                             const QVector<IVector3D>& maximum)
    : CTask(creator), m_FileName(fileName), m_eType(type), m_Grids(grids), m_Minimum(minimum), m_Maximum(maximum)
{
}

void CSaveGridTask::Start()
{
    // Makes startWork below block, so the abort flag is cleared only once the writing has ended.
    setWaitForFinished(true);
    startWork([this] { return SaveGrids(); });
    m_bAborted = false;
}

TaskStatus_e CSaveGridTask::StartNow()
{
    return SaveGrids();
}

void CSaveGridTask::Abort()
{
    m_bAborted = true;
}

void CSaveGridTask::EnableProgressDialog()
{
    CTask::EnableProgressDialog();
    setLabelText(QStringLiteral("Saving grids"));
}

TaskStatus_e CSaveGridTask::SaveGrids()
{
    return CGridFileWriter::write(m_FileName, m_eType, m_Grids, m_Minimum, m_Maximum, m_bAborted);
}
