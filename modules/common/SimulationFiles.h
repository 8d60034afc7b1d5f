#pragma once

#include "core/DVector3D.h"

#include <QByteArray>
#include <QString>

#include <functional>

class ISimulation;

// The fields of a simulation file (".tavlo"), one data stream in the
// program's pinned format:
//   QString     module name
//   double      model format version (1.0)
//   double      display format version (1.0)
//   QByteArray  model bytes of the simulation
//   QByteArray  display bytes of the active view
//   QByteArray  camera of the view
//   DVector3D   rotation centre of the view (three doubles)
struct SSimulationFile
{
    double modelVersion = 1.0;
    double displayVersion = 1.0;
    QByteArray model;
    QByteArray display;
    QByteArray camera;
    DVector3D centre;
};

// Reading, writing and opening the simulation files of the modules.
namespace SimulationFiles
{
enum ReadResult_e
{
    ReadOk,
    ReadCannotOpen,
    ReadInvalid
};

// Reads a whole simulation file of the module: the module name and the four fields after it
// must be present and sound (finite versions); the camera and centre may both be missing, else
// both are there (a finite centre) and end the file. What is no regular file (a pipe, a directory)
// is not opened: ReadCannotOpen. The reason, when given, says why a file is not read ("the file
// does not exist", "it is a named pipe (FIFO), not a regular file", "it is cut short: it ends
// inside its camera", ...).
ReadResult_e read(const QString& path, const QString& moduleName, SSimulationFile* file, QString* reason = nullptr);
// The camera bytes and the rotation centre of a saved view state; empty and (0, 0, 0) when
// there is none or it is damaged.
void splitViewState(const QByteArray& state, QByteArray* camera, DVector3D* centre);
// The saved view state: the camera bytes followed by the rotation centre.
QByteArray joinViewState(const QByteArray& camera, const DVector3D& centre);

// Writes the simulation (grid paths relative to the new file) with the display of the view
// (the modules' saves give the view a save takes, ISimulation::getSaveViewId), and the camera
// and rotation centre of the view's pane (else of its kept view state, else
// the default camera), atomically; with a file read before, its display bytes (in their
// version), camera and rotation centre are written unchanged instead. On success the
// simulation keeps the file name and takes the saved model and display bytes, and the file
// goes to the simulation's group; else a "Save Simulation" box naming the path and why (what is
// no regular file, a directory or a named pipe, is never replaced), the old file name and false.
bool save(const QString& path, const QString& moduleName, ISimulation& simulation, qint64 viewId,
          const SSimulationFile* kept = nullptr);
// Registers the simulation (which holds its file name already) in the view (-1: the active
// view, a plain open) and loads the file's model bytes; a plain open also loads the display
// bytes (unless told not to) and puts the camera on the active pane. Gives the simulation id,
// or -1 with the simulation removed again when its bytes do not load (the reason, when given,
// says which and why: "its simulation data do not load: item 1 carries the ids of item 5").
// The file's display bytes are taken: the display written as saved goes over them.
qint64 open(ISimulation* simulation, SSimulationFile&& file, qint64 viewId, bool withDisplayBytes,
            QString* reason = nullptr);
// The analyse command of a module: registers the new simulation in the view (-1: the active
// view), shows it once under the wait cursor and runs the import on it. A simulation that
// holds no item afterwards (the user cancelled, nothing could be read) is closed again. Gives
// the simulation's id either way.
qint64 analyze(ISimulation* simulation, qint64 viewId, const std::function<void()>& import);
// Takes the simulation's model bytes and the display bytes of the view as those of its last
// open or save: the state later changes are measured against.
void takeAsSaved(ISimulation& simulation, qint64 viewId);
// Why the simulation file cannot be read, from what the file system tells without reading it
// ("the file does not exist", "it is a named pipe (FIFO), not a regular file", "the file cannot
// be read"); empty when it may be read.
QString whyNotReadable(const QString& path);
// Boxes titled title for a read or load that failed: "Failed to open the selected file" or "The
// selected file is not a valid %1 simulation", then the path and the reason of read or open. With
// why given, the reason goes there instead (the reason of a file that cannot be opened, "the file
// is not a valid %1 simulation: " and the reason) and no box is shown.
void reportReadFailure(ReadResult_e result, const QString& title, const QString& moduleName, const QString& path,
                       const QString& reason, QString* why = nullptr);
}
