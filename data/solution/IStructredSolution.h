#pragma once

#include "core/IVector3D.h"
#include "data/solution/ISolution.h"

#include <QPointF>
#include <QVector>

#include <atomic>

class IGrid;

// The values of a solution held as one plain array, value n of the linear
// index being element n, for readers that go through many values.
struct SValueArray
{
    const double* doubles = nullptr; // the array in double precision, or
    const float* floats = nullptr;   // in single precision
    qint64 count = 0;
    const std::atomic<quint64>* generation = nullptr; // changes when the array is freed or replaced
    quint64 seen = 0;                                 // its value when the array was taken

    // Whether there is an array and it is still the one taken.
    bool isCurrent() const { return generation && generation->load(std::memory_order_acquire) == seen; }
    // Value n (below count).
    double value(qint64 n) const { return doubles ? doubles[n] : double(floats[n]); }
};

// A solution on an IJK block. IJK indices are absolute and 1-based from the
// block's offset; the linear index of (i, j, k) runs with i fastest.
class IStructredSolution : public ISolution
{
public:
    ~IStructredSolution() override = default;

    using ISolution::getScalar;
    using ISolution::getVec;

    IStructredSolution* getSourceSolution() override = 0;

    // Records the file, block and variable index, dimension and IJK offset without reading.
    virtual void setData(const QString& fileName, const qint64& fileIndex, const qint64& variableIndex,
                         const IVector3D& dimension, const IVector3D& offset) = 0;
    // Points along i, j, k.
    virtual IVector3D getDimension() const = 0;
    // Stores the dimension (the IJK maximum is not recomputed).
    virtual void setDimension(const IVector3D& dimension) = 0;
    // IJK of the first stored point.
    virtual IVector3D getIJKOffset() const = 0;
    // First point of the valid range.
    virtual IVector3D getIJKMin() const = 0;
    // Last point of the valid range.
    virtual IVector3D getIJKMax() const = 0;
    // Whether the point lies within offset .. offset + dimension - 1.
    virtual bool getIsInsideRange(qint64 i, qint64 j, qint64 k) const = 0;
    // Whether the point has a value.
    virtual bool getIsValid(qint64 i, qint64 j, qint64 k) const = 0;
    // The linear index of a point.
    virtual qint64 getIndex(qint64 i, qint64 j, qint64 k) const = 0;
    // The linear step of one point along a direction.
    virtual qint64 getIndexDelta(Direction_e direction) const = 0;
    // The vector at a point.
    virtual void getVec(qint64 i, qint64 j, qint64 k, double* out) const = 0;
    virtual void getVec(const IVector3D& ijk, double* out) const = 0;
    virtual void getVec(const qint64* ijk, double* out) const = 0;
    virtual DVector3D getVec(qint64 i, qint64 j, qint64 k) const = 0;
    virtual DVector3D getVec(const IVector3D& ijk) const = 0;
    virtual DVector3D getVec(const qint64* ijk) const = 0;
    // The value at a point.
    virtual double getScalar(qint64 i, qint64 j, qint64 k) const = 0;
    virtual double getScalar(const IVector3D& ijk) const = 0;
    virtual double getScalar(const qint64* ijk) const = 0;
    // The value at a point as a 64-bit integer (integer data read whole).
    virtual qint64 getByteScalar(const qint64* ijk) const = 0;
    // The points whose value lies in the interval (ends included); their count, the list unchanged for 0.
    virtual qint64 getIJKInRangeList(const QPointF& interval, QVector<IVector3D>& out) = 0;
    // The points whose value lies in one of the intervals; their count, the list unchanged for 0.
    virtual qint64 getIJKInRangeList(const QVector<QPointF>& intervals, QVector<IVector3D>& out) = 0;
    // The point of a component's minimum (computed first while unset).
    virtual IVector3D getMinIJK(Axis_e component) = 0;
    // The point of a component's maximum (computed first while unset).
    virtual IVector3D getMaxIJK(Axis_e component) = 0;
    // Computes the ranges and extreme points of the three components.
    virtual void calculateMinMax() = 0;
    // The solutions that hold the values behind this one.
    virtual QVector<IStructredSolution*> getParentSolutionList() = 0;
    // Divides the block into boxes of that many points with their value intervals (once per solution).
    virtual void prepareLookupStructure(const IVector3D& boxSize) = 0;
    // First point of a box; (1, 1, 1) outside the list.
    virtual IVector3D getLookupBoxMin(int box) const = 0;
    // Last point of a box; (0, 0, 0) outside the list.
    virtual IVector3D getLookupBoxMax(int box) const = 0;
    // The first points of the boxes; null when there are none.
    virtual const IVector3D* getLookupBoxMinList() const = 0;
    // The last points of the boxes; null when there are none.
    virtual const IVector3D* getLookupBoxMaxList() const = 0;
    // The boxes whose interval holds the value, ascending.
    virtual QVector<qint64> getBlockList(double value) const = 0;
    // The value at a point near grid point ijk of the grid, by inverse-distance weighting.
    virtual double getInterpolatedScalar(const DVector3D& point, const IVector3D& ijk, IGrid* grid) = 0;
    // The held values as a plain array when getScalar of linear index n (inside
    // the array) is exactly element n, loading them first; empty otherwise.
    virtual SValueArray getValueArray() const { return {}; }
};
