/*
 * Adds a level per variable above the block handling of CItemGrid, with solution ids stored in
 * place of grid ids. Calls find the variable's record in m_Blocks and pass the work to it; the
 * adding calls create the record when it is absent. Inner ids play no part here: entries are
 * stored and looked up with -1. Additions widen the item's time range, and removals rebuild it
 * from the series upwards.
 */
#include "data/io/registry/CItemSolution.h"

#include "data/io/registry/CTimeSeries.h"

int CItemSolution::getVariableIndex(const qint64& variable)
{
    // Called for its side effect of appending an absent variable, so that indexOf then finds it.
    // The position holds until a variable is removed.
    m_Blocks.get(variable);
    return m_Blocks.indexOf(variable);
}

qint64 CItemSolution::getInnerId(const qint64& variable, const IVector3D& dimension, const IVector3D& offset)
{
    return m_Blocks.get(variable).getInnerId(dimension, offset);
}

qint64 CItemSolution::addSolution(const qint64& variable, const qint64& blockId, const qint64& solutionId,
                                  const double& time)
{
    const qint64 replaced = m_Blocks.get(variable).addGrid(-1, blockId, solutionId, time);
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
    for (int v = 0; v < m_Blocks.size(); ++v) {
        // The first call of ids() or records() closes the slots of dropped records, which makes v,
        // counted up to size(), a valid position in both lists.
        if (variable == -1 || m_Blocks.ids().at(v) == variable)
            result += m_Blocks.records().at(v).getIdDataList(-1, time, exact, true);
    }
    return result;
}

double CItemSolution::getTime(qint64 variable, double time, bool& same) const
{
    // An unknown variable gives -1 with same left true.
    return m_Blocks.findTime(variable, same, [time](const CItemGrid& blocks, bool& blocksSame) {
        return blocks.getTime(time, blocksSame);
    });
}

bool CItemSolution::hasSolution(qint64 variable) const
{
    const CItemGrid* blocks = m_Blocks.find(variable);
    if (!blocks)
        return false;
    // A block made by getInnerId has no entries until one is added, so having blocks is not
    // enough. Here -1 is looked up as a plain id and does not stand for every variable.
    for (const CInnerGrid& series : blocks->series()) {
        if (series.count() > 0)
            return true;
    }
    return false;
}

QVector<qint64> CItemSolution::removeSolution(qint64 variable)
{
    // The keep test refuses each record, so a variable goes even when it had no entries to give
    // back.
    const QVector<qint64> removed = m_Blocks.takeFrom(
        variable, [](CItemGrid& blocks) { return blocks.removeGrid(-1); }, [](const CItemGrid&) { return false; });
    updateTimeRange();
    return removed;
}

bool CItemSolution::removeSolutionId(qint64 solutionId)
{
    // Stops at the first variable that holds the id; that variable stays as long as it has another
    // block.
    if (!m_Blocks.takeFirst([solutionId](CItemGrid& blocks) { return blocks.removeGridId(solutionId); },
                            [](const CItemGrid& blocks) { return blocks.blockCount() > 0; }))
        return false;
    updateTimeRange();
    return true;
}

void CItemSolution::updateTimeRange()
{
    m_dMinimum = -1.0;
    m_dMaximum = -1.0;
    // Each variable's range is recomputed before it is read, because the item's range is folded
    // from those results.
    for (CItemGrid& blocks : m_Blocks.records()) {
        blocks.updateTimeRange();
        CTimeSeries::widen(m_dMinimum, m_dMaximum, blocks.getMinimumTime());
        CTimeSeries::widen(m_dMinimum, m_dMaximum, blocks.getMaximumTime());
    }
}

QPair<double, double> CItemSolution::getTimeRange(qint64 variable) const
{
    if (variable == -1)
        return qMakePair(m_dMinimum, m_dMaximum);
    const CItemGrid* blocks = m_Blocks.find(variable);
    if (!blocks)
        return qMakePair(-1.0, -1.0);
    return qMakePair(blocks->getMinimumTime(), blocks->getMaximumTime());
}
