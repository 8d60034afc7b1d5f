#include "modules/common/SimulationFiles.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/RegularFile.h"
#include "framework/CDebugger.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"
#include "framework/SimulationLoadProblem.h"
#include "modules/common/CWaitCursor.h"
#include "modules/common/ViewDisplayBytes.h"
#include "modules/common/ViewPane.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"
#include "view/SCamera.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
void critical(const QString& title, const QString& text)
{
    Prompt().message(nullptr, PromptCritical, title, text, PromptButton::Ok);
}

constexpr quint32 NullLength = 0xffffffffu;

// The bytes a byte array or text field takes after its length, read from the four bytes of that
// length: none for a null one or for fewer than four bytes.
qint64 arrayLength(const QByteArray& length)
{
    if (length.size() < 4)
        return 0;
    const quint32 bytes = qFromBigEndian<quint32>(length.constData());
    return bytes == NullLength ? 0 : qint64(bytes);
}

// Reads a byte array field at the file's position as the pinned stream reads one (a null one as
// null, an empty one as empty), its bytes straight from the file; false when the file ends
// inside it.
bool readArray(QFile& input, QByteArray* value)
{
    char length[4];
    if (input.read(length, 4) != 4)
        return false;
    const quint32 bytes = qFromBigEndian<quint32>(length);
    if (bytes == NullLength) {
        *value = QByteArray();
        return true;
    }
    if (qint64(bytes) > input.size() - input.pos() || bytes > quint32(std::numeric_limits<int>::max()))
        return false;
    QByteArray read(int(bytes), Qt::Uninitialized);
    if (input.read(read.data(), bytes) != qint64(bytes))
        return false;
    *value = read;
    return true;
}
} // namespace

SimulationFiles::ReadResult_e SimulationFiles::read(const QString& path, const QString& moduleName,
                                                    SSimulationFile* file, QString* reason)
{
    QString local;
    QString& why = reason ? *reason : local;
    why.clear();
    QFile input(path);
    if (!RegularFile::open(input, QIODevice::ReadOnly, &why))
        return ReadCannotOpen;
    // The module name and the versions are read from the bytes before the model; the model and
    // the display, the largest fields, go from the file straight into bytes of their own; the view
    // is read from what follows them.
    const qint64 nameLength = arrayLength(input.read(4));
    input.seek(0);
    CByteReader reader(input.read(std::min(input.size(), 4 + nameLength + 2 * qint64(sizeof(double)))));
    QString module;
    if (!reader.read(module) || module.isEmpty()) {
        why = QStringLiteral("it does not begin with the name of a module: it is no simulation file");
        return ReadInvalid;
    }
    if (module != moduleName) {
        why = QStringLiteral("it holds a simulation of another module (\"%1\")").arg(module.left(40));
        return ReadInvalid;
    }
    // A saved case is read whole: every field there and sound, nothing after the last.
    const auto cut = [&why](const char* field) {
        why = QStringLiteral("it is cut short: it ends inside its %1").arg(QLatin1String(field));
        return ReadInvalid;
    };
    SSimulationFile read;
    if (!reader.read(read.modelVersion) || !reader.read(read.displayVersion))
        return cut("format versions");
    if (!std::isfinite(read.modelVersion) || !std::isfinite(read.displayVersion)) {
        why = QStringLiteral("its format version is not a number");
        return ReadInvalid;
    }
    if (!readArray(input, &read.model))
        return cut("simulation data");
    if (!readArray(input, &read.display))
        return cut("display data");
    CByteReader view(input.readAll());
    input.close();
    // Files of old have neither camera nor rotation centre; a file that has them has both.
    if (!view.atEnd()) {
        if (!view.read(read.camera))
            return cut("camera");
        if (!view.read(read.centre))
            return cut("rotation centre");
        if (!std::isfinite(read.centre.x) || !std::isfinite(read.centre.y) || !std::isfinite(read.centre.z)) {
            why = QStringLiteral("its rotation centre is not a point");
            return ReadInvalid;
        }
        if (!view.atEnd()) {
            why = QStringLiteral("%1 bytes follow its last field").arg(view.remaining());
            return ReadInvalid;
        }
    }
    *file = read;
    return ReadOk;
}

void SimulationFiles::splitViewState(const QByteArray& state, QByteArray* camera, DVector3D* centre)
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

QByteArray SimulationFiles::joinViewState(const QByteArray& camera, const DVector3D& centre)
{
    CByteWriter writer;
    writer << camera << centre;
    return writer.bytes();
}

bool SimulationFiles::save(const QString& path, const QString& moduleName, ISimulation& simulation, qint64 viewId,
                           const SSimulationFile* kept)
{
    // The items write their grid paths relative to the file they are saved in; the old name
    // comes back when the file cannot be written.
    const QString previousPath = simulation.getFileName();
    simulation.setFileName(path);
    const QByteArray model = simulation.saveToByteArray();
    QByteArray display;
    double displayVersion = SSimulationFile().displayVersion;
    QByteArray camera;
    DVector3D centre;
    if (kept) {
        display = kept->display;
        displayVersion = kept->displayVersion;
        camera = kept->camera;
        centre = kept->centre;
    } else {
        display = simulation.saveDispToByteArray(viewId);
        // The camera of the view's pane; without one, the camera kept at the last open.
        if (const COglViewer* pane = findViewPane(viewId)) {
            splitViewState(pane->saveToByteArray(), &camera, &centre);
        } else {
            splitViewState(simulation.getSavedViewByteArray(), &camera, &centre);
            SCamera saved;
            saved.loadFromByteArray(camera);
            camera = saved.saveToByteArray();
        }
    }
    // The display, the largest part, goes to the file as it is: the file's bytes are never whole
    // in memory beside it.
    CByteWriter writer;
    writer << moduleName << SSimulationFile().modelVersion << displayVersion << model;
    writer.appendLengthOf(display);
    CByteWriter view;
    view << camera << centre;
    QString why = view.ok() ? QString() : QStringLiteral("the data could not be put into bytes");
    if (!why.isEmpty() || !writer.saveToFile(path, &why, {display, view.bytes()})) {
        simulation.setFileName(previousPath);
        critical(QStringLiteral("Save Simulation"),
                 RegularFile::withPath(QStringLiteral("Failed to open the selected file"), path, why));
        return false;
    }
    simulation.setSavedDataByteArray(model);
    simulation.setSavedDisplayByteArray(display);
    if (!ISimulation::setFileOSGroup(path, simulation.getOSGroup()))
        Debugger()->Debug(QStringLiteral("Failed to give %1 to group %2").arg(path, simulation.getOSGroup()));
    return true;
}

qint64 SimulationFiles::open(ISimulation* simulation, SSimulationFile&& file, qint64 viewId, bool withDisplayBytes,
                             QString* reason)
{
    const bool plain = viewId == -1;
    const qint64 target = plain ? WidgetManager()->getActiveViewId() : viewId;
    const qint64 id = SimulationManager()->addSimulation(simulation, target);

    CWaitCursor wait;
    WidgetManager()->blockSimulationViewDrawing(id, true);
    QString problem;
    {
        // The items panel lists what the model and the display make together once both are loaded.
        const CSelectableManager::CEntryAdditions together;
        if (!simulation->loadFromByteArray(file.model, file.modelVersion)) {
            const QString detail = simulationLoadProblem();
            problem = detail.isEmpty() ? QStringLiteral("its simulation data do not load")
                                       : QStringLiteral("its simulation data do not load: %1").arg(detail);
        } else if (plain && withDisplayBytes &&
                   !simulation->loadDispFromByteArray(file.display, target, file.displayVersion)) {
            problem = QStringLiteral("its display data do not load");
        }
    }
    if (!problem.isEmpty()) {
        if (reason)
            *reason = problem;
        WidgetManager()->blockSimulationViewDrawing(id, false);
        SimulationManager()->removeSimulation(id, target);
        return -1;
    }
    {
        // A display just loaded writes as many bytes as were read, or about: over them.
        const CDisplayRoom room(plain && withDisplayBytes ? std::move(file.display) : QByteArray());
        takeAsSaved(*simulation, target);
    }
    WidgetManager()->blockSimulationViewDrawing(id, false);
    if (plain && WidgetManager()->getWidget(WidgetMainWindow)) {
        if (COglViewer* pane = findViewPane(WidgetManager()->getActiveViewId())) {
            SCamera camera;
            camera.loadFromByteArray(file.camera);
            pane->setCamera(camera, -1);
            pane->getOpenGLDrawer()->setRotationCenter(file.centre);
        }
        // Painted once, with what the window does after opening (the fit of a view showing nothing).
        simulation->refreshViews(false);
    }
    simulation->setSavedViewByteArray(joinViewState(file.camera, file.centre));
    return id;
}

void SimulationFiles::takeAsSaved(ISimulation& simulation, qint64 viewId)
{
    simulation.setSavedDataByteArray(simulation.saveToByteArray());
    simulation.setSavedDisplayByteArray(simulation.saveDispToByteArray(viewId));
    simulation.forgetItemsNewFromLoad();
}

QString SimulationFiles::whyNotReadable(const QString& path)
{
    const QString notRegular = RegularFile::problem(path);
    if (!notRegular.isEmpty())
        return notRegular;
    if (!QFileInfo(path).isReadable())
        return QStringLiteral("the file cannot be read");
    return QString();
}

void SimulationFiles::reportReadFailure(ReadResult_e result, const QString& title, const QString& moduleName,
                                        const QString& path, const QString& reason, QString* why)
{
    if (why) {
        if (result == ReadCannotOpen)
            *why = reason.isEmpty() ? QStringLiteral("the file cannot be read") : reason;
        else if (result == ReadInvalid)
            *why = reason.isEmpty()
                       ? QStringLiteral("the file is not a valid %1 simulation").arg(moduleName)
                       : QStringLiteral("the file is not a valid %1 simulation: %2").arg(moduleName, reason);
        return;
    }
    const auto where = [&path, &reason](const QString& sentence) {
        return path.isEmpty() ? sentence : RegularFile::withPath(sentence, path, reason);
    };
    if (result == ReadCannotOpen)
        critical(title, where(QStringLiteral("Failed to open the selected file")));
    else if (result == ReadInvalid)
        critical(title, where(QStringLiteral("The selected file is not a valid %1 simulation").arg(moduleName)));
}

qint64 SimulationFiles::analyze(ISimulation* simulation, qint64 viewId, const std::function<void()>& import)
{
    const qint64 target = viewId == -1 ? WidgetManager()->getActiveViewId() : viewId;
    const qint64 id = SimulationManager()->addSimulation(simulation, target);
    {
        CWaitCursor wait;
        simulation->refreshViews();
    }
    import();
    // The import may have run the event loop: use the simulation only while it is registered.
    const ISimulation* analysed = SimulationManager()->getSimulation(id);
    if (analysed && analysed->getItemCount() == 0)
        SimulationManager()->removeSimulation(id, target);
    return id;
}
