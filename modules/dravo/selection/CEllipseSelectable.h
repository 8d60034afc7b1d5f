#pragma once

#include "modules/dravo/selection/CPhantomSelectable.h"

class CEllipseDrawable;

// The scene object of an ellipse phantom: one ellipse drawable.
class CEllipseSelectable : public CPhantomSelectableOf<CEllipseDrawable>
{
    Q_OBJECT

public:
    // The drawable built from the ids only; unify type 0.
    CEllipseSelectable(long long mask, long long simulationId, long long viewId, long long itemId);
    // The drawable built with the shape values (the form the phantom uses).
    CEllipseSelectable(long long mask, long long simulationId, long long viewId, long long itemId, double a, double b,
                       double span);
    ~CEllipseSelectable() override;

    // A registered copy for another view and item with the drawable's present values, data and display state.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;
};
