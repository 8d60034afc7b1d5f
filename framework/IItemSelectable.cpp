/*
 * Finds the item operations of a selectable and creates item selectables through one replaceable
 * factory.
 */
#include "framework/IItemSelectable.h"

#include "framework/ISelectable.h"

namespace
{
using Factory = std::function<ISelectable*(qint64, qint64, qint64, qint64, bool)>;

Factory& factory()
{
    static Factory instance;
    return instance;
}
}

IItemSelectable* itemSelectable(ISelectable* selectable)
{
    // Casts across two unrelated bases, so the object's run-time class decides; a null selectable
    // gives null.
    return dynamic_cast<IItemSelectable*>(selectable);
}

ISelectable* createItemSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, bool registerIt)
{
    return factory() ? factory()(mask, simulationId, viewId, itemId, registerIt) : nullptr;
}

void setItemSelectableFactory(Factory newFactory)
{
    factory() = std::move(newFactory);
}
