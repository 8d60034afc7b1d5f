#pragma once

#include "view/CSurfaceFrame.h"

class IPlaneIntersector;

// The cut surface of a plane through chosen grids, drawn from the point
// clouds of the plane intersector that the owning selectable sets right after
// construction and keeps; the drawable reads the clouds and never deletes
// the intersector. Nothing is prepared while it is missing.
class CCoordinateSurfaceDrawable : public CSurfaceFrame
{
    Q_OBJECT

public:
    CCoordinateSurfaceDrawable(qint64 simulationId, qint64 viewId, qint64 itemId);
    ~CCoordinateSurfaceDrawable() override;

    // The plane cut shown; null until the owner sets it.
    IPlaneIntersector* m_pPlaneIntersector = nullptr;

protected:
    bool canPrepare() const override;
    // True without an intersector or while it has clouds to recompute.
    bool isPointCloudPending() const override;
    void refreshPointCloudSource() override;
};
