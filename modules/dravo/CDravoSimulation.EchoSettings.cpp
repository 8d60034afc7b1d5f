// CDravoSimulation: the readers of the solver settings in the configuration
// echo's sections. The settings reader is not here yet: each reads nothing
// and the settings stay as they were.

#include "modules/dravo/CDravoSimulation.h"

bool CDravoSimulation::readSolverEquationSet()
{
    return true;
}

bool CDravoSimulation::readSolverScheme()
{
    return true;
}

bool CDravoSimulation::readSolverTricks()
{
    return true;
}

bool CDravoSimulation::readSolverChimera()
{
    return true;
}

bool CDravoSimulation::readSolverMCG()
{
    return true;
}

bool CDravoSimulation::readSolverMultigrid()
{
    return true;
}

bool CDravoSimulation::readSolverReferenceValues()
{
    return true;
}

bool CDravoSimulation::readSolverFarfieldConditions()
{
    return true;
}

bool CDravoSimulation::readSolverStepsIterations()
{
    return true;
}

bool CDravoSimulation::readSolverOutput()
{
    return true;
}

bool CDravoSimulation::readSolverLogs()
{
    return true;
}

bool CDravoSimulation::readSolverHoleCutting()
{
    return true;
}

bool CDravoSimulation::readSolverIO()
{
    return true;
}
