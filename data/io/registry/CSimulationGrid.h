#pragma once

#include "data/io/registry/CItemGrid.h"
#include "data/io/registry/CKeyedRecords.h"

#include <QVector>

// The grid blocks of one simulation: its items (ids and records in the same
// order, an item appended with its first grid) and the simulation's time range.
class CSimulationGrid
{
public:
    virtual ~CSimulationGrid() = default;

    // Adds an entry to the item's block of that dimension and offset (item and block created when
    // absent); gives the grid id it replaced, -1 when none.
    qint64 addGrid(const qint64& item, const qint64& inner, const IVector3D& dimension, const IVector3D& offset,
                   const qint64& gridId, const double& time);
    // Adds an entry to the item's block with the block id.
    qint64 addGrid(qint64 item, qint64 inner, qint64 blockId, qint64 gridId, double time);
    // Id triples of one item (-1: all items in order) at the time.
    QVector<DVector3D> getIdDataList(qint64 item, qint64 inner, double time, bool exact, bool ids) const;
    // The time the item's blocks (-1: all items) find for the time, as CItemGrid::getTime.
    double getTime(double time, qint64 item, bool& same) const;
    // Drops the item's entries of the inner id (item -1: every item); drops items left without blocks.
    QVector<qint64> removeGrid(qint64 item, qint64 inner);
    // Drops the entry of the grid id from the first block holding it; false when absent.
    bool removeGridId(qint64 gridId);
    // Recomputes the item and simulation time ranges.
    void updateTimeRange();

    // Copies of an item's block dimensions or offsets; empty when not registered.
    QVector<IVector3D> getDimDataList(qint64 item) const { return getVecDataList(item, true); }
    QVector<IVector3D> getOffsetDataList(qint64 item) const { return getVecDataList(item, false); }
    QVector<IVector3D> getVecDataList(qint64 item, bool dimensions) const;
    // (minimum, maximum) time of an item (-1: the simulation); (-1, -1) when not registered.
    void getTimeRange(qint64 item, double& minimum, double& maximum) const;

    // Position of an item, -1 when absent.
    int itemIndex(qint64 item) const { return m_Items.indexOf(item); }
    const QVector<qint64>& itemIds() const { return m_Items.ids(); }
    QVector<CItemGrid>& items() { return m_Items.records(); }
    const QVector<CItemGrid>& items() const { return m_Items.records(); }

private:
    // The simulation's time range from the items' own (kept current by their removals), once a
    // removal left it to be folded again: removals of many items fold once, not once each.
    void foldTimeRange() const;

    CKeyedRecords<CItemGrid> m_Items;
    mutable double m_dMinimum = -1.0;
    mutable double m_dMaximum = -1.0;
    mutable bool m_bFoldRange = false;
};
