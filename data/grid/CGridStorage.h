#pragma once

#include "data/grid/CCoordinateStore.h"
#include "data/memory/CMemoryManager.h"
#include "data/grid/IGrid.h"
#include "framework/CDebugger.h"

#include <type_traits>

// The coordinate storage shared by every grid that holds points itself:
// Base (CGrid or CUnstructuredGrid) with the X, Y, Z arrays in element type
// T, loaded on the first read through the memory manager and freed by it.
// Subclasses say how the file is read (readFile) and when the data count as
// loaded (holdsData).
template <typename Base, typename T> class CGridStorage : public Base
{
public:
    CGridStorage()
    {
        this->m_ePrecision = std::is_same<T, double>::value ? Precision_Double : Precision_Single;
        MemoryManager()->AddMemoryItem(this);
    }
    ~CGridStorage() override
    {
        MemoryManager()->RemoveMemoryItem(this);
        m_Store.release();
    }

    // Drops what is held, then makes zero-filled room for n points.
    bool allocateMemory(qint64 pointCount) override { return m_Store.allocate(pointCount); }
    // Stores a point inside the held points (narrowed to T); nothing otherwise.
    void setP(qint64 index, const DVector3D& p) override { m_Store.setPoint(index, p.x, p.y, p.z); }

    using Base::CalculateMinMax;
    // Ranges and extreme IJK from one pass over the held arrays; loads nothing.
    void CalculateMinMax() override
    {
        double minimum[3] = {Base::s_dUnset, Base::s_dUnset, Base::s_dUnset};
        double maximum[3] = {-Base::s_dUnset, -Base::s_dUnset, -Base::s_dUnset};
        qint64 minIndex[3] = {0, 0, 0};
        qint64 maxIndex[3] = {0, 0, 0};
        m_Store.minMax(minimum, maximum, minIndex, maxIndex);
        for (int a = 0; a < 3; ++a) {
            this->m_Range[a][0] = minimum[a];
            this->m_Range[a][1] = maximum[a];
            this->m_MinIJK[a] = this->extractIJK(minIndex[a]);
            this->m_MaxIJK[a] = this->extractIJK(maxIndex[a]);
        }
    }

    // The X, Y or Z array in single precision (a copy for a double grid).
    float* getFloatVec(Axis_e axis) override
    {
        if constexpr (std::is_same<T, float>::value)
            return m_Store.data(axis);
        else
            return m_Store.copy(axis);
    }
    // The X, Y or Z array in double precision (a copy for a single grid).
    double* getDoubleVec(Axis_e axis) override
    {
        if constexpr (std::is_same<T, double>::value)
            return m_Store.data(axis);
        else
            return m_Store.copy(axis);
    }
    // Drops the copies in the other precision and the revolve arrays.
    void clearExtraVec() override
    {
        m_Store.releaseCopies();
        this->ClearRevolveVec();
    }

    // The held arrays, loaded first.
    typename Base::SCoordinateArrays coordinateArrays() const override
    {
        typename Base::SCoordinateArrays arrays;
        if (!ensureLoaded() || m_Store.visibleCount() == 0)
            return arrays;
        arrays.count = m_Store.visibleCount();
        for (int a = 0; a < 3; ++a) {
            if constexpr (std::is_same<T, double>::value)
                arrays.doubles[a] = m_Store.data(Axis_e(a));
            else
                arrays.floats[a] = m_Store.data(Axis_e(a));
        }
        return arrays;
    }

    // Bytes held now.
    qint64 MemoryUsage() const override { return m_Store.heldCount() * qint64(3 * sizeof(T)); }
    // Bytes the block needs when loaded.
    qint64 MemoryRequired() const override { return requiredPointCount() * qint64(3 * sizeof(T)); }
    // Reads the file under the load mutex; TaskDone when the points are held afterwards.
    TaskStatus_e Load() override
    {
        return m_Store.load([this] { return holdsData(); }, [this] { return readFile(); },
                            [this] { return requiredPointCount(); });
    }
    // Releases the arrays and copies; the next read loads again.
    void FreeMemory() override { m_Store.release(); }

protected:
    // Reads the file into the grid; a TaskStatus_e value.
    virtual int readFile() = 0;
    // Whether a load has nothing to do.
    virtual bool holdsData() const { return MemoryRequired() == MemoryUsage(); }
    // Points the loaded grid holds.
    virtual qint64 requiredPointCount() const
    {
        const IVector3D dim = this->getDimension();
        return dim.i > 0 && dim.j > 0 && dim.k > 0 ? dim.i * dim.j * dim.k : 0;
    }
    // Whether nothing is held, loading it through the memory manager first; true when data are there.
    bool ensureLoaded() const
    {
        if (m_Store.heldCount() > 0 || m_Store.isLoadingThread())
            return true;
        CMemoryManager* manager = MemoryManager();
        return manager->LoadMemoryItem(manager->getMemoryItem(this->getMemoryItemId(), false)) == TaskDone;
    }

    void pointByIndex(qint64 index, double* out) const override
    {
        if (!ensureLoaded()) {
            out[0] = out[1] = out[2] = 0.0;
            return;
        }
        if (!m_Store.point(index, out)) {
            Debugger()->Debug(QStringLiteral("Invalid Index"), DebugLevelError);
            out[0] = out[1] = out[2] = 0.0;
        }
    }

    mutable CCoordinateStore<T> m_Store;
};
