#pragma once

#include "modules/dravo/selection/CPhantomSelectable.h"

class CEllipsoidDrawable;

// The scene object of an ellipsoid phantom: one ellipsoid drawable.
class CEllipsoidSelectable : public CPhantomSelectableOf<CEllipsoidDrawable>
{
    Q_OBJECT

public:
    // The drawable built from the ids only; unify type 0.
    CEllipsoidSelectable(long long mask, long long simulationId, long long viewId, long long itemId);
    // The drawable built with the shape values (the form the phantom uses).
    CEllipsoidSelectable(long long mask, long long simulationId, long long viewId, long long itemId, double a,
                         double b);
    ~CEllipsoidSelectable() override;

    // A registered copy for another view and item with the drawable's present values, data and display state.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;
};
