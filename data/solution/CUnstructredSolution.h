#pragma once

#include "data/solution/ISolution.h"

#include <QStringList>

class IGrid;

// Base of the solutions on unstructured grids: one value per grid node,
// addressed by the node's linear index. Ranges are stored, never computed here.
class CUnstructredSolution : public ISolution
{
public:
    CUnstructredSolution();
    ~CUnstructredSolution() override;
    CUnstructredSolution(const CUnstructredSolution&) = delete;
    CUnstructredSolution& operator=(const CUnstructredSolution&) = delete;

    using ISolution::getScalar;
    using ISolution::getVec;

    // Gives the solution back to the solution manager.
    void Dispose() override;
    // Nothing to do.
    void Initialize() override {}
    // True.
    bool isInitialized() const override { return true; }
    // This solution.
    CUnstructredSolution* getSourceSolution() override { return this; }
    QString getFileName() const override { return m_FileName; }
    qint64 getFileIndex() const override { return m_nFileIndex; }
    qint64 getVariableIndex() const override { return m_nVariableIndex; }
    qint64 getSolutionId() const override { return m_nSolutionId; }
    void setSolutionId(qint64 id) override { m_nSolutionId = id; }
    Precision_e getPrecision() const override { return m_ePrecision; }
    // Nothing.
    void copyData(const int*, qint64) override {}
    // Null.
    float* getFloatData() override { return nullptr; }
    // Null.
    double* getDoubleData() override { return nullptr; }
    // Nothing.
    void clearExtraData() override {}
    // The stored pair; never computed.
    QPair<double, double> getRange(Axis_e component, bool calculate) override;
    void setRange(Axis_e component, double minimum, double maximum) override;
    // False.
    bool allocateMemory(qint64) override { return false; }

    // Records the files the solution spans, the file name and the zone and variable index.
    virtual void setData(const QStringList& fileNames, const QString& fileName, const qint64& fileIndex,
                         const qint64& variableIndex);
    // The files the solution spans (those of its grid, same order).
    virtual QStringList getFileNameList() const { return m_FileNameList; }
    // The value of a node, reading onto the grid's nodes on first use.
    virtual double getScalarFromGrid(const qint64& index, IGrid* grid) const = 0;
    // Number of node values (set by the file reader).
    virtual qint64 getValueCount() const { return m_nValueCount; }
    // Stores the number of node values.
    virtual void setValueCount(qint64 count) { m_nValueCount = count; }

protected:
    qint64 m_nSolutionId = -1;
    QString m_FileName;
    QStringList m_FileNameList;
    qint64 m_nFileIndex = 0;
    qint64 m_nVariableIndex = 0;
    std::atomic<qint64> m_nValueCount{0};
    Precision_e m_ePrecision = Precision_Double;
    double m_Range[3][2];
};
