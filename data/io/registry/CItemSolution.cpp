#include "data/io/registry/CItemSolution.h"

#include "data/io/registry/CTimeSeries.h"
#include "data/io/registry/KeyedRecords.h"

int CItemSolution::getVariableIndex(const qint64& variable)
{
    return recordIndex(m_VariableIds, m_Blocks, variable);
}

qint64 CItemSolution::getInnerId(const qint64& variable, const IVector3D& dimension, const IVector3D& offset)
{
    return m_Blocks[getVariableIndex(variable)].getInnerId(dimension, offset);
}

qint64 CItemSolution::addSolution(const qint64& variable, const qint64& blockId, const qint64& solutionId,
                                  const double& time)
{
    const qint64 replaced = m_Blocks[getVariableIndex(variable)].addGrid(-1, blockId, solutionId, time);
    CTimeSeries::widen(m_dMinimum, m_dMaximum, time);
    return replaced;
}

qint64 CItemSolution::addSolution(const qint64& variable, const IVector3D& dimension, const IVector3D& offset,
                                  const qint64& solutionId, const double& time)
{
    return addSolution(variable, getInnerId(variable, dimension, offset), solutionId, time);
}

QVector<DVector3D> CItemSolution::getSolutionIdList(qint64 variable, double time, bool exact) const
{
    QVector<DVector3D> result;
    for (int v = 0; v < m_VariableIds.size(); ++v) {
        if (variable == -1 || m_VariableIds.at(v) == variable)
            result += m_Blocks.at(v).getIdDataList(-1, time, exact, true);
    }
    return result;
}

double CItemSolution::getTime(qint64 variable, double time, bool& same) const
{
    same = true;
    double result = -1.0;
    for (int v = 0; v < m_VariableIds.size(); ++v) {
        if (variable != -1 && m_VariableIds.at(v) != variable)
            continue;
        bool blocksSame = true;
        const double found = m_Blocks.at(v).getTime(time, blocksSame);
        if (CTimeSeries::foldTime(found, blocksSame, result, same))
            break;
    }
    return result;
}

bool CItemSolution::hasSolution(qint64 variable) const
{
    const int index = m_VariableIds.indexOf(variable);
    if (index < 0)
        return false;
    for (const CInnerGrid& series : m_Blocks.at(index).series()) {
        if (series.count() > 0)
            return true;
    }
    return false;
}

QVector<qint64> CItemSolution::removeSolution(qint64 variable)
{
    QVector<qint64> removed;
    for (int v = m_VariableIds.size() - 1; v >= 0; --v) {
        if (variable != -1 && m_VariableIds.at(v) != variable)
            continue;
        removed += m_Blocks[v].removeGrid(-1);
        m_VariableIds.remove(v);
        m_Blocks.remove(v);
    }
    updateTimeRange();
    return removed;
}

bool CItemSolution::removeSolutionId(qint64 solutionId)
{
    for (int v = 0; v < m_Blocks.size(); ++v) {
        if (!m_Blocks[v].removeGridId(solutionId))
            continue;
        if (m_Blocks.at(v).blockCount() == 0) {
            m_VariableIds.remove(v);
            m_Blocks.remove(v);
        }
        updateTimeRange();
        return true;
    }
    return false;
}

void CItemSolution::updateTimeRange()
{
    m_dMinimum = -1.0;
    m_dMaximum = -1.0;
    for (CItemGrid& blocks : m_Blocks) {
        blocks.updateTimeRange();
        CTimeSeries::widen(m_dMinimum, m_dMaximum, blocks.getMinimumTime());
        CTimeSeries::widen(m_dMinimum, m_dMaximum, blocks.getMaximumTime());
    }
}

QPair<double, double> CItemSolution::getTimeRange(qint64 variable) const
{
    if (variable == -1)
        return qMakePair(m_dMinimum, m_dMaximum);
    const int index = m_VariableIds.indexOf(variable);
    if (index < 0)
        return qMakePair(-1.0, -1.0);
    return qMakePair(m_Blocks.at(index).getMinimumTime(), m_Blocks.at(index).getMaximumTime());
}
