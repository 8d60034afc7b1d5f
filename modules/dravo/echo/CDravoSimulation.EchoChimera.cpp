// CDravoSimulation: readers of the chimera section of the configuration echo:
// the overlapping-grid settings of the run and of its zones, the kill and
// revive boxes, and the hole-cutting rules of the zones.

#include "modules/dravo/model/CDravoSimulation.h"

#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "modules/dravo/model/CZone.h"
#include "modules/dravo/echo/DravoEchoText.h"

#include <QSet>

#include <algorithm>
#include <functional>

namespace
{
// Turns the text lines of the echo's chimera section into settings of the solver, the zones and
// their envelopes. One reader walks the lines while keeping the zone last named, so the target of
// a line depends on its place, and it looks up ordinary labels in a table that gives key, value
// kind and default. The other reader walks the same section twice for the cutting rules, stores
// them as positions in one list of zone and body names, and then compares them for contradictions.
// Numbers and names that do not read are skipped, and both readers still return true.
const QString g_ChimeraStart = QStringLiteral("## Chimera");

// The kind picks how the text of a row is read and the type it is stored as: integers and words as
// qint64, flags as bool, reals as double.
enum LabelKind_e
{
    LabelInteger,
    LabelFlag,
    LabelWord,
    LabelReal
};

// One row of the label table. The strings are literals, so a row owns nothing and can be copied
// freely.
struct SChimeraLabel
{
    // Compared with the echo's label after its blanks and "#" are gone, so it must be written here
    // without blanks and in the same case.
    const char* label;
    // The part of the parameter key behind the group: "LeafSize" becomes "Chimera.LeafSize" for
    // the run and "1D.LeafSize" for a zone.
    const char* key;
    LabelKind_e kind;
    // Handed to setParameter along with the value, after a cast to the type of the kind; for a
    // flag, non-zero means true.
    double def;
};

// The chimera settings a line may give for the run or, under a zone line, for that zone.
const SChimeraLabel g_ChimeraLabels[] = {
    {"minimum", "MinInterpPoints", LabelInteger, 0},
    {"layers", "Layers", LabelInteger, 0},
    {"allow.1st", "AllowSingleLayer", LabelFlag, 0},
    {"allow.inner.interpolation", "AllowInnerInterp", LabelFlag, 0},
    {"allow.freestream.interpolation", "AllowFSInterp", LabelFlag, 0},
    {"allow.unhandled.interpolation", "AllowUnhandledInterpolation", LabelFlag, 0},
    {"disable.interpolation", "DisableInterpolation", LabelFlag, 0},
    {"interpolationtype", "Interpolation", LabelWord, 0},
    {"surface.cut", "SurfaceCut", LabelWord, 1},
    {"auto.overlap.minimization", "AutoOverlap", LabelFlag, 0},
    {"auto.leaf.size", "LeafSize", LabelInteger, 3},
    {"auto.length.tolerance", "SurfaceDistanceTolerance", LabelReal, 999999},
    {"auto.angle.tolerance.deg", "SurfaceAngleTolerance", LabelReal, 999999},
    {"auto.suitability.distance", "SuitabilityValue0", LabelReal, 0},
    {"auto.suitability.volume", "SuitabilityValue1", LabelReal, 0},
    {"auto.suitability.max.diag", "SuitabilityValue2", LabelReal, 1},
    {"auto.suitability.min.diag", "SuitabilityValue3", LabelReal, 0},
    {"auto.suitability.live", "SuitabilityValue4", LabelReal, 0},
    {"auto.suitability.constant", "SuitabilityValue5", LabelReal, 0},
    {"forceoverlap", "SurfacePriority", LabelWord, 0},
    {"detect", "BCDetect", LabelFlag, 0},
};

// The words of the word rows with their values: interpolations, surface cuts, surface priorities.
QVector<QPair<QString, qint64>> chimeraWords()
{
    // One list serves all word rows and chimeraWord takes the first equal entry, so a name
    // standing in two of the lists would give the value of the earlier one. The names are
    // lower-cased here but the echo's text is not, so only lower-case words match.
    QVector<QPair<QString, qint64>> list;
    for (int value : getInterpolationValueList())
        list.append({getInterpolationNameList().value(value).toLower(), value});
    for (int value : getSurfaceCutValueList())
        list.append({getSurfaceCutNameList().value(value).toLower(), value});
    // The prefix belongs to the word as it is compared: a priority named "X" matches
    // "auto.force.x" and not "x".
    for (int value : getSurfacePriorityValueList())
        list.append({QStringLiteral("auto.force.%1").arg(getSurfacePriorityNameList().value(value).toLower()), value});
    return list;
}

// The number of an integer row: "no" is 0, else a base-10 32-bit integer.
bool chimeraInteger(const QString& value, qint64* number)
{
    // Starts true because "no" bypasses toInt, which would otherwise set it. A failed toInt yields
    // 0, the same number as "no", so callers must test the result and not the number.
    bool ok = true;
    *number = value == QLatin1String("no") ? 0 : value.toInt(&ok, 10);
    return ok;
}

// The value of the first equal word of the word rows.
bool chimeraWord(const QString& value, const QVector<QPair<QString, qint64>>& wordList, qint64* number)
{
    for (const auto& word : wordList)
        if (word.first == value) {
            *number = word.second;
            return true;
        }
    return false;
}

// Writes a label row's value into a pack under the group; a value that does not read writes nothing.
void writeChimeraValue(CDataPack& pack, const QString& group, const SChimeraLabel& row, const QString& value,
                       const QVector<QPair<QString, qint64>>& wordList)
{
    const QString key = QStringLiteral("%1.%2").arg(group, QLatin1String(row.key));
    qint64 number = 0;
    switch (row.kind) {
    case LabelFlag:
        // Any text other than exactly "no" counts as true.
        pack.setParameter(key, value != QLatin1String("no"), row.def != 0.0);
        break;
    case LabelInteger:
        if (chimeraInteger(value, &number))
            pack.setParameter(key, number, qint64(row.def));
        break;
    case LabelWord:
        if (chimeraWord(value, wordList, &number))
            pack.setParameter(key, number, qint64(row.def));
        break;
    case LabelReal: {
        double real = 0.0;
        if (echoReal(value, &real))
            pack.setParameter(key, real, row.def);
        break;
    }
    }
}

// Writes a label row's value as the zone's own setting, with the zone's defaults:
// the zone's layers default to 2 and its surface cut to 4 ("as the run"), and
// its detection is a mode, of which "no" gives 3 ("Disable") and other values
// leave it. Rows without a zone default of their own keep the row's.
void writeZoneChimeraValue(CZone* zone, const SChimeraLabel& row, const QString& value,
                           const QVector<QPair<QString, qint64>>& wordList)
{
    const QLatin1String key(row.key);
    qint64 number = 0;
    // Three keys are taken out before the general write. Passing them on would hand over the run's
    // defaults (Layers 0, SurfaceCut 1) and, for the detection, store a flag instead of the mode.
    if (key == QLatin1String("BCDetect")) {
        if (value == QLatin1String("no"))
            zone->setBCDetect(3);
    } else if (key == QLatin1String("Layers")) {
        if (chimeraInteger(value, &number))
            zone->setLayers(number);
    } else if (key == QLatin1String("SurfaceCut")) {
        if (chimeraWord(value, wordList, &number))
            zone->setSurfaceCut(number);
    } else {
        // A zone is itself a data pack, so the run's writer serves it too, with "1D" as the group.
        writeChimeraValue(*zone, QStringLiteral("1D"), row, value, wordList);
    }
}

// A kill (usage 1) or revive (usage 2) box "[i1,j1,k1]-[i2,j2,k2]" as an envelope of the zone.
void readChimeraBox(CZone* zone, QString value, qint64 usage)
{
    // Without brackets "[1,1,1]-[5,9,3]" is "1,1,1-5,9,3"; the dash cuts it into two corners and
    // the commas cut those into three numbers each. The caller has already removed the blanks.
    value.remove('[').remove(']');
    const QStringList corners = value.split('-', Qt::SkipEmptyParts);
    const QStringList first = corners.value(0).split(',', Qt::SkipEmptyParts);
    const QStringList last = corners.value(1).split(',', Qt::SkipEmptyParts);
    // A missing second corner comes out of value(1) as an empty string and so as no numbers, which
    // this test also catches.
    if (first.size() != 3 || last.size() != 3)
        return;
    const IVector3D dimension = zone->getGridDimension();
    IVector3D start;
    IVector3D end;
    for (int axis = 0; axis < 3; ++axis) {
        bool startOk = false;
        bool endOk = false;
        const int from = first.at(axis).toInt(&startOk, 10);
        const int to = last.at(axis).toInt(&endOk, 10);
        // Indexes count from 1 and include the last point: with a dimension of 9, the range 1 to 9
        // passes while 0 or 10 does not, and a range of one point is allowed. One bad axis drops
        // the whole box before any envelope is made.
        if (!startOk || !endOk || from > to || from < 1 || to > dimension[axis])
            return;
        start[axis] = from;
        end[axis] = to;
    }
    // An envelope with the same corners is reused, so a box repeated in the echo adds no second
    // one and only has its usage set again.
    qint64 envelope = zone->getEnvelopeIndex(start, end);
    if (envelope == -1)
        envelope = zone->createEnvelope(start, end, false);
    zone->setEnvelopeUsage(envelope, usage);
}
} // namespace

// ---------------------------------------------------------------- chimera settings

bool CDravoSimulation::readSolverChimera()
{
    // An echo without the section (a truncated or foreign log) changes no chimera setting.
    if (getGlobalLogContainLine(g_ChimeraStart).isEmpty())
        return true;
    const QStringList section = getGlobalLogSection(g_ChimeraStart, g_EchoBanner, QString());
    const SEchoZones zones = echoZones(getItemList(ItemTypeZone), getImportIdOffset());
    const QVector<QPair<QString, qint64>> wordList = chimeraWords();
    // The position in this list is the surface cut mode, 0 to 3, so the order must stay. Plain
    // "surface.cut" is not among these labels; it is a row of the table.
    QStringList pairLabels;
    for (int mode = 0; mode < 4; ++mode)
        pairLabels.append(QStringLiteral("surface.cut.%1").arg(getSurfaceCutNameList().value(mode)));

    // The solver section takes the suitability weights that this reader fills.
    m_Solver.setParameter("Chimera.MinimizationPriority", qint64(5), qint64(2));

    // Null before the first zone line, and also below a zone line whose name is not found.
    // zoneSeen tells these two cases apart.
    CZone* current = nullptr;
    bool zoneSeen = false;
    // Collected over the whole section: 0 for none, 1 for match, 2 for differ, 3 for both.
    qint64 enclave = 0;
    for (const QString& raw : section) {
        QString line = raw;
        line.remove('#');
        // The blanks are taken out of a copy, because a zone line still needs them to mark the end
        // of its name: " wing 3" must give "wing" and not "wing3".
        const QStringList pieces = QString(line).remove(' ').split(':', Qt::SkipEmptyParts);
        const QString label = pieces.value(0);
        const QString value = pieces.value(1);

        if (label == QLatin1String("zone")) {
            current = zones.find(echoPiece(line, ":", 1).split(' ', Qt::SkipEmptyParts).value(0).trimmed());
            zoneSeen = true;
            continue;
        }
        if (current && (label == QLatin1String("kill") || label == QLatin1String("revive"))) {
            readChimeraBox(current, value, label == QLatin1String("kill") ? 1 : 2);
            continue;
        }
        const int pair = pairLabels.indexOf(label);
        if (current && pair >= 0) {
            // The value is a list such as "a;b", and the mode is set towards each zone found;
            // unknown names are passed over.
            for (const QString& name : value.split(';', Qt::SkipEmptyParts))
                if (CZone* other = zones.find(name))
                    current->setSurfaceCutOfItem(other->getId(), pair);
            continue;
        }
        if (current && label.trimmed() == QLatin1String("do.not.interpolate.from")) {
            for (const QString& name : value.split(';', Qt::SkipEmptyParts))
                if (CZone* other = zones.find(name))
                    current->setInterpolationPriority(other->getId(), 0);
            continue;
        }
        // From here on a line must hold one label and one value. Zone, box and list lines have
        // been dealt with above and do not need this.
        if (pieces.size() != 2)
            continue;

        // The labels tested by name from here down go to the solver wherever they stand, even
        // below a zone line; only the table rows of the last branch look at the current zone.
        if ((label == QLatin1String("tri.linear.or.logical") || label == QLatin1String("tri.linear")) &&
            value == QLatin1String("yes")) {
            m_Solver.setParameter("Chimera.Trilinear", qint64(label == QLatin1String("tri.linear") ? 1 : 2),
                                  qint64(0));
        } else if (label == QLatin1String("autoalgorithm")) {
            // The position in the name list is the value stored. An unknown name gives -1 and
            // keeps the algorithm as it was.
            const int algorithm = getCuttingAlgorithmNameList().indexOf(value);
            if (algorithm >= 0)
                m_Solver.setParameter("Chimera.CuttingAlgorithm", qint64(algorithm), qint64(2));
        } else if (label == QLatin1String("walldistance")) {
            m_Solver.setParameter("Chimera.ExactWallDistance", value.contains(QLatin1String("exact")), false);
        } else if (label == QLatin1String("auto.logical.interpolation")) {
            m_Solver.setParameter("Chimera.AutoLogi", value != QLatin1String("no"), false);
        } else if (label == QLatin1String("auto.force.overlapping")) {
            m_Solver.setParameter("Chimera.AutoForce", value != QLatin1String("yes"), false);
        } else if (label == QLatin1String("auto.enclave.match") && value == QLatin1String("yes")) {
            // The two enclave lines may come in either order: match sets 1, then differ finds the
            // 1 and makes it 3; the other way round, 2 becomes 3.
            enclave = enclave == 2 ? 3 : 1;
        } else if (label == QLatin1String("auto.enclave.differ") && value == QLatin1String("yes")) {
            enclave = enclave == 1 ? 3 : 2;
        } else if (!zoneSeen || current) {
            // Rows go to the run until the first zone line and then to the zone named. Below an
            // unknown zone they are dropped, since they would otherwise overwrite the run's
            // settings.
            for (const SChimeraLabel& row : g_ChimeraLabels) {
                if (label != QLatin1String(row.label))
                    continue;
                if (current)
                    writeZoneChimeraValue(current, row, value, wordList);
                else
                    writeChimeraValue(m_Solver, QStringLiteral("Chimera"), row, value, wordList);
                break;
            }
        }
    }

    // Zones repeating the run's surface cut follow the run.
    for (CZone* zone : zones.zones)
        if (zone->getSurfaceCut() == m_Solver.getParameterInt("Chimera.SurfaceCut", 1))
            zone->setSurfaceCut(4);
    // Written even if no enclave line was seen, so a section without them sets 0.
    m_Solver.setParameter("Chimera.AutoEnclave", enclave, qint64(0));
    return true;
}

// ---------------------------------------------------------------- hole cutting

bool CDravoSimulation::readSolverHoleCutting()
{
    const QStringList section = getGlobalLogSection(g_ChimeraStart, g_EchoBanner, QString());
    const qint64 offset = getImportIdOffset();
    // A zone's position in this table is also its position in names, doNotCut and cutBy.
    QVector<CZone*> zoneTable;
    QStringList names;
    QVector<qint64> ids;
    QVector<qint64> bodyIds;
    QStringList bodyNames;
    for (CItem* item : m_pItemList) {
        auto* dravo = dynamic_cast<CDravoItem*>(item);
        // Only items numbered above the import offset take part, so a zone or body of the same
        // name with a lower id is not touched.
        if (!dravo || item->getId() <= offset)
            continue;
        if (auto* zone = dynamic_cast<CZone*>(item); zone && item->getItemType() == ItemTypeZone) {
            zoneTable.append(zone);
        } else if (item->getItemType() == ItemTypeBody) {
            bodyIds.append(item->getId());
            bodyNames.append(dravo->getAnalyzeName());
        }
    }
    for (CZone* zone : zoneTable) {
        names.append(zone->getAnalyzeName());
        ids.append(zone->getId());
    }
    // Zones fill the list first and bodies follow, whatever the order of the items. With 3 zones
    // and 2 bodies, entries 0 to 2 are zones and 3 and 4 are bodies. ids must grow in the same
    // order as names.
    const int bodyStart = names.size();
    names += bodyNames;
    ids += bodyIds;
    const CEchoNames nameIndex(names);
    const auto isBody = [&](int entry) { return entry >= bodyStart; };

    struct SRule
    {
        // Set as soon as the zone has a line for the rule, even if nothing on it is recognised.
        bool present = false;
        bool all = false;
        // Bodies as positions in names, so that the two rules of a zone can be intersected.
        QSet<int> entries;
        bool holdsAnything() const { return all || !entries.isEmpty(); }
    };
    QVector<SRule> doNotCut(zoneTable.size());
    QVector<SRule> cutBy(zoneTable.size());

    // The lines of the section as (tag, label, value), and the zone a zone line names.
    const auto walk = [&](const std::function<void(int zone, const QString& label, const QString& value)>& handle) {
        int current = -1;
        for (QString line : section) {
            line.remove('#');
            // Only the outer blanks go, unlike in readSolverChimera, because the label "entity cut
            // by" is compared with its inner blanks.
            const QStringList pieces = line.trimmed().split(':', Qt::SkipEmptyParts);
            const QString tag = pieces.value(0);
            const QString value = pieces.value(1);
            if (tag == QLatin1String("zone")) {
                const QString name = echoPiece(value, ";", 0).split(' ', Qt::SkipEmptyParts).value(0).trimmed();
                // The first zone of the name: the zones come first among the names.
                current = nameIndex.find(name);
                // A name found only among the bodies is no zone; with -1 the lines below it are
                // skipped until the next zone line.
                if (isBody(current))
                    current = -1;
            } else if (current >= 0) {
                handle(current, tag.trimmed(), value);
            }
        }
    };

    walk([&](int zone, const QString& label, const QString& value) {
        if (label != QLatin1String("do.not.cut.me.with"))
            return;
        doNotCut[zone].present = true;
        for (QString token : value.split(';', Qt::SkipEmptyParts)) {
            token.remove(' ');
            // Either word switches off cutting by bodies for the whole zone. The remaining names
            // of the line are still read.
            if (token == QLatin1String("all.bodies") || token == QLatin1String("all.zones")) {
                zoneTable.at(zone)->setCutByBodies(false);
                doNotCut[zone].all = true;
                continue;
            }
            const int entry = nameIndex.find(token);
            if (entry >= 0 && isBody(entry)) {
                zoneTable.at(zone)->addExclusiveBody(ids.at(entry));
                doNotCut[zone].entries.insert(entry);
            }
        }
    });
    walk([&](int zone, const QString& label, const QString& value) {
        if (label != QLatin1String("entity cut by"))
            return;
        cutBy[zone].present = true;
        QStringList tokens;
        for (const QString& token : value.split(';', Qt::SkipEmptyParts))
            tokens.append(token.trimmed().remove(' '));
        // If everything may cut, nothing is to be excluded. Without this return the loop below
        // would exclude the bodies that the line does not name.
        if (tokens.contains(QStringLiteral("all.bodies")) || tokens.contains(QStringLiteral("all.zones"))) {
            cutBy[zone].all = true;
            return;
        }
        // The line lists the bodies that may cut, while the zone stores those that may not, so the
        // list is turned round: with bodies a, b and c, "a;c" excludes b. A line naming no body
        // therefore excludes them all, as far as their names lead to a body.
        for (int b = 0; b < bodyNames.size(); ++b) {
            const QString name = QString(bodyNames.at(b)).remove(' ');
            if (tokens.contains(name)) {
                cutBy[zone].entries.insert(bodyStart + b);
                continue;
            }
            const int entry = nameIndex.find(name);
            if (entry >= 0 && isBody(entry))
                zoneTable.at(zone)->addExclusiveBody(ids.at(entry));
        }
    });

    // The first zone whose two rules contradict each other is reported.
    const bool hasWindow = WidgetManager()->getWidget(WidgetMainWindow) != nullptr;
    // Without a main window the loop does not run and nothing is reported; the settings written
    // above stand either way.
    for (int z = 0; z < zoneTable.size() && hasWindow; ++z) {
        if (!doNotCut.at(z).present)
            continue;
        const SRule& mine = doNotCut.at(z);
        const SRule& theirs = cutBy.at(z);
        QString warning;
        // "All" on one side clashes with anything on the other, including another "all". A line on
        // which nothing was recognised holds nothing and causes no conflict.
        if ((mine.all && theirs.holdsAnything()) || (theirs.all && mine.holdsAnything())) {
            warning = QStringLiteral("WARNING: Conflict detected in Zone %1: one rule uses 'all.bodies' or "
                                     "'all.zones', while the other contains also values.")
                          .arg(names.at(z));
        } else {
            QList<int> shared = (mine.entries & theirs.entries).values();
            if (!shared.isEmpty()) {
                // QSet has no fixed order, so sorting makes the reported name that of the lowest
                // entry on every run.
                std::sort(shared.begin(), shared.end());
                warning = QStringLiteral("WARNING:Conflict detected in Zone %1: '%2' appear in both "
                                         "'do.not.cut.me.with' and 'entity cut by'.")
                              .arg(names.at(z), names.at(shared.first()));
            }
        }
        if (warning.isEmpty())
            continue;
        // The conflict is only shown. Neither rule is undone, and later zones are not checked.
        WidgetManager()->showTerminal();
        SimulationManager()->appendSimulationProcessOutput(getId(), warning);
        break;
    }
    return true;
}
