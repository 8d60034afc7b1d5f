/*
 * Looks up a zone's grid size from ids and formats index triples as text.
 */
#include "modules/dravo/selection/DravoSelectableSupport.h"

#include "framework/CItem.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"

IVector3D dravoZoneDimension(long long simulationId, long long itemId)
{
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    const CItem* item = simulation ? simulation->getItem(itemId, -1) : nullptr;
    return item ? item->getGridDimension() : IVector3D(0, 0, 0);
}

QString dravoTripleText(const IVector3D& value, bool spaced)
{
    // For (3, 4, 5) the text is "3 , 4 , 5" when spaced and "3,4,5" otherwise.
    return QString(spaced ? "%1 , %2 , %3" : "%1,%2,%3").arg(value.i).arg(value.j).arg(value.k);
}
