/*
 * Gives the fuzz targets their common process state and the steps they repeat. The target table,
 * the private folder and the accepting prompt are function-local statics, created on first use and
 * kept between inputs. A target calls setUp first, then hands its bytes to helpers that write them
 * to the folder, open or load them through the program's own code and check the outcome. A broken
 * expectation ends in fail, which aborts.
 */
#include "FuzzSupport.h"

#include "common/CScriptedPrompt.h"
#include "common/CTestSimulation.h"

#include "data/io/CSolutionIO.h"
#include "data/io/DataIOServices.h"
#include "data/solution/CSolutionDoublePrecision.h"
#include "data/solution/CSolutionSinglePrecision.h"
#include "framework/CItem.h"
#include "framework/CModuleInterface.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "modules/common/CBlockSimulation.h"
#include "modules/common/GasComponents.h"
#include "modules/dravo/solver/DravoHelpLists.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
// Targets register from static initialisers in other source files, whose order is not fixed; a
// local static exists by the first insert.
QMap<QString, FuzzEntry>& targets()
{
    static QMap<QString, FuzzEntry> table;
    return table;
}

void dropMessage(QtMsgType, const QMessageLogContext&, const QString&)
{
}

// The folder is deleted at a normal exit; an abort skips static destructors and leaves it behind.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}
}

bool registerFuzzTarget(const char* name, FuzzEntry entry)
{
    targets().insert(QString::fromUtf8(name), entry);
    return true;
}

FuzzEntry findFuzzTarget(const QString& name)
{
    return targets().value(name, nullptr);
}

namespace Fuzz
{
void setUp()
{
    static bool done = false;
    // Questions of the last input are forgotten; every question is answered with a cancel.
    TestPrompt().clear();
    if (done)
        return;
    done = true;
    setPrompt(&TestPrompt());
    // The environment has to be set before the application object is built, which picks its
    // platform plugin then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray home = QFile::encodeName(folder().path());
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/config");
    qputenv("XDG_CACHE_HOME", home + "/cache");
    // QApplication keeps references to argc and argv, so both must outlive this call.
    static int argc = 1;
    static char name[] = "tavlo-fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    qInstallMessageHandler(dropMessage);
    installDataIOServices();
}

QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), int(size));
}

QString path(const QString& name)
{
    return folder().filePath(name);
}

QString writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(path(name));
    // A reused name overwrites the former file; the file is closed on return, so readers see all
    // the bytes.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("cannot write the input file");
    return file.fileName();
}

void loadSolutionVariables(const QString& name, int type)
{
    const QVector<IVector3D> dimensions = CSolutionIO::getGridDimensionList(name);
    const qint64 count = CSolutionIO::getSolutionCount(name);
    for (int b = 0; b < qMin(dimensions.size(), 3); ++b) {
        // The upper bound is included: a count of 2 loads 0, 1 and 2, a count of 10 stops at 6.
        for (qint64 v = 0; v <= qMin<qint64>(count, 6); ++v) {
            std::unique_ptr<CSolution> solution;
            if (CSolutionIO::Precision(FileType_e(type)) == Precision_Double)
                solution.reset(new CSolutionDoublePrecision);
            else
                solution.reset(new CSolutionSinglePrecision);
            solution->setData(name, b, v, dimensions[b], IVector3D(1, 1, 1));
            CSolutionIO().LoadStructred(solution.get());
        }
    }
}

int CAcceptingPrompt::dialog(QDialog*)
{
    return QDialog::Accepted;
}

CAcceptingPrompt& acceptingPrompt()
{
    static CAcceptingPrompt prompt;
    prompt.clear();
    setPrompt(&prompt);
    return prompt;
}

ISimulation* openSimulationFile(const CModuleInterface& module, const QByteArray& bytes)
{
    acceptingPrompt();
    const qint64 id = module.startOpenSimulation(writeFile("case.tavlo", bytes), -1);
    if (id == -1)
        return nullptr;
    ISimulation* simulation = SimulationManager()->getSimulation(id);
    if (!simulation)
        fail("an opened simulation that is not registered");
    const QString saved = path("saved.tavlo");
    // Removes the copy saved for an earlier input, so that it cannot be opened in place of this
    // one. A refused save is accepted; only a completed save must open again.
    QFile::remove(saved);
    if (module.startSaveSimulation(saved, id) && module.startOpenSimulation(saved, -1) == -1)
        fail("a saved simulation that does not open again");
    return simulation;
}

void writeInputFile(ISimulation* simulation)
{
    // Other kinds of simulation, and null, write nothing. The text is discarded, since running the
    // export is the point.
    if (const auto* blocks = dynamic_cast<const CBlockSimulation*>(simulation)) {
        QString text;
        QTextStream stream(&text);
        blocks->exportInputFile(stream);
    }
}

void readDravoHelpLists()
{
    static const bool read = [] {
        ExtractYuVOComponents();
        ExtractP3DData();
        ExtractLogData();
        return true;
    }();
    (void)read;
}

void checkItemsFindable(const ISimulation& simulation)
{
    for (CItem* item : simulation.getItemList(-1))
        if (simulation.getItem(item->getId(), item->getInnerId()) != item)
            fail("an item that its own ids no longer find");
}

void addNamedItems(CTestSimulation& simulation)
{
    // Type 1 comes twice, giving two separate items both named "item1".
    for (qint64 type : {0, 1, 1, 2})
        simulation.add(type)->setName(QString("item%1").arg(type), 0);
}

void fail(const char* what)
{
    std::fprintf(stderr, "fuzz target: %s\n", what);
    std::abort();
}
}
