/*
 * Saves, compares and restores the grid placement of a simulation's items as bytes, and passes an
 * item's placement on to its registered grids. The bytes written by save() are read back by one
 * parser that the comparison and the restore share, so writer and parser must keep the same field
 * order.
 */
#include "modules/common/ItemPlacement.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "data/io/registry/CGridManager.h"
#include "framework/CItem.h"
#include "framework/ISimulation.h"

#include <QVector>

namespace
{
struct SPlacement
{
    // The two ids together find the item again; no pointer is kept, as the item may be gone by
    // then.
    qint64 id = -1;
    qint64 innerId = -1;
    DMatrix4x4 matrix;
};

// Everything is read before anything is used.
bool parse(const QByteArray& bytes, QVector<SPlacement>* placements)
{
    CByteReader reader(bytes);
    qint32 count = 0;
    // The second argument is the size of one record: two 8-byte ids and sixteen 8-byte matrix
    // elements, 144 bytes.
    if (!reader.readCount(count, 2 * 8 + 16 * 8))
        return false;
    for (qint32 n = 0; n < count; ++n) {
        SPlacement placement;
        if (!reader.read(placement.id) || !reader.read(placement.innerId) || !reader.read(placement.matrix))
            return false;
        placements->append(placement);
    }
    return true;
}
} // namespace

CTransform ItemPlacement::transformOf(const DMatrix4x4& matrix)
{
    CTransform transform;
    transform.setMatrix(matrix);
    return transform;
}

void ItemPlacement::placeGrids(const CItem& item)
{
    GridManager()->setGridTransform(item.getSimulationId(), item.getId(), transformOf(item.getGridTransform()));
}

QByteArray ItemPlacement::save(const ISimulation& simulation)
{
    const QVector<CItem*> items = simulation.getItemList(-1);
    CByteWriter writer;
    writer << qint32(items.size());
    for (const CItem* item : items)
        writer << item->getId() << item->getInnerId() << item->getGridTransform();
    return writer.bytes();
}

bool ItemPlacement::isSame(const ISimulation& simulation, const QByteArray& bytes)
{
    QVector<SPlacement> placements;
    if (!parse(bytes, &placements))
        return false;
    // Items that no longer exist are passed over and do not count as a difference.
    for (const SPlacement& placement : placements)
        if (const CItem* item = simulation.getItem(placement.id, placement.innerId))
            if (item->getGridTransform() != placement.matrix)
                return false;
    return true;
}

bool ItemPlacement::restore(ISimulation& simulation, const QByteArray& bytes)
{
    QVector<SPlacement> placements;
    if (!parse(bytes, &placements))
        return false;
    // Only an item whose matrix differs is transformed, so restoring a state that already holds
    // moves nothing.
    for (const SPlacement& placement : placements)
        if (CItem* item = simulation.getItem(placement.id, placement.innerId))
            if (item->getGridTransform() != placement.matrix)
                item->transformItem(transformOf(placement.matrix), false);
    return true;
}
