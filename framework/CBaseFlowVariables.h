#pragma once

#include <QString>

// Derives the usual flow variables of a perfect gas (ratio of specific heats
// 1.4, gas constant 287.22) from the conserved solution variables R, RU, RV,
// RW and RE of a simulation: velocities, speed, pressure, temperature, speed
// of sound, Mach number and the velocity and momentum vectors. Only formulas
// are made; the data library evaluates them on demand.
class CBaseFlowVariables
{
public:
    // Creates (or refreshes) the derived variables at nodes and at cell
    // centres, wherever the prefixed inputs R, RU, RV and RE exist.
    static void initialize(qint64 simulationId, const QString& prefix);

private:
    static void initializePosition(qint64 simulationId, const QString& prefix, qint64 position);
};
