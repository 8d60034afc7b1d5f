#pragma once

#include "data/solution/CSolutionBase.h"
#include "data/solution/ISolution.h"

#include <QStringList>

class IGrid;

// Base of the solutions on unstructured grids: one value per grid node,
// addressed by the node's linear index. Ranges are stored, never computed here.
class CUnstructredSolution : public CSolutionBase<ISolution>
{
public:
    CUnstructredSolution();
    ~CUnstructredSolution() override;

    // This solution.
    CUnstructredSolution* getSourceSolution() override { return this; }
    // The stored pair; never computed.
    QPair<double, double> getRange(Axis_e component, bool calculate) override;

    // Records the files the solution spans, the file name and the zone and variable index.
    virtual void setData(const QStringList& fileNames, const QString& fileName, const qint64& fileIndex,
                         const qint64& variableIndex);
    // The files the solution spans (those of its grid, same order).
    virtual QStringList getFileNameList() const { return m_FileNameList; }
    // The value of a node, reading onto the grid's nodes on first use.
    virtual double getScalarFromGrid(const qint64& index, IGrid* grid) const = 0;
    // Number of node values (set by the file reader).
    virtual qint64 getValueCount() const { return m_nValueCount; }
    // Number of node values that can be read, reading them first; 0 when they cannot be.
    virtual qint64 getReadableValueCount() const { return getValueCount(); }
    // Stores the number of node values.
    virtual void setValueCount(qint64 count) { m_nValueCount = count; }

protected:
    QStringList m_FileNameList;
    std::atomic<qint64> m_nValueCount{0};
};
