#include "data/io/CStarCDReader.h"

#include "core/RegularFile.h"
#include "data/grid/IGrid.h"
#include "data/io/CDecimalText.h"
#include "framework/CDebugger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace
{
// Character columns of the x, y and z fields of a vertex record.
const int g_nFieldStart[3] = {15, 31, 47};
const int g_nFieldWidth = 16;

// The boundary faces of a boundary file, parsed before the grid is touched.
struct SBoundaries
{
    QStringList names;
    BCPolygonList polygons;
    QVector<qint64> referenced;
    // Faces that named a vertex number below 0 or above the vertex count, and the first such line.
    qint64 missingVertexFaces = 0;
    qint64 firstMissingLine = 0;
    // Why the text cannot be taken: it ends inside a line (a cut file), or a line's vertex numbers
    // are not whole numbers (that line, from 1, and its text).
    bool cut = false;
    qint64 badLine = 0;
    QByteArray badText;
};

// Whether the text of a boundary file ends inside a line, as a cut one does.
bool endsInsideALine(const QByteArray& text)
{
    const int end = text.lastIndexOf('\n');
    return !text.mid(end + 1).trimmed().isEmpty();
}

// Parses the lines of a boundary file for a grid of count vertices; false when the text ends
// inside a line (a cut file), which would otherwise make a boundary of the cut text, or a line
// gives vertex numbers that are not whole numbers.
bool parseBoundaries(const QByteArray& text, qint64 count, SBoundaries& out)
{
    if (endsInsideALine(text)) {
        out.cut = true;
        return false;
    }
    const QList<QByteArray> lines = text.split('\n');
    for (int l = 0; l < lines.size(); ++l) {
        QList<QByteArray> used;
        for (const QByteArray& f : lines.at(l).trimmed().split(' ')) {
            if (!f.isEmpty())
                used.append(f);
        }
        if (used.size() < 6)
            continue;
        QVector<qint64> face;
        bool missing = false;
        for (int f = 1; f <= 4; ++f) {
            bool ok = false;
            const qint64 v = used.at(f).toLongLong(&ok, 10);
            if (!ok) {
                out.badLine = l + 1;
                out.badText = lines.at(l).trimmed();
                return false;
            }
            // 0 leaves a corner out (a triangle); other numbers outside the file are skipped too,
            // but reported.
            if (v >= 1 && v <= count) {
                face.append(v - 1);
                out.referenced.append(v - 1);
            } else if (v != 0) {
                missing = true;
            }
        }
        const QString name = QString::fromUtf8(used.last());
        int position = out.names.indexOf(name);
        if (position < 0) {
            out.names.append(name);
            out.polygons.append(QVector<QVector<qint64>>());
            position = out.names.size() - 1;
        }
        if (missing && out.missingVertexFaces++ == 0)
            out.firstMissingLine = l + 1;
        if (face.size() >= 3)
            out.polygons[position].append(face);
    }
    return true;
}

// Why parsed boundaries cannot be taken, for the user.
QString boundaryProblem(const SBoundaries& boundaries, const QString& fileName)
{
    const QString file = QDir::toNativeSeparators(fileName);
    if (boundaries.cut)
        return QStringLiteral("the boundary file %1 is damaged or cut short").arg(file);
    // A damaged file may hold anything on the line: only its start is shown.
    const int shown = 100;
    QString line = QString::fromUtf8(boundaries.badText.left(shown));
    if (boundaries.badText.size() > shown)
        line += QStringLiteral("...");
    return QStringLiteral("line %1 of the boundary file %2 gives vertex numbers that are not whole numbers: \"%3\"")
        .arg(boundaries.badLine)
        .arg(file, line);
}

bool isBlank(const QByteArray& line)
{
    return line.trimmed().isEmpty();
}

// The length of a fixed-length layout: 64 when a line feed ends every 64 bytes, else 65 when one
// ends every 65 bytes; 0 when neither holds.
qint64 fixedRecordLength(QIODevice& file)
{
    const qint64 size = file.size();
    bool fits64 = size > 0 && size % 64 == 0;
    bool fits65 = size > 0 && size % 65 == 0;
    // Chunks of a multiple of both lengths keep every record end at the same place in each chunk.
    const qint64 chunk = 64 * 65 * 256;
    if (!file.seek(0))
        return 0;
    for (qint64 start = 0; start < size && (fits64 || fits65); start += chunk) {
        const QByteArray bytes = file.read(qMin(chunk, size - start));
        if (bytes.size() != qMin(chunk, size - start))
            return 0;
        for (int end = 63; fits64 && end < bytes.size(); end += 64)
            fits64 = bytes.at(end) == '\n';
        for (int end = 64; fits65 && end < bytes.size(); end += 65)
            fits65 = bytes.at(end) == '\n';
    }
    return fits64 ? 64 : fits65 ? 65 : 0;
}

// The records of a file with blank lines among them: every line that is not blank must be a
// record of the first one's length (64 or 65) ended by a line feed.
bool recordsAmongBlankLines(QIODevice& file, SStarCDRecords& records)
{
    if (!file.seek(0))
        return false;
    QVector<qint64> starts;
    qint64 length = 0;
    while (!file.atEnd()) {
        const qint64 start = file.pos();
        const QByteArray line = file.readLine(4096);
        // A line without its line feed is cut, blank or not.
        if (!line.endsWith('\n'))
            return false;
        if (isBlank(line))
            continue;
        if (length == 0)
            length = line.size();
        if ((length != 64 && length != 65) || line.size() != length)
            return false;
        starts.append(start);
    }
    if (starts.isEmpty())
        return false;
    records.length = length;
    records.count = starts.size();
    records.starts = starts;
    return true;
}
}

bool CStarCDReader::vertexRecords(QIODevice& file, SStarCDRecords& records)
{
    records = SStarCDRecords();
    const qint64 length = fixedRecordLength(file);
    if (length > 0) {
        records.length = length;
        records.count = file.size() / length;
        return true;
    }
    return recordsAmongBlankLines(file, records);
}

bool CStarCDReader::beginsAsVertexFile(QIODevice& file)
{
    if (!file.seek(0))
        return false;
    // Only the first few lines are looked at: a long run of blank lines makes no vertex file.
    for (int n = 0; n < 64 && !file.atEnd(); ++n) {
        const QByteArray line = file.readLine(4096);
        if (isBlank(line))
            continue;
        return line.simplified().split(' ').constFirst() == "1";
    }
    return false;
}

QStringList CStarCDReader::gridFileNames(const QString& vertexFileName)
{
    const QFileInfo info(vertexFileName);
    const QString prefix = QStringLiteral("%1/%2").arg(info.absolutePath(), info.completeBaseName());
    return {vertexFileName, prefix + QStringLiteral(".cel"), prefix + QStringLiteral(".bnd")};
}

QString CStarCDReader::boundaryFileName(const QString& vertexFileName)
{
    return gridFileNames(vertexFileName).constLast();
}

QString CStarCDReader::boundaryFileProblem(const QString& vertexFileName)
{
    QFile file(boundaryFileName(vertexFileName));
    if (!RegularFile::open(file, QIODevice::ReadOnly))
        return QString();
    // The vertex count only decides which faces are left out, which the load takes.
    SBoundaries boundaries;
    if (parseBoundaries(file.readAll(), std::numeric_limits<qint64>::max(), boundaries))
        return QString();
    return boundaryProblem(boundaries, file.fileName());
}

namespace
{
// What a load reads from the two files before the grid is touched.
struct SGridRead
{
    TaskStatus_e status = TaskFailed;
    qint64 count = 0;
    bool hasBoundaries = false;
    SBoundaries boundaries;
    // The referenced vertices (from 0, ascending) and their x, y and z.
    QVector<qint64> vertices;
    QVector<double> coordinates;
    // Why the files are refused, for the user; empty when they read or no reason is known.
    QString problem;
};

// What the faces that name vertices the vertex file does not hold leave out, for the user; empty
// when there are none.
QString missingVertexNote(const SBoundaries& boundaries, qint64 count, const QString& boundaryFile)
{
    if (boundaries.missingVertexFaces <= 0)
        return QString();
    const bool one = boundaries.missingVertexFaces == 1;
    return QStringLiteral("%1 %2 of the boundary file %3 %4 vertices that the %5 vertices of the grid file do not "
                          "hold, the first on line %6; those vertices are left out of the faces")
        .arg(boundaries.missingVertexFaces)
        .arg(QLatin1String(one ? "face" : "faces"))
        .arg(QDir::toNativeSeparators(boundaryFile), QLatin1String(one ? "names" : "name"))
        .arg(count)
        .arg(boundaries.firstMissingLine);
}

// The line (from 1) of a vertex file at which the record starting at the byte lies.
qint64 lineAt(QIODevice& file, const SStarCDRecords& records, qint64 start)
{
    if (records.starts.isEmpty())
        return start / records.length + 1;
    qint64 line = 1;
    if (!file.seek(0))
        return 0;
    while (file.pos() < start && !file.atEnd()) {
        file.readLine(4096);
        ++line;
    }
    return line;
}

// Reads the coordinate fields of a record; false when one holds text that does not read whole as
// a decimal real. A field the record does not reach, or a blank one, is 0.0.
bool readCoordinates(const QByteArray& record, double* xyz)
{
    for (int c = 0; c < 3; ++c) {
        xyz[c] = 0.0;
        const int start = g_nFieldStart[c];
        const char* pos = record.constData() + qMin(start, record.size());
        const char* end = record.constData() + qMin(start + g_nFieldWidth, record.size());
        CDecimalText::skipSpace(pos, end);
        if (pos == end)
            continue;
        if (!CDecimalText::readReal(pos, end, xyz[c]))
            return false;
        // What follows the number within the field must be blank (the record's line end included).
        CDecimalText::skipSpace(pos, end);
        if (pos != end)
            return false;
    }
    return true;
}

SGridRead readGridFiles(const QString& fileName)
{
    SGridRead read;
    QFile vertexFile(fileName);
    if (!RegularFile::open(vertexFile, QIODevice::ReadOnly)) {
        Debugger()->Debug(QStringLiteral("Failed to open grid file for reading"), DebugLevelError);
        return read;
    }
    // A file cut or rewritten since its kind was told may no longer hold whole records.
    SStarCDRecords records;
    if (!CStarCDReader::vertexRecords(vertexFile, records)) {
        Debugger()->Debug(QStringLiteral("Grid file %1 holds no vertex records of 64 or 65 bytes").arg(fileName),
                          DebugLevelError);
        return read;
    }
    read.count = records.count;

    QFile boundaryFile(CStarCDReader::boundaryFileName(fileName));
    const QFileInfo boundaryInfo(boundaryFile.fileName());
    QString boundaryWhy;
    read.hasBoundaries = (boundaryInfo.exists() || boundaryInfo.isSymLink()) &&
                         RegularFile::open(boundaryFile, QIODevice::ReadOnly, &boundaryWhy);
    // A boundary file that is there but is no file to read (a pipe, a directory) refuses the grid.
    if (!read.hasBoundaries && !boundaryWhy.isEmpty()) {
        read.problem = QStringLiteral("its boundary file %1 cannot be read: %2")
                           .arg(QDir::toNativeSeparators(boundaryFile.fileName()), boundaryWhy);
        Debugger()->Debug(read.problem, DebugLevelError);
        return read;
    }
    if (read.hasBoundaries) {
        const QByteArray text = boundaryFile.readAll();
        boundaryFile.close();
        if (!parseBoundaries(text, read.count, read.boundaries)) {
            read.problem = boundaryProblem(read.boundaries, boundaryFile.fileName());
            Debugger()->Debug(read.boundaries.cut
                                  ? QStringLiteral("Boundary file %1 ends inside a line").arg(boundaryFile.fileName())
                                  : read.problem,
                              DebugLevelError);
            return read;
        }
        const QString missing = missingVertexNote(read.boundaries, read.count, boundaryFile.fileName());
        if (!missing.isEmpty())
            Debugger()->Debug(missing, DebugLevelError);
    }

    QVector<qint64>& referenced = read.boundaries.referenced;
    std::sort(referenced.begin(), referenced.end());
    referenced.erase(std::unique(referenced.begin(), referenced.end()), referenced.end());
    read.vertices.reserve(referenced.size());
    read.coordinates.reserve(referenced.size() * 3);
    for (qint64 k : qAsConst(referenced)) {
        if (!vertexFile.seek(records.start(k)))
            continue;
        const QByteArray record = vertexFile.readLine(100);
        if (record.isEmpty())
            continue;
        double xyz[3] = {0.0, 0.0, 0.0};
        if (!readCoordinates(record, xyz)) {
            // A damaged file may hold anything on the line: only its start is shown.
            read.problem = QStringLiteral("line %1 of the vertex file %2 gives a coordinate that is not a number: "
                                          "\"%3\"")
                               .arg(lineAt(vertexFile, records, records.start(k)))
                               .arg(QDir::toNativeSeparators(fileName),
                                    QString::fromUtf8(record.left(g_nFieldStart[2] + g_nFieldWidth).trimmed()));
            Debugger()->Debug(read.problem, DebugLevelError);
            return read;
        }
        read.vertices.append(k);
        for (double value : xyz)
            read.coordinates.append(value);
    }
    read.status = TaskDone;
    return read;
}
} // namespace

SStarCDReport CStarCDReader::report(const QString& vertexFileName)
{
    const SGridRead read = readGridFiles(vertexFileName);
    SStarCDReport report;
    report.refused = read.problem;
    if (read.status != TaskDone)
        return report;
    const QString boundaries = QDir::toNativeSeparators(boundaryFileName(vertexFileName));
    qint64 faces = 0;
    for (const QVector<QVector<qint64>>& polygons : read.boundaries.polygons)
        faces += polygons.size();
    if (!read.hasBoundaries)
        report.empty = QStringLiteral("its boundary file %1 does not exist").arg(boundaries);
    else if (faces == 0)
        report.empty = QStringLiteral("its boundary file %1 holds no boundary faces").arg(boundaries);
    report.leftOut = missingVertexNote(read.boundaries, read.count, boundaries);
    return report;
}

TaskStatus_e CStarCDReader::load(IGrid* grid)
{
    const SGridRead read = readGridFiles(grid->getFileName());
    if (read.status != TaskDone)
        return read.status;
    if (!grid->allocateMemory(read.count)) {
        Debugger()->Debug(QStringLiteral("failed to assign memory of %1").arg(read.count), DebugLevelDetail);
        return TaskMemoryRefused;
    }
    grid->setDimension(IVector3D(read.count, 1, 1));
    double* coordinates[3] = {grid->getDoubleVec(X), grid->getDoubleVec(Y), grid->getDoubleVec(Z)};
    if (read.hasBoundaries) {
        grid->getBCNameList(false) = read.boundaries.names;
        grid->getBCPolygonList(false) = read.boundaries.polygons;
    }
    for (int n = 0; n < read.vertices.size(); ++n) {
        for (int c = 0; c < 3; ++c) {
            if (coordinates[c])
                coordinates[c][read.vertices.at(n)] = read.coordinates.at(3 * n + c);
        }
    }
    return TaskDone;
}
