#pragma once

#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "framework/ModuleType.h"
#include "modules/dravo/CDravoItem.h"
#include "modules/dravo/CZone.h"
#include "modules/dravo/DravoTables.h"

// A simulation standing in for the Dravo simulation: it holds zones and plain
// Dravo items, nothing else, and registers with the simulation manager.
class CFakeDravoSimulation : public ISimulation
{
public:
    CFakeDravoSimulation() : ISimulation(ModuleTypeDravo) {}
    QByteArray saveDispToByteArray(qint64) const override { return QByteArray(); }
    bool loadDispFromByteArray(const QByteArray&, qint64, double) override { return true; }
    void backupDisplayToFile(qint64) const override {}
    bool restoreDisplayFromFile(qint64) override { return false; }
    qint64 createItem(qint64 type, qint64, bool withSelectables, qint64 position, qint64 id, qint64 innerId) override
    {
        CDravoItem* item = type == ItemTypeZone ? new CZone : new CDravoItem;
        item->setItemType(type);
        return registerCreatedItem(item, withSelectables, position, id, innerId);
    }
    void selectAdjacent(qint64) override {}
    void editSelected(qint64) override {}
    void deleteSelected(qint64) override {}
    void duplicateSelected(qint64) override {}
    void transformSelected(const QVector<ISelectable*>&, const CTransform&, bool) override {}
    bool canEditSelected(qint64) override { return false; }
    bool canDeleteSelected(qint64) override { return false; }
    bool canDuplicateSelected(qint64) override { return false; }
    bool canTransformSelected(qint64) override { return false; }

    // Adds an item of a type with a name and grid dimensions; gives it.
    CDravoItem* addItem(qint64 type, qint64 id, const QString& name, const IVector3D& dimension)
    {
        createItem(type, 0, false, -1, id, 0);
        CDravoItem* item = static_cast<CDravoItem*>(getItem(id, -1));
        item->setName(name, 0);
        item->setGridDimension(dimension);
        return item;
    }
};
