#pragma once

#include <QtGlobal>

#include <functional>

class QDockWidget;

// The module's docks in the order the main window lists them. Each dock class
// registers its creator in its slot; an empty slot makes no dock.
enum PelmoDock_e : int
{
    PelmoDockBlock = 0,
    PelmoDockBC,
    PelmoDockSolver,
    PelmoDockCount
};

using PelmoDockCreator = std::function<QDockWidget*()>;

// Registers the creator of a dock slot (an empty function clears it); a slot outside the table is ignored.
void setPelmoDockCreator(PelmoDock_e slot, PelmoDockCreator creator);
// The creator of a slot; empty when none is registered.
PelmoDockCreator getPelmoDockCreator(PelmoDock_e slot);
// Empties every slot.
void clearPelmoDockCreators();

// What the module asks of its solver-settings dock (the dock of the solver slot implements it).
class IPelmoSolverDock
{
public:
    virtual ~IPelmoSolverDock() = default;
    // Binds the dock to a simulation and refreshes it; hides the dock for any id not of a Pelmo simulation.
    virtual void setSimulationId(qint64 simulationId) = 0;
};
