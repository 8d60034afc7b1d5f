// Simulation files of the PLOT3D module: save, open, analyse, reopen and
// refresh (the file layout is the modules' one, modules/common/SimulationFiles.h).

#include "modules/plot3d/module/CPlot3DModule.h"

#include "core/CByteReader.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IMainWindow.h"
#include "modules/common/CWaitCursor.h"
#include "modules/common/SimulationFiles.h"
#include "modules/plot3d/model/CPlot3DSimulation.h"

#include <QWidget>

bool CPlot3DModule::enableSaveSimulation(qint64 simulationId) const
{
    return findSimulation(simulationId) != nullptr;
}

bool CPlot3DModule::enableSaveAsSimulation(qint64 simulationId) const
{
    return enableSaveSimulation(simulationId);
}

bool CPlot3DModule::startSaveSimulation(const QString& fileName, qint64 simulationId) const
{
    CPlot3DSimulation* simulation = findSimulation(simulationId);
    if (!simulation)
        return false;
    // The view whose display is saved is the simulation's own save view, not the one active now.
    return SimulationFiles::save(fileName, getModuleName(), *simulation, simulation->getSaveViewId());
}

qint64 CPlot3DModule::startOpenSimulation(const QString& fileName, qint64 viewId) const
{
    return openFile(fileName, viewId, nullptr);
}

qint64 CPlot3DModule::openFile(const QString& fileName, qint64 viewId, QString* why) const
{
    SSimulationFile read;
    QString reason;
    const SimulationFiles::ReadResult_e result = SimulationFiles::read(fileName, getModuleName(), &read, &reason);
    if (result != SimulationFiles::ReadOk) {
        SimulationFiles::reportReadFailure(result, QStringLiteral("Open Simulation"), getModuleName(), fileName, reason,
                                           why);
        return -1;
    }
    // Created only after the read succeeded, so the failure return above has nothing to free.
    auto* simulation = new CPlot3DSimulation;
    simulation->setFileName(fileName);
    // The read data is moved in here, so it must not be used below. The reason is passed again so
    // that a failed load can be reported like a failed read.
    const qint64 id = SimulationFiles::open(simulation, std::move(read), viewId, true, &reason);
    // Bytes that do not load are a damaged file: say so rather than nothing.
    if (id == -1)
        SimulationFiles::reportReadFailure(SimulationFiles::ReadInvalid, QStringLiteral("Open Simulation"),
                                           getModuleName(), fileName, reason, why);
    return id;
}

qint64 CPlot3DModule::startAnalyzeSimulation(const QString&, qint64 viewId) const
{
    auto* simulation = new CPlot3DSimulation;
    // View -1 stands for the active view. It is resolved once, so that the analysis and the saved
    // state taken below refer to the same view.
    const qint64 target = viewId == -1 ? getActiveViewId() : viewId;
    // The import runs as a callback inside the analysis, and its result is dropped. Afterwards the
    // simulation is looked up by id instead of through the raw pointer, so an id without a
    // simulation skips the saved state.
    const qint64 id = SimulationFiles::analyze(simulation, target, [simulation] { simulation->importPlot3D(); });
    // What the analysis read is the state that later edits are measured against.
    if (ISimulation* analysed = SimulationManager()->getSimulation(id))
        SimulationFiles::takeAsSaved(*analysed, target);
    return id;
}

qint64 CPlot3DModule::startLoadSimulation(const QByteArray& data, qint64 viewId, QString* why) const
{
    if (data.isEmpty())
        return -1;
    CByteReader reader(data);
    qint64 moduleType = -1;
    QString fileName;
    // The order must match saveLocation: module type first, then file name. The fields after these
    // two are not read. The name is read only when the type is this module's.
    if (!reader.read(moduleType) || moduleType != getModuleType() || !reader.read(fileName))
        return -1;
    return openFile(fileName, viewId, why);
}

QString CPlot3DModule::whyCannotLoadSimulation(const QByteArray& identification) const
{
    CByteReader reader(identification);
    qint64 moduleType = -1;
    QString fileName;
    // The same checks as in startLoadSimulation, so bytes refused there for their type or name get
    // a reason here.
    if (!reader.read(moduleType) || moduleType != getModuleType() || !reader.read(fileName))
        return QStringLiteral("its identification is damaged");
    if (fileName.isEmpty())
        return QStringLiteral("it was never saved");
    return SimulationFiles::whyNotReadable(fileName);
}

bool CPlot3DModule::canRefreshSimulation(qint64) const
{
    return true;
}

bool CPlot3DModule::startRefreshSimulation(qint64 simulationId) const
{
    CPlot3DSimulation* simulation = findSimulation(simulationId);
    if (!simulation)
        return false;
    CWaitCursor wait;
    simulation->refreshComputationalDomain();
    // Tested after the rebuild, since the files on disk may now give another number of time codes.
    // With none or one there are no times to step through, and the window is not told.
    if (simulation->getTimeCodeCount() >= 2)
        if (auto* window = dynamic_cast<IMainWindow*>(WidgetManager()->getWidget(WidgetMainWindow)))
            window->SlotActiveSimulationChanged();
    // Comes last so that the views draw the rebuilt blocks. The result is true whenever the
    // simulation exists, whatever the rebuild returned.
    simulation->refreshViews();
    return true;
}
