// CDravoSimulation: zones, their grid blocks, boundary conditions and
// tolerances from the configuration echo.
//
// The zone section ("boundary conditions and grid topology") holds per zone a
// heading "# zone <name>[@<position>]", a size line "# zone size: I x J x K",
// a grid-file line "# grid file: <path>:<block from 1>" and one line per
// boundary condition: "# <face> ; <d> = lo,hi ; <d> = lo,hi ; <kind>[, flags]"
// followed by optional "keyword=value" assignments, " cY= {name(value%),...}",
// "auto.force.<priority>" and "auto.logical.interpolation.from.zone=<zone>".

#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/module/CDravoModule.h"

#include "data/io/CGridIO.h"
#include "data/io/registry/CGridManager.h"
#include "framework/CDebugger.h"
#include "framework/IPrompt.h"
#include "framework/NameLists.h"
#include "modules/dravo/solver/CSolverExporter.h"
#include "modules/dravo/model/CZone.h"
#include "modules/common/GasComponents.h"
#include "modules/dravo/echo/DravoEchoText.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>

namespace
{
const char* const g_sZoneHeading = "# zone";
const char* const g_sZoneSize = "# zone size:";
const char* const g_sGridFile = "# grid file:";

// One row of the boundary-condition kinds of the echo.
struct SBCKind
{
    const char* keyword;
    DravoBCType_e type;
    qint64 subType;
};

const SBCKind g_BCKinds[] = {
    {"noslip", DravoBCWall, 1},          {"impermeable", DravoBCWall, 0},
    {"symmetry", DravoBCSymmetry, -1},   {"axis", DravoBCAxis, -1},
    {"omesh", DravoBCOmesh, -1},         {"riemann", DravoBCFarfield, 0},
    {"riemann.inlet", DravoBCFarfield, 4}, {"riemann.outlet", DravoBCFarfield, 5},
    {"turkel", DravoBCFarfield, 1},      {"turkel.inlet", DravoBCFarfield, 6},
    {"turkel.outlet", DravoBCFarfield, 7}, {"extrap", DravoBCFarfield, 3},
    {"fixed", DravoBCFarfield, 2},       {"inout", DravoBCFarfield, 8},
    {"inlet", DravoBCFarfield, 9},       {"outlet", DravoBCFarfield, 10},
    {"emesh.i", DravoBCEmesh, -1},       {"emesh.j", DravoBCEmesh, -1},
    {"emesh.k", DravoBCEmesh, -1},       {"periodic", DravoBCPeriodic, -1},
};

// Emesh sub-type by keyword direction (row) and face direction (column).
const qint64 g_EmeshSubType[3][3] = {{0, 1, 0}, {0, 1, 1}, {1, 0, 0}};

// The name of a zone heading: the text after "# zone", trimmed.
QString headingName(const QString& line)
{
    return line.mid(int(qstrlen(g_sZoneHeading))).trimmed();
}

bool isZoneHeading(const QString& line)
{
    return line.startsWith(QLatin1String(g_sZoneHeading)) && !line.startsWith(QLatin1String(g_sZoneSize));
}

qint64& component(IVector3D& v, int direction)
{
    return direction == 0 ? v.i : (direction == 1 ? v.j : v.k);
}

qint64 component(const IVector3D& v, int direction)
{
    return direction == 0 ? v.i : (direction == 1 ? v.j : v.k);
}

// The text after the first occurrence of the marker, up to a second one.
QString afterMarker(const QString& text, const QString& marker)
{
    return text.split(marker, Qt::KeepEmptyParts).value(1);
}

// One index range field "<d>=lo,hi" across a face whose normal direction is given: its
// direction and bounds; false unless it reads so (a direction other than the normal, whole
// numbers, low not above high).
bool readRangeField(const QString& field, int normal, int* direction, qint64* low, qint64* high)
{
    const QStringList assignment = field.trimmed().split('=', Qt::KeepEmptyParts);
    if (assignment.size() != 2)
        return false;
    *direction = QStringList({"i", "j", "k"}).indexOf(assignment.at(0));
    if (*direction < 0 || *direction == normal)
        return false;
    const QStringList bounds = assignment.at(1).split(',', Qt::KeepEmptyParts);
    return bounds.size() == 2 && echoInteger(bounds.at(0), low) && echoInteger(bounds.at(1), high) && *low <= *high;
}

// The face of the first field of a boundary-condition line, -1 when it names none.
int faceOf(const QString& field)
{
    const QStringList& faceNames = getFaceNameList();
    for (int f = Face_Imin; f <= Face_Kmax && f < faceNames.size(); ++f)
        if (field.compare(faceNames.at(f), Qt::CaseInsensitive) == 0)
            return f;
    return -1;
}

// The row of the kind keyword (the last field up to its first ","), or null.
const SBCKind* kindOf(const QString& lastField)
{
    const QString keyword = lastField.trimmed().section(',', 0, 0);
    for (const SBCKind& row : g_BCKinds)
        if (keyword == QLatin1String(row.keyword))
            return &row;
    return nullptr;
}

// What is wrong with a line whose first field names a face; empty when it reads as a
// boundary condition (or names no face, and so is none). A well-formed line whose kind is a
// word outside the table does not refuse the echo: it is left out.
QString boundaryConditionProblem(QString line, bool* refuses)
{
    *refuses = true;
    line.remove('#');
    line.remove('\n');
    line.remove('\t');
    line.remove(' ');
    const QStringList fields = line.split(';', Qt::KeepEmptyParts);
    const int face = faceOf(fields.first());
    if (face < 0)
        return QString();
    if (fields.size() < 3)
        return QCoreApplication::translate("Dravo", "expected the face, the index ranges across it and the "
                                                    "boundary-condition kind, separated by \";\"");
    bool named[3] = {false, false, false};
    for (int f = 1; f < fields.size() - 1; ++f) {
        int direction = -1;
        qint64 low = 0;
        qint64 high = 0;
        if (!readRangeField(fields.at(f), face / 2, &direction, &low, &high) || named[direction])
            return QCoreApplication::translate("Dravo", "expected each index range across the face once, as "
                                                        "\"i = low,high\", \"j = low,high\" or \"k = low,high\" "
                                                        "with whole numbers, low not above high");
        named[direction] = true;
    }
    if (!kindOf(fields.last())) {
        // A range where the kind belongs: the kind is missing.
        *refuses = fields.last().contains('=');
        return QCoreApplication::translate("Dravo", "expected a boundary-condition kind (noslip, symmetry, riemann, "
                                                    "...) as the last field, found \"%1\"")
            .arg(*refuses ? fields.last() : fields.last().section(',', 0, 0));
    }
    return QString();
}

// The three sizes of a zone-size line, each a whole number from 1; false otherwise.
bool readZoneSize(const QString& line, IVector3D* size)
{
    const QStringList pieces = line.section(':', -1).split('x', Qt::KeepEmptyParts);
    if (pieces.size() != 3)
        return false;
    for (int d = 0; d < 3; ++d) {
        qint64 value = 0;
        if (!echoInteger(pieces.at(d), &value) || value < 1)
            return false;
        component(*size, d) = value;
    }
    return true;
}

// The path as written and the block number (from 1) of a grid-file line; false otherwise.
bool readGridFileLine(const QString& line, QString* written, qint64* number)
{
    const QStringList pieces = line.mid(int(qstrlen(g_sGridFile))).split(':', Qt::KeepEmptyParts);
    if (pieces.size() < 2 || !echoInteger(pieces.last(), number) || *number < 1)
        return false;
    *written = pieces.mid(0, pieces.size() - 1).join(':').trimmed();
    return !written->isEmpty() && !CSolverExporter::hasControlCharacter(*written);
}

// Logs what the zone reader skipped.
void logSkipped(const QString& what, const QString& line)
{
    Debugger()->Debug(QStringLiteral("global.log: %1 skipped: %2").arg(what, line));
}
} // namespace

// ---------------------------------------------------------------- zones

bool CDravoSimulation::readZoneData(bool import)
{
    const QString errorTitle = QCoreApplication::translate("Dravo", "Analyze Error");
    const QStringList section =
        getGlobalLogSection(QStringLiteral("boundary conditions and grid topology"), QStringLiteral("#############"),
                            QString());
    if (section.isEmpty()) {
        showMessage(PromptCritical, errorTitle,
                    QCoreApplication::translate("Dravo", "The global.log file found inside the solution directory is "
                                                         "not valid since it does not contain any information "
                                                         "regarding the boundary conditions"));
        return false;
    }

    // Registers the zone's block once its file, block and size agree; a block that
    // differs marks the zone, one that cannot be read leaves it as it is. The handedness of the
    // blocks registered is found for all of them once the zones are read; a zone's own before
    // its block is replaced.
    QVector<CZone*> registered;
    const auto registerBlock = [this, &registered](CZone* zone, const QString& path, qint64 block) {
        if (path.isEmpty())
            return;
        const IVector3D dimension = CGridIO::getGridDimension(path, block);
        if (dimension == IVector3D(0, 0, 0))
            return;
        // A zone is registered once: a later agreeing line replaces its block.
        if (zone->getGridStatus() == -1) {
            if (registered.removeOne(zone))
                zone->calcIsRightHand();
            GridManager()->removeGrid(getId(), zone->getId(), zone->getInnerId());
        }
        if (dimension != zone->getGridDimension()) {
            zone->setGridStatus(1);
            return;
        }
        addTimeCode(-1.0, -1);
        GridManager()->addGrid(getId(), zone->getId(), zone->getInnerId(), path, block, -1.0, dimension,
                               IVector3D(1, 1, 1));
        zone->setGridStatus(-1);
        registered.append(zone);
    };

    // First pass: the zones, their sizes and grid blocks.
    const qint64 offset = getImportIdOffset();
    CZone* current = nullptr;
    QString gridPath;
    qint64 block = -1;
    bool tildeHeading = false;
    CEchoNames names;
    QVector<CZone*> zones;
    for (const QString& line : section) {
        if (isZoneHeading(line)) {
            const QString name = headingName(line);
            tildeHeading = name.contains('~');
            current = nullptr;
            if (import && tildeHeading)
                continue;
            const int made = names.indexOf(name);
            if (made >= 0) {
                // The zone's own file and block, not those of the last grid-file line read.
                current = zones.at(made);
                gridPath = current->getGridAbsoluteFileName();
                block = current->getGridFileIndex();
                continue;
            }
            const qint64 id = createItem(ItemTypeZone, -1, false, -1, -1, 0);
            current = dynamic_cast<CZone*>(getItem(id, -1));
            if (!current)
                continue;
            current->setGridStatus(0);
            echoSetNames(current, name, false, true);
            names.append(name);
            zones.append(current);
            gridPath.clear();
            block = -1;
        } else if (!current) {
            continue;
        } else if (line.startsWith(QLatin1String(g_sZoneSize))) {
            const QStringList pieces = line.section(':', -1).split('x', Qt::KeepEmptyParts);
            if (pieces.size() != 3)
                continue;
            IVector3D size;
            // A piece that is no size (not a number, or negative) counts as 0.
            for (int d = 0; d < 3; ++d) {
                qint64 value = 0;
                component(size, d) = echoInteger(pieces.at(d), &value) && value >= 0 ? value : 0;
            }
            current->setGridDimension(size);
            current->setDescription(QStringLiteral("(%1 x %2 x %3)").arg(size.i).arg(size.j).arg(size.k));
            registerBlock(current, gridPath, block);
        } else if (line.startsWith(QLatin1String(g_sGridFile)) && !tildeHeading) {
            QString written;
            qint64 number = 0;
            // Blocks count from 1; anything else names no block of the file.
            if (!readGridFileLine(line, &written, &number)) {
                logSkipped(QStringLiteral("grid-file line without a path or a block number"), line);
                continue;
            }
            // A path the solver saw on another computer, as seen here (the preferences' prefix pairs).
            const QString local = CDravoModule::getLocalPath(written);
            gridPath = QDir::cleanPath(QDir(m_sGlobalLogFolder).absoluteFilePath(local));
            block = number - 1;
            current->setGridAbsoluteFileName(gridPath);
            current->setGridFileIndex(block);
            registerBlock(current, gridPath, block);
        }
    }

    CZone::calcIsRightHand(registered);

    // The zones of this reading, by analyze name.
    QVector<CZone*> readZones;
    CEchoNames readNames;
    for (CItem* item : getItemList(ItemTypeZone))
        if (item->getId() > offset)
            if (auto* zone = dynamic_cast<CZone*>(item)) {
                readZones.append(zone);
                readNames.append(zone->getAnalyzeName());
            }

    // Second pass: the boundary conditions.
    current = nullptr;
    for (const QString& line : section) {
        if (isZoneHeading(line)) {
            const QString name = headingName(line);
            const int position = import && name.contains('~') ? -1 : readNames.indexOf(name);
            current = position < 0 ? nullptr : readZones.at(position);
            continue;
        }
        if (!current)
            continue;
        QString text = line;
        if (!extractBCData(current, text)) {
            Debugger()->Debug(QStringLiteral("global.log: malformed boundary condition: %1").arg(line));
            showMessage(PromptCritical, errorTitle,
                        QCoreApplication::translate("Dravo", "Failed to extract boundary condition data"));
            return false;
        }
    }

    // Tolerances: "zone : <name> ; detect tolerance : <value> ; chimera tolerance : <value>".
    const double detectTolerance = m_Solver.getParameterDouble("Exec.DetectTolerance", 1.0e-8);
    const double chimeraTolerance = m_Solver.getParameterDouble("Exec.ChimeraTolerance", 999999.0);
    const QStringList tolerances =
        getGlobalLogSection(QStringLiteral("######## Tolerances #######"), QStringLiteral("#############"), QString());
    for (QString line : tolerances) {
        line = line.remove('#').trimmed();
        const QStringList labelled = line.split(':', Qt::SkipEmptyParts);
        if (labelled.value(0).trimmed() != QLatin1String("zone"))
            continue;
        const QString name = labelled.value(1).split(';', Qt::SkipEmptyParts).value(0).remove(' ');
        const int position = readNames.find(name);
        if (position < 0)
            continue;
        CZone* zone = readZones.at(position);
        const QStringList fields = line.split(';', Qt::SkipEmptyParts);
        const auto value = [&](int field, const char* label, QString* text) {
            const QStringList pair = fields.value(field).split(':', Qt::SkipEmptyParts);
            if (pair.size() != 2 || pair.at(0).trimmed() != QLatin1String(label))
                return false;
            *text = pair.at(1).trimmed();
            return true;
        };
        QString text;
        double number = 0.0;
        if (value(1, "detect tolerance", &text) && echoReal(text, &number) && number != detectTolerance)
            zone->setTolerance(number);
        if (value(2, "chimera tolerance", &text) && echoReal(text, &number) && number != chimeraTolerance)
            zone->setChimeraTolerance(text);
    }
    return true;
}

// ---------------------------------------------------------------- lines that cannot be read

void CDravoSimulation::findZoneSectionProblems(bool import, QVector<SEchoProblem>* problems) const
{
    const QPair<int, int> range = globalLogSectionRange(QStringLiteral("boundary conditions and grid topology"),
                                                        {QStringLiteral("#############")}, {});
    // As the reader goes: lines before the first heading, and under a heading it makes no
    // zone of, are not read.
    bool read = false;
    bool tildeHeading = false;
    // The first grid-file line read of each zone (by heading name): its index and the block it names.
    QMap<QString, QPair<int, QPair<QString, qint64>>> gridLines;
    QString zone;
    for (int index = range.first; index < range.second; ++index) {
        const QString& line = m_sGlobalLogLineList.at(index);
        if (isZoneHeading(line)) {
            zone = headingName(line);
            tildeHeading = zone.contains('~');
            read = !(import && tildeHeading);
            continue;
        }
        if (!read)
            continue;
        if (line.startsWith(QLatin1String(g_sZoneSize))) {
            IVector3D size;
            if (!readZoneSize(line, &size))
                problems->append(echoProblem(
                    index,
                    QCoreApplication::translate("Dravo", "expected the zone size as three whole numbers from 1, "
                                                         "\"I x J x K\""),
                    false));
        } else if (line.startsWith(QLatin1String(g_sGridFile))) {
            QString written;
            qint64 number = 0;
            if (tildeHeading)
                continue;
            if (!readGridFileLine(line, &written, &number)) {
                problems->append(echoProblem(
                    index,
                    QCoreApplication::translate("Dravo", "expected the grid file's path, \":\" and the number of "
                                                         "its block from 1"),
                    false));
                continue;
            }
            // A zone has one grid block: a second line naming another contradicts the first.
            const QPair<QString, qint64> named(
                QDir::cleanPath(QDir(m_sGlobalLogFolder).absoluteFilePath(CDravoModule::getLocalPath(written))),
                number);
            const auto first = gridLines.constFind(zone);
            if (first == gridLines.cend()) {
                gridLines.insert(zone, qMakePair(index, named));
            } else if (first->second != named) {
                problems->append(echoProblem(
                    index,
                    QCoreApplication::translate("Dravo", "zone %1 has its grid file from line %2 already, \"%3\"; "
                                                         "this line names another, and a zone has one grid block")
                        .arg(zone, QString::number(m_nGlobalLogLineNumbers.value(first->first)),
                             m_sGlobalLogLineList.at(first->first).trimmed()),
                    false));
            }
        } else {
            bool refuses = true;
            const QString problem = boundaryConditionProblem(line, &refuses);
            if (!problem.isEmpty()) {
                problems->append(echoProblem(index, problem, true));
                problems->last().refuses = refuses;
            }
        }
    }
}

// ---------------------------------------------------------------- boundary conditions

bool CDravoSimulation::extractBCData(CZone* zone, QString& line)
{
    line.remove('#');
    line.remove('\n');
    line.remove('\t');
    const QString text = line;
    line.remove(' ');
    const QStringList fields = line.split(';', Qt::KeepEmptyParts);
    if (fields.size() < 3 || !zone)
        return true;

    const int face = faceOf(fields.first());
    if (face < 0)
        return true;
    const int normal = face / 2;

    const QString last = fields.last().trimmed();
    const QString keyword = last.section(',', 0, 0);
    const SBCKind* kind = kindOf(last);
    if (!kind)
        return true;
    const DravoBCType_e type = kind->type;
    // A periodic or O-mesh pair is described once, on its minimum face.
    if (face % 2 == 1 && (type == DravoBCPeriodic || type == DravoBCOmesh))
        return true;

    qint64 subType = kind->subType;
    bool isForce = false;
    qint64 isDistance = 0;
    bool isEntity = false;
    qint64 wallFunction = 0;
    if (type == DravoBCEmesh) {
        subType = g_EmeshSubType[keyword.at(keyword.size() - 1).toLatin1() - 'i'][normal];
    } else if (type == DravoBCWall) {
        isForce = !last.contains(QLatin1String("not.force"));
        isEntity = !last.contains(QLatin1String("not.entity"));
        isDistance = last.contains(QLatin1String("not.distance")) ? 0 : 1;
        const QStringList wallFunctions = getWallFunctionNameList();
        if (last.contains(wallFunctions.value(WallFunctionAutomatic).trimmed()))
            wallFunction = WallFunctionAutomatic;
        else if (last.contains(wallFunctions.value(WallFunctionNichols).trimmed()))
            wallFunction = WallFunctionNichols;
    }

    // Index ranges "<d>=lo,hi" between the face and the kind.
    IVector3D start(1, 1, 1);
    IVector3D end = zone->getGridDimension();
    for (int f = 1; f < fields.size() - 1; ++f) {
        int direction = -1;
        qint64 low = 0;
        qint64 high = 0;
        if (!readRangeField(fields.at(f), normal, &direction, &low, &high))
            return false;
        component(start, direction) = qMax<qint64>(low, 1);
        component(end, direction) = qMin(high, component(zone->getGridDimension(), direction));
    }

    const qint64 id = zone->createBC(Face_e(face), type, false);
    zone->setBCPriority(id, id - 1);
    if (subType >= getBCSubTypeNameList(type, Face_e(face)).size()) {
        Debugger()->Debug(QStringLiteral("global.log: sub-type %1 outside the list of its kind").arg(subType));
    } else {
        zone->setBCSubType(id, subType);
    }
    zone->setBCIsForce(id, isForce);
    zone->setBCIsDistance(id, isDistance);
    zone->setBCIsEntity(id, isEntity);
    zone->setBCWallFunc(id, wallFunction);
    zone->setBCLimits(id, start, end);

    // Parameters " <keyword>=<value>".
    const QStringList keywords = QStringList{"auto.angle.tolerance.rad", "auto.length.tolerance"} +
                                 getBCParameterFileNameList();
    const QStringList parameters =
        QStringList{"SurfaceAngleTolerance", "SurfaceDistanceTolerance"} + getBCParameterNameList();
    const double radiansToDegrees = 57.29577951308232;
    for (int row = 0; row < keywords.size() && row < parameters.size(); ++row) {
        const QString marker = QStringLiteral(" %1=").arg(keywords.at(row));
        if (!text.contains(marker))
            continue;
        QString value = afterMarker(text, marker).remove(' ').split(',', Qt::SkipEmptyParts).value(0);
        value.remove('%');
        double number = 0.0;
        if (!value.isEmpty() && echoReal(value, &number))
            zone->setBCParameter(id, parameters.at(row), row == 0 ? number * radiansToDegrees : number);
    }

    // Gas-component fractions " cY= {name(value%),...}".
    const QString componentMarker = QStringLiteral(" cY=");
    if (text.contains(componentMarker)) {
        zone->setBCUseComponents(id, true);
        zone->clearSubParameter(QStringLiteral("BCComp.%1").arg(id));
        QString list = afterMarker(text, componentMarker).split('{', Qt::SkipEmptyParts).value(1);
        list = list.section('}', 0, 0).remove(' ');
        const QStringList& components = getComponentNameList();
        for (const QString& item : list.split(',', Qt::SkipEmptyParts)) {
            const int open = item.indexOf('(');
            const QString name = open < 0 ? item : item.left(open);
            const QString value = open < 0 ? QString() : item.mid(open + 1).remove('%').remove(')');
            const int index = components.indexOf(name);
            double number = 0.0;
            if (index >= 0 && echoReal(value, &number))
                zone->setBCComponentData(id, index, number);
        }
    }

    // Surface priority "auto.force.<name>".
    const QStringList words = QString(text).remove(',').split(' ', Qt::SkipEmptyParts);
    const QStringList& priorityNames = getSurfacePriorityNameList();
    for (int priority : getSurfacePriorityValueList()) {
        if (priority < 0 || priority >= priorityNames.size())
            continue;
        if (words.contains(QStringLiteral("auto.force.%1").arg(priorityNames.at(priority).toLower()))) {
            zone->setBCParameter(id, QStringLiteral("SurfacePriority"), priority);
            break;
        }
    }

    // The zone of the reading to interpolate from logically.
    const QString logicalMarker = QStringLiteral("auto.logical.interpolation.from.zone=");
    if (text.contains(logicalMarker)) {
        const QString name = afterMarker(text, logicalMarker).split(',', Qt::SkipEmptyParts).value(0).trimmed();
        const QVector<CItem*> items = getItemList(ItemTypeZone);
        const int position = echoAnalyzeNames(items, getImportIdOffset()).find(name);
        if (position >= 0)
            zone->setBCParameter(id, QStringLiteral("LogiInterpZone"), double(items.at(position)->getId()));
    }
    return true;
}
