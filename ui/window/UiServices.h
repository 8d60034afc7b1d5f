#pragma once

// Installs what the widget library serves to the layers below it (the
// progress indicator of background tasks, the items panel, the main window's
// terminal dock, the choose dialog of the real prompt, the colormap dialog a
// legend's "Modify" opens). Called once by the application at
// start-up and by test programs that need the real implementation.
void installUiServices();

// The widget library's part of the one ordered shutdown (shutdownServices(),
// analysis/AnalysisServices.h), called from the GUI thread while the
// application object still exists: live tasks are asked to stop, the global
// thread pool finishes its work and the tasks are destroyed; then the managers
// go from the top layer down: simulations, selectables, modules, solutions,
// grids, memory, tasks.
void shutdownUiServices();
