// Batch mode of the Dravo module: "tavlo Dravo <command> <arguments>".
//
//   0  file name [group]                       the file in the main window, named
//   1  file [group]                            the solver-settings dock alone
//   2  file mode [group]                       input file beside the file: "input_geometry",
//                                              "input_solver", both, or "input" unsplit
//   3  file [group]                            a new, empty simulation file
//   4  file alpha beta mach height [group]     free-stream values, saved back with the file's display
//   5  folder name                             an analysed run in the main window, named
//   6, 7                                       nothing
//   8  file                                    MD5 of the zones' grid files, blocks and placements
//   9  output list                             joins the simulations of a list file
//
// List file of command 9: pairs of lines, a simulation file's path, then its
// placement matrix as sixteen numbers separated by single blanks, row by row.

#include "modules/dravo/module/CDravoModule.h"

#include "core/CByteWriter.h"
#include "core/RegularFile.h"
#include "framework/CItem.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/module/DravoDocks.h"
#include "modules/common/SimulationFiles.h"
#include "ui/window/CMainWindow.h"
#include "ui/window/ProgramEntry.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>

namespace
{
constexpr double NotSet = 999999;

// Writes text to standard output as it stands (never as a format).
void writeOut(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// Writes text to standard error as it stands.
void writeError(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// A call the commands do not know: the usage goes to standard error, the exit code is 1.
int wrongCall()
{
    writeProgramUsage();
    return 1;
}

// Runs the event loop; a failure escaping it ends with 1.
int runEventLoop(QApplication& application)
{
    try {
        return application.exec();
    } catch (const std::exception&) {
        return 1;
    } catch (...) {
        return 1;
    }
}

// The sixteen numbers of a matrix line split at single blanks; false unless there
// are exactly sixteen finite numbers.
bool readMatrixLine(const QString& line, DMatrix4x4* matrix)
{
    const QStringList parts = line.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (parts.size() != 16)
        return false;
    for (int i = 0; i < 16; ++i) {
        bool ok = false;
        const double value = parts[i].toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return false;
        matrix->data()[i] = value;
    }
    return true;
}
} // namespace

int CDravoModule::startWithArguments(QApplication& application, int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromUtf8(argv[i]);
    if (argc < 3 || arguments[1] != getModuleName())
        return wrongCall();
    const int command = arguments[2].toInt(nullptr, 10);
    auto group = [&](int index) { return index < argc ? arguments[index] : QString(); };
    auto open = [&](const QString& file, const QString& osGroup) {
        return findSimulation(startOpenDravoSimulation(file, -1, DravoLoadSimulationBatch, osGroup));
    };

    switch (command) {
    case 0: {
        if (argc < 5)
            return wrongCall();
        auto window = std::make_unique<CMainWindow>();
        promptInWindow();
        window->showMaximized();
        window->SlotOpenSimulation(arguments[3]);
        const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
        for (qint64 id : ids) {
            if (ISimulation* simulation = SimulationManager()->getSimulation(id)) {
                simulation->setName(arguments[4]);
                simulation->setOSGroup(group(5));
            }
        }
        return runEventLoop(application);
    }
    case 5: {
        if (argc != 5)
            return wrongCall();
        auto window = std::make_unique<CMainWindow>();
        promptInWindow();
        window->showMaximized();
        const qint64 id = startAnalyzeSimulation(arguments[3], -1);
        ISimulation* simulation = SimulationManager()->getSimulation(id);
        if (id == -1 || !simulation)
            return 1;
        simulation->setName(arguments[4]);
        SimulationManager()->setActiveSimulationId(window->getActiveViewId(), id);
        // Fitted as File > Analyze opens a run, once the view can draw.
        if (COglViewer* pane = window->getOglViewer(window->getActiveViewIndex()))
            pane->getOpenGLDrawer()->fitWhenShown();
        window->SlotActiveSimulationChanged();
        return runEventLoop(application);
    }
    case 1: {
        if (argc < 4)
            return wrongCall();
        if (!m_pSolverDock)
            return 1;
        CDravoSimulation* simulation = open(arguments[3], group(4));
        auto* dock = dynamic_cast<IDravoSolverDock*>(m_pSolverDock);
        if (!simulation || !dock)
            return 1;
        // Until the dock shows, failures went to standard error.
        promptInWindow();
        m_pSolverDock->setFloating(true);
        m_pSolverDock->show();
        dock->setSimulationId(simulation->getId());
        dock->setBatchMode();
        return runEventLoop(application);
    }
    case 2: {
        if (argc < 5)
            return wrongCall();
        bool modeOk = false;
        const int mode = arguments[4].toInt(&modeOk, 10);
        if (!modeOk || mode < InputFileModeAll || mode > InputFileModeSolver)
            return wrongCall();
        CDravoSimulation* simulation = open(arguments[3], group(5));
        if (!simulation)
            return 1;
        const QString path = QFileInfo(arguments[3]).dir().absoluteFilePath(QStringLiteral("input"));
        const bool written = simulation->exportInputFile(path, InputFileMode_e(mode), QVector<qint64>(), false, false);
        WidgetManager()->startExit(false);
        return written ? 0 : 1;
    }
    case 3: {
        if (argc < 4)
            return wrongCall();
        CDravoSimulation* simulation = findSimulation(startNewSimulation());
        if (!simulation)
            return 1;
        simulation->setOSGroup(group(4));
        simulation->setLoadSimulationLevel(DravoLoadSimulationBatch);
        const bool saved = startSaveSimulation(arguments[3], simulation->getId());
        WidgetManager()->startExit(false);
        return saved ? 0 : 1;
    }
    case 4: {
        if (argc < 8)
            return wrongCall();
        double values[4];
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            values[i] = arguments[4 + i].toDouble(&ok);
            if (!ok || !std::isfinite(values[i]))
                return wrongCall();
        }
        CDravoSimulation* simulation = open(arguments[3], group(8));
        // The display, camera and centre the views showed, kept as they are: the command changes the model only.
        SSimulationFile kept;
        if (!simulation || SimulationFiles::read(arguments[3], getModuleName(), &kept) != SimulationFiles::ReadOk)
            return 1;
        CSolver& solver = simulation->getSolver();
        if (values[0] != NotSet)
            solver.setFlowAlpha(values[0]);
        if (values[1] != NotSet)
            solver.setFlowBeta(values[1]);
        if (values[2] != NotSet)
            solver.setFlowMach(values[2]);
        if (values[3] != NotSet) {
            solver.setFlowHeight(values[3]);
            solver.setFlowUseISA(true);
        }
        // The changed values are kept: the file is written back in place.
        const bool saved = enableSaveSimulation(simulation->getId()) &&
                           SimulationFiles::save(arguments[3], getModuleName(), *simulation, getActiveViewId(), &kept);
        WidgetManager()->startExit(false);
        return saved ? 0 : 1;
    }
    case 6:
    case 7:
        return 0;
    case 8: {
        if (argc < 4)
            return wrongCall();
        CDravoSimulation* simulation = open(arguments[3], QString());
        if (!simulation)
            return 1;
        QStringList entries;
        for (CItem* zone : simulation->getItemList(ItemTypeZone)) {
            const QString entry = QStringLiteral("%1.%2.%3")
                                      .arg(zone->getGridAbsoluteFileName())
                                      .arg(zone->getParameterInt("Grid.FileIndex", -1))
                                      .arg(zone->getGridTransform().toQString());
            int position = 0;
            while (position < entries.size() && entries[position].compare(entry, Qt::CaseSensitive) <= 0)
                ++position;
            entries.insert(position, entry);
        }
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream.setVersion(QDataStream::Qt_5_15);
            stream << "HashData" << entries;
        }
        writeOut(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()));
        WidgetManager()->startExit(false);
        return 0;
    }
    case 9: {
        if (argc != 5)
            return wrongCall();
        CDravoSimulation* simulation = findSimulation(startNewSimulation());
        if (!simulation)
            return 1;
        simulation->setLoadSimulationLevel(DravoLoadSimulationBatch);
        QFile list(arguments[4]);
        // What is no regular file is refused without waiting on it; the failure and why go to
        // standard error, as every error of a batch command does.
        QString why;
        if (!RegularFile::open(list, QIODevice::ReadOnly | QIODevice::Text, &why)) {
            writeError(QStringLiteral("Failed to open file %1: %2\n").arg(arguments[4], why));
            return 1;
        }
        QTextStream stream(&list);
        stream.setCodec("UTF-8");
        while (!stream.atEnd()) {
            const QString path = stream.readLine();
            const QString matrixLine = stream.readLine();
            DMatrix4x4 matrix;
            if (readMatrixLine(matrixLine, &matrix))
                startImportSimulationFile(simulation->getId(), path, false, matrix);
            else
                writeOut(QStringLiteral("Invalid matrix for simulation ") + path + QStringLiteral(". Skipping file\n"));
        }
        const bool saved = startSaveSimulation(arguments[3], simulation->getId());
        WidgetManager()->startExit(false);
        writeOut(QStringLiteral("TAVLO finished joining simulations\n"));
        return saved ? 0 : 1;
    }
    default:
        return wrongCall();
    }
}
