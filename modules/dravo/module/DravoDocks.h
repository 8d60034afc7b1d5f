#pragma once

#include <QtGlobal>

#include <functional>

class QDockWidget;

// The module's docks in the order the main window lists them. Each dock class
// registers its creator in its slot; an empty slot makes no dock.
enum DravoDock_e : int
{
    DravoDockBC = 0,
    DravoDockBody,
    DravoDockCylinder,
    DravoDockEllipse,
    DravoDockEllipsoid,
    DravoDockEnvelope,
    DravoDockFan,
    DravoDockForcing,
    DravoDockFormation,
    DravoDockIntegrator,
    DravoDockLog,
    DravoDockPossibleForceOverlap,
    DravoDockRegion,
    DravoDockVertex,
    DravoDockZone,
    DravoDockSolver,
    DravoDockCount
};

using DravoDockCreator = std::function<QDockWidget*()>;

// Registers the creator of a dock slot (an empty function clears it); a slot outside the table is ignored.
void setDravoDockCreator(DravoDock_e slot, DravoDockCreator creator);
// The creator of a slot; empty when none is registered.
DravoDockCreator getDravoDockCreator(DravoDock_e slot);
// Empties every slot.
void clearDravoDockCreators();

// What the module asks of its solver-settings dock (the dock of the solver slot implements it).
class IDravoSolverDock
{
public:
    virtual ~IDravoSolverDock() = default;
    // Binds the dock to a simulation and refreshes it.
    virtual void setSimulationId(qint64 simulationId) = 0;
    // Switches the dock to its batch layout.
    virtual void setBatchMode() = 0;
};
