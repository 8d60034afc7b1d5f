#pragma once

#include <QtGlobal>

#include <functional>

class QDockWidget;

// The module's docks in the order the main window lists them. Each dock class
// registers its creator in its slot; an empty slot makes no dock.
enum CorvuDock_e : int
{
    CorvuDockBlock = 0,
    CorvuDockBC,
    CorvuDockSolver,
    CorvuDockCount
};

using CorvuDockCreator = std::function<QDockWidget*()>;

// Registers the creator of a dock slot (an empty function clears it); a slot outside the table is ignored.
void setCorvuDockCreator(CorvuDock_e slot, CorvuDockCreator creator);
// The creator of a slot; empty when none is registered.
CorvuDockCreator getCorvuDockCreator(CorvuDock_e slot);
// Empties every slot.
void clearCorvuDockCreators();

// What the module asks of its solver-settings dock (the dock of the solver slot implements it).
class ICorvuSolverDock
{
public:
    virtual ~ICorvuSolverDock() = default;
    // Binds the dock to a simulation and refreshes it; the dock hides itself for an id that
    // is no Corvu simulation.
    virtual void setSimulationId(qint64 simulationId) = 0;
};
