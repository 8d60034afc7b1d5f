/*
 * Hands back and records what others supply: stored range pairs, and the file names and indexes
 * that identify the values.
 */
#include "data/solution/CUnstructredSolution.h"

CUnstructredSolution::CUnstructredSolution() = default;

CUnstructredSolution::~CUnstructredSolution() = default;

QPair<double, double> CUnstructredSolution::getRange(Axis_e component, bool)
{
    // The calculate flag is ignored, so the caller gets the pair last stored even when asking for
    // a computation.
    return qMakePair(m_Range[component][0], m_Range[component][1]);
}

void CUnstructredSolution::setData(const QStringList& fileNames, const QString& fileName, const qint64& fileIndex,
                                   const qint64& variableIndex)
{
    m_FileNameList = fileNames;
    m_FileName = fileName;
    m_nFileIndex = fileIndex;
    m_nVariableIndex = variableIndex;
}
