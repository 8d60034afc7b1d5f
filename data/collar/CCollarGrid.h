#pragma once

#include "core/IVector3D.h"
#include "data/grid/GridEnums.h"
#include "data/collar/Segment.h"

// Parameters of a collar grid: the points where a family of grid lines of a
// secondary block meets the surface of a primary block, with the working
// array of search segments.
class CCollarGrid
{
public:
    CCollarGrid() = default;
    virtual ~CCollarGrid();
    CCollarGrid(const CCollarGrid&) = delete;
    CCollarGrid& operator=(const CCollarGrid&) = delete;

    // Collar points in the primary direction and along the two line axes.
    IVector3D CollarDimension() const;
    // Number of segments the secondary box gives (with two extensions per line
    // when the extension factor is not 0).
    qint64 SegmentAmount() const;
    // Makes the segment array at least SegmentAmount long; false when memory runs out.
    bool AllocateSegments();
    // Releases the segment array.
    void FreeSegments();
    // Whether the collar has points in every direction, three different
    // secondary axes, and both grids exist.
    bool IsValid() const;

    qint64 m_nPrimaryGridId = -1;
    IVector3D m_PrimaryIJKMin{1, 1, 1};
    IVector3D m_PrimaryIJKMax{1, 1, 1};
    // The direction across the primary box in which collar points are counted.
    Direction_e m_ePrimaryDirection = Direction_K;
    qint64 m_nSecondaryGridId = -1;
    IVector3D m_SecondaryIJKMin{1, 1, 1};
    IVector3D m_SecondaryIJKMax{1, 1, 1};
    // Segment axis a, first line axis b, second line axis c.
    int m_nSecondaryAxis[3] = {0, 1, 2};
    double m_dExtensionFactor = 0.0;
    bool m_bCompute = true;
    double m_dTolerance = 1e-6;
    Segment* m_pSegments = nullptr;
    qint64 m_nSegmentCount = 0;
};
