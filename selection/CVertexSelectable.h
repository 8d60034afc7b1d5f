#pragma once

#include "selection/CItemSelectable.h"

class CPointDrawable;

// The selectable of a vertex item: a single point marker at the pack value "XYZ".
class CVertexSelectable : public CItemSelectable
{
    Q_OBJECT

public:
    CVertexSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, bool registerNow);

    // Stores the point, moves the marker and refreshes the simulation's views.
    virtual void setXYZ(const DVector3D& point);
    // The point; (0, 0, 0) when none is stored.
    virtual DVector3D getXYZ() const;

    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

private:
    CPointDrawable* m_pPointDrawable = nullptr;
};
