/*
 * Presets what a flux filter integrates, by looking up four variables of the simulation under
 * their usual names.
 */
#include "modules/common/DataFilterPresets.h"

#include "analysis/filter/CFluxDataFilter.h"
#include "data/variable/CVariableManager.h"

#include <QStringList>

void presetFluxCoordinates(CDataFilter* filter, qint64 simulationId)
{
    auto* flux = qobject_cast<CFluxDataFilter*>(filter);
    if (!flux)
        return;
    const QStringList names[] = {{"R", "Density"}, {"U", "VelocityX"}, {"V", "VelocityY"}, {"W", "VelocityZ"}};
    QVector<qint64> ids;
    for (const QStringList& candidates : names) {
        qint64 id = -1;
        for (const QString& name : candidates) {
            for (VariablePosition_e position : {VariablePosition_Nodes, VariablePosition_CellCentres}) {
                // The first hit wins: "R" at nodes, "R" at cell centres, then "Density". Four ids
                // are passed in any case, -1 marking one not found.
                if (id == -1)
                    id = VariableManager()->searchVariable(simulationId, name, position);
            }
        }
        ids.append(id);
    }
    flux->setFluxDataIdList(ids);
}
