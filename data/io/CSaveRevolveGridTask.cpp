/*
 * Passes flat grids, an axis and a section count to CGridFileWriter on a pool worker and gives
 * back the writer's status as the result of the work.
 */
#include "data/io/CSaveRevolveGridTask.h"

#include "data/io/CGridFileWriter.h"

CSaveRevolveGridTask::CSaveRevolveGridTask(CTaskCreator* creator, const QString& fileName, FileType_e type,
                                           const QVector<IGrid*>& grids, Axis_e axis, qint64 sections)
    : CTask(creator), m_FileName(fileName), m_eType(type), m_Grids(grids), m_eAxis(axis), m_nSections(sections)
{
}

void CSaveRevolveGridTask::Start()
{
    // The lambda captures only this, and the grids are held as plain pointers, so both must
    // outlive the writing.
    startWork([this] { return SaveGrids(); });
    m_bAborted = false;
}

void CSaveRevolveGridTask::Abort()
{
    m_bAborted = true;
}

void CSaveRevolveGridTask::EnableProgressDialog()
{
    CTask::EnableProgressDialog();
    setLabelText(QStringLiteral("Saving grids"));
}

TaskStatus_e CSaveRevolveGridTask::SaveGrids()
{
    return CGridFileWriter::writeRevolved(m_FileName, m_eType, m_Grids, m_eAxis, m_nSections, m_bAborted);
}
