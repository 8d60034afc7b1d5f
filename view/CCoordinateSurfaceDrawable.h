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
    // Thresholds and holes need the intersector and are looked up for the item
    // of every examined selectable (a cloud without one, -1, has no solution).
    bool canSendThresholds() const override { return m_pPlaneIntersector != nullptr; }
    QVector<qint64> thresholdItemIds() const override;
    bool canPrepare() const override;
    // True without an intersector or while it has clouds to recompute.
    bool isPointCloudPending() const override;
    void refreshPointCloudSource() override;
};
