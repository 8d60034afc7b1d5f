#pragma once

#include "framework/CTestSimulation.h"
#include "framework/ModuleType.h"
#include "modules/dravo/CDravoItem.h"
#include "modules/dravo/CZone.h"
#include "modules/dravo/DravoTables.h"

// The framework's test simulation holding Dravo items: zones for item type 0,
// plain Dravo items for the other types.
class CFakeDravoSimulation : public CTestSimulation
{
public:
    CFakeDravoSimulation() : CTestSimulation(ModuleTypeDravo) {}

    qint64 createItem(qint64 type, qint64 kind, bool withSelectables, qint64 position, qint64 id,
                      qint64 innerId) override
    {
        CDravoItem* item = type == ItemTypeZone ? new CZone : new CDravoItem;
        item->setItemType(type);
        item->setItemKind(kind);
        return registerCreatedItem(item, withSelectables, position, id, innerId);
    }

    // Adds an item of a type with a name and grid dimensions; gives it.
    CDravoItem* addItem(qint64 type, qint64 id, const QString& name, const IVector3D& dimension)
    {
        createItem(type, 0, false, -1, id, 0);
        auto* item = static_cast<CDravoItem*>(getItem(id, -1));
        item->setName(name, 0);
        item->setGridDimension(dimension);
        return item;
    }
};
