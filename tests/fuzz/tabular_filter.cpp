// The tabular filter's bytes over a log item that read a small solver log, as a
// restart file or the refresh of an analysed run brings them: the filter's
// bytes and one data id's bytes. A failed load changes nothing; what loads
// saves to bytes that load to the same range filters; every data id the filter
// offers, the filter type too, comes back from its own bytes.

#include "FuzzSupport.h"

#include "analysis/filter/CTabularDataFilter.h"
#include "framework/CSimulationManager.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CLogItem.h"
#include "modules/dravo/solver/DravoTables.h"

namespace
{
const char* const Log = "#! residuals\n"
                        "#\n"
                        "#  Iter   Res   Note\n"
                        "#\n"
                        "#------ ----- -----\n"
                        "      1   0.5    ok\n"
                        "      2  0.25\n"
                        "      3   0.1    ok\n";
}

TAVLO_FUZZ_TARGET(tabular_filter)
{
    Fuzz::setUp();
    Fuzz::readDravoHelpLists();
    const QByteArray bytes = Fuzz::bytes(data, size);
    auto* simulation = new CDravoSimulation;
    const qint64 simulationId = SimulationManager()->addSimulation(simulation, 1);
    const qint64 itemId = simulation->createItem(ItemTypeLog, 0, true, -1, -1, 0);
    auto* log = dynamic_cast<CLogItem*>(simulation->getItem(itemId, -1));
    if (!log)
        Fuzz::fail("no log item");
    log->setFileName(Fuzz::writeFile("residuals.log", Log));
    if (!log->readLogFile())
        Fuzz::fail("the log does not read");
    {
        CTabularDataFilter filter(1, simulationId, itemId, false);
        filter.setRangeFilter(0, QPointF(1, 2));
        filter.setRangeFilter(DataId_FilterType, QPointF(5, 7));
        const QByteArray before = filter.saveToByteArray();
        if (!filter.loadFromByteArray(bytes, 1.7)) {
            if (filter.saveToByteArray() != before)
                Fuzz::fail("a failed load changed the filter");
        } else {
            CTabularDataFilter again(1, simulationId, itemId, false);
            if (!again.loadFromByteArray(filter.saveToByteArray(), 1.7) ||
                again.getRangeFilterDataIdList() != filter.getRangeFilterDataIdList())
                Fuzz::fail("saved bytes of a loaded filter do not load to the same range filters");
        }
        const qint64 columns = log->getLogVariableNameList().size();
        const qint64 dataId = filter.convertByteArrayToDataId(bytes);
        if (dataId >= columns && dataId != DataId_FilterType)
            Fuzz::fail("bytes that name a column the table does not have");
        for (qint64 id : filter.getDataIdList())
            if (filter.convertByteArrayToDataId(filter.convertDataIdToByteArray(id)) != id)
                Fuzz::fail("a data id that does not come back from its bytes");
    }
    SimulationManager()->reset();
    return 0;
}
