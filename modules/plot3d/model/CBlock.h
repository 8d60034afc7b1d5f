#pragma once

#include "framework/CItem.h"

// One structured block of a PLOT3D grid file in a PLOT3D simulation (item
// type 0, mask 16): which block of the file it is ("Grid.FileIndex"), its
// dimension and placement, its identification, and per view a main
// selectable with the six faces (mask 8) and any number of IJK surfaces
// (mask 1) under it. The grid and solutions live in the managers, keyed by
// the simulation id and the block id.
class CBlock : public CItem
{
public:
    // A block named "NONAME", structured grid type, without a file index.
    CBlock();
    // Unregisters the block's grids and solutions.
    ~CBlock() override;

    // The item bytes, then the grid path (relative to the simulation file's folder when it has one).
    QByteArray saveToByteArray() const override;
    // Reads the item bytes and stores the grid path as "Grid.RelativeFileName";
    // false, with nothing changed, when the bytes are damaged.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    // Takes the source's "1D" pack and name; false without a source.
    bool copyItemData(CItem* source) override;
    // The "1D" pack bytes and the name.
    QByteArray getItemData() const override;
    // The faces and IJK surfaces of the block in a view, with the dimension they were
    // saved at; empty for view -1.
    QByteArray saveDispToByteArray(qint64 viewId) const override;
    // Lays such bytes onto the view's faces and surfaces (surfaces made or removed to
    // match, moved to the block's current dimension); false for view -1, damaged bytes
    // (nothing changed), a face without selectable or a refused load.
    bool loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version) override;

    // Points and cells of the registered grid; without one, those of a block of the dimension.
    qint64 getNodeCount() const override;
    qint64 getCellCount() const override;
    // Identification bytes of the registered grid, cached; empty (and not cached) without a grid.
    QByteArray getCompleteIdentification() override;
    QByteArray getEntityIdentification() override;
    // Places the block's grids (after their current placement when compose is set), then its children.
    void transformItem(const CTransform& transform, bool compose) override;
    // Reverses an index direction of the block's grids.
    void flipDirection(int direction) override;
    // The main selectable and the six faces in a view (-1: every view of the simulation);
    // faces already there are refitted to the dimension.
    void createSelectable(qint64 viewId) const override;

    // "Grid.FileIndex": the block's index in its grid file, from 0 (-1: none).
    qint64 getGridFileIndex() const;
    void setGridFileIndex(qint64 index);
};
