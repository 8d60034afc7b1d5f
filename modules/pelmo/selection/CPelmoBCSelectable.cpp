/*
 * Gives the shared boundary-condition object its Pelmo type names and copies it into another view
 * under the same mask, simulation and condition id.
 */
#include "modules/pelmo/selection/CPelmoBCSelectable.h"

#include "modules/pelmo/solver/PelmoTables.h"

CPelmoBCSelectable::CPelmoBCSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, qint64 bcId,
                                       bool registerNow)
    : CBlockBCSelectable(mask, simulationId, viewId, itemId, bcId)
{
    // Runs here, not in the base constructor, where virtual calls would not yet reach this class's
    // overrides.
    build(registerNow);
}

CPelmoBCSelectable::~CPelmoBCSelectable() = default;

QString CPelmoBCSelectable::typeDisplayName(qint64 type) const
{
    const QStringList& names = getPelmoBCTypeDisplayNameList();
    return type >= 0 && type < names.size() ? names.at(int(type)) : QString();
}

CBlockBCSelectable* CPelmoBCSelectable::makeCopy(qint64 viewId, qint64 itemId) const
{
    return new CPelmoBCSelectable(getMask(), getSimulationId(), viewId, itemId, getBCId(), true);
}
