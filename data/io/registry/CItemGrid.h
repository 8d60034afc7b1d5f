#pragma once

#include "core/DVector3D.h"
#include "core/IVector3D.h"
#include "data/io/registry/CInnerGrid.h"

#include <QVector>

// The grid blocks of one item: four parallel lists with one entry per block
// (dimension, IJK offset, block id, time series). A block is told apart by
// its dimension and offset together; block ids start at 1 and each new block
// takes the last block id + 1.
class CItemGrid
{
public:
    virtual ~CItemGrid() = default;

    // Block id of the block of that dimension and offset, created when absent.
    qint64 getInnerId(const IVector3D& dimension, const IVector3D& offset);
    // Adds an entry to the block with the block id (nothing when there is none); gives the grid
    // id it replaced, -1 when none.
    qint64 addGrid(qint64 inner, const qint64& blockId, const qint64& gridId, const double& time);
    // Adds an entry to the block of that dimension and offset (created when absent).
    qint64 addGrid(qint64 inner, const IVector3D& dimension, const IVector3D& offset, const qint64& gridId,
                   const double& time);
    // Id triples of the blocks at the time: time-dependent blocks first in reverse block order,
    // then static blocks in block order. With ids false the triple holds the block position.
    QVector<DVector3D> getIdDataList(qint64 inner, double time, bool exact, bool ids) const;
    // The time the blocks find for the time: the first block's, with same true when all agree, else
    // the first that differs, with same false; -1 when no block answers.
    double getTime(double time, bool& same) const;
    // Drops the entries of the inner id (-1: all) and the blocks left empty; gives the grid ids.
    QVector<qint64> removeGrid(qint64 inner);
    // Drops the entry of the grid id (and its block when left empty); false when absent.
    bool removeGridId(qint64 gridId);
    // Drops the block at a position.
    void removeBlock(int position);
    // Recomputes the item's time range from its blocks.
    void updateTimeRange();

    int blockCount() const { return m_BlockIds.size(); }
    const QVector<IVector3D>& dimensions() const { return m_Dimensions; }
    const QVector<IVector3D>& offsets() const { return m_Offsets; }
    const QVector<qint64>& blockIds() const { return m_BlockIds; }
    QVector<CInnerGrid>& series() { return m_Series; }
    const QVector<CInnerGrid>& series() const { return m_Series; }
    double getMinimumTime() const { return m_dMinimum; }
    double getMaximumTime() const { return m_dMaximum; }

private:
    QVector<IVector3D> m_Dimensions;
    QVector<IVector3D> m_Offsets;
    QVector<qint64> m_BlockIds;
    QVector<CInnerGrid> m_Series;
    double m_dMinimum = -1.0;
    double m_dMaximum = -1.0;
};

// Only implicitly shared containers and numbers: moved as bytes in the records' vectors.
Q_DECLARE_TYPEINFO(CItemGrid, Q_MOVABLE_TYPE);
