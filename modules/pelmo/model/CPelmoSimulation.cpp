/*
 * Holds one Pelmo case and turns chosen grid files into blocks with boundary conditions. The
 * STAR-CD import, the layout import and the runs pass this object on to BlockImport and SolverRun,
 * while the CGNS import is put together here. That import goes from the file choice through two
 * checks to the name, the block, its conditions and a view refresh. The simulation itself changes
 * only after both checks have passed.
 */
#include "modules/pelmo/model/CPelmoSimulation.h"

#include "core/RegularFile.h"
#include "framework/ModuleType.h"
#include "modules/pelmo/model/CUnsBlock.h"

#include "data/io/CGridIO.h"
#include "framework/CPreferences.h"
#include "framework/IPrompt.h"
#include "modules/common/BlockImport.h"
#include "modules/common/SolverRun.h"
#include "ui/dialogs/CFileBrowser.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace
{
// The name of a new simulation, until an import names it.
const QString NewName = QStringLiteral("Pelmo");
} // namespace

CPelmoSimulation::CPelmoSimulation() : CBlockSimulation(ModuleTypePelmo)
{
    m_Solver.initializeData();
    // importCgnsFiles compares with this name to tell whether the simulation still waits for one.
    setName(NewName);
}

CPelmoSimulation::~CPelmoSimulation() = default;

CItem* CPelmoSimulation::makeBlock() const
{
    return new CUnsBlock;
}

QString CPelmoSimulation::defaultInputFileName() const
{
    return QStringLiteral("pelmo_input");
}

bool CPelmoSimulation::importStarCDFile()
{
    return BlockImport::importStarCDFile(*this);
}

qint64 CPelmoSimulation::createBlock(const QString& inpPath)
{
    // The grid comes from the vertex file that belongs to the ".inp" path, while the block is
    // named after the ".inp" path itself.
    return BlockImport::createBlock(*this, BlockImport::starCDVertexFile(inpPath), BlockImport::blockName(inpPath));
}

bool CPelmoSimulation::importCgnsFiles()
{
    // A remembered directory that no longer exists is dropped, so the file browser gets an empty
    // start instead of a dead path.
    QString start = Preferences()->getRecentDirectory();
    if (!start.isEmpty() && !QFileInfo(start).isDir())
        start.clear();
    const QString path = CFileBrowser::getOpenFileName(
        nullptr, QCoreApplication::translate("CPelmoSimulation", "Select CGNS File"), start,
        QCoreApplication::translate("CPelmoSimulation", "CGNS Files (*.cgns);;All Files (*)"));
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString notRegular = RegularFile::problem(path);
    if (!notRegular.isEmpty())
    {
        Prompt().message(nullptr, PromptCritical, QStringLiteral("Import CGNS Files Error"),
                         RegularFile::withPath(QStringLiteral("The selected file does not exist or is invalid."),
                                               path, notRegular),
                         PromptButton::Ok);
        return false;
    }
    // The directory is stored before the grid is checked, so a file that fails the next check
    // still sets where the browser starts next time.
    Preferences()->setRecentDirectory(info.absolutePath());
    Preferences()->savePreferences(QStringLiteral("MORVEK"), QStringLiteral("TAVLO"));
    // A file that does not read as a grid adds no block and keeps the name.
    const QString problem = BlockImport::gridFileProblem(info.absoluteFilePath());
    if (!problem.isEmpty())
    {
        BlockImport::reportGridFileProblem(QStringLiteral("Import CGNS Files Error"), info.absoluteFilePath(),
                                           problem);
        return false;
    }
    // The first grid file names the simulation; a name it has, from an import or from the user, stays.
    if (getName() == NewName)
    {
        // completeBaseName cuts only the last suffix: "wing.v2.cgns" gives "wing.v2-Pelmo".
        setName(info.completeBaseName() + QStringLiteral("-Pelmo"));
        setToolTip(info.absoluteFilePath());
    }

    QSet<QString> names;
    // The set keeps a boundary name once however often it is added. A QSet has no fixed order, so
    // the names are sorted before conditions are created from them.
    CGridIO().GetBCNamesForUnstructured(info.absoluteFilePath(), names);
    const qint64 blockId = createBlockFromCGNS(info.absoluteFilePath());
    DrawBC(BlockImport::createConditions(*this, blockId, BlockImport::sortedNames(names), true), blockId);
    refreshViews();
    return true;
}

qint64 CPelmoSimulation::createBlockFromCGNS(const QString& path)
{
    return BlockImport::createBlock(*this, path, BlockImport::blockName(path));
}

void CPelmoSimulation::DrawBC(const QVector<qint64>& bcIds, qint64 blockId)
{
    BlockImport::drawBC(*this, bcIds, blockId);
}

bool CPelmoSimulation::importFvlayoutRootFile()
{
    return BlockImport::importLayoutFolder(*this, QStringLiteral("-Pelmo"), BlockImport::LayoutOrderByName);
}

bool CPelmoSimulation::updateComputationalData(const QStringList& gridFiles, const QString& layoutFile,
                                               qint64 timeStep)
{
    return BlockImport::updateComputationalData(*this, gridFiles, layoutFile, timeStep);
}

bool CPelmoSimulation::prepareRun()
{
    return SolverRun::prepare(*this);
}

bool CPelmoSimulation::startRun()
{
    return SolverRun::start(*this);
}
