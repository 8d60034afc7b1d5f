#include "modules/common/BlockImport.h"

#include "core/RegularFile.h"
#include "data/ReadFilesUtils.h"
#include "data/grid/CGridCGNS.h"
#include "data/grid/CGridStarCDASCII.h"
#include "data/io/CCGNSFile.h"
#include "data/io/CCGNSReader.h"
#include "data/io/CGridIO.h"
#include "data/io/CStarCDReader.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/solution/SolutionValues.h"
#include "framework/CItem.h"
#include "framework/CPreferences.h"
#include "framework/CSimulationManager.h"
#include "framework/IPrompt.h"
#include "modules/common/CBlockSimulation.h"
#include "modules/common/CUnstructuredBlock.h"
#include "modules/common/FileVariables.h"
#include "selection/CSelectable.h"
#include "ui/dialogs/CFileBrowser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <memory>

namespace
{
void critical(const QString& title, const QString& text)
{
    Prompt().message(nullptr, PromptCritical, title, text, PromptButton::Ok);
}

CUnstructuredBlock* blockOf(CBlockSimulation& simulation, qint64 blockId)
{
    return dynamic_cast<CUnstructuredBlock*>(simulation.getItem(blockId, -1));
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Whether a file the kind probe refused begins as a STAR-CD vertex file does: its first record
// is vertex 1.
bool beginsAsStarCDVertexFile(const QString& path)
{
    QFile file(path);
    return RegularFile::open(file, QIODevice::ReadOnly) && CStarCDReader::beginsAsVertexFile(file);
}

// Why a file that begins as a grid file of the type (unknown: the kind probe refused it) does not
// read: a STAR-CD boundary file that is cut or names vertices by what are not numbers, a named
// STAR-CD vertex whose coordinates are not numbers, coordinates
// in single precision, a CGNS zone that cannot be read (which, and why), else damage, of a CGNS
// file when it begins as one.
QString damageOf(const QString& path, FileType_e type)
{
    if (type == FileType_UnstructuredASCII)
    {
        const QString refused = CStarCDReader::report(path).refused;
        if (!refused.isEmpty())
            return refused;
    }
    if (type == FileType_UnstructuredBinary && CCGNSReader::hasSinglePrecisionCoordinates(path))
        return QStringLiteral("its coordinates are stored in single precision; only double-precision coordinates "
                              "are read");
    if (type == FileType_UnstructuredBinary)
    {
        const QString zone = CCGNSReader::unreadableZone(path);
        if (!zone.isEmpty())
            return zone;
    }
    if (!CCGNSFile::beginsAsContainer(path))
        return QStringLiteral("the file is damaged or cut short");
    const QString failure = CCGNSReader::openFailure(path);
    return QStringLiteral("it is a CGNS file that is ") +
           (failure.isEmpty() ? QStringLiteral("damaged or cut short") : failure);
}

// Why a layout file cannot give a step, as the end of a sentence that names it ("lists no CGNS
// file", "is a named pipe (FIFO), not a regular file"); empty when it can, with the full paths of
// the grid files it lists. The first layout, whose file is the block's grid, must begin as a layout
// file; its grid files are read whole later, those of the other layouts must be there.
QString layoutProblem(const QString& layout, bool first, QStringList& grids)
{
    grids.clear();
    QStringList entries;
    QString why;
    if (!ReadFilesUtils::readLayoutEntries(layout, entries, &why))
        return why.startsWith(QLatin1String("it ")) ? why.mid(3) : QStringLiteral("cannot be opened: ") + why;
    if (first && !IsFvlayoutFile(layout))
        return QStringLiteral("does not begin with the line \"FIELDVIEW LAYOUT 1\"");
    if (entries.isEmpty())
        return QStringLiteral("lists no CGNS file");
    for (const QString& entry : entries)
    {
        const QString grid = ReadFilesUtils::getFullPath(entry, layout);
        // Names are read relative to the layout's folder: an absolute one is refused even when it
        // points into the folder.
        if (grid.isEmpty() && QDir::isAbsolutePath(entry))
            return QStringLiteral("names the file %1 by an absolute path; the files of a layout are named "
                                  "relative to its folder")
                .arg(entry);
        if (grid.isEmpty())
            return QStringLiteral("names the file %1, which is not in its folder").arg(entry);
        const QFileInfo info(grid);
        if (!first && !info.exists() && !info.isSymLink())
            return QStringLiteral("names the CGNS file %1, which does not exist").arg(native(grid));
        const QString kind = first ? QString() : RegularFile::problem(grid);
        if (!kind.isEmpty())
            return QStringLiteral("names the CGNS file %1, which cannot be read: %2").arg(native(grid), kind);
        grids.append(grid);
    }
    return QString();
}

// Why the values of a step, whose grid files are given, cannot be read onto a block of the
// vertices, as what its layout names; empty when they can.
QString stepProblem(const QStringList& grids, qint64 vertices)
{
    QStringList fields{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    if (!grids.isEmpty())
        fields += CGridIO().GetScalarNamesForUnstructured(grids.constFirst());
    return CCGNSReader::stepValuesProblem(grids, vertices, fields);
}

QString layoutProblemText(const QString& layout, const QString& problem)
{
    return QStringLiteral("Failed to analyze simulation. The layout file %1 %2").arg(native(layout), problem);
}

// One step of a results folder: its layout file, the grid files it lists and why its values cannot
// be read onto the block, as the end of a sentence that names the layout (empty when they can).
struct SLayoutStep
{
    QString layout;
    QStringList grids;
    QString problem;

    // Why the step's values cannot be read, as a clause ("it names ..."); empty when they can.
    QString unreadable() const { return problem.isEmpty() ? QString() : QStringLiteral("it ") + problem; }
};

// The recent folder of the preferences, empty once it no longer exists.
QString recentStartFolder()
{
    const QString recent = Preferences()->getRecentDirectory();
    return !recent.isEmpty() && !QFileInfo(recent).isDir() ? QString() : recent;
}
} // namespace

namespace BlockImport
{
bool readStarCDRegionNames(const QString& path, QStringList* names, QString* why)
{
    names->clear();
    QFile file(path);
    if (!RegularFile::open(file, QIODevice::ReadOnly | QIODevice::Text, why))
        return false;
    QTextStream stream(&file);
    QString line;
    QSet<QString> seen;
    while (stream.readLineInto(&line))
    {
        if (!line.startsWith(QLatin1String("RDEF")))
            continue;
        const QString name = line.split(QLatin1Char(','), Qt::KeepEmptyParts).constLast();
        if (!seen.contains(name))
        {
            seen.insert(name);
            names->append(name);
        }
    }
    return true;
}

QString starCDVertexFile(const QString& inpPath)
{
    const QFileInfo info(inpPath);
    return QStringLiteral("%1/%2.vrt").arg(info.absolutePath(), info.completeBaseName());
}

QString blockName(const QString& path)
{
    return QFileInfo(path).baseName();
}

qint64 layoutTimeStep(const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^.*-t(\\d+)\\.fvlayout$"));
    const QRegularExpressionMatch match = pattern.match(QFileInfo(fileName).fileName());
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const int step = match.captured(1).toInt(&ok, 10);
    return ok ? step : 0;
}

QStringList layoutFiles(const QString& folder, LayoutOrder_e order)
{
    const QDir::SortFlags sort = order == LayoutOrderByName ? QDir::SortFlags(QDir::Name | QDir::IgnoreCase)
                                                           : QDir::SortFlags(QDir::Unsorted);
    const QDir directory(folder);
    QStringList paths;
    // Every entry the folder names, also one that is no file to read (a pipe, a directory, a
    // dangling link): its step is kept and told.
    for (const QFileInfo& info : directory.entryInfoList(
             {QStringLiteral("*.fvlayout")},
             QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, sort))
        paths.append(info.absoluteFilePath());
    if (order == LayoutOrderByStep)
        std::stable_sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
            const qint64 stepA = layoutTimeStep(a);
            const qint64 stepB = layoutTimeStep(b);
            return stepA != stepB ? stepA < stepB : QString::compare(a, b, Qt::CaseSensitive) < 0;
        });
    return paths;
}

QStringList sortedNames(const QSet<QString>& names)
{
    QStringList sorted(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
    return sorted;
}

qint64 importedBCType(const QString& name)
{
    return name.contains(QLatin1String("WALL"), Qt::CaseInsensitive) ? 0 : 4;
}

QString gridFileProblem(const QString& path, bool part, SStarCDReport* starCD)
{
    const QString access = CGridIO::fileAccessProblem(path);
    if (!access.isEmpty())
        return access;
    std::unique_ptr<IGrid> grid;
    const FileType_e type = CGridIO::getFileType(path, false, true);
    switch (type)
    {
    case FileType_UnstructuredBinary:
        grid = std::make_unique<CGridCGNS>();
        break;
    case FileType_UnstructuredASCII:
        grid = std::make_unique<CGridStarCDASCII>();
        break;
    default:
        return CCGNSFile::beginsAsContainer(path) || beginsAsStarCDVertexFile(path)
                   ? damageOf(path, type)
                   : QStringLiteral("it is neither a STAR-CD nor a CGNS grid file");
    }
    grid->setData(path, 0, IVector3D(1, 1, 1), IVector3D(1, 1, 1), false);
    const TaskStatus_e status = CGridIO().loadUnstructuredGrid(grid.get());
    if (status == TaskMemoryRefused)
        return QStringLiteral("there is not enough memory to read it");
    if (status != TaskDone)
        return damageOf(path, type);
    if (part)
        return QString();
    // A CGNS grid of surfaces only, or of zones without cells, would make a block with nothing to
    // show or cut.
    if (type == FileType_UnstructuredBinary)
    {
        const QString volume = CCGNSReader::missingVolume(path);
        if (!volume.isEmpty())
            return volume;
    }
    if (grid->getPointCount() <= 0)
        return QStringLiteral("the file holds no grid points");
    // A STAR-CD grid shows its boundary faces only.
    if (type == FileType_UnstructuredASCII)
    {
        SStarCDReport report = CStarCDReader::report(path);
        const QString empty = report.empty;
        if (starCD)
            *starCD = std::move(report);
        return empty;
    }
    return QString();
}

QString gridFileProblemText(const QString& path, const QString& problem)
{
    return QStringLiteral("Failed to read the grid file %1: %2.").arg(native(path), problem);
}

void reportGridFileProblem(const QString& title, const QString& path, const QString& problem)
{
    critical(title, gridFileProblemText(path, problem));
}

qint64 createBlock(CBlockSimulation& simulation, const QString& gridFile, const QString& name)
{
    const qint64 id = simulation.createItem(0, -1, false, -1, -1, 0);
    CItem* block = id == -1 ? nullptr : simulation.getItem(id, -1);
    if (!block)
        return -1;
    block->setGridAbsoluteFileName(gridFile);
    block->setName(name, 0);
    if (QFileInfo(gridFile).isFile())
        GridManager()->addUnsGrid(simulation.getId(), id, block->getInnerId(), gridFile, IVector3D(1, 1, 1),
                                  IVector3D(1, 1, 1), -1.0);
    return id;
}

QVector<qint64> createConditions(CBlockSimulation& simulation, qint64 blockId, const QStringList& names, bool typed)
{
    CUnstructuredBlock* block = blockOf(simulation, blockId);
    if (!block)
        return {};
    QVector<QPair<QString, qint64>> conditions;
    conditions.reserve(names.size());
    for (const QString& name : names)
        conditions.append({name, typed ? importedBCType(name) : 4});
    const QVector<qint64> ids = block->createBCList(conditions);
    block->createSelectable(-1);
    return ids;
}

void drawBC(CBlockSimulation& simulation, const QVector<qint64>& bcIds, qint64 blockId)
{
    CUnstructuredBlock* block = blockOf(simulation, blockId);
    if (!block)
        return;
    const QHash<qint64, QVector<ISelectable*>> selectables = block->getBCSelectableMap(-1);
    for (qint64 bcId : bcIds)
    {
        const bool wall = block->getBCType(bcId) == 0;
        for (ISelectable* selectable : selectables.value(bcId))
        {
            if (wall)
                simulation.DrawinginitializeWall(selectable);
            else if (auto* shown = dynamic_cast<CSelectable*>(selectable))
                shown->setVisible(false, false);
        }
    }
}

bool importStarCDFile(CBlockSimulation& simulation)
{
    const QString path = CFileBrowser::getOpenFileName(
        nullptr, QStringLiteral("Select Star CD file"), QString(),
        QCoreApplication::translate("BlockImport", "Star CD File (*.inp);; All Files (*)"));
    if (path.isEmpty())
        return false;
    const QString title = QStringLiteral("Import QDLT");
    QStringList names;
    QString why;
    if (!readStarCDRegionNames(path, &names, &why))
    {
        critical(title, RegularFile::withPath(QStringLiteral("Failed to open the selected file"), path, why));
        return false;
    }
    // Conditions come from the region lines only: without one the block would show nothing.
    if (names.isEmpty())
    {
        critical(title, QStringLiteral("Failed to import the STAR-CD file %1: it has no RDEF line naming a boundary "
                                       "region, so its block would show nothing.")
                            .arg(native(path)));
        return false;
    }
    // A block without a readable grid would show nothing and be reported at every undo.
    const QString vertexFile = starCDVertexFile(path);
    SStarCDReport report;
    const QString problem = gridFileProblem(vertexFile, false, &report);
    if (!problem.isEmpty())
    {
        reportGridFileProblem(title, vertexFile, problem);
        return false;
    }
    const qint64 id = createBlock(simulation, vertexFile, blockName(path));
    if (id == -1)
        return false;
    createConditions(simulation, id, names, false);
    if (!report.leftOut.isEmpty())
        Prompt().message(nullptr, PromptWarning, title,
                         QStringLiteral("The grid file %1 was read, but %2.").arg(native(vertexFile), report.leftOut),
                         PromptButton::Ok);
    return true;
}

bool updateComputationalData(CBlockSimulation& simulation, const QStringList& gridFiles, const QString& layoutFile,
                             qint64 timeStep, qint64 blockId, const QStringList& namesFrom, const QString& unreadable)
{
    if (blockId == -1)
        return true;
    QStringList names{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    const QStringList& named = unreadable.isEmpty() ? gridFiles : namesFrom;
    if (!named.isEmpty())
        names += CGridIO().GetScalarNamesForUnstructured(named.constFirst());
    for (int i = 0; i < names.size(); ++i)
    {
        const qint64 variable = FileVariables::findOrMake(simulation.getId(), names.at(i), VariablePosition_Nodes, false);
        // X, Y and Z are the grid's coordinates.
        if (i < 3)
            FileVariables::setCoordinateAxis(variable, i);
        SolutionManager()->addUnstructredSolution(simulation.getId(), blockId, variable,
                                                  gridFiles.isEmpty() ? QStringList{layoutFile} : gridFiles,
                                                  layoutFile, 0, i, double(timeStep), IVector3D(1, 1, 1),
                                                  IVector3D(1, 1, 1), false, unreadable);
    }
    return true;
}

namespace
{
// The layouts of a results folder looked at whole, before anything is made: the steps in order,
// the one whose layout makes the block, the lines that tell the steps without values.
struct SLayoutFolder
{
    QVector<SLayoutStep> steps;
    int first = 0;
    QStringList unread;

    const SLayoutStep& made() const { return steps.at(first); }
};

// Reads the folder's layouts into the record; why the folder cannot make a block (the text of an
// "Analyze Error" box) when it cannot, else empty. The block's layout is the one given (a block
// made before), else the first that is a file.
QString readLayoutFolder(const QString& folder, LayoutOrder_e order, SLayoutFolder* read,
                         const QString& blockLayout = QString())
{
    const QStringList layouts = layoutFiles(folder, order);
    if (layouts.isEmpty())
        return QStringLiteral("Failed to analyze simulation. File of fvlayout not found");
    // The first one that is a file makes the block (those before it are steps without values):
    // when it cannot, nothing is made.
    const auto isFile = [](const QString& layout) { return RegularFile::problem(layout).isEmpty(); };
    const auto isBlocks = [&blockLayout](const QString& layout) { return QFileInfo(layout) == QFileInfo(blockLayout); };
    const int first = blockLayout.isEmpty()
                          ? int(std::find_if(layouts.cbegin(), layouts.cend(), isFile) - layouts.cbegin())
                          : int(std::find_if(layouts.cbegin(), layouts.cend(), isBlocks) - layouts.cbegin());
    if (!blockLayout.isEmpty() && first == layouts.size())
        return QStringLiteral("The layout file %1 is not in its folder").arg(native(blockLayout));
    read->first = first < layouts.size() ? first : 0;
    read->steps = QVector<SLayoutStep>(layouts.size());
    for (int n = 0; n < layouts.size(); ++n)
    {
        read->steps[n].layout = layouts.at(n);
        read->steps[n].problem = layoutProblem(layouts.at(n), n == first, read->steps[n].grids);
    }
    const SLayoutStep& made = read->made();
    if (!made.problem.isEmpty())
        return layoutProblemText(made.layout, made.problem);
    // Its grid files must read, and hold volume cells between them.
    for (const QString& grid : made.grids)
    {
        const QString gridProblem = gridFileProblem(grid, true);
        if (!gridProblem.isEmpty())
            return gridFileProblemText(grid, gridProblem);
    }
    const QString volume = CCGNSReader::missingVolume(made.layout);
    if (!volume.isEmpty())
        return gridFileProblemText(made.layout, volume);
    // Every step's values must read onto the block's vertices. Another step whose layout or files
    // cannot give them (a pipe, files cut, no CGNS files, fields of other lengths) is kept without
    // values and told.
    qint64 vertices = 0;
    qint64 cells = 0;
    if (CCGNSReader().GetTotalNodesAmount(vertices, cells, made.grids) != TaskDone)
        return gridFileProblemText(made.layout, damageOf(made.layout, FileType_UnstructuredBinary));
    for (int n = 0; n < read->steps.size(); ++n)
    {
        SLayoutStep& step = read->steps[n];
        if (step.problem.isEmpty())
        {
            const QString values = stepProblem(step.grids, vertices);
            if (!values.isEmpty())
                step.problem = QStringLiteral("names ") + values;
        }
        if (n == first && !step.problem.isEmpty())
            return layoutProblemText(step.layout, step.problem);
        if (!step.problem.isEmpty())
            read->unread.append(unreadStepText(step.layout, double(layoutTimeStep(step.layout)), step.unreadable()));
    }
    return QString();
}

// The steps of the folder as time codes of the simulation and solutions of the block; the views
// that show no time of the simulation yet show its first.
void registerLayoutSteps(CBlockSimulation& simulation, const SLayoutFolder& read, qint64 blockId)
{
    for (const SLayoutStep& step : read.steps)
    {
        const qint64 timeStep = layoutTimeStep(step.layout);
        simulation.addTimeCode(double(timeStep), timeStep);
        // A step without values still has its solutions: they give none, never another step's.
        updateComputationalData(simulation, step.grids, step.layout, timeStep, blockId, read.made().grids,
                                step.unreadable());
    }
    const double timeCode = simulation.TimeIndexToTimeCode(0);
    for (qint64 viewId : SimulationManager()->getSimulationViewIdList(simulation.getId()))
        if (SimulationManager()->getSimulationTimeCode(viewId, simulation.getId(), true) == -1)
            SimulationManager()->setSimulationTimeCode(viewId, simulation.getId(), timeCode);
}

} // namespace

bool importLayoutFolder(CBlockSimulation& simulation, const QString& nameSuffix, LayoutOrder_e order)
{
    const QString folder = CFileBrowser::getExistingDirectory(
        nullptr, QStringLiteral("Select Fvlayout root files folder"), recentStartFolder(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return true;
    Preferences()->setRecentDirectory(folder);
    Preferences()->savePreferences(QStringLiteral("MORVEK"), QStringLiteral("TAVLO"));
    const QString analyzeError = QCoreApplication::translate("BlockImport", "Analyze Error");
    if (!QFileInfo(folder).isDir())
    {
        critical(analyzeError, QStringLiteral("Failed to open folder"));
        return false;
    }
    SLayoutFolder read;
    const QString refused = readLayoutFolder(folder, order, &read);
    if (!refused.isEmpty())
    {
        critical(analyzeError, refused);
        return false;
    }
    simulation.setName(QDir(folder).dirName() + nameSuffix);
    simulation.setToolTip(folder);

    // The block and its conditions, of the names its grid files give.
    QSet<QString> bcNames;
    CGridIO io;
    for (const QString& grid : read.made().grids)
        io.GetBCNamesForUnstructured(grid, bcNames);
    const qint64 blockId = createBlock(simulation, read.made().layout, blockName(read.made().layout));
    drawBC(simulation, createConditions(simulation, blockId, sortedNames(bcNames), true), blockId);
    registerLayoutSteps(simulation, read, blockId);
    if (!read.unread.isEmpty())
        Prompt().message(nullptr, PromptWarning, QCoreApplication::translate("BlockImport", "Analyze Simulation"),
                         QStringLiteral("These steps show no values:\n") + read.unread.join(QLatin1Char('\n')),
                         PromptButton::Ok);
    return true;
}

bool registerLayoutResults(CBlockSimulation& simulation, LayoutOrder_e order)
{
    bool registered = false;
    for (CItem* block : simulation.getItemList(0))
    {
        const QString layout = block->getGridAbsoluteFileName();
        const QFileInfo info(layout);
        if (!layout.endsWith(QLatin1String(".fvlayout")) || !info.dir().exists())
            continue;
        // The folder it was made from, its steps read onto the block's grid as the analysis read them.
        SLayoutFolder read;
        if (!readLayoutFolder(info.absolutePath(), order, &read, layout).isEmpty())
            continue;
        registerLayoutSteps(simulation, read, block->getId());
        registered = true;
    }
    return registered;
}
} // namespace BlockImport
