/*
 * Keeps a list of variable ids with value ranges, whose entries the setters change in place by
 * index.
 */
#include "data/variable/CThreshold.h"

CThreshold::CThreshold(bool enabled, qint64 variableId, const QPointF& range) : m_bEnabled(enabled)
{
    m_ConstraintList.append({variableId, range.x(), range.y()});
}

QVector<qint64> CThreshold::Variables() const
{
    QVector<qint64> ids;
    // The constraints stay stored while disabled; just the list of ids comes back empty.
    if (!m_bEnabled)
        return ids;
    for (const SConstraint& constraint : m_ConstraintList)
        ids.append(constraint.variableId);
    return ids;
}

void CThreshold::SetConstrainVariableId(int index, qint64 variableId)
{
    // Setters never add an entry, so on a default-constructed threshold they do nothing.
    if (index >= 0 && index < m_ConstraintList.size())
        m_ConstraintList[index].variableId = variableId;
}

void CThreshold::SetConstrainRange(int index, const QPointF& range)
{
    if (index < 0 || index >= m_ConstraintList.size())
        return;
    m_ConstraintList[index].minimum = range.x();
    m_ConstraintList[index].maximum = range.y();
}
