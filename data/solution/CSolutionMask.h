#pragma once

#include "data/solution/CSolutionView.h"

// The deferred file solution the solution manager registers for every
// structured block: it keeps the file reference and creates the storage of
// the file's precision the first time it is initialised, then forwards every
// access to it.
class CSolutionMask : public CSolutionView
{
public:
    CSolutionMask();
    ~CSolutionMask() override;

    using CSolutionView::getScalar;
    using CSolutionView::getVec;

    // Whether the storage to create keeps integer words.
    bool getIsByteData() const { return m_bIsByteData; }
    // Sets whether the storage to create keeps integer words.
    void setIsByteData(bool byteData) { m_bIsByteData = byteData; }

    // Gives the mask back to the solution manager.
    void Dispose() override { CSolution::Dispose(); }
    // Classifies the file and creates the storage (once; not again when the file has no precision).
    void Initialize() override;
    // Whether the storage exists or could not be made.
    bool isInitialized() const override;
    // The storage, or this proxy without one.
    IStructredSolution* getSourceSolution() override;

    // The storage's value; no number (NaN) without storage.
    double getScalar(const qint64& index) const override;
    double getScalar(qint64 i, qint64 j, qint64 k) const override;
    // The storage's vector; no number in each component without storage.
    void getVec(const qint64& index, double* out) const override;
    void getVec(qint64 i, qint64 j, qint64 k, double* out) const override;
    // The storage's array; none without storage.
    SValueArray getValueArray() const override;
    // The storage's range; unset without storage.
    QPair<double, double> getRange(Axis_e component, bool calculate) override;
    void setRange(Axis_e component, double minimum, double maximum) override;
    // The storage's; (0, 0, 0) without storage.
    IVector3D getDimension() const override;
    void setDimension(const IVector3D& dimension) override;
    // The storage's; (0, 0, 0) without storage.
    IVector3D getIJKOffset() const override;
    // The storage's; (1, 1, 1) without storage.
    IVector3D getIJKMin() const override;
    IVector3D getIJKMax() const override;
    // The storage's; false without storage.
    bool getIsInsideRange(qint64 i, qint64 j, qint64 k) const override;
    bool getIsValid(qint64 i, qint64 j, qint64 k) const override;
    IVector3D getMinIJK(Axis_e component) override;
    IVector3D getMaxIJK(Axis_e component) override;
    void calculateMinMax() override;
    // The storage alone, or nothing.
    QVector<IStructredSolution*> getParentSolutionList() override;
    // The storage's memory-item id, -1 without storage, so that the memory manager loads the storage.
    qint64 getMemoryItemId() const override;

private:
    bool m_bIsByteData = false;
    IStructredSolution* m_pSolution = nullptr;
    bool m_bCanInitialize = true;
};
