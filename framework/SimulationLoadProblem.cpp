/*
 * Holds one text per thread, so that concurrent loads keep their reasons apart.
 */
#include "framework/SimulationLoadProblem.h"

namespace
{
QString& problemOfThread()
{
    thread_local QString problem;
    return problem;
}
} // namespace

QString simulationLoadProblem()
{
    return problemOfThread();
}

void setSimulationLoadProblem(const QString& problem)
{
    problemOfThread() = problem;
}
