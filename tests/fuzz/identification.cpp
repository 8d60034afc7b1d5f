// Identification bytes, which name selectables, items and simulations by what
// they are in stored view states: read against a registered simulation with
// items, through the selectable manager and through the items themselves, and
// against a simulation named by its identity, inside and outside a read of its
// bytes.

#include "FuzzSupport.h"

#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "common/CTestSimulation.h"

#include <cstdlib>

TAVLO_FUZZ_TARGET(identification)
{
    Fuzz::setUp();
    static CTestSimulation* simulation = nullptr;
    static CTestSimulation* own = nullptr;
    static qint64 simulationId = -1;
    if (!simulation) {
        simulation = new CTestSimulation;
        for (int i = 0; i < 4; ++i)
            simulation->add(i % 2)->setName(QString("item%1").arg(i), 0);
        simulation->m_baIdentification = "sim";
        simulationId = SimulationManager()->addSimulation(simulation, 1);
        own = new CTestSimulation;
        own->setFileName("case.tavlo");
        SimulationManager()->addSimulation(own, 1);
        // The managers go at exit after this: the simulation must go before them.
        std::atexit([] { SimulationManager()->reset(); });
    }
    const QByteArray bytes = Fuzz::bytes(data, size);
    SelectableManager()->getSelectableFromIdentification(bytes, 1, simulationId);
    SelectableManager()->getSelectableFromIdentification(bytes, QVector<qint64>{1, 2}, QVector<qint64>{1, 3});
    simulation->searchItem(bytes);
    for (CItem* item : simulation->getItemList(-1))
        item->isMatchIdentification(bytes, 2);
    SimulationManager()->searchSimulation(bytes);
    {
        const ISimulation::CReadScope scope(own->getId());
        own->isMatchIdentification(bytes);
    }
    return 0;
}
