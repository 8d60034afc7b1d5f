/*
 * A small ISimulation for tests, which creates real items but leaves display storage and editing
 * inert. Items go through createItem, which fills in a new CItem and registers it with the base
 * class; addItem builds on that and adds the grid type and dimension.
 */
#pragma once

#include "framework/CItem.h"
#include "framework/ISimulation.h"

// A simulation whose items are plain items with a grid type and dimension.
class CTestDataSimulation : public ISimulation
{
public:
    CTestDataSimulation() : ISimulation(0) {}
    qint64 createItem(qint64 type, qint64 kind, bool withSelectables, qint64 position, qint64 id,
                      qint64 innerId) override
    {
        auto* item = new CItem;
        // Type and kind are set before registering, so the item already carries them when the base
        // class receives it.
        item->setItemType(type);
        item->setItemKind(kind);
        return registerCreatedItem(item, withSelectables, position, id, innerId);
    }
    // Adds an item with a grid type and dimension; gives its id.
    qint64 addItem(qint64 gridType, const IVector3D& dimension)
    {
        // The id to look up is the one createItem returns, not the -1 passed in.
        const qint64 id = createItem(0, 0, false, -1, -1, 0);
        CItem* item = getItem(id, -1);
        item->setGridType(gridType);
        item->setGridDimension(dimension);
        return id;
    }
    // Identified by its name.
    QByteArray saveIdentification() const override { return getName().toUtf8(); }
    // Two simulations of the same name match, and renaming one after saving its identification
    // breaks the match.
    bool isMatchIdentification(const QByteArray& bytes) const override { return bytes == getName().toUtf8(); }
    QByteArray saveDispToByteArray(qint64) const override { return {}; }
    // Loading and restoring report success without doing anything, so a caller does not take the
    // missing display data for an error.
    bool loadDispFromByteArray(const QByteArray&, qint64, double) override { return true; }
    void backupDisplayToFile(qint64) const override {}
    bool restoreDisplayFromFile(qint64) override { return true; }
    void selectAdjacent(qint64) override {}
    void editSelected(qint64) override {}
    void deleteSelected(qint64) override {}
    void duplicateSelected(qint64) override {}
    void transformSelected(const QVector<ISelectable*>&, const CTransform&, bool) override {}
    bool canEditSelected(qint64) override { return false; }
    bool canDeleteSelected(qint64) override { return false; }
    bool canDuplicateSelected(qint64) override { return false; }
    bool canTransformSelected(qint64) override { return false; }
};
