/*
 * Derives the collar's size and segment count from the primary and secondary index boxes, and owns
 * the segment array. The counts are recomputed from the public fields at each call, so changing a
 * box or axis takes effect at the next AllocateSegments.
 */
#include "data/collar/CCollarGrid.h"

#include "data/grid/GridGeometry.h"
#include "data/grid/IGrid.h"
#include "data/grid/IGridRegistry.h"
#include "framework/CDisposer.h"

#include <new>

CCollarGrid::~CCollarGrid()
{
    FreeSegments();
}

IVector3D CCollarGrid::CollarDimension() const
{
    const int d = int(m_ePrimaryDirection);
    const int b = m_nSecondaryAxis[1];
    const int c = m_nSecondaryAxis[2];
    // Both end indexes are left out: a box from 1 to 5 counts 3 points.
    return IVector3D(component(m_PrimaryIJKMax, d) - component(m_PrimaryIJKMin, d) - 1,
                     component(m_SecondaryIJKMax, b) - component(m_SecondaryIJKMin, b) - 1,
                     component(m_SecondaryIJKMax, c) - component(m_SecondaryIJKMin, c) - 1);
}

qint64 CCollarGrid::SegmentAmount() const
{
    const int a = m_nSecondaryAxis[0];
    const int b = m_nSecondaryAxis[1];
    const int c = m_nSecondaryAxis[2];
    // With a from 1 to 5 there are 4 segments per line, or 6 with extensions; b from 1 to 3 and c
    // from 1 to 2 give 6 lines, so 36 in all.
    const qint64 along =
        component(m_SecondaryIJKMax, a) - component(m_SecondaryIJKMin, a) + (m_dExtensionFactor != 0.0 ? 2 : 0);
    return (component(m_SecondaryIJKMax, c) - component(m_SecondaryIJKMin, c) + 1) *
           (component(m_SecondaryIJKMax, b) - component(m_SecondaryIJKMin, b) + 1) * along;
}

bool CCollarGrid::AllocateSegments()
{
    const qint64 amount = SegmentAmount();
    // A longer array is kept, so m_nSegmentCount is the capacity and may exceed SegmentAmount().
    if (m_nSegmentCount >= amount)
        return true;
    // Freed before the new request, so the old segments are lost and a failure leaves the count at
    // 0.
    FreeSegments();
    m_pSegments = new (std::nothrow) Segment[size_t(amount)];
    if (!m_pSegments)
        return false;
    m_nSegmentCount = amount;
    return true;
}

void CCollarGrid::FreeSegments()
{
    delete[] m_pSegments;
    m_pSegments = nullptr;
    m_nSegmentCount = 0;
}

bool CCollarGrid::IsValid() const
{
    const IVector3D dim = CollarDimension();
    if (dim.i <= 0 || dim.j <= 0 || dim.k <= 0)
        return false;
    const int* axis = m_nSecondaryAxis;
    if (axis[0] == axis[1] || axis[0] == axis[2] || axis[1] == axis[2])
        return false;
    // Three different values within 0 to 2 make the axes a permutation of i, j and k.
    for (int a = 0; a < 3; ++a) {
        if (axis[a] < 0 || axis[a] > 2)
            return false;
    }
    CDisposer disposer;
    IGrid* primary = GridRegistry().getGrid(m_nPrimaryGridId);
    // Handed over before the null test, so a grid that was found is covered even when the other is
    // missing.
    disposer.append(primary);
    IGrid* secondary = GridRegistry().getGrid(m_nSecondaryGridId);
    disposer.append(secondary);
    return primary && secondary;
}
