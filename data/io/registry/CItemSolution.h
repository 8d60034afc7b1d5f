#pragma once

#include "data/io/registry/CItemGrid.h"
#include "data/io/registry/CKeyedRecords.h"

#include <QPair>
#include <QVector>

// The solution blocks of one item, per variable. The blocks of a variable are
// kept like an item's grid blocks (CItemGrid, without inner ids): told apart
// by dimension and offset, each with its series of solution ids sorted by
// time. A variable enters with its first solution and leaves with its last block.
class CItemSolution
{
public:
    virtual ~CItemSolution() = default;

    // Position of the variable, the variable appended when absent.
    int getVariableIndex(const qint64& variable);
    // Block id of the variable's block of that dimension and offset, created when absent.
    qint64 getInnerId(const qint64& variable, const IVector3D& dimension, const IVector3D& offset);
    // Adds an entry to the variable's block with the block id; gives the replaced id, -1 when none.
    qint64 addSolution(const qint64& variable, const qint64& blockId, const qint64& solutionId, const double& time);
    // Adds an entry to the variable's block of that dimension and offset (created when absent).
    qint64 addSolution(const qint64& variable, const IVector3D& dimension, const IVector3D& offset,
                       const qint64& solutionId, const double& time);
    // Id triples of the variable's blocks (-1: all variables in order) at the time.
    QVector<DVector3D> getSolutionIdList(qint64 variable, double time, bool exact) const;
    // The time the variable's blocks (-1: all variables) find for the time, as CItemGrid::getTime.
    double getTime(qint64 variable, double time, bool& same) const;
    // Whether some block of the variable holds an entry.
    bool hasSolution(qint64 variable) const;
    // Drops the variable (-1: every variable, last first) with its blocks; gives the solution ids.
    QVector<qint64> removeSolution(qint64 variable);
    // Drops the entry of the solution id (its block and variable when left empty); false when absent.
    bool removeSolutionId(qint64 solutionId);
    // Recomputes the item's and the variables' time ranges.
    void updateTimeRange();

    int variableCount() const { return m_Blocks.size(); }
    const QVector<qint64>& variableIds() const { return m_Blocks.ids(); }
    QVector<CItemGrid>& blocks() { return m_Blocks.records(); }
    const QVector<CItemGrid>& blocks() const { return m_Blocks.records(); }
    // (minimum, maximum) of the item (variable -1) or of one variable; (-1, -1) when none.
    QPair<double, double> getTimeRange(qint64 variable) const;

private:
    // The blocks of each variable.
    CKeyedRecords<CItemGrid> m_Blocks;
    double m_dMinimum = -1.0;
    double m_dMaximum = -1.0;
};
