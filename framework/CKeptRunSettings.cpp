/*
 * Copies the "Run" pack and each item's remote grid file name out of a simulation on construction;
 * restore() writes them back.
 */
#include "framework/CKeptRunSettings.h"

#include "framework/CItem.h"
#include "framework/ISimulation.h"

namespace
{
// The nested pack of the run settings ("Run.BoardCount", "Run.SolverPath", ...).
const QString RunSettings = QStringLiteral("Run");
} // namespace

CKeptRunSettings::CKeptRunSettings(const ISimulation& simulation)
    : m_bHasRun(simulation.getSubParameterNameList(QString()).contains(RunSettings)),
      m_Run(simulation.getDataPack(RunSettings))
{
    for (const CItem* item : simulation.getItemList(-1))
        m_RemoteGrids.append({item->getId(), item->getInnerId(), item->getGridRemoteFileName()});
}

void CKeptRunSettings::restore(ISimulation& simulation) const
{
    // Clearing matters too: a pack that appeared after the copy was taken would otherwise stay.
    if (m_bHasRun)
        simulation.setDataPack(RunSettings, m_Run);
    else
        simulation.clearSubParameter(RunSettings);
    // Items are looked up by their ids because the item objects may have been replaced meanwhile.
    for (const SRemoteGrid& grid : m_RemoteGrids)
        if (CItem* item = simulation.getItem(grid.id, grid.innerId);
            item && item->getGridRemoteFileName() != grid.fileName)
            item->setGridRemoteFileName(grid.fileName);
}
