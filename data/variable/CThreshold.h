#pragma once

#include <QPointF>
#include <QVector>

// The value threshold a drawable applies: the display keeps the points where
// each constraining variable lies within its range. A value type.
class CThreshold
{
public:
    // One constraint: the variable and its range.
    struct SConstraint
    {
        qint64 variableId = -1;
        double minimum = 0.0;
        double maximum = 0.0;
    };

    // Disabled, no constraints.
    CThreshold() = default;
    // The flag and one constraint (range x minimum, y maximum), kept also when disabled.
    CThreshold(bool enabled, qint64 variableId, const QPointF& range);

    // Whether the threshold applies.
    bool getEnabled() const { return m_bEnabled; }
    // The constraints in order.
    const QVector<SConstraint>& getConstraintList() const { return m_ConstraintList; }
    // The constraining variables when enabled; none when disabled.
    QVector<qint64> Variables() const;
    // Replaces the variable of a constraint; nothing for an index outside the list.
    void SetConstrainVariableId(int index, qint64 variableId);
    // Replaces the range of a constraint; nothing for an index outside the list.
    void SetConstrainRange(int index, const QPointF& range);

private:
    bool m_bEnabled = false;
    QVector<SConstraint> m_ConstraintList;
};
