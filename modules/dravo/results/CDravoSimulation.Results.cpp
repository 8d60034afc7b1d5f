// CDravoSimulation: registering the result files of an analysed run directory.
//
// The solver writes, per output request N, PLOT3D grids ("N.xyzb", "N.xyz"),
// conserved-variable solutions ("N.q") and function files ("N.f") with their
// name lists ("N.nam"); a transient run appends "-T" with the time step, and a
// request with separated functions writes one list per function ("N-V.nam",
// "N-V-T.nam"). A second family of files carries the prefix "RUZIZEZ-". Block k
// of a file belongs to the k-th zone of the request that names a zone of the
// run. Only the listing and the name lists are read here; the values are
// loaded later, when they are asked for.

#include "modules/dravo/model/CDravoSimulation.h"

#include "data/io/CGridIO.h"
#include "data/io/CPlot3DFile.h"
#include "data/io/CSolutionIO.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CSimulationManager.h"
#include "modules/common/FileVariables.h"
#include "modules/dravo/model/CDravoItem.h"
#include "modules/dravo/model/CZone.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace
{
enum ResultKind_e
{
    ResultNone = -1,
    ResultNames = 0,
    ResultQ = 1,
    ResultGridBlanked = 2,
    ResultGrid = 3
};

const QStringList& resultSuffixes()
{
    static const QStringList suffixes{"nam", "q", "xyzb", "xyz"};
    return suffixes;
}

const char* const g_sSecondFamily = "RUZIZEZ-";
const char* const g_sStatusVariable = "TAVLO.ERR";

struct SResultFile
{
    QString baseName;
    QString path;
    int kind = ResultNone;
};

// One zone of a request: its block in the request's files and its written range.
struct SZoneEntry
{
    qint64 itemId = -1;
    // The zone's name in the run.
    QString name;
    IVector3D start;
    IVector3D size;
};

// A node grid block registered for a zone.
struct SZoneGrid
{
    QString path;
    qint64 block = 0;
    IVector3D start;
    IVector3D size;
};

bool isDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The time step of a base name P-T (T digits), P, or -2 for any other name;
// -1 stands for none. With a non-empty digit run the run's text is given too.
qint64 plainTimeStep(const QString& base, const QString& prefix)
{
    if (base == prefix)
        return -1;
    const int length = prefix.size();
    if (base.size() <= length + 1 || !base.startsWith(prefix) || base.at(length) != '-')
        return -2;
    const QString digits = base.mid(length + 1);
    if (!isDigits(digits))
        return -2;
    bool ok = false;
    const qint64 step = digits.toLongLong(&ok);
    return ok ? step : -2;
}

// The time step of a name list P-V or P-V-T of one of the variables (longest
// name first), -1 for none, or -2 when no variable fits.
qint64 variableTimeStep(const QString& base, const QString& prefix, QStringList variables)
{
    std::stable_sort(variables.begin(), variables.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& variable : variables) {
        if (variable.isEmpty())
            continue;
        const qint64 step = plainTimeStep(base, prefix + '-' + variable);
        if (step != -2)
            return step;
    }
    return -2;
}

QStringList readNameList(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
} // namespace

namespace
{
// The variable of the simulation with the name at the position, made when missing (a new one
// from the name list shown or not as asked).
qint64 registerVariable(qint64 simulationId, const QString& name, VariablePosition_e position, bool isHole,
                        bool fromNameList, bool visible)
{
    bool made = false;
    const qint64 id = FileVariables::findOrMake(simulationId, name, position, isHole, &made);
    if (made && fromNameList)
        if (IVariable* variable = VariableManager()->getVariable(id))
            variable->setIsVisible(visible);
    return id;
}
} // namespace

void CDravoSimulation::noteRunIssue(QStringList& issues, const QString& line)
{
    if (!line.isEmpty() && !issues.contains(line))
        issues << line;
}

bool CDravoSimulation::readSolutionData(const QString& echoPath, qint64 firstTimeCode)
{
    const QString directory = echoPath.isEmpty() ? getDirectory() : QFileInfo(echoPath).path();
    const qint64 simulationId = getId();

    // The listing, sorted by file name: every name starting with a prefix is in one run.
    QStringList patterns;
    for (const QString& suffix : resultSuffixes())
        patterns.append(QStringLiteral("*.%1").arg(suffix));
    const QFileInfoList entries = QDir(directory).entryInfoList(
        patterns, QDir::Files | QDir::CaseSensitive | QDir::NoDotAndDotDot, QDir::Name);
    QVector<SResultFile> files;
    QStringList baseNames;
    for (const QFileInfo& entry : entries) {
        SResultFile file;
        file.baseName = entry.completeBaseName();
        file.path = entry.absoluteFilePath();
        file.kind = resultSuffixes().indexOf(entry.suffix());
        files.append(file);
        baseNames.append(file.baseName);
    }

    QVector<CDravoItem*> zones;
    for (CItem* item : getItemList(ItemTypeZone))
        if (auto* zone = dynamic_cast<CDravoItem*>(item))
            zones.append(zone);

    // The node grids each zone got from the outputs, and the grid files the outputs name for it.
    QMap<qint64, QVector<SZoneGrid>> zoneGrids;
    QMap<qint64, QStringList> zoneGridNames;
    // Zones whose outputs wrote a grid file that is told as not shown (cut, of another size).
    QSet<qint64> zonesWithRefusedGrids;
    const QVector<SOutputFile> records = extractOutputFileData();
    for (const SOutputFile& record : records) {
        QVector<SZoneEntry> entries;
        for (int n = 0; n < record.zoneNameList.size(); ++n) {
            const auto zone = std::find_if(zones.cbegin(), zones.cend(), [&](const CDravoItem* z) {
                return z->getAnalyzeName() == record.zoneNameList.at(n);
            });
            if (zone == zones.cend())
                continue;
            SZoneEntry entry;
            entry.itemId = (*zone)->getId();
            entry.name = (*zone)->getAnalyzeName();
            entry.start = record.ijkMinList.value(n);
            const IVector3D end = record.ijkMaxList.value(n);
            entry.size = IVector3D(end.i - entry.start.i + 1, end.j - entry.start.j + 1, end.k - entry.start.k + 1);
            if (entry.start.i < 0 || entry.start.j < 0 || entry.start.k < 0 || entry.size.i < 0 || entry.size.j < 0 ||
                entry.size.k < 0)
                continue;
            entries.append(entry);
        }
        if (entries.isEmpty())
            continue;
        if (record.valuePosition == VariablePosition_Nodes)
            for (const SZoneEntry& entry : entries)
                zoneGridNames[entry.itemId] << record.fileName + QStringLiteral(".xyzb")
                                            << record.fileName + QStringLiteral(".xyz");
        const auto position = VariablePosition_e(record.valuePosition);
        const bool separatedLists = record.hasFunctionList && !record.isCombined;

        for (const QString& family : {QString(), QString::fromLatin1(g_sSecondFamily)}) {
            const QString prefix = family + record.fileName;
            for (qint64 index = searchPrefixStartIndex(prefix, baseNames, 0, baseNames.size() - 1);
                 index < files.size(); ++index) {
                const SResultFile& file = files.at(int(index));
                if (!file.baseName.startsWith(prefix))
                    break;
                // A separated request's name list is N-V or N-V-T; every other file N or N-T.
                const qint64 step = file.kind == ResultNames && separatedLists
                                        ? variableTimeStep(file.baseName, prefix, record.functionFileNameList)
                                        : plainTimeStep(file.baseName, prefix);
                if (step == -2 || (step != -1 && step < firstTimeCode))
                    continue;
                if (step != -1)
                    addTimeCode(double(step), step);

                // A file that cannot be read, or whose block of a zone is not the range the echo gives,
                // is registered all the same, so that its step shows no values (never another
                // step's), and is told.
                const auto checkValues = [&](const QString& path, CPlot3DFile::Kind_e kind) {
                    const QVector<IVector3D> blocks = CSolutionIO::getGridDimensionList(path);
                    if (blocks.isEmpty()) {
                        noteRunIssue(m_sRunValueIssues, runValueIssue(path, step, CPlot3DFile::fileProblem(path, kind)));
                        return;
                    }
                    for (int k = 0; k < entries.size(); ++k)
                        noteRunIssue(m_sRunValueIssues,
                                     runBlockIssue(entries.at(k).name, path, blocks, k, entries.at(k).size, kind));
                };
                const auto addBlocks = [&](const QString& path, qint64 variableIndex, qint64 variableId,
                                           bool byteValued, bool withGrid) {
                    const QVector<IVector3D> blocks = withGrid ? CGridIO::getGridDimensionList(path)
                                                               : QVector<IVector3D>();
                    for (int k = 0; k < entries.size(); ++k) {
                        const SZoneEntry& entry = entries.at(k);
                        SolutionManager()->addSolution(simulationId, entry.itemId, variableId, path, k, variableIndex,
                                                       double(step), entry.size, entry.start, byteValued);
                        if (!withGrid)
                            continue;
                        // A block that is not the range the echo gives could not be drawn: it is told instead.
                        if (blocks.value(k) != entry.size) {
                            noteRunIssue(m_sRunGridIssues, runBlockIssue(entry.name, path, blocks, k, entry.size,
                                                                         CPlot3DFile::GridKind));
                            zonesWithRefusedGrids.insert(entry.itemId);
                            continue;
                        }
                        GridManager()->addGrid(simulationId, entry.itemId, 0, path, k, double(step), entry.size,
                                               entry.start);
                        zoneGrids[entry.itemId].append({path, k, entry.start, entry.size});
                    }
                };

                if (file.kind == ResultGridBlanked || file.kind == ResultGrid || file.kind == ResultQ) {
                    static const QStringList blankedNames{"X", "Y", "Z", "Hole"};
                    static const QStringList gridNames{"X", "Y", "Z"};
                    static const QStringList qNames{"R", "RU", "RV", "RW", "RE"};
                    const QStringList& names = file.kind == ResultQ      ? qNames
                                               : file.kind == ResultGrid ? gridNames
                                                                         : blankedNames;
                    // The node grid's blocks are told as grids; the values of every other file here.
                    const bool nodeGridFile = file.kind != ResultQ && position == VariablePosition_Nodes;
                    if (!nodeGridFile)
                        checkValues(file.path, file.kind == ResultQ ? CPlot3DFile::QKind : CPlot3DFile::GridKind);
                    for (int v = 0; v < names.size(); ++v) {
                        const QString name = family + names.at(v);
                        const qint64 id = registerVariable(simulationId, name, position, names.at(v) == "Hole", false,
                                                           true);
                        // The node grid's X, Y and Z are the zone's coordinates.
                        if (nodeGridFile && v < 3)
                            FileVariables::setCoordinateAxis(id, v);
                        addBlocks(file.path, v, id, false, nodeGridFile && v == 0);
                    }
                } else if (file.kind == ResultNames) {
                    const QString functionPath = QStringLiteral("%1%2%3.f").arg(directory, QDir::separator(),
                                                                                 file.baseName);
                    const QStringList lines = readNameList(file.path);
                    if (lines.isEmpty() || !QFileInfo(functionPath).isFile())
                        continue;
                    checkValues(functionPath, CPlot3DFile::FunctionKind);
                    for (int i = 0; i < lines.size(); ++i) {
                        const bool isStatus = lines.at(i).contains(QLatin1String("tavlo.err"), Qt::CaseInsensitive);
                        const QString name = family + (isStatus ? QString::fromLatin1(g_sStatusVariable) : lines.at(i));
                        const qint64 id = registerVariable(simulationId, name, position, false, true, !isStatus);
                        addBlocks(functionPath, i, id, isStatus, false);
                    }
                }
            }
        }
    }

    // A full load tells each zone whose grid file named in the echo is not shown (before what the outputs
    // left out), and whether its outputs' grids draw it instead; and each zone without a grid of its own
    // whose outputs give it none (unless one they wrote was told as not shown), or only a part.
    if (firstTimeCode == 0) {
        QStringList echoIssues;
        for (CDravoItem* zone : zones) {
            const QVector<SZoneGrid> grids = zoneGrids.value(zone->getId());
            const IVector3D size = zone->getGridDimension();
            const auto whole = std::find_if(grids.cbegin(), grids.cend(), [&size](const SZoneGrid& grid) {
                return grid.start == IVector3D(1, 1, 1) && grid.size == size;
            });
            const QString file = zone->getGridAbsoluteFileName();
            if (!file.isEmpty()) {
                if (zone->getGridStatus() == -1)
                    continue;
                const auto* echoZone = dynamic_cast<const CZone*>(zone);
                const QString issue =
                    runBlockIssue(zone->getAnalyzeName(), file, CGridIO::getGridDimensionList(file),
                                  echoZone ? echoZone->getGridFileIndex() : -1, size, CPlot3DFile::GridKind);
                if (grids.isEmpty())
                    noteRunIssue(echoIssues, issue);
                else if (whole != grids.cend())
                    noteRunIssue(m_sRunStandInGridIssues, runStandInGridIssue(issue, whole->path, true));
                else
                    noteRunIssue(m_sRunStandInGridIssues, runStandInGridIssue(issue, grids.first().path, false));
                continue;
            }
            if (grids.isEmpty()) {
                if (!zonesWithRefusedGrids.contains(zone->getId()))
                    noteRunIssue(m_sRunGridIssues, runMissingGridIssue(zone->getAnalyzeName(), directory,
                                                                       zoneGridNames.value(zone->getId())));
                continue;
            }
            // What is drawn of a zone whose grid comes only from its outputs, when none holds it whole.
            if (whole == grids.cend())
                noteRunIssue(m_sRunGridIssues, runPartGridIssue(zone->getAnalyzeName(), grids.first().path,
                                                                grids.first().block, grids.first().start,
                                                                grids.first().size, size));
        }
        for (const QString& line : qAsConst(m_sRunGridIssues))
            noteRunIssue(echoIssues, line);
        m_sRunGridIssues = echoIssues;
    }

    // A view without a current time for the simulation shows its first step (time indices count from 1).
    const double firstCode = TimeIndexToTimeCode(1);
    for (qint64 viewId : SimulationManager()->getSimulationViewIdList(simulationId))
        if (SimulationManager()->getSimulationTimeCode(viewId, simulationId, true) == -1)
            SimulationManager()->setSimulationTimeCode(viewId, simulationId, firstCode);
    return true;
}
