#pragma once

#include "data/solution/CUnstructredSolution.h"
#include "data/solution/CValueStore.h"

// Node values of one flow-solution field of an unstructured (CGNS) grid, read
// by name on first use; reads load directly, and end as the memory manager's
// loads end (CMemoryManager::finishLoad).
class CSolutionCGNS : public CUnstructredSolution
{
public:
    CSolutionCGNS();
    ~CSolutionCGNS() override;

    using CUnstructredSolution::getScalar;
    using CUnstructredSolution::getVec;

    // The flow-solution field the solution shows.
    virtual QString getVariableName() const { return m_VariableName; }
    // Sets the flow-solution field to read.
    virtual void setVariableName(const QString& name) { m_VariableName = name; }
    // Copies n values into the values from the start (within the values held).
    virtual void copyData(const double* values, qint64 count);
    // Converts n integers into the values from the start (within the values held).
    void copyData(const int* values, qint64 count) override;

    // The value of a node (no number, NaN, outside the values read); loads on first use.
    double getScalar(const qint64& index) const override;
    // The values held once loaded; 0 when the load failed.
    qint64 getReadableValueCount() const override;
    void getVec(const qint64& index, double* out) const override;
    DVector3D getVec(const qint64& index) const override;
    // The value of a node, reading onto the grid's nodes on first use.
    double getScalarFromGrid(const qint64& index, IGrid* grid) const override;
    // The values as floats (a copy made on first use); null without values.
    float* getFloatData() override { return m_Store.copy(); }
    // The values; null without values.
    double* getDoubleData() override { return m_Store.data(); }
    // Drops the float copy.
    void clearExtraData() override { m_Store.releaseCopy(); }
    // Drops the values, then makes room for count values; false when memory runs out.
    bool allocateMemory(qint64 count) override { return m_Store.allocate(count); }

    // Bytes held now.
    qint64 MemoryUsage() const override { return m_Store.heldCount() * qint64(sizeof(double)); }
    // Bytes the values need (0 until the reader has counted them).
    qint64 MemoryRequired() const override { return getValueCount() * qint64(sizeof(double)); }
    // Reads the values under the load mutex; TaskDone when they are held afterwards.
    TaskStatus_e Load() override;
    // Reads the values, filling the grid's coordinates too when the grid holds none.
    virtual TaskStatus_e Load(IGrid* grid);
    // Releases the values; the next read loads again.
    void FreeMemory() override;

private:
    // Loads once per release; a failed load is not retried.
    void loadOnce(IGrid* grid) const;

    mutable CValueStore<double> m_Store;
    mutable std::atomic<bool> m_bIsLoaded{false};
    QString m_VariableName;
};
