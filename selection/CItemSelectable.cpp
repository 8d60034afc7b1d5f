/*
 * Composes the texts of a selectable that stands for a whole item, and copies such a selectable
 * for another view. Each text is looked up afresh from ids: the simulation first, then the item in
 * it, and for the status bar texts also the module of the simulation's type. The static functions
 * need ids alone, so that other selectables can use them, and the members pass on their own ids. A
 * missing simulation or item ends in an empty or blank text, not in an error.
 */
#include "selection/CItemSelectable.h"

#include "framework/CItem.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"

namespace
{
// The item with that id in the open simulation, or null.
const CItem* itemOf(const ISimulation* simulation, qint64 itemId)
{
    return simulation ? simulation->getItem(itemId, -1) : nullptr;
}

// The text compose makes of the item and its simulation's module; empty without the item.
// Every open simulation belongs to a created module; without one the full name stands alone.
QString composeItemText(qint64 simulationId, qint64 itemId,
                        const std::function<QString(const CModuleInterface&, const CItem&)>& compose)
{
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    const CItem* item = itemOf(simulation, itemId);
    if (!item)
        return QString();
    // The simulation cannot be null here, since an item is found only through one; the test of the
    // item covers both.
    const CModuleInterface* module = ModuleManager()->getModule(simulation->getModuleType());
    return module ? compose(*module, *item) : item->getFullName();
}
} // namespace

CItemSelectable::CItemSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, bool registerNow)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    startParameters("item", 0, [this] { setColumnCount(2); });
    // Registration comes last, so the manager receives an object whose constructor has nothing
    // left to set up.
    if (registerNow)
        SelectableManager()->addSelectable(this);
}

QString CItemSelectable::getItemStatusbarString(qint64 simulationId, qint64 itemId)
{
    return composeItemText(simulationId, itemId, [](const CModuleInterface& module, const CItem& item) {
        return QString("%1: %2").arg(module.getItemTypeName(item.getItemType()), item.getFullName());
    });
}

QString CItemSelectable::getItemPackStatusbarString(qint64 simulationId, qint64 itemId,
                                                   const std::function<QString(const CModuleInterface&)>& head,
                                                   const QString& detail, qint64 count)
{
    return composeItemText(simulationId, itemId, [&](const CModuleInterface& module, const CItem& item) {
        // With head "A", type "B", name "C", detail "D" and count 7 this gives "A: B C D[7]".
        return QString("%1: %2 %3 %4[%5]")
            .arg(head(module), module.getItemTypeName(item.getItemType()), item.getFullName(), detail)
            .arg(count);
    });
}

QString CItemSelectable::getItemColumnText(qint64 simulationId, qint64 itemId, qint64 column, qint64 columnCount)
{
    // Tested before the lookup, so with a count of 1 the description in column 1 stays blank.
    if (column >= columnCount)
        return " ";
    const CItem* item = itemOf(SimulationManager()->getSimulation(simulationId), itemId);
    if (!item)
        return " ";
    if (column == 0)
        return item->getFullName();
    if (column == 1)
        return item->getDescription();
    return " ";
}

QString CItemSelectable::getStatusbarString() const
{
    return getItemStatusbarString(getSimulationId(), getItemId());
}

QString CItemSelectable::getColumnText(qint64 column) const
{
    return getItemColumnText(getSimulationId(), getItemId(), column, getColumnCount());
}

ISelectable* CItemSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    // The duplicate is registered by its constructor, before the data and the display state are
    // copied into it.
    auto* duplicate = new CItemSelectable(getMask(), getSimulationId(), viewId, itemId, true);
    duplicate->copySelectableData(this);
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}
