/*
 * Holds a simulation's solutions per item and, beside them, a list of variables with the time
 * range of each across the items. Entries and time lookups go from item to variable to block, each
 * level being a keyed record or a series. Additions extend the variable list and the ranges
 * directly. Removals change the items first and then call updateTimeRange, which rebuilds the
 * ranges bottom up and drops variables no longer held.
 */
#include "data/io/registry/CSimulationSolution.h"

#include "data/io/registry/CTimeSeries.h"

qint64 CSimulationSolution::addSolution(const qint64& item, const qint64& variable, const IVector3D& dimension,
                                        const IVector3D& offset, const qint64& solutionId, const double& time)
{
    const qint64 replaced = m_Items.get(item).addSolution(variable, dimension, offset, solutionId, time);
    int v = m_VariableIds.indexOf(variable);
    if (v < 0) {
        m_VariableIds.append(variable);
        // The range starts at the first time: 3 gives (3, 3), and a later 7 makes it (3, 7). A
        // static first entry gives (-1, -1), the same as a range with no times.
        m_VariableRanges.append(qMakePair(time, time));
    } else {
        CTimeSeries::widen(m_VariableRanges[v].first, m_VariableRanges[v].second, time);
    }
    CTimeSeries::widen(m_dMinimum, m_dMaximum, time);
    return replaced;
}

QVector<DVector3D> CSimulationSolution::getSolutionIdList(qint64 item, qint64 variable, double time,
                                                          bool exact) const
{
    QVector<DVector3D> result;
    for (int i = 0; i < m_Items.size(); ++i) {
        // The list follows item order, then variable order within the item; -1 for either id takes
        // in all of that level.
        if (item == -1 || m_Items.ids().at(i) == item)
            result += m_Items.records().at(i).getSolutionIdList(variable, time, exact);
    }
    return result;
}

double CSimulationSolution::getTime(qint64 variable, double time, qint64 item, bool& same) const
{
    // The same flag is worked out at each level: the item folds its variables, and findTime folds
    // the items' answers and flags.
    return m_Items.findTime(item, same, [variable, time](const CItemSolution& record, bool& recordSame) {
        return record.getTime(variable, time, recordSame);
    });
}

bool CSimulationSolution::hasSolution(qint64 variable) const
{
    for (const CItemSolution& item : m_Items.records()) {
        if (item.hasSolution(variable))
            return true;
    }
    return false;
}

QVector<qint64> CSimulationSolution::removeSolution(qint64 item, qint64 variable)
{
    // Noted apart from the ids taken, because an item can be dropped without giving any back, for
    // example when its variables had no entries.
    bool dropped = false;
    const QVector<qint64> removed = m_Items.takeFrom(
        item, [variable](CItemSolution& record) { return record.removeSolution(variable); },
        [&dropped](const CItemSolution& record) {
            // Runs after the item's removal, so the count is of the variables still left to it.
            const bool kept = record.variableCount() > 0;
            dropped = dropped || !kept;
            return kept;
        });
    // The ranges change only with what went: items going one after another (a closed
    // simulation's) each leave the others' as they were.
    if (!removed.isEmpty() || dropped)
        updateTimeRange();
    return removed;
}

bool CSimulationSolution::removeSolutionId(qint64 solutionId)
{
    // An item left without variables stays listed.
    if (!m_Items.takeFirst([solutionId](CItemSolution& record) { return record.removeSolutionId(solutionId); },
                           [](const CItemSolution&) { return true; }))
        return false;
    updateTimeRange();
    return true;
}

// Works upwards: items bring their own ranges up to date, then the variables' ranges and the
// simulation's are folded from them. Reading an item's range before its update would carry old
// times along.
void CSimulationSolution::updateTimeRange()
{
    m_dMinimum = -1.0;
    m_dMaximum = -1.0;
    for (CItemSolution& item : m_Items.records())
        item.updateTimeRange();
    // Variables keep their order; those no item holds any more leave the list.
    QVector<qint64> variables;
    QVector<QPair<double, double>> ranges;
    for (qint64 variable : m_VariableIds) {
        QPair<double, double> range(-1.0, -1.0);
        // Kept apart from the range, since a variable with only static entries has the range (-1,
        // -1) and must still stay listed.
        bool held = false;
        for (const CItemSolution& item : m_Items.records()) {
            if (!item.variableIds().contains(variable))
                continue;
            held = true;
            const QPair<double, double> own = item.getTimeRange(variable);
            // Both ends are folded in: items with (2, 5) and (4, 9) for the variable give (2, 9).
            CTimeSeries::widen(range.first, range.second, own.first);
            CTimeSeries::widen(range.first, range.second, own.second);
        }
        if (!held)
            continue;
        variables.append(variable);
        ranges.append(range);
    }
    // Both lists are replaced together, as a variable's position in one is used to read its range
    // in the other.
    m_VariableIds = variables;
    m_VariableRanges = ranges;
    for (const CItemSolution& item : m_Items.records()) {
        const QPair<double, double> own = item.getTimeRange(-1);
        CTimeSeries::widen(m_dMinimum, m_dMaximum, own.first);
        CTimeSeries::widen(m_dMinimum, m_dMaximum, own.second);
    }
}

QPair<double, double> CSimulationSolution::getTimeRange(qint64 item, qint64 variable) const
{
    if (item == -1) {
        // Only the totals over all items are stored in this class; with an item given, its own
        // record answers, for one variable or for -1. Unknown ids give (-1, -1).
        if (variable == -1)
            return qMakePair(m_dMinimum, m_dMaximum);
        const int v = m_VariableIds.indexOf(variable);
        return v < 0 ? qMakePair(-1.0, -1.0) : m_VariableRanges.at(v);
    }
    const CItemSolution* record = m_Items.find(item);
    return record ? record->getTimeRange(variable) : qMakePair(-1.0, -1.0);
}
