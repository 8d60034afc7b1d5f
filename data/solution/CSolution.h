#pragma once

#include "data/solution/CSolutionBase.h"
#include "data/solution/IStructredSolution.h"

// Base of every structured solution (storage, lazy proxy and views): the file
// reference, dimension and IJK offset, the linear index, range bookkeeping
// with the points of the extremes, in-range lists, lookup boxes for
// iso-surfaces and point interpolation. Value reads are the subclasses'.
class CSolution : public CSolutionBase<IStructredSolution>
{
public:
    CSolution();
    ~CSolution() override;

    using IStructredSolution::getScalar;
    using IStructredSolution::getVec;

    // This solution.
    IStructredSolution* getSourceSolution() override { return this; }
    // The stored range; with calculate, computed first while unset.
    QPair<double, double> getRange(Axis_e component, bool calculate) override;

    void setData(const QString& fileName, const qint64& fileIndex, const qint64& variableIndex,
                 const IVector3D& dimension, const IVector3D& offset) override;
    IVector3D getDimension() const override { return m_Dimension; }
    void setDimension(const IVector3D& dimension) override { m_Dimension = dimension; }
    IVector3D getIJKOffset() const override { return m_IJKOffset; }
    IVector3D getIJKMin() const override { return m_IJKMin; }
    IVector3D getIJKMax() const override { return m_IJKMax; }
    bool getIsInsideRange(qint64 i, qint64 j, qint64 k) const override;
    // The range test.
    bool getIsValid(qint64 i, qint64 j, qint64 k) const override { return getIsInsideRange(i, j, k); }
    qint64 getIndex(qint64 i, qint64 j, qint64 k) const override
    {
        return (i - m_pIJKOffset[0]) + m_pDim[0] * ((j - m_pIJKOffset[1]) + m_pDim[1] * (k - m_pIJKOffset[2]));
    }
    qint64 getIndexDelta(Direction_e direction) const override;
    // The value of getScalar (pointer form) truncated toward zero.
    qint64 getByteScalar(const qint64* ijk) const override;
    qint64 getIJKInRangeList(const QPointF& interval, QVector<IVector3D>& out) override;
    qint64 getIJKInRangeList(const QVector<QPointF>& intervals, QVector<IVector3D>& out) override;
    IVector3D getMinIJK(Axis_e component) override;
    IVector3D getMaxIJK(Axis_e component) override;
    // Scans every valid point of the block.
    void calculateMinMax() override;
    // This solution alone.
    QVector<IStructredSolution*> getParentSolutionList() override { return {this}; }
    void prepareLookupStructure(const IVector3D& boxSize) override;
    IVector3D getLookupBoxMin(int box) const override;
    IVector3D getLookupBoxMax(int box) const override;
    const IVector3D* getLookupBoxMinList() const override;
    const IVector3D* getLookupBoxMaxList() const override;
    QVector<qint64> getBlockList(double value) const override;
    double getInterpolatedScalar(const DVector3D& point, const IVector3D& ijk, IGrid* grid) override;

    // The strides the linear index reads.
    const qint64* getPDim() const { return m_pDim; }
    // Replaces the strides the linear index reads.
    void setPDim(const qint64* dim) { m_pDim = dim; }

    // Whether a component's range was never computed or set.
    bool isRangeUnset(Axis_e component) const;

protected:
    // Splits a linear index into (i, j, k) with the dimension and offset.
    IVector3D splitIndex(qint64 index) const;
    // Sets the dimension and offset, and the IJK range they span.
    void setExtent(const IVector3D& dimension, const IVector3D& offset);
    // Whether a value lies in one of the intervals (ends included).
    static bool isInIntervals(const QVector<QPointF>& intervals, double value);

    IVector3D m_Dimension{0, 0, 0};
    const qint64* m_pDim = &m_Dimension.i;
    IVector3D m_IJKOffset{1, 1, 1};
    const qint64* m_pIJKOffset = &m_IJKOffset.i;
    IVector3D m_IJKMin{1, 1, 1};
    IVector3D m_IJKMax{0, 0, 0};
    const IVector3D* m_pIJKMin = &m_IJKMin;
    const IVector3D* m_pIJKMax = &m_IJKMax;
    IVector3D m_MinIJK[3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    IVector3D m_MaxIJK[3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    QVector<IVector3D> m_LookupBoxMinList;
    QVector<IVector3D> m_LookupBoxMaxList;
    QVector<double> m_LookupMinValueList;
    QVector<double> m_LookupMaxValueList;
};
