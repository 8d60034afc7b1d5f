#pragma once

#include "modules/dravo/selection/CPhantomSelectable.h"

#include "core/DVector3D.h"

class CRegionDrawable;

// The scene object of a region phantom: one box drawable; its default form has
// both corners unset (999999).
class CRegionSelectable : public CPhantomSelectableOf<CRegionDrawable>
{
    Q_OBJECT

public:
    // The drawable built from the ids only; unify type 0.
    CRegionSelectable(long long mask, long long simulationId, long long viewId, long long itemId);
    // The drawable built with the shape values (the form the phantom uses).
    CRegionSelectable(long long mask, long long simulationId, long long viewId, long long itemId, DVector3D start,
                      DVector3D end);
    ~CRegionSelectable() override;

    // A registered copy for another view and item with the drawable's present values, data and display state.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;
};
