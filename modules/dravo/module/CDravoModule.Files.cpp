// Simulation files of the Dravo module: new, save, open, load and import.
//
// A simulation file (".tavlo") is one data stream in the program's pinned format:
//   QString     module name, "Dravo"
//   double      model format version (1.0)
//   double      display format version (1.0)
//   QByteArray  model bytes of the simulation
//   QByteArray  display bytes of the active view
//   QByteArray  camera of the view
//   DVector3D   rotation centre of the view (three doubles)

#include "modules/dravo/module/CDravoModule.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/CTransform.h"
#include "framework/CDebugger.h"
#include "framework/CItem.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/common/CWaitCursor.h"
#include "modules/dravo/module/DravoViewPane.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"
#include "view/SCamera.h"

#include <QApplication>
#include <QFile>
#include <QSaveFile>

#include <cmath>

namespace {

constexpr double ModelVersion = 1.0;
constexpr double DisplayVersion = 1.0;

const char* const FailedToOpen = "Failed to open the selected file";
const char* const NotDravo = "The selected file is not a valid Dravo simulation";

// The fields of a simulation file.
struct SSimulationFile
{
    double modelVersion = ModelVersion;
    double displayVersion = DisplayVersion;
    QByteArray model;
    QByteArray display;
    QByteArray camera;
    DVector3D centre;
};

enum ReadResult_e
{
    ReadOk,
    ReadCannotOpen,
    ReadInvalid
};

// Reads a whole simulation file of the module; the module name and the four
// fields after it must be present and sound, the camera and centre may be missing.
ReadResult_e readSimulationFile(const QString& path, const QString& moduleName, SSimulationFile* out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadCannotOpen;
    CByteReader reader(file.readAll());
    file.close();
    QString module;
    if (!reader.read(module) || module != moduleName)
        return ReadInvalid;
    SSimulationFile read;
    if (!reader.read(read.modelVersion) || !reader.read(read.displayVersion) || !reader.read(read.model) ||
        !reader.read(read.display) || !std::isfinite(read.modelVersion) || !std::isfinite(read.displayVersion))
        return ReadInvalid;
    QByteArray camera;
    DVector3D centre(0, 0, 0);
    if (reader.read(camera) && reader.read(centre) && std::isfinite(centre.x) && std::isfinite(centre.y) &&
        std::isfinite(centre.z)) {
        read.camera = camera;
        read.centre = centre;
    }
    *out = read;
    return ReadOk;
}

// The camera bytes and the rotation centre kept in a simulation's saved view state.
void splitViewState(const QByteArray& state, QByteArray* camera, DVector3D* centre)
{
    *camera = QByteArray();
    *centre = DVector3D(0, 0, 0);
    if (state.isEmpty())
        return;
    CByteReader reader(state);
    QByteArray bytes;
    DVector3D point;
    if (reader.read(bytes) && reader.read(point)) {
        *camera = bytes;
        *centre = point;
    }
}

QByteArray joinViewState(const QByteArray& camera, const DVector3D& centre)
{
    CByteWriter writer;
    writer << camera << centre;
    return writer.bytes();
}

void critical(const QString& title, const char* text)
{
    Prompt().message(nullptr, PromptCritical, title, QString::fromLatin1(text), PromptButton::Ok);
}

} // namespace

qint64 CDravoModule::startNewSimulation() const
{
    auto* simulation = new CDravoSimulation;
    simulation->setOpenSimulation(OpenSimulationEdit);
    return SimulationManager()->addSimulation(simulation, getActiveViewId());
}

bool CDravoModule::enableSaveSimulation(qint64 simulationId) const
{
    const auto* simulation = dynamic_cast<CDravoSimulation*>(SimulationManager()->getSimulation(simulationId));
    return simulation && simulation->getModuleType() == getModuleType() &&
           simulation->getOpenSimulation() == OpenSimulationEdit;
}

bool CDravoModule::enableSaveAsSimulation(qint64 simulationId) const
{
    return enableSaveSimulation(simulationId);
}

bool CDravoModule::startSaveSimulation(const QString& fileName, qint64 simulationId) const
{
    if (!enableSaveSimulation(simulationId))
        return false;
    auto* simulation = static_cast<CDravoSimulation*>(SimulationManager()->getSimulation(simulationId));

    const QByteArray model = simulation->saveToByteArray();
    const QByteArray display = simulation->saveDispToByteArray(getActiveViewId());
    // The camera of the active view's pane; without one, the camera kept at the last open.
    QByteArray camera;
    DVector3D centre;
    if (const COglViewer* pane = getDravoViewPane(WidgetManager()->getActiveViewId())) {
        splitViewState(pane->saveToByteArray(), &camera, &centre);
    } else {
        splitViewState(simulation->getSavedViewByteArray(), &camera, &centre);
        SCamera kept;
        kept.loadFromByteArray(camera);
        camera = kept.saveToByteArray();
    }

    CByteWriter writer;
    writer << getModuleName() << ModelVersion << DisplayVersion << model << display << camera << centre;
    QSaveFile file(fileName);
    if (!writer.ok() || !file.open(QIODevice::WriteOnly)) {
        critical(QStringLiteral("Save Simulation"), FailedToOpen);
        return false;
    }
    if (file.write(writer.bytes()) != writer.bytes().size() || !file.commit()) {
        critical(QStringLiteral("Save Simulation"), "Failed to write the selected file");
        return false;
    }
    simulation->setFileName(fileName);
    simulation->setSavedDataByteArray(model);
    simulation->setSavedDisplayByteArray(display);
    if (!ISimulation::setFileOSGroup(fileName, simulation->getOSGroup()))
        Debugger()->Debug(QStringLiteral("Failed to give %1 to group %2").arg(fileName, simulation->getOSGroup()));
    return true;
}

qint64 CDravoModule::startOpenSimulation(const QString& fileName, qint64 viewId) const
{
    return startOpenDravoSimulation(fileName, viewId, DravoLoadSimulationInteractive, QString());
}

qint64 CDravoModule::startOpenDravoSimulation(const QString& fileName, qint64 viewId,
                                              DravoLoadSimulationLevel_e level, const QString& osGroup) const
{
    SSimulationFile read;
    switch (readSimulationFile(fileName, getModuleName(), &read)) {
    case ReadCannotOpen:
        critical(QStringLiteral("Open Simulation"), FailedToOpen);
        return -1;
    case ReadInvalid:
        critical(QStringLiteral("Open Simulation"), NotDravo);
        return -1;
    case ReadOk:
        break;
    }

    auto* simulation = new CDravoSimulation;
    simulation->setOpenSimulation(OpenSimulationEdit);
    simulation->setLoadSimulationLevel(level);
    simulation->setIsAutoSave(false);
    simulation->setOSGroup(osGroup);
    simulation->setFileName(fileName);
    const qint64 target = viewId == -1 ? getActiveViewId() : viewId;
    const qint64 id = SimulationManager()->addSimulation(simulation, target);

    CWaitCursor wait;
    WidgetManager()->blockSimulationViewDrawing(id, true);
    const bool applyDisplay = viewId == -1 && level != DravoLoadSimulationBatch;
    if (!simulation->loadFromByteArray(read.model, read.modelVersion) ||
        (applyDisplay && !simulation->loadDispFromByteArray(read.display, target, read.displayVersion))) {
        WidgetManager()->blockSimulationViewDrawing(id, false);
        SimulationManager()->removeSimulation(id, target);
        return -1;
    }
    simulation->setSavedDataByteArray(simulation->saveToByteArray());
    simulation->setSavedDisplayByteArray(simulation->saveDispToByteArray(target));
    WidgetManager()->blockSimulationViewDrawing(id, false);
    if (viewId == -1 && WidgetManager()->getWidget(WidgetMainWindow)) {
        if (COglViewer* pane = getDravoViewPane(WidgetManager()->getActiveViewId())) {
            SCamera camera;
            camera.loadFromByteArray(read.camera);
            pane->setCamera(camera, -1);
            pane->getOpenGLDrawer()->setRotationCenter(read.centre);
        }
        simulation->refreshViews();
    }
    simulation->setSavedViewByteArray(joinViewState(read.camera, read.centre));
    return id;
}

qint64 CDravoModule::startLoadSimulation(const QByteArray& data, qint64 viewId) const
{
    if (data.isEmpty())
        return -1;
    CByteReader reader(data);
    qint64 moduleType = -1;
    QString fileName;
    QString directory;
    qint64 openMode = 0;
    if (!reader.read(moduleType) || moduleType != getModuleType() || !reader.read(fileName) ||
        !reader.read(directory) || !reader.read(openMode))
        return -1;
    if (openMode != OpenSimulationEdit)
        return startAnalyzeSimulation(directory, viewId);
    return startOpenSimulation(fileName, viewId);
}

void CDravoModule::startImportSimulationFile(qint64 simulationId, const QString& fileName, bool display,
                                             const DMatrix4x4& matrix) const
{
    auto* simulation = dynamic_cast<CDravoSimulation*>(SimulationManager()->getSimulation(simulationId));
    if (!simulation)
        return;
    const QString title = QStringLiteral("Import Simulation Items");
    SSimulationFile read;
    switch (readSimulationFile(fileName, getModuleName(), &read)) {
    case ReadCannotOpen:
        critical(title, FailedToOpen);
        return;
    case ReadInvalid:
        critical(title, NotDravo);
        return;
    case ReadOk:
        break;
    }

    const QString ownFileName = simulation->getFileName();
    const QByteArray snapshot = simulation->saveStateByteArray();
    simulation->startAction();
    simulation->setIsImporting(true);
    simulation->setImportIdOffset(simulation->generateItemId() - 1);
    simulation->setFileName(fileName);

    CWaitCursor wait;
    const QVector<qint64> ownZones = simulation->getItemIdList(ItemTypeZone);
    const bool ok = simulation->loadFromByteArray(read.model, read.modelVersion) &&
                    (!display || simulation->loadDispFromByteArray(read.display, getActiveViewId(),
                                                                   read.displayVersion));
    simulation->setFileName(ownFileName);
    simulation->setImportIdOffset(0);
    simulation->setIsImporting(false);
    if (!ok) {
        simulation->endAction(true);
        simulation->loadStateFromByteArray(snapshot);
        simulation->refreshViews();
        return;
    }
    if (!matrix.isIdentity()) {
        CTransform transform;
        transform.setMatrix(matrix);
        for (CItem* zone : simulation->getItemList(ItemTypeZone))
            if (!ownZones.contains(zone->getId()))
                zone->transformItem(transform, true);
    }
    simulation->endAction(false);
    if (display)
        simulation->refreshViews();
}

void CDravoModule::SlotImportSimulation()
{
    auto* simulation = dynamic_cast<CDravoSimulation*>(getActiveSimulation());
    if (!simulation || simulation->getOpenSimulation() != OpenSimulationEdit)
        return;
    const QString fileName = Prompt().openFileName(nullptr, QStringLiteral("Import Simulation Items"), QString(),
                                                   QStringLiteral("Simulation File (*.tavlo);; All Files (*)"));
    if (fileName.isEmpty())
        return;
    startImportSimulationFile(simulation->getId(), fileName, true, DMatrix4x4());
}

void CDravoModule::SlotImportGlobalLog()
{
    auto* simulation = dynamic_cast<CDravoSimulation*>(getActiveSimulation());
    if (!simulation || simulation->getOpenSimulation() != OpenSimulationEdit)
        return;
    const QString title = QStringLiteral("Import Global Log");
    const QString fileName = Prompt().openFileName(nullptr, title, QString(),
                                                   QStringLiteral("Global Log File (*.log);; All Files (*)"));
    if (fileName.isEmpty())
        return;
    {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            critical(title, FailedToOpen);
            return;
        }
    }
    const QByteArray snapshot = simulation->saveStateByteArray();
    simulation->startAction();
    simulation->setIsImporting(true);
    simulation->setImportIdOffset(simulation->generateItemId() - 1);
    CWaitCursor wait;
    const bool ok = simulation->importGlobalLog(fileName);
    simulation->setImportIdOffset(0);
    simulation->setIsImporting(false);
    if (ok) {
        simulation->endAction(false);
    } else {
        simulation->endAction(true);
        simulation->loadStateFromByteArray(snapshot);
    }
    simulation->refreshViews();
}
