#include "data/grid/CViewArrays.h"

#include "data/grid/IGrid.h"

#include <limits>
#include <new>

namespace
{
// Allocates the asked axis first (its failure gives null), then the other two
// (a failure leaves that one out), and fills them from the view's lookups.
template <typename T> T* fill(const IGrid& view, qint64 n, Axis_e axis, T* (&arrays)[3])
{
    if (n <= 0 || quint64(n) > std::numeric_limits<size_t>::max() / sizeof(T))
        return nullptr;
    arrays[axis] = new (std::nothrow) T[size_t(n)];
    if (!arrays[axis])
        return nullptr;
    arrays[(axis + 1) % 3] = new (std::nothrow) T[size_t(n)];
    arrays[(axis + 2) % 3] = new (std::nothrow) T[size_t(n)];
    for (qint64 index = 0; index < n; ++index) {
        double p[3] = {0.0, 0.0, 0.0};
        view.getP(index, p);
        for (int a = 0; a < 3; ++a) {
            if (arrays[a])
                arrays[a][index] = T(p[a]);
        }
    }
    return arrays[axis];
}
} // namespace

template <> double* CViewArrays::build<double>(const IGrid& view, qint64 n, Axis_e axis)
{
    clear();
    return fill(view, n, axis, m_pDouble);
}

template <> float* CViewArrays::build<float>(const IGrid& view, qint64 n, Axis_e axis)
{
    clear();
    return fill(view, n, axis, m_pFloat);
}

void CViewArrays::clear()
{
    for (int a = 0; a < 3; ++a) {
        delete[] m_pDouble[a];
        delete[] m_pFloat[a];
        m_pDouble[a] = nullptr;
        m_pFloat[a] = nullptr;
    }
}
