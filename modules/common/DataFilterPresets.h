#pragma once

#include <QtGlobal>

class CDataFilter;

// What a flux data filter made over a simulation of a module without presets of its own (PLOT3D,
// Pelmo, Corvu) integrates from the start: the simulation's variables of the usual names, at
// nodes, else at cell centres: the scalar "R" (else "Density"), the velocity "U", "V", "W" (else
// "VelocityX", "VelocityY", "VelocityZ"); one the simulation has not stays unset. Other filters
// are left as they are.
void presetFluxCoordinates(CDataFilter* filter, qint64 simulationId);
