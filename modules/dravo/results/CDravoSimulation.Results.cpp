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
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CSimulationManager.h"
#include "modules/common/FileVariables.h"
#include "modules/dravo/model/CDravoItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
                        if (blocks.value(k) != entry.size)
                            m_sRunGridIssues << runGridIssue(entry.name, path, k, entry.size);
                        else
                            GridManager()->addGrid(simulationId, entry.itemId, 0, path, k, double(step), entry.size,
                                                   entry.start);
                    }
                };

                if (file.kind == ResultGridBlanked || file.kind == ResultGrid || file.kind == ResultQ) {
                    static const QStringList blankedNames{"X", "Y", "Z", "Hole"};
                    static const QStringList gridNames{"X", "Y", "Z"};
                    static const QStringList qNames{"R", "RU", "RV", "RW", "RE"};
                    const QStringList& names = file.kind == ResultQ      ? qNames
                                               : file.kind == ResultGrid ? gridNames
                                                                         : blankedNames;
                    for (int v = 0; v < names.size(); ++v) {
                        const QString name = family + names.at(v);
                        const qint64 id = registerVariable(simulationId, name, position, names.at(v) == "Hole", false,
                                                           true);
                        // The node grid's X, Y and Z are the zone's coordinates.
                        const bool nodeGrid = file.kind != ResultQ && position == VariablePosition_Nodes;
                        if (nodeGrid && v < 3)
                            FileVariables::setCoordinateAxis(id, v);
                        addBlocks(file.path, v, id, false, nodeGrid && v == 0);
                    }
                } else if (file.kind == ResultNames) {
                    const QString functionPath = QStringLiteral("%1%2%3.f").arg(directory, QDir::separator(),
                                                                                 file.baseName);
                    const QStringList lines = readNameList(file.path);
                    if (lines.isEmpty() || !QFileInfo(functionPath).isFile())
                        continue;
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

    // A view without a current time for the simulation shows its first step (time indices count from 1).
    const double firstCode = TimeIndexToTimeCode(1);
    for (qint64 viewId : SimulationManager()->getSimulationViewIdList(simulationId))
        if (SimulationManager()->getSimulationTimeCode(viewId, simulationId, true) == -1)
            SimulationManager()->setSimulationTimeCode(viewId, simulationId, firstCode);
    return true;
}
