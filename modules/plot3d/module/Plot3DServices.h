#pragma once

// Registers the PLOT3D module's factory with the module manager.
void installPlot3DServices();
