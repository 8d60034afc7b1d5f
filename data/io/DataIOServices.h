#pragma once

// Installs the file readers and the grid and solution managers of the data/io
// library as the services grids and solutions call up through. Called once
// at start-up, before anything is loaded.
void installDataIOServices();

// Shuts the solution manager, then the grid manager down; called by
// shutdownUiServices() after the layers above went.
void shutdownDataIOServices();
