#pragma once

#include <QString>

// Why the last load of a simulation's bytes on this thread failed, for the user ("item 1 carries
// the ids of item 5", "its solver settings are damaged"): ISimulation::loadFromByteArray and the
// modules' own parts of the bytes store it; empty after a load that succeeded.
QString simulationLoadProblem();
// Stores why a load failed, or clears it.
void setSimulationLoadProblem(const QString& problem);
