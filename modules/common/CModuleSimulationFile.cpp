/*
 * Writes a simulation to its module's file and opens it again. The file holds the module name, two
 * versions, the model bytes, the display bytes, the camera and the rotation centre, in that order.
 * Saving collects all of this first and updates the simulation only once the file is written.
 * Opening checks the file before it creates anything, adds the new simulation to the manager,
 * loads the model and then, if wanted, the display, and removes the simulation again if either
 * fails. Both end by storing the bytes that count as the saved state.
 */
#include "modules/common/CModuleSimulationFile.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/DVector3D.h"
#include "framework/CDebugger.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"
#include "modules/common/CPostObjectDisplay.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"
#include "view/SCamera.h"

#include <QApplication>
#include <QFile>

#include <cmath>

namespace
{
// Both versions are written into each file; on opening, the numbers found there are passed to the
// simulation's load calls.
constexpr double ModelVersion = 1.0;
constexpr double DisplayVersion = 1.0;
const char* const FailedToOpen = "Failed to open the selected file";

struct SFields
{
    double modelVersion = ModelVersion;
    double displayVersion = DisplayVersion;
    QByteArray model;
    QByteArray display;
    QByteArray camera;
    DVector3D centre;
};

// The two failures are kept apart because open() shows a different text for each.
enum Read_e
{
    ReadOk,
    ReadCannotOpen,
    ReadInvalid
};

// Reads a whole file of the module: the name and the four fields after it must be
// present and sound, the camera and centre may be missing.
Read_e readFile(const QString& path, const QString& moduleName, SFields* out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadCannotOpen;
    CByteReader reader(file.readAll());
    QString module;
    // The name is checked before the other fields, so a file of another module is refused without
    // its contents being interpreted.
    if (!reader.read(module) || module != moduleName)
        return ReadInvalid;
    // Filled locally and copied to the caller only at the end, so a refused file leaves the
    // caller's fields untouched.
    SFields read;
    // The finite tests keep a NaN or infinite version from reaching the load code, where
    // comparisons with it would mislead.
    if (!reader.read(read.modelVersion) || !reader.read(read.displayVersion) || !reader.read(read.model) ||
        !reader.read(read.display) || !std::isfinite(read.modelVersion) || !std::isfinite(read.displayVersion))
        return ReadInvalid;
    QByteArray camera;
    DVector3D centre(0, 0, 0);
    // Camera and centre are taken together or not at all. A file that ends after the display bytes
    // still opens, with an empty camera.
    if (reader.read(camera) && reader.read(centre) && std::isfinite(centre.x) && std::isfinite(centre.y) &&
        std::isfinite(centre.z))
    {
        read.camera = camera;
        read.centre = centre;
    }
    *out = read;
    return ReadOk;
}

void splitViewState(const QByteArray& state, QByteArray* camera, DVector3D* centre)
{
    *camera = QByteArray();
    *centre = DVector3D(0, 0, 0);
    CByteReader reader(state);
    QByteArray bytes;
    DVector3D point;
    // Both results were reset above and are replaced only when both parts can be read, so a camera
    // never comes with a centre from elsewhere.
    if (!state.isEmpty() && reader.read(bytes) && reader.read(point))
    {
        *camera = bytes;
        *centre = point;
    }
}

void critical(const QString& title, const QString& text)
{
    Prompt().message(nullptr, PromptCritical, title, text, PromptButton::Ok);
}

// The wait cursor (with a window system) and one round of pending events while a file loads.
class CWaitCursor
{
public:
    // The cast gives null under a plain QCoreApplication, where there is no cursor to change.
    CWaitCursor() : m_bCursor(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_bCursor)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        // Pending events are handled here, so other slots can run before the constructor returns.
        QCoreApplication::processEvents();
    }
    ~CWaitCursor()
    {
        // Qt keeps override cursors on a stack, so each one set needs exactly one restore. That is
        // also why copying is disabled.
        if (m_bCursor)
            QApplication::restoreOverrideCursor();
    }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    bool m_bCursor;
};
}

bool CModuleSimulationFile::save(const QString& path, const QString& moduleName, ISimulation& simulation,
                                 qint64 activeViewId)
{
    // The same two arrays go into the file and, further down, into the simulation as its saved
    // state, so the two agree.
    const QByteArray model = simulation.saveToByteArray();
    const QByteArray display = simulation.saveDispToByteArray(activeViewId);
    // The camera of the active view's pane; without one, the camera kept at the last open.
    QByteArray camera;
    DVector3D centre;
    if (const COglViewer* pane = CPostObjectDisplay::viewPane(activeViewId))
        splitViewState(pane->saveToByteArray(), &camera, &centre);
    else
    {
        splitViewState(simulation.getSavedViewByteArray(), &camera, &centre);
        SCamera kept;
        // The kept bytes pass through an SCamera, so the file gets what an SCamera writes even
        // when no camera was kept.
        kept.loadFromByteArray(camera);
        camera = kept.saveToByteArray();
    }
    CByteWriter writer;
    // readFile reads these fields in exactly this order; a change here needs the same change
    // there.
    writer << moduleName << ModelVersion << DisplayVersion << model << display << camera << centre;
    // On failure the file name and the saved state stay as they were, so the simulation does not
    // pass for saved.
    if (!writer.ok() || !writer.saveToFile(path))
    {
        critical(QStringLiteral("Save Simulation"), QString::fromLatin1(FailedToOpen));
        return false;
    }
    simulation.setFileName(path);
    simulation.setSavedDataByteArray(model);
    simulation.setSavedDisplayByteArray(display);
    // The file is already complete, so a failure to set its group is only logged and the save
    // still succeeds.
    if (!ISimulation::setFileOSGroup(path, simulation.getOSGroup()))
        Debugger()->Debug(QStringLiteral("Failed to give %1 to group %2").arg(path, simulation.getOSGroup()));
    return true;
}

qint64 CModuleSimulationFile::open(const QString& path, const QString& moduleName, const QString& notValidText,
                                   const std::function<ISimulation*()>& make, qint64 viewId, qint64 activeViewId)
{
    SFields read;
    switch (readFile(path, moduleName, &read))
    {
    case ReadCannotOpen:
        critical(QStringLiteral("Open Simulation"), QString::fromLatin1(FailedToOpen));
        return -1;
    case ReadInvalid:
        critical(QStringLiteral("Open Simulation"), notValidText);
        return -1;
    case ReadOk:
        break;
    }
    ISimulation* simulation = make();
    simulation->setFileName(path);
    // With viewId -1 and active view 3, the target is 3 and the file's display and camera are
    // applied. With viewId 5, the target is 5 and that view keeps its own.
    const qint64 target = viewId == -1 ? activeViewId : viewId;
    // Added before loading because the load needs the simulation's id, as
    // CBlockSimulation::loadFromByteArray does. From here on a failure must go through
    // removeSimulation.
    const qint64 id = SimulationManager()->addSimulation(simulation, target);

    CWaitCursor wait;
    // Keeps a half-loaded simulation from being drawn. Every way out below has to lift the block
    // again.
    WidgetManager()->blockSimulationViewDrawing(id, true);
    // The model goes first because the display state refers to its items; if it fails, the display
    // is not tried.
    if (!simulation->loadFromByteArray(read.model, read.modelVersion) ||
        (viewId == -1 && !simulation->loadDispFromByteArray(read.display, target, read.displayVersion)))
    {
        WidgetManager()->blockSimulationViewDrawing(id, false);
        SimulationManager()->removeSimulation(id, target);
        return -1;
    }
    // Taken from the loaded simulation, not from the bytes just read, since loading can itself
    // change what a save would give, for example the id in the solver pack.
    simulation->setSavedDataByteArray(simulation->saveToByteArray());
    simulation->setSavedDisplayByteArray(simulation->saveDispToByteArray(target));
    WidgetManager()->blockSimulationViewDrawing(id, false);
    if (viewId == -1)
    {
        if (COglViewer* pane = CPostObjectDisplay::viewPane(activeViewId))
        {
            SCamera camera;
            camera.loadFromByteArray(read.camera);
            pane->setCamera(camera, -1);
            pane->getOpenGLDrawer()->setRotationCenter(read.centre);
            simulation->refreshViews();
        }
    }
    // Kept in the layout splitViewState reads, even when no pane took the camera, so a later save
    // without a pane can still write it.
    CByteWriter state;
    state << read.camera << read.centre;
    simulation->setSavedViewByteArray(state.bytes());
    return id;
}
