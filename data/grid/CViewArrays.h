#pragma once

#include "core/Axis.h"

#include <QtGlobal>

class IGrid;

// Coordinate arrays a view builds on request from its own point lookups,
// in one precision at a time, X, Y and Z together.
class CViewArrays
{
public:
    CViewArrays() = default;
    ~CViewArrays() { clear(); }
    CViewArrays(const CViewArrays&) = delete;
    CViewArrays& operator=(const CViewArrays&) = delete;

    // Releases all six arrays.
    void clear();

    // The array of an axis in precision T: the one built before, or, after
    // clearView() has released the view's arrays, a new build of n points.
    template <typename T, typename ClearView> T* get(const IGrid& view, qint64 n, Axis_e axis, ClearView clearView)
    {
        if (T* existing = array<T>(axis))
            return existing;
        clearView();
        return build<T>(view, n, axis);
    }

private:
    template <typename T> T* array(Axis_e axis) const;
    template <typename T> T* build(const IGrid& view, qint64 n, Axis_e axis);

    double* m_pDouble[3] = {nullptr, nullptr, nullptr};
    float* m_pFloat[3] = {nullptr, nullptr, nullptr};
};

template <> inline double* CViewArrays::array<double>(Axis_e axis) const
{
    return m_pDouble[axis];
}

template <> inline float* CViewArrays::array<float>(Axis_e axis) const
{
    return m_pFloat[axis];
}

// Builds the arrays of n points from the view's linear lookups; the array of
// the axis asked for, null when memory runs out.
template <> double* CViewArrays::build<double>(const IGrid& view, qint64 n, Axis_e axis);
template <> float* CViewArrays::build<float>(const IGrid& view, qint64 n, Axis_e axis);
