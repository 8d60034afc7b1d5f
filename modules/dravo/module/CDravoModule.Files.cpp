// Simulation files of the Dravo module: new, save, open, load and import (the
// file layout is the modules' one, modules/common/SimulationFiles.h).

#include "modules/dravo/module/CDravoModule.h"

#include "core/CByteReader.h"
#include "core/CTransform.h"
#include "core/RegularFile.h"
#include "framework/CItem.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "framework/SimulationLoadProblem.h"
#include "modules/common/CWaitCursor.h"
#include "modules/common/SimulationFiles.h"
#include "modules/common/ViewPane.h"
#include "modules/dravo/model/CDravoSimulation.h"

#include <QFile>
#include <QFileInfo>


namespace {

// Moves Dravo simulations between files and the simulation manager, and merges the items of a file
// into an open simulation. Opening reads the whole file first and makes a simulation once that has
// succeeded. Plain opening and reloading from a stored identification meet in
// startOpenDravoSimulation, while the identification of an analysed run leads to
// startAnalyzeSimulation. Both imports take a snapshot, put the simulation into importing mode
// with an id offset, load, leave that mode again and, on failure, go back to the snapshot. Methods
// that return a simulation id use -1 for failure.
void critical(const QString& title, const QString& text)
{
    Prompt().message(nullptr, PromptCritical, title, text, PromptButton::Ok);
}

// A simulation's identification: module type, case file, run folder and open mode.
struct SIdentification {
    QString fileName;
    QString directory;
    qint64 openMode = 0;
};

// Reads the fields in their stored order: type, file name, directory, open mode. The chain stops
// at the first read that fails or at a foreign module type, so the structure may be partly filled
// after false and callers use it only after true.
bool readIdentification(const QByteArray& data, qint64 moduleType, SIdentification& identification)
{
    CByteReader reader(data);
    qint64 type = -1;
    return reader.read(type) && type == moduleType && reader.read(identification.fileName) &&
           reader.read(identification.directory) && reader.read(identification.openMode);
}

} // namespace

// The open mode is set before the simulation is added, because saving and importing are allowed in
// edit mode alone and the check reads it from the simulation.
qint64 CDravoModule::startNewSimulation() const
{
    auto* simulation = new CDravoSimulation;
    simulation->setOpenSimulation(OpenSimulationEdit);
    return SimulationManager()->addSimulation(simulation, getActiveViewId());
}

bool CDravoModule::enableSaveSimulation(qint64 simulationId) const
{
    // An unknown id or a simulation of another class both end as a null pointer here, so the
    // answer is then false and callers need no test of their own.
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
    // Asked again although the action may already be disabled: a true result also proves that the
    // id names a simulation, which is why the pointer below is used without a null test.
    if (!enableSaveSimulation(simulationId))
        return false;
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    return SimulationFiles::save(fileName, getModuleName(), *simulation, simulation->getSaveViewId());
}

qint64 CDravoModule::startOpenSimulation(const QString& fileName, qint64 viewId) const
{
    return startOpenDravoSimulation(fileName, viewId, DravoLoadSimulationInteractive, QString());
}

qint64 CDravoModule::startOpenDravoSimulation(const QString& fileName, qint64 viewId,
                                              DravoLoadSimulationLevel_e level, const QString& osGroup,
                                              QString* why) const
{
    // Nothing is created until the file has been read, so a missing or foreign file returns -1
    // with no simulation to take back.
    SSimulationFile read;
    QString reason;
    const SimulationFiles::ReadResult_e result = SimulationFiles::read(fileName, getModuleName(), &read, &reason);
    if (result != SimulationFiles::ReadOk) {
        SimulationFiles::reportReadFailure(result, QStringLiteral("Open Simulation"), getModuleName(), fileName, reason,
                                           why);
        return -1;
    }
    // All settings are made before SimulationFiles::open fills the simulation from the bytes, so
    // loading already sees the level, the group and the file name.
    auto* simulation = new CDravoSimulation;
    simulation->setOpenSimulation(OpenSimulationEdit);
    simulation->setLoadSimulationLevel(level);
    simulation->setIsAutoSave(false);
    simulation->setOSGroup(osGroup);
    simulation->setFileName(fileName);
    // The read data are moved into the call and must not be used after it. The fourth argument is
    // false for the batch level and true for the other levels.
    const qint64 id = SimulationFiles::open(simulation, std::move(read), viewId, level != DravoLoadSimulationBatch, &reason);
    // Bytes that do not load are a damaged file: say so rather than nothing.
    if (id == -1)
        SimulationFiles::reportReadFailure(SimulationFiles::ReadInvalid, QStringLiteral("Open Simulation"),
                                           getModuleName(), fileName, reason, why);
    return id;
}

// Chooses the way back by the stored open mode: edit mode reopens the case file by its name,
// another mode analyses the stored run folder again. Empty data, or data of another module type,
// give -1.
qint64 CDravoModule::startLoadSimulation(const QByteArray& data, qint64 viewId, QString* why) const
{
    if (data.isEmpty())
        return -1;
    SIdentification identification;
    if (!readIdentification(data, getModuleType(), identification))
        return -1;
    if (identification.openMode != OpenSimulationEdit)
        return startAnalyzeSimulation(identification.directory, viewId);
    return startOpenDravoSimulation(identification.fileName, viewId, DravoLoadSimulationInteractive, QString(), why);
}

// Takes the identification apart as startLoadSimulation does, but only looks and loads nothing.
// For an analysed run, an empty string means that the folder is there; otherwise the text is a
// reason that can follow the simulation's name in a sentence.
QString CDravoModule::whyCannotLoadSimulation(const QByteArray& identification) const
{
    SIdentification read;
    if (!readIdentification(identification, getModuleType(), read))
        return QStringLiteral("its identification is damaged");
    // The two modes depend on different fields: the folder counts for an analysed run, the case
    // file for a model, and an empty one means that the simulation had none when it was stored.
    if (read.openMode != OpenSimulationEdit) {
        if (read.directory.isEmpty())
            return QStringLiteral("it was never saved");
        return QFileInfo(read.directory).isDir() ? QString() : QStringLiteral("the folder does not exist");
    }
    if (read.fileName.isEmpty())
        return QStringLiteral("it was never saved");
    return SimulationFiles::whyNotReadable(read.fileName);
}

// Loads the items of another file into this simulation as one action. The display data are
// optional, and the matrix is applied to the zones that came with the file, not to those already
// there.
void CDravoModule::startImportSimulationFile(qint64 simulationId, const QString& fileName, bool display,
                                             const DMatrix4x4& matrix) const
{
    auto* simulation = dynamic_cast<CDravoSimulation*>(SimulationManager()->getSimulation(simulationId));
    if (!simulation)
        return;
    const QString title = QStringLiteral("Import Simulation Items");
    SSimulationFile read;
    QString reason;
    const SimulationFiles::ReadResult_e result = SimulationFiles::read(fileName, getModuleName(), &read, &reason);
    if (result != SimulationFiles::ReadOk) {
        SimulationFiles::reportReadFailure(result, title, getModuleName(), fileName, reason);
        return;
    }

    const QString ownFileName = simulation->getFileName();
    // Taken before the action starts and before any importing setting is made, so putting it back
    // after a failed load leaves no trace of a half-loaded file.
    const QByteArray snapshot = simulation->saveStateByteArray();
    simulation->startAction();
    simulation->setIsImporting(true);
    // The offset is one less than a fresh item id: if the next id is 41, the offset is 40, and
    // item 1 of the file plus the offset gives 41, clear of the ids in use.
    simulation->setImportIdOffset(simulation->generateItemId() - 1);
    simulation->setFileName(fileName);

    CWaitCursor wait;
    // Remembered before loading, since afterwards own and imported zones stand in the same list
    // and can be told apart by these ids alone.
    const QVector<qint64> ownZones = simulation->getItemIdList(ItemTypeZone);
    // The display data are tried only after the model has loaded, and only if asked for. Without
    // display the model alone decides the result.
    const bool ok = simulation->loadFromByteArray(read.model, read.modelVersion) &&
                    (!display || simulation->loadDispFromByteArray(read.display, getActiveViewId(),
                                                                   read.displayVersion));
    // Undone before the result is looked at, so that success and failure both leave with the
    // simulation's own file name, no offset and importing mode off.
    simulation->setFileName(ownFileName);
    simulation->setImportIdOffset(0);
    simulation->setIsImporting(false);
    if (!ok) {
        // What kept the file's bytes from loading, said before the state is put back.
        const QString detail = simulationLoadProblem();
        // The action is closed before the snapshot is loaded, so restoring the old state does not
        // happen inside the failed action.
        simulation->endAction(true);
        simulation->loadStateFromByteArray(snapshot);
        simulation->refreshViews();
        SimulationFiles::reportReadFailure(SimulationFiles::ReadInvalid, title, getModuleName(), fileName,
                                           detail.isEmpty()
                                               ? QStringLiteral("its simulation data do not load")
                                               : QStringLiteral("its simulation data do not load: %1").arg(detail));
        return;
    }
    // An identity matrix would move nothing, so the walk through the zones is skipped.
    if (!matrix.isIdentity()) {
        CTransform transform;
        transform.setMatrix(matrix);
        for (CItem* zone : simulation->getItemList(ItemTypeZone))
            if (!ownZones.contains(zone->getId()))
                zone->transformItem(transform, true);
    }
    // Closed after the zones have been moved, so loading and moving belong to the same action.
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
    // Lives until the end of the slot, so its destructor runs after the import has finished.
    const CImportViewFit fit(getActiveViewId());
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
        // Opened just to find out early whether it can be read, with the reason for the user. The
        // block closes it again before importGlobalLog receives the name, and a failure here has
        // not yet touched the simulation.
        QFile file(fileName);
        QString why;
        if (!RegularFile::open(file, QIODevice::ReadOnly, &why)) {
            critical(title, RegularFile::withPath(QStringLiteral("Failed to open the selected file"), fileName, why));
            return;
        }
    }
    CWaitCursor wait;
    {
        // A view that showed nothing is fitted to the zones before its first paint of them.
        const CImportViewFit fit(getActiveViewId());
        // The same order as in startImportSimulationFile: snapshot, action, importing mode,
        // offset, load, then the settings back before the result is used.
        const QByteArray snapshot = simulation->saveStateByteArray();
        simulation->startAction();
        simulation->setIsImporting(true);
        simulation->setImportIdOffset(simulation->generateItemId() - 1);
        const bool ok = simulation->importGlobalLog(fileName);
        simulation->setImportIdOffset(0);
        simulation->setIsImporting(false);
        if (ok) {
            simulation->endAction(false);
        } else {
            simulation->endAction(true);
            simulation->loadStateFromByteArray(snapshot);
        }
    }
    // Stands outside the block so that the view fit has already been destroyed, and runs for both
    // results because a restored snapshot has to be shown as well.
    simulation->refreshViews();
}
