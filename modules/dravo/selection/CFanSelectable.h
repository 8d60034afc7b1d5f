#pragma once

#include "modules/dravo/selection/CPhantomSelectable.h"

#include "core/DVector3D.h"

#include <QVector>

class CFanDrawable;

// The scene object of a fan phantom: one fan drawable.
class CFanSelectable : public CPhantomSelectableOf<CFanDrawable>
{
    Q_OBJECT

public:
    // The drawable built from the ids only; unify type 0.
    CFanSelectable(long long mask, long long simulationId, long long viewId, long long itemId);
    // The drawable built with the shape values (the form the phantom uses).
    CFanSelectable(long long mask, long long simulationId, long long viewId, long long itemId,
                   QVector<DVector3D> points, double span);
    ~CFanSelectable() override;

    // A registered copy for another view and item with the drawable's present values, data and display state.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;
};
