/*
 * Connects a Corvu boundary condition in a view to the shared selectable base: the base holds the
 * ids, and this class supplies the type text and the copies.
 */
#include "modules/corvu/selection/CCorvuBCSelectable.h"

#include "modules/corvu/solver/CorvuTables.h"

CCorvuBCSelectable::CCorvuBCSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, qint64 bcId,
                                       bool registerNow)
    : CBlockBCSelectable(mask, simulationId, viewId, itemId, bcId)
{
    // Built here rather than in the base constructor, where virtual calls would not yet reach this
    // class's overrides.
    build(registerNow);
}

CCorvuBCSelectable::~CCorvuBCSelectable() = default;

QString CCorvuBCSelectable::typeDisplayName(qint64 type) const
{
    const QStringList& names = getCorvuBCTypeDisplayNameList();
    return type >= 0 && type < names.size() ? names.at(int(type)) : QString();
}

CBlockBCSelectable* CCorvuBCSelectable::makeCopy(qint64 viewId, qint64 itemId) const
{
    return new CCorvuBCSelectable(getMask(), getSimulationId(), viewId, itemId, getBCId(), true);
}
