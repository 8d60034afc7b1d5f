#pragma once

#include "framework/CSelectableManager.h"
#include "framework/ISelectable.h"

// What a view's selection in a simulation holds, as the actions' states need it: its first kind
// (mask) in the selectable manager's order, whether every selected one is of that kind, and how
// many are selected, counted up to three. The selection is read until nothing further can change
// these answers.
struct SSelectedKinds
{
    qint64 first = 0;
    bool oneKind = true;
    int count = 0;
};

inline SSelectedKinds selectedKinds(qint64 viewId, qint64 simulationId)
{
    SSelectedKinds kinds;
    SelectableManager()->findSelected(viewId, simulationId, -1, [&kinds](const ISelectable* selectable) {
        const qint64 mask = selectable->getMask();
        if (kinds.count == 0)
            kinds.first = mask;
        else if (mask != kinds.first)
            kinds.oneKind = false;
        kinds.count = qMin(kinds.count + 1, 3);
        return !kinds.oneKind && kinds.count == 3;
    });
    return kinds;
}

// Whether a selectable of a kind within the mask is selected in the view.
inline bool selectedWithin(qint64 viewId, qint64 simulationId, qint64 mask)
{
    return SelectableManager()->findSelected(viewId, simulationId, mask, [](const ISelectable*) { return true; });
}
