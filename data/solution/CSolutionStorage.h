#pragma once

#include "data/memory/CMemoryManager.h"
#include "data/solution/CSolution.h"
#include "data/solution/CValueStore.h"
#include "data/solution/ISolutionFileReader.h"

#include <cmath>
#include <type_traits>

// The value storage shared by the structured solutions that hold values
// themselves: one array in element type T in linear-index order, loaded on
// the first read through the memory manager and freed by it. Reads of an
// index outside the data clamp it to the IJK range. A value that cannot be
// had (nothing could be loaded, or the index still lies outside) reads NaN.
template <typename T>
class CSolutionStorage : public CSolution
{
public:
    CSolutionStorage()
    {
        m_ePrecision = std::is_same<T, double>::value ? Precision_Double : Precision_Single;
        MemoryManager()->AddMemoryItem(this);
    }
    ~CSolutionStorage() override
    {
        MemoryManager()->RemoveMemoryItem(this);
        m_Store.release();
    }

    using CSolution::getScalar;
    using CSolution::getVec;

    // The value at a linear index (split into IJK and clamped when outside the data).
    double getScalar(const qint64& index) const override
    {
        const qint64 n = linearIndex(index);
        return n < 0 ? s_dNoValue : readValue(n);
    }
    void getVec(const qint64& index, double* out) const override { out[0] = out[1] = out[2] = getScalar(index); }
    DVector3D getVec(const qint64& index) const override
    {
        const double v = getScalar(index);
        return DVector3D(v, v, v);
    }
    // The value at a point (clamped to the IJK range when outside the data).
    double getScalar(qint64 i, qint64 j, qint64 k) const override
    {
        const qint64 n = pointIndex(i, j, k);
        return n < 0 ? s_dNoValue : readValue(n);
    }
    double getScalar(const IVector3D& ijk) const override { return getScalar(ijk.i, ijk.j, ijk.k); }
    double getScalar(const qint64* ijk) const override { return getScalar(ijk[0], ijk[1], ijk[2]); }
    void getVec(qint64 i, qint64 j, qint64 k, double* out) const override { out[0] = out[1] = out[2] = getScalar(i, j, k); }
    void getVec(const IVector3D& ijk, double* out) const override { out[0] = out[1] = out[2] = getScalar(ijk); }
    void getVec(const qint64* ijk, double* out) const override { out[0] = out[1] = out[2] = getScalar(ijk); }
    DVector3D getVec(qint64 i, qint64 j, qint64 k) const override
    {
        const double v = getScalar(i, j, k);
        return DVector3D(v, v, v);
    }
    DVector3D getVec(const IVector3D& ijk) const override
    {
        const double v = getScalar(ijk);
        return DVector3D(v, v, v);
    }
    DVector3D getVec(const qint64* ijk) const override
    {
        const double v = getScalar(ijk);
        return DVector3D(v, v, v);
    }

    // Converts count integers into the values from the start (within the values held).
    void copyData(const int* values, qint64 count) override
    {
        T* data = m_Store.data();
        const qint64 n = qMin(count, m_Store.visibleCount());
        for (qint64 i = 0; i < n; ++i)
            data[i] = T(values[i]);
    }
    // The values in single precision (a copy for double storage).
    float* getFloatData() override
    {
        if constexpr (std::is_same<T, float>::value)
            return m_Store.data();
        else
            return m_Store.copy();
    }
    // The values in double precision (a copy for single storage).
    double* getDoubleData() override
    {
        if constexpr (std::is_same<T, double>::value)
            return m_Store.data();
        else
            return m_Store.copy();
    }
    // Drops the copy in the other precision.
    void clearExtraData() override { m_Store.releaseCopy(); }
    // The stored values, loaded first.
    SValueArray getValueArray() const override
    {
        SValueArray array;
        if (!ensureLoaded())
            return array;
        array.generation = &m_Store.generation();
        array.seen = array.generation->load(std::memory_order_acquire);
        array.count = m_Store.visibleCount();
        if constexpr (std::is_same<T, double>::value)
            array.doubles = m_Store.data();
        else
            array.floats = m_Store.data();
        return array;
    }
    // Drops the values, then makes room for count values; false when memory runs out.
    bool allocateMemory(qint64 count) override { return m_Store.allocate(count); }

    using CSolution::getIJKInRangeList;
    // The points whose stored value lies in one of the intervals, in storage order.
    qint64 getIJKInRangeList(const QVector<QPointF>& intervals, QVector<IVector3D>& out) override
    {
        if (!ensureLoaded())
            return 0;
        const T* data = m_Store.data();
        const qint64 n = m_Store.heldCount();
        qint64 count = 0;
        for (qint64 i = 0; i < n; ++i)
            if (isInIntervals(intervals, double(data[i])))
                ++count;
        if (count == 0)
            return 0;
        if (out.size() < count)
            out.resize(int(count));
        qint64 written = 0;
        for (qint64 i = 0; i < n; ++i)
            if (isInIntervals(intervals, double(data[i])))
                out[int(written++)] = storagePoint(i);
        return count;
    }

    // Range and extreme points of the stored values (double storage compares
    // the single-precision rounding of its values); values that are not
    // finite (NaN, infinities) are no extremes.
    void calculateMinMax() override
    {
        if (!ensureLoaded())
            return;
        const T* data = m_Store.data();
        const qint64 n = m_Store.heldCount();
        double minimum = s_dUnset;
        double maximum = -s_dUnset;
        qint64 minIndex = 0;
        qint64 maxIndex = 0;
        for (qint64 i = 0; i < n; ++i)
        {
            double v = double(float(data[i]));
            if (!std::isfinite(v))
                v = double(data[i]); // beyond the single-precision range: the value itself
            if (!std::isfinite(v))
                continue;
            if (v < minimum)
            {
                minimum = v;
                minIndex = i;
            }
            if (v > maximum)
            {
                maximum = v;
                maxIndex = i;
            }
        }
        for (int c = 0; c < 3; ++c)
        {
            m_Range[c][0] = minimum;
            m_Range[c][1] = maximum;
            m_MinIJK[c] = storagePoint(minIndex);
            m_MaxIJK[c] = storagePoint(maxIndex);
        }
    }

    // Bytes held now.
    qint64 MemoryUsage() const override { return m_Store.heldCount() * qint64(sizeof(T)); }
    // Bytes the block's values need.
    qint64 MemoryRequired() const override { return requiredCount() * qint64(sizeof(T)); }
    // Reads the values under the load mutex; TaskDone when they are held afterwards.
    TaskStatus_e Load() override
    {
        return m_Store.load([this] { return MemoryRequired() == MemoryUsage(); },
                            [this] { return SolutionFileReader().loadStructuredSolution(this); },
                            [this] { return requiredCount(); });
    }
    // Releases the values and the copy; the next read loads again.
    void FreeMemory() override { m_Store.release(); }

protected:
    // The stored value at storage position n (integer data reinterpret it).
    virtual double readValue(qint64 n) const { return double(m_Store.data()[n]); }

    // Values the loaded block holds.
    qint64 requiredCount() const
    {
        const IVector3D d = getDimension();
        return d.i > 0 && d.j > 0 && d.k > 0 ? d.i * d.j * d.k : 0;
    }
    // Whether values are held, loading them through the memory manager first.
    bool ensureLoaded() const
    {
        if (m_Store.heldCount() > 0 || m_Store.isLoadingThread())
            return true;
        return MemoryManager()->LoadMemoryItem(const_cast<CSolutionStorage*>(this)) == TaskDone &&
               m_Store.heldCount() > 0;
    }
    // Storage position of a point, clamped into the IJK range when outside; -1 without a value.
    qint64 pointIndex(qint64 i, qint64 j, qint64 k) const
    {
        if (!ensureLoaded())
            return -1;
        const qint64 n = m_Store.visibleCount();
        qint64 index = getIndex(i, j, k);
        if (index >= 0 && index < n)
            return index;
        index = clampedIndex(i, j, k);
        return index >= 0 && index < n ? index : -1;
    }
    // Storage position of a linear index, split and clamped when outside; -1 without a value.
    qint64 linearIndex(qint64 index) const
    {
        if (!ensureLoaded())
            return -1;
        const qint64 n = m_Store.visibleCount();
        if (index >= 0 && index < n)
            return index;
        const IVector3D ijk = splitIndex(index);
        const qint64 clamped = clampedIndex(ijk.i, ijk.j, ijk.k);
        return clamped >= 0 && clamped < n ? clamped : -1;
    }
    // Linear index of the point clamped to [IJK min, IJK max].
    qint64 clampedIndex(qint64 i, qint64 j, qint64 k) const
    {
        const IVector3D& low = *m_pIJKMin;
        const IVector3D& high = *m_pIJKMax;
        return getIndex(qBound(low.i, i, qMax(low.i, high.i)), qBound(low.j, j, qMax(low.j, high.j)),
                        qBound(low.k, k, qMax(low.k, high.k)));
    }
    // The point of storage position n.
    IVector3D storagePoint(qint64 n) const
    {
        const IVector3D d = getDimension();
        const IVector3D o = getIJKOffset();
        if (d.i <= 0 || d.j <= 0)
            return o;
        const qint64 plane = d.i * d.j;
        return IVector3D(n % d.i + o.i, (n % plane - n % d.i) / d.i + o.j, n / plane + o.k);
    }

    mutable CValueStore<T> m_Store;
};
