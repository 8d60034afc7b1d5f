// Both restart files as the main window reads them before acting on them:
// any bytes are read or refused; a complete restart that reads places its
// first 3-D pane, keeps the pane counter above every pane it names and holds
// one view record, read whole, per view id.

#include "FuzzSupport.h"

#include "ui/window/RestartFiles.h"

TAVLO_FUZZ_TARGET(restart_files)
{
    Fuzz::setUp();
    const QByteArray bytes = Fuzz::bytes(data, size);
    SSimulationRestart simulation;
    if (simulation.read(bytes) == RestartReadOk && !(simulation.version <= RestartVersion))
        Fuzz::fail("a simulation restart of a newer version was read");
    SCompleteRestart complete;
    if (complete.read(bytes) == RestartReadOk) {
        if (!complete.layout.hasSoundPanes(true))
            Fuzz::fail("a complete restart whose layout places no first 3-D pane");
        if (complete.nextViewIndex <= complete.layout.getLargestPaneId())
            Fuzz::fail("a pane counter not above the panes of the layout");
        if (complete.views.size() != complete.viewIds.size() ||
            complete.viewSimulations.size() != complete.viewIds.size())
            Fuzz::fail("view records and view ids out of step");
    }
    return 0;
}
