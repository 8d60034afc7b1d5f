#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class ISimulation;

// The simulation file (".tavlo") of a block module, one data stream in the
// program's pinned format:
//   QString     module name
//   double      model format version (1.0)
//   double      display format version (1.0)
//   QByteArray  model bytes of the simulation
//   QByteArray  display bytes of the active view
//   QByteArray  camera of the view
//   DVector3D   rotation centre of the view (three doubles)
// The camera and centre are also what a simulation keeps as its saved view state.
class CModuleSimulationFile
{
public:
    // Writes the simulation's file atomically with the display and camera of the active
    // view; afterwards the file name and the saved bytes are the simulation's and the file
    // is handed to its group. False, with a "Save Simulation" box and any earlier file
    // untouched, when the file cannot be written.
    static bool save(const QString& path, const QString& moduleName, ISimulation& simulation, qint64 activeViewId);
    // Opens a simulation file of the module into a view (-1: the active view, with its display
    // state and camera): makes the simulation, registers and loads it; gives its id, or -1
    // after an "Open Simulation" box (unreadable file, another module's file) or a failed
    // load, with the half-made simulation removed.
    static qint64 open(const QString& path, const QString& moduleName, const QString& notValidText,
                       const std::function<ISimulation*()>& make, qint64 viewId, qint64 activeViewId);
};
