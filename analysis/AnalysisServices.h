#pragma once

// Installs what the analysis library serves to the layers below it (the
// framework's analysis seam: data filters and analysis items in restart files
// and around the refresh of an analysed run) and the factories of the main
// window's analysis panes, its analysis window and its item property dock.
// Called once by the application after installRemoteServices() and by test
// programs that need it.
void installAnalysisServices();

// The analysis library's part of the ordered shutdown: the analysis items go
// first, then the data filters; deferred deletions are carried out here, so
// nothing of theirs is left for static destruction.
void shutdownAnalysisServices();

// The one ordered shutdown, the mirror of the install functions, called from
// the GUI thread while the application object still exists (by the window and
// batch paths of the program and by every test program): the analysis step,
// then the widget library's and those below it (shutdownUiServices(),
// ui/window/UiServices.h: tasks, simulations, selectables, modules, solutions,
// grids, memory, tasks).
void shutdownServices();
