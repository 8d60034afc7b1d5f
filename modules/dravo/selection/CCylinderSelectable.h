#pragma once

#include "modules/dravo/selection/CPhantomSelectable.h"

#include <QPointF>

class CCylinderDrawable;

// The scene object of a cylinder phantom: one cylinder drawable.
class CCylinderSelectable : public CPhantomSelectableOf<CCylinderDrawable>
{
    Q_OBJECT

public:
    // The drawable built from the ids only; unify type 0.
    CCylinderSelectable(long long mask, long long simulationId, long long viewId, long long itemId);
    // The drawable built with the shape values (the form the phantom uses).
    CCylinderSelectable(long long mask, long long simulationId, long long viewId, long long itemId, QPointF r0,
                        QPointF r1, double span);
    ~CCylinderSelectable() override;

    // A registered copy for another view and item with the drawable's present values, data and display state.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;
};
