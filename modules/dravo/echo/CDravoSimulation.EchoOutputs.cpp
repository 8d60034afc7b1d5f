// CDravoSimulation: the output requests of the configuration echo's output
// section ("###### Out ######"), as records shared by the settings reader and
// the analysed-run loader.
//
// Every blank, "#" and tab is removed from a line before it is looked at; the
// rest is split at ";" into columns, whose number tells the line's kind:
// 6 or 7 a request, 3 a short PLOT3D request ("name;node|cell;schedule"),
// 4 a zone with its i, j and k ranges, "contain:" or "fn:" the request's functions.

#include "modules/dravo/model/CDravoSimulation.h"

#include "modules/dravo/solver/CSolverExporter.h"
#include "modules/dravo/solver/CSolverRequestWriter.h"
#include "modules/dravo/model/CZone.h"
#include "modules/dravo/echo/DravoEchoText.h"
#include "modules/dravo/solver/DravoHelpLists.h"

#include <QCoreApplication>

namespace
{
// Works on its own copy. Blanks inside names go too, so "# zone: blk 1" becomes "zone:blk1", and
// later comparisons see names without blanks.
QString cleanOutputLine(QString line)
{
    line.remove(' ');
    line.remove('#');
    line.remove('\t');
    return line;
}

// Start and end words and numbers of a schedule column ("start:end:10", "0:end:10").
void readSchedule(const QString& column, SOutputFile& record)
{
    // The two flags are set for every schedule, before the early return. "start:end:10" gives step
    // 10 with fromStep untouched, "20:end:10" also sets fromStep to 20, and "end" alone sets only
    // the flag.
    record.isStartWord = column.contains(QLatin1String("start"));
    record.isEndWord = column.contains(QLatin1String("end"));
    const QStringList pieces = column.split(':', Qt::SkipEmptyParts);
    if (pieces.size() != 3 || !record.isEndWord)
        return;
    record.everyStep = pieces.at(2).toLongLong();
    if (!record.isStartWord)
        record.fromStep = pieces.at(0).toLongLong();
}

// One axis range "i=1,33": first and last number (a single number is both).
void readRange(const QString& column, qint64& minimum, qint64& maximum)
{
    // Without "=" lastIndexOf is -1, so the whole column is used. split keeps empty parts and
    // yields at least one piece, so first and last exist; for "k=5" they are the same piece.
    const QStringList pieces = column.mid(column.lastIndexOf('=') + 1).split(',');
    minimum = pieces.first().toLongLong();
    maximum = pieces.last().toLongLong();
}

// Whether an axis range column reads whole: "<d>=lo,hi" or "<d>=n", whole numbers from 1, low
// not above high.
bool isWholeRange(const QString& column)
{
    // Cuts the column as readRange does but is strict about the numbers: "i=1,33" and "i=5" pass,
    // while "i=5,2", "i=0,4" and "i=1,2,3" do not. Used for reporting problems, not while
    // extracting.
    const QStringList pieces = column.mid(column.lastIndexOf('=') + 1).split(',');
    qint64 low = 0;
    qint64 high = 0;
    return pieces.size() <= 2 && echoInteger(pieces.first(), &low) && echoInteger(pieces.last(), &high) && low >= 1 &&
           low <= high;
}

// Whether a line of three columns is a short PLOT3D request ("name;node|cell;schedule").
bool isShortRecord(const QString& line, const QStringList& columns)
{
    // The second column must be exactly "node" or "cell", so another line that happens to have
    // three columns is not taken for a request.
    const QString position = QString(columns.value(1)).remove(' ');
    return (position == QLatin1String("node") || position == QLatin1String("cell")) &&
           !line.contains(QLatin1String("contain")) && !line.contains('!');
}

// Whether a line is a log request's; such lines are never output lines, whatever their columns.
bool isLogLine(const QString& line)
{
    // Compares the whole label before the first colon, so a request whose name merely contains
    // "log" is not dropped.
    const QString kind = line.split(':', Qt::SkipEmptyParts).value(0);
    return kind == QLatin1String("log") || kind == QLatin1String("items");
}

// 1 means nodes and 2 cells; any column without "node" counts as cells. readSolverOutput tests for
// 1 when it picks the index range.
int positionOf(const QString& column)
{
    return column.contains(QLatin1String("node")) ? 1 : 2;
}
} // namespace

// Goes through the section in order: a request line opens a record, and the zone and function
// lines after it fill the last record opened. It changes nothing in the solver, so the order of
// the lines alone shapes the result.
QVector<SOutputFile> CDravoSimulation::extractOutputFileData() const
{
    QVector<SOutputFile> records;
    // Set only by requests of six or seven columns. Several short requests in a row are therefore
    // all read, but after a full one a line of three columns no longer opens a record.
    bool hadRecordLine = false;
    const QStringList section =
        getGlobalLogSection(QStringLiteral("###### Out ######"), QStringLiteral("#############"), QString());
    for (const QString& raw : section) {
        const QString line = cleanOutputLine(raw);
        // Log requests share the section.
        if (isLogLine(line))
            continue;
        // Empty columns are kept here, since the count decides the kind of line: "a;;b" must count
        // as three.
        const QStringList columns = line.split(';');
        const int count = columns.size();
        if (count == 6 || count == 7) {
            SOutputFile record;
            // "p3d:flow" gives the kind "p3d" and the name "flow"; without a second part the name
            // is empty.
            const QStringList kind = columns.at(0).split(':', Qt::SkipEmptyParts);
            const bool isPlot3D = kind.value(0).contains(QLatin1String("p3d"));
            if (isPlot3D)
                record.outputType = 0;
            record.fileName = kind.value(1).remove(' ');
            record.valuePosition = positionOf(columns.at(1));
            // An unknown write mode leaves the record's default in place.
            const int mode = getDravoOutputOverwriteNameList().indexOf(columns.at(2).trimmed());
            if (mode >= 0)
                record.writeMode = mode;
            // With seven columns, index 5 is the one before the schedule and may say "horizontal".
            // With six it is the schedule itself, so the type normally becomes 2.
            if (!isPlot3D)
                record.outputType = columns.value(5).contains(QLatin1String("horizontal")) ? 1 : 2;
            // The schedule is the last column in both layouts, hence last() and not a fixed index.
            readSchedule(columns.last(), record);
            records.append(record);
            hadRecordLine = true;
            continue;
        }
        if (count == 3 && !hadRecordLine) {
            if (isShortRecord(line, columns)) {
                SOutputFile record;
                record.fileName = columns.at(0).trimmed();
                record.outputType = 0;
                record.valuePosition = positionOf(columns.at(1));
                readSchedule(columns.at(2), record);
                records.append(record);
                continue;
            }
        }
        // Zone and function lines ahead of the first request have no record to belong to.
        if (records.isEmpty())
            continue;
        SOutputFile& current = records.last();
        // A function line can itself have four columns, so it is recognised first and kept out of
        // the zone branch.
        const bool isContain = line.startsWith(QLatin1String("contain:"));
        if (count == 4 && !isContain) {
            const QString& zone = columns.at(0);
            const int colon = zone.indexOf(':');
            // "zone:blk1" gives "blk1", and a column without a colon is the name itself. Name,
            // minimum and maximum are appended once per zone line, so the three lists share their
            // index.
            current.zoneNameList.append((colon < 0 ? zone : zone.mid(colon + 1)).trimmed());
            IVector3D minimum;
            IVector3D maximum;
            readRange(columns.at(1), minimum.i, maximum.i);
            readRange(columns.at(2), minimum.j, maximum.j);
            readRange(columns.at(3), minimum.k, maximum.k);
            current.ijkMinList.append(minimum);
            current.ijkMaxList.append(maximum);
        } else if (isContain) {
            current.hasFunctionList = true;
            // Combined unless the line says "separated".
            current.isCombined = !line.contains(QLatin1String("separated"));
            // Only the first column holds names: "contain:a,b;separated" adds "a" and "b". Names
            // are added to those already there, so several lines build up one list.
            current.functionFileNameList += QString(columns.at(0)).remove(QLatin1String("contain:")).split(',');
        } else if (count == 1 && line.startsWith(QLatin1String("fn:"))) {
            current.functionFileNameList.append(line.split(':').last().trimmed());
        }
    }
    return records;
}

// Follows the same line rules as extractOutputFileData but reports what does not fit instead of
// reading it. Findings are appended to the caller's list, which must not be null.
void CDravoSimulation::findOutputSectionProblems(QVector<SEchoProblem>* problems) const
{
    // Line indices are needed for the reports, so the range of the section is walked in the full
    // log; the end index is exclusive.
    const QPair<int, int> range =
        globalLogSectionRange(QStringLiteral("###### Out ######"), {QStringLiteral("#############")}, {});
    bool hadRecord = false;
    for (int index = range.first; index < range.second; ++index) {
        const QString line = cleanOutputLine(m_sGlobalLogLineList.at(index));
        if (isLogLine(line))
            continue;
        const QStringList columns = line.split(';');
        const int count = columns.size();
        const QString label = line.split(':', Qt::SkipEmptyParts).value(0);
        if (label == QLatin1String("p3d") || label == QLatin1String("table")) {
            if (count != 6 && count != 7)
                problems->append(echoProblem(
                    index,
                    QCoreApplication::translate("Dravo", "expected an output request of six or seven fields "
                                                         "separated by \";\" (kind and name, position, write mode, "
                                                         "two more fields, [orientation,] schedule)"),
                    false));
            // A request with the wrong number of fields still counts as one, so the zone lines
            // below it are checked as well.
            hadRecord = true;
            continue;
        }
        // Lines with six or seven columns pass whatever their label, as the extraction accepts
        // them too.
        if (count == 6 || count == 7 || (count == 3 && !hadRecord && isShortRecord(line, columns))) {
            hadRecord = true;
            continue;
        }
        // Zone lines count only after a request.
        if (!hadRecord || line.startsWith(QLatin1String("contain:")))
            continue;
        // The two checks exclude each other, so a line gives at most one problem: a labelled zone
        // line with the wrong count is reported here, one with four columns goes on to the range
        // check.
        if (label == QLatin1String("zone") && count != 4) {
            problems->append(echoProblem(index,
                                         QCoreApplication::translate("Dravo", "expected a zone and its i, j and k "
                                                                              "ranges, four fields separated by \";\""),
                                         false));
        } else if (count == 4 && !(isWholeRange(columns.at(1)) && isWholeRange(columns.at(2)) &&
                                   isWholeRange(columns.at(3)))) {
            problems->append(echoProblem(index,
                                         QCoreApplication::translate("Dravo", "expected the zone's index ranges as "
                                                                              "\"i=low,high\", \"j=low,high\" and "
                                                                              "\"k=low,high\" with whole numbers from "
                                                                              "1, low not above high"),
                                         false));
        }
    }
}

// Replaces the solver's output requests by those of the echo. Each record becomes one row; zones
// get data rows of their own only where the row's "covers all" setting does not already say the
// same.
bool CDravoSimulation::readSolverOutput()
{
    // An echo without the output section keeps the output requests.
    if (getGlobalLogContainLine(QStringLiteral("###### Out ######")).isEmpty())
        return true;
    const QVector<SOutputFile> records = extractOutputFileData();
    // Removing row 0 until none is left clears the list. A section that is present but holds no
    // request therefore leaves the solver without any.
    while (m_Solver.getOutputFileCount() > 0)
        m_Solver.removeOutputFile(0);
    const SEchoZones zones = echoZones(getItemList(ItemTypeZone), getImportIdOffset());
    const MORVEKSolver_e mode = CSolverRequestWriter(m_Solver, this).solverMode();
    // This list and optionNames are parallel for the given solver mode: the position of a file
    // name gives the option name.
    const QStringList& fileNames = getOutputParameterExtractedFileNames(mode);
    const QStringList& optionNames = getOutputParameterExtractedNames(mode);

    // A zone's whole index range for a value position: its nodes, or its cells (at least 1 per axis).
    const auto fullRange = [](const CZone* zone, int position) {
        // Works on a copy of the dimension. A zone of 33 x 17 x 1 nodes has the cell range 32 x 16
        // x 1; the lower limit of 1 keeps a flat zone from getting a range of 0.
        IVector3D range = zone->getGridDimension();
        if (position != 1)
            for (int axis = 0; axis < 3; ++axis)
                range[axis] = qMax<qint64>(1, range[axis] - 1);
        return range;
    };
    const IVector3D first(1, 1, 1);

    for (const SOutputFile& record : records) {
        // Stays true only if each zone has an entry with its whole range. One partial or absent
        // zone makes it false, while with no zones at all it remains true. It is needed before the
        // row is added.
        bool coversAll = true;
        for (const CZone* zone : zones.zones) {
            bool whole = false;
            // One matching entry is enough, so a partial entry for the same zone does not hide a
            // whole one. For cells in a 33 x 17 x 9 zone the entry must run from 1,1,1 to 32,16,8.
            for (int n = 0; n < record.zoneNameList.size() && !whole; ++n)
                whole = zones.find(record.zoneNameList.at(n)) == zone && record.ijkMinList.value(n) == first &&
                        record.ijkMaxList.value(n) == fullRange(zone, record.valuePosition);
            coversAll = coversAll && whole;
        }
        const int row = m_Solver.addOutputFile(coversAll);
        // The name becomes a file of the run directory: a plain name only.
        if (echoSafeText(record.fileName) && CSolverExporter::isPlainFileName(record.fileName))
            m_Solver.setOutputFileName(row, record.fileName);
        m_Solver.setOutputFileWriteOnNodes(row, record.valuePosition == 1);
        m_Solver.setOutputFileType(row, record.outputType);
        // A step number wins over the words: "start:end:10" gives 2 with the amount 10 set below,
        // "end" alone gives 1, and a schedule with neither gives 0.
        m_Solver.setOutputFileWriteEvery(row, record.everyStep != 0 ? 2
                                              : (record.isEndWord || record.isStartWord) ? 1
                                                                                         : 0);
        if (record.everyStep != 0)
            m_Solver.setOutputFileWriteEveryAmount(row, record.everyStep);
        m_Solver.setOutputFileOverwrite(row, record.writeMode);

        for (int n = 0; n < record.zoneNameList.size(); ++n) {
            // An entry whose zone name is unknown is left out, and the rest of the request is
            // kept.
            const CZone* zone = zones.find(record.zoneNameList.at(n));
            if (!zone)
                continue;
            const IVector3D minimum = record.ijkMinList.value(n);
            const IVector3D maximum = record.ijkMaxList.value(n);
            // 0 marks the zone's whole range and 2 a part of it, measured in nodes or cells as the
            // request asks.
            const qint64 kind = (minimum == first && maximum == fullRange(zone, record.valuePosition)) ? 0 : 2;
            // A whole zone needs no data row when the request covers everything; a partial range
            // still gets one, even then.
            if (kind == 0 && coversAll)
                continue;
            const int dataRow = m_Solver.addOutputFileData(row);
            m_Solver.setOutputFileDataScopeId(row, dataRow, zone->getId());
            m_Solver.setOutputFileDataIJKMin(row, dataRow, minimum);
            m_Solver.setOutputFileDataIJKMax(row, dataRow, maximum);
            m_Solver.setOutputFileDataType(row, dataRow, kind);
        }

        QStringList parameters;
        for (const QString& name : record.functionFileNameList) {
            // Functions are translated from the echo's file names to option names; a name unknown
            // for this solver mode is dropped.
            const int position = fileNames.indexOf(name);
            if (position >= 0)
                parameters.append(optionNames.value(position));
        }
        // Set even when no name was recognised, so the row then has an empty parameter list.
        m_Solver.setOutputFileParameterList(row, parameters);
        m_Solver.setOutputFileIsCombined(row, record.isCombined);
    }
    return true;
}
