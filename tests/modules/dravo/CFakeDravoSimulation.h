#pragma once

#include "common/CTestSimulation.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/ModuleType.h"
#include "modules/dravo/model/CDravoItem.h"
#include "modules/dravo/solver/CSolver.h"
#include "modules/dravo/model/CZone.h"
#include "modules/dravo/solver/DravoTables.h"

// The framework's test simulation holding Dravo items: zones for item type 0,
// plain Dravo items for the other types. Like a Dravo simulation it keeps its
// solver settings inside its own bytes, so undo and redo restore them.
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

    QByteArray saveToByteArray() const override
    {
        CByteWriter writer;
        writer << ISimulation::saveToByteArray() << m_Solver.saveToByteArray();
        return writer.bytes();
    }
    bool loadFromByteArray(QByteArray bytes, double version) override
    {
        CByteReader reader(bytes);
        QByteArray simulation;
        QByteArray solver;
        if (!reader.read(simulation) || !reader.read(solver))
            return false;
        if (!ISimulation::loadFromByteArray(simulation, version) || !m_Solver.loadFromByteArray(solver, version))
            return false;
        m_Solver.setSimulationId(getId());
        return true;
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

    // The simulation's own solver settings.
    CSolver m_Solver;
};
