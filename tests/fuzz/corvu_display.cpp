// Display bytes of a Corvu view (blocks with their condition selectables, then
// coordinate surfaces, iso-surfaces and extreme points) loaded into a
// simulation with two blocks shown in view 1: damaged bytes change nothing.

#include "FuzzSupport.h"

#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "modules/corvu/model/CCorvuSimulation.h"
#include "modules/corvu/model/CCorvuUnsBlock.h"

#include <QCoreApplication>

TAVLO_FUZZ_TARGET(corvu_display)
{
    Fuzz::setUp();
    auto* simulation = new CCorvuSimulation;
    const qint64 id = SimulationManager()->addSimulation(simulation, 1);
    for (const char* name : {"a", "b"})
    {
        auto* block = dynamic_cast<CCorvuUnsBlock*>(simulation->getItem(simulation->createItem(0, 0, false, -1, -1, 0), 0));
        block->setName(name, 0);
        block->createBC("Wall", 0, false);
        block->createBC("inlet", 1, false);
        block->createSelectable(-1);
    }
    const QByteArray before = simulation->saveDispToByteArray(1);
    const int selectables = SelectableManager()->getSelectableList(1, id, -1, false).size();
    if (!simulation->loadDispFromByteArray(Fuzz::bytes(data, size), 1, 1.0) &&
        (simulation->saveDispToByteArray(1) != before ||
         SelectableManager()->getSelectableList(1, id, -1, false).size() != selectables))
        Fuzz::fail("damaged display bytes changed the view");
    SimulationManager()->reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SelectableManager()->reset();
    return 0;
}
