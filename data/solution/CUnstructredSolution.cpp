#include "data/solution/CUnstructredSolution.h"

#include "data/solution/CSolution.h"
#include "data/solution/ISolutionRegistry.h"

CUnstructredSolution::CUnstructredSolution()
{
    for (auto& range : m_Range)
    {
        range[0] = CSolution::s_dUnset;
        range[1] = -CSolution::s_dUnset;
    }
}

CUnstructredSolution::~CUnstructredSolution() = default;

void CUnstructredSolution::Dispose()
{
    SolutionRegistry().disposeSolution(this);
}

QPair<double, double> CUnstructredSolution::getRange(Axis_e component, bool)
{
    return qMakePair(m_Range[component][0], m_Range[component][1]);
}

void CUnstructredSolution::setRange(Axis_e component, double minimum, double maximum)
{
    m_Range[component][0] = minimum;
    m_Range[component][1] = maximum;
}

void CUnstructredSolution::setData(const QStringList& fileNames, const QString& fileName, const qint64& fileIndex,
                                   const qint64& variableIndex)
{
    m_FileNameList = fileNames;
    m_FileName = fileName;
    m_nFileIndex = fileIndex;
    m_nVariableIndex = variableIndex;
}
