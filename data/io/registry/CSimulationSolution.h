#pragma once

#include "data/io/registry/CItemSolution.h"
#include "data/io/registry/CKeyedRecords.h"

#include <QPair>
#include <QVector>

// The solution blocks of one simulation: its variables (in the order of their
// first solution) and its items, with the simulation's time ranges.
class CSimulationSolution
{
public:
    virtual ~CSimulationSolution() = default;

    // Adds an entry (item, variable and block created when absent); gives the replaced id, -1 when none.
    qint64 addSolution(const qint64& item, const qint64& variable, const IVector3D& dimension,
                       const IVector3D& offset, const qint64& solutionId, const double& time);
    // Id triples of the variable on one item (-1: all items in order) at the time.
    QVector<DVector3D> getSolutionIdList(qint64 item, qint64 variable, double time, bool exact) const;
    // The time the variable's blocks (-1: all) on an item (-1: all) find for the time, as
    // CItemGrid::getTime.
    double getTime(qint64 variable, double time, qint64 item, bool& same) const;
    // Whether some item holds a block of the variable with an entry.
    bool hasSolution(qint64 variable) const;
    // Drops the variable (-1: all) from one item (-1: every item) and the items left without
    // variables; gives the solution ids.
    QVector<qint64> removeSolution(qint64 item, qint64 variable);
    // Drops the entry of the solution id; false when absent.
    bool removeSolutionId(qint64 solutionId);
    // Recomputes the item, variable and simulation time ranges.
    void updateTimeRange();
    // (minimum, maximum) of an item (-1: all) and a variable (-1: all); (-1, -1) when none.
    QPair<double, double> getTimeRange(qint64 item, qint64 variable) const;

    const QVector<qint64>& variableIds() const { return m_VariableIds; }
    const QVector<qint64>& itemIds() const { return m_Items.ids(); }
    int itemIndex(qint64 item) const { return m_Items.indexOf(item); }
    QVector<CItemSolution>& items() { return m_Items.records(); }
    const QVector<CItemSolution>& items() const { return m_Items.records(); }

private:
    QVector<qint64> m_VariableIds;
    QVector<QPair<double, double>> m_VariableRanges;
    CKeyedRecords<CItemSolution> m_Items;
    double m_dMinimum = -1.0;
    double m_dMaximum = -1.0;
};
