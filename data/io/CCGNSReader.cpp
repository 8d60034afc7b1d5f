/*
 * Turns unstructured CGNS files, one alone or those a layout lists, into a single grid: vertices,
 * a cell table and named boundary polygons; it also reads per-vertex fields. Loading passes over
 * the same file list three times: to count vertices and cells, to place coordinates and note where
 * each zone's vertices start, and to tie the zones' node numbers to those starts. The passes must
 * meet files, bases and zones in the same order, since zones are matched by position alone. Other
 * queries put into words why a file cannot be loaded. Methods that call the library take the
 * recursive lock themselves, so they can call one another.
 */
#include "data/io/CCGNSReader.h"

#include "data/ReadFilesUtils.h"

#include "data/grid/IGrid.h"
#include "data/io/CCGNSCellTable.h"
#include "data/io/CCGNSFile.h"
#include "data/io/CCGNSLock.h"
#include "data/io/CGridIO.h"
#include "framework/CDebugger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

#include <cgnslib.h>

namespace
{
// The library keeps just its latest message, so ask for it right after the failed call, before
// another call can replace it.
QString libraryError()
{
    return QString::fromUtf8(cg_get_error());
}

// One element section as the library describes it.
struct SSection
{
    // CGNS names have at most 32 characters, so 33 bytes leave room for the closing zero. The same
    // size is used for names throughout.
    char name[33] = {0};
    CGNS_ENUMT(ElementType_t) type = CGNS_ENUMV(ElementTypeNull);
    // Both ends belong to the range and count from 1: first 11 and last 20 are ten elements.
    cgsize_t first = 0;
    cgsize_t last = 0;
};

// The contents of info count only when this returns true. The library also insists on returning
// the boundary count and the parent flag, which are dropped here.
bool readSectionInfo(int file, int base, int zone, int section, SSection& info)
{
    int boundary = 0;
    int parent = 0;
    return cg_section_read(file, base, zone, section, info.name, &info.type, &info.first, &info.last, &boundary,
                           &parent) == CG_OK;
}

// One boundary condition as the library describes it.
struct SCondition
{
    char name[33] = {0};
    // For a PointRange the number of points is 2, the first and the last element of the range,
    // whatever the number of faces between them.
    CGNS_ENUMT(PointSetType_t) setType = CGNS_ENUMV(PointSetTypeNull);
    cgsize_t points = 0;
};

// Gets the description of a condition, not its points: those take a separate cg_boco_read once the
// set type and count are known to fit the buffer. The normals, type and data sets are dropped.
bool readConditionInfo(int file, int base, int zone, int condition, SCondition& info)
{
    CGNS_ENUMT(BCType_t) type = CGNS_ENUMV(BCTypeNull);
    int normalIndex[3] = {0, 0, 0};
    cgsize_t normalSize = 0;
    CGNS_ENUMT(DataType_t) normalType = CGNS_ENUMV(DataTypeNull);
    int datasets = 0;
    return cg_boco_info(file, base, zone, condition, info.name, &type, &info.setType, &info.points, normalIndex,
                        &normalSize, &normalType, &datasets) == CG_OK;
}

// Whether a base of an open file holds the volume (cells of dimension 3). Other bases (the
// boundary surfaces some mesh tools write beside it) are passed over, with a note in the log
// when a file name is given.
bool isVolumeBase(int file, int base, const QString& fileName = QString())
{
    char name[33] = {0};
    int cellDimension = 0;
    int physicalDimension = 0;
    // A base that cannot be read counts as no volume base, so it is passed over and does not by
    // itself fail the load.
    if (cg_base_read(file, base, name, &cellDimension, &physicalDimension) != CG_OK)
        return false;
    if (cellDimension != 3 && !fileName.isEmpty())
        Debugger()->Debug(QStringLiteral("Base %1 of CGNS file %2 has cells of dimension %3 and is passed over")
                              .arg(QString::fromUtf8(name), fileName)
                              .arg(cellDimension),
                          DebugLevelDetail);
    return cellDimension == 3;
}

// One zone of an open file: every zone of every volume base is read, in the order of the file.
struct SZone
{
    // Base and zone are the library's own numbers, which count from 1.
    int base = 0;
    int zone = 0;
    QString name;
    qint64 vertices = 0;
    qint64 cells = 0;
    QString fileName; // the file it is read from
};

// Whether flow solution 1 of a zone holds a field of the name (UTF-8).
bool zoneHasField(int file, const SZone& zone, const QByteArray& field)
{
    int fields = 0;
    if (cg_nfields(file, zone.base, zone.zone, 1, &fields) != CG_OK)
        return false;
    for (int f = 1; f <= fields; ++f) {
        CGNS_ENUMT(DataType_t) type = CGNS_ENUMV(DataTypeNull);
        char name[33] = {0};
        // The whole name must match, letter case included. A field that cannot be described is
        // passed over, and the search goes on.
        if (cg_field_info(file, zone.base, zone.zone, 1, f, &type, name) == CG_OK && field == name)
            return true;
    }
    return false;
}

// The zones of the volume bases of an open file; false (with a log line) when the bases or zones
// cannot be counted, or a zone cannot be read or is not unstructured.
bool readZones(int file, const QString& fileName, QVector<SZone>& zones)
{
    // After a failure the list may still hold the zones read before it, so callers give it up when
    // this returns false.
    zones.clear();
    int bases = 0;
    if (cg_nbases(file, &bases) != CG_OK) {
        qDebug().noquote() << "failed to read zones:" << libraryError();
        return false;
    }
    for (int base = 1; base <= bases; ++base) {
        if (!isVolumeBase(file, base, fileName))
            continue;
        int count = 0;
        if (cg_nzones(file, base, &count) != CG_OK) {
            qDebug().noquote() << "failed to read zones:" << libraryError();
            return false;
        }
        for (int zone = 1; zone <= count; ++zone) {
            char name[33] = {0};
            // Nine entries are what a structured zone in three dimensions needs. For an
            // unstructured zone size[0] is the vertex count and size[1] the cell count.
            cgsize_t size[9] = {0};
            CGNS_ENUMT(ZoneType_t) type = CGNS_ENUMV(ZoneTypeNull);
            // Negative counts are refused here because later code adds them up and uses them as
            // array sizes and positions.
            if (cg_zone_type(file, base, zone, &type) != CG_OK || cg_zone_read(file, base, zone, name, size) != CG_OK ||
                size[0] < 0 || size[1] < 0) {
                qDebug().noquote() << "failed to read zones:" << libraryError();
                return false;
            }
            if (type != CGNS_ENUMV(Unstructured)) {
                Debugger()->Debug(QStringLiteral("Zone %1 of CGNS file %2 is not unstructured")
                                      .arg(QString::fromUtf8(name), fileName),
                                  DebugLevelError);
                return false;
            }
            zones.append({base, zone, QString::fromUtf8(name), qint64(size[0]), qint64(size[1]), fileName});
        }
    }
    return true;
}

// Reads the share of per-vertex data of each zone of each file, placed after the shares of the
// zones before it: read gets the open file, the zone and the share's first position. A share
// ending past capacity fails.
template <typename Read> TaskStatus_e readZoneShares(const QStringList& files, qint64 capacity, Read read)
{
    // The first position of the current zone's share, running on across files: zones of 100, 50
    // and 30 vertices start at 0, 100 and 150.
    qint64 running = 0;
    for (const QString& name : files) {
        CCGNSFile file;
        if (!file.open(name))
            return TaskFailed;
        QVector<SZone> zones;
        if (!readZones(file.id(), name, zones))
            return TaskFailed;
        for (const SZone& zone : qAsConst(zones)) {
            // Tested before read is called, because read writes straight into arrays of capacity
            // entries. The files are opened anew after the counting, so their counts are not taken
            // on faith.
            if (running + zone.vertices > capacity) {
                Debugger()->Debug(QStringLiteral("CGNS file %1 holds more vertices than counted").arg(name),
                                  DebugLevelError);
                return TaskFailed;
            }
            // The first status other than TaskDone is handed on unchanged, and the file is closed
            // by its destructor.
            const TaskStatus_e status = read(file.id(), zone, running);
            if (status != TaskDone)
                return status;
            running += zone.vertices;
        }
        // Closed by hand here because a failure reported on closing must fail the read, and a
        // destructor could not return it.
        if (!file.close())
            return TaskFailed;
    }
    return TaskDone;
}

// Nodes per element of a type; 0 for types without a fixed count or unknown types.
int nodesPerElement(int type)
{
    // The type may be a word taken straight from a connectivity array, so a negative value is
    // turned away before the cast. HEXA_8 gives 8, while MIXED gives 0 because its elements
    // differ.
    int npe = 0;
    if (type < 0 || cg_npe(CGNS_ENUMT(ElementType_t)(type), &npe) != CG_OK)
        return 0;
    return npe;
}

// The types taken as boundary polygons, down to single nodes and lines. Faces with mid-edge nodes,
// such as TRI_6, are not among them, so typed sections of those give no polygons.
bool isFaceType(int type)
{
    return type == CGNS_ENUMV(NODE) || type == CGNS_ENUMV(BAR_2) || type == CGNS_ENUMV(TRI_3) ||
           type == CGNS_ENUMV(QUAD_4);
}

// The linear cell types. The smallest has four nodes, which cellCountFitsSections relies on; a new
// type with fewer would break its bound. Cells with mid-edge nodes, such as TETRA_10, are not
// among them.
bool isVolumeType(int type)
{
    return type == CGNS_ENUMV(TETRA_4) || type == CGNS_ENUMV(PYRA_5) || type == CGNS_ENUMV(PENTA_6) ||
           type == CGNS_ENUMV(HEXA_8);
}

void logPolygonFailure()
{
    qDebug("Failure on reading polygons");
}

// Reads the connectivity of a section (of a mixed section: each element's type word and nodes);
// false when its size or data cannot be read.
bool readConnectivity(int file, int base, int zone, int section, std::vector<cgsize_t>& data, bool mixed = false)
{
    cgsize_t size = 0;
    if (cg_ElementDataSize(file, base, zone, section, &size) != CG_OK || size < 0) {
        logPolygonFailure();
        return false;
    }
    // The size comes from the file and may be more than memory can hold; the exception is turned
    // into an ordinary failed read here, so callers have just the false result to handle.
    try {
        data.assign(size_t(size), 0);
    } catch (const std::bad_alloc&) {
        logPolygonFailure();
        return false;
    }
    // An empty section is a success with empty data. The library is not called for it, as the data
    // pointer of an empty vector may be null.
    if (size == 0)
        return true;
    // Mixed sections need the call for elements of varying length. No offsets are asked for, since
    // the type words alone let the code walk from element to element.
    const int read = mixed ? cg_poly_elements_read(file, base, zone, section, data.data(), nullptr, nullptr)
                           : cg_elements_read(file, base, zone, section, data.data(), nullptr);
    if (read != CG_OK) {
        logPolygonFailure();
        return false;
    }
    return true;
}

// A node number of a file must name one of its vertices.
bool validNode(qint64 node, qint64 vertices)
{
    // Node numbers start at 1: with 8 vertices 1 and 8 pass, 0 and 9 do not. This is what keeps a
    // number, once shifted to the zone's place, inside that zone's share of the grid's vertices.
    if (node >= 1 && node <= vertices)
        return true;
    Debugger()->Debug(QStringLiteral("Node number %1 outside the %2 vertices of its CGNS file").arg(node).arg(vertices),
                      DebugLevelError);
    return false;
}

// Appends elements of npe nodes each (or, with npe 0, type-word led elements) to the polygons of a name.
bool appendPolygons(CGNSBoundaryTable& polygons, const QString& name, const std::vector<cgsize_t>& data,
                    qint64 elements, int npe, qint64 offset, qint64 vertices)
{
    // Looking up the name creates its entry, so a boundary without elements still appears with an
    // empty list. Boundaries of the same name in other zones or files go on filling the same list.
    // After a false result the polygons already appended stay there.
    QVector<QVector<qint64>>& list = polygons[name];
    size_t position = 0;
    for (qint64 e = 0; e < elements; ++e) {
        int count = npe;
        if (npe == 0) {
            // The type word itself must lie inside the data before it can tell how many nodes
            // follow.
            if (position >= data.size())
                return false;
            count = nodesPerElement(int(data[position++]));
        }
        // Tested before any node is read: at position 6 an element of 4 nodes needs at least 10
        // entries. A count of 0 means a type whose length is unknown.
        if (count <= 0 || position + size_t(count) > data.size()) {
            Debugger()->Debug(QStringLiteral("Element connectivity of boundary %1 does not fit its section").arg(name),
                              DebugLevelError);
            return false;
        }
        QVector<qint64> polygon;
        polygon.reserve(count);
        for (int n = 0; n < count; ++n) {
            const qint64 node = data[position++];
            if (!validNode(node, vertices))
                return false;
            // Polygons get grid-wide vertex numbers counting from 0: node 1 of a zone that starts
            // at 100 becomes 1 + 100 - 1 = 100.
            polygon.append(node + offset - 1);
        }
        list.append(polygon);
    }
    return true;
}

// Number of type-word led elements in a mixed connectivity; -1 when it does not parse.
qint64 countMixedElements(const std::vector<cgsize_t>& data)
{
    // Walks from type word to type word: a TETRA_4 and a HEXA_8 take 1 + 4 and 1 + 8 entries, so
    // 14 entries hold 2 elements.
    qint64 elements = 0;
    size_t position = 0;
    while (position < data.size()) {
        const int npe = nodesPerElement(int(data[position]));
        // Without a known length the start of the next element cannot be found, so one unknown
        // type, or an element cut off by the end, spoils the whole section.
        if (npe <= 0 || position + 1 + size_t(npe) > data.size())
            return -1;
        position += 1 + size_t(npe);
        ++elements;
    }
    return elements;
}

// Fills cells from a connectivity buffer: with npe 0 every element leads with its type word.
bool fillCells(CCGNSCellTable& cells, const qint64* buffer, qint64 words, qint64 elements, int type, int npe,
               qint64 offset, qint64 vertices, qint64& cellIndex)
{
    qint64 position = 0;
    for (qint64 e = 0; e < elements; ++e) {
        int elementType = type;
        int count = npe;
        // The type word is there to read because for mixed data elements was counted by
        // countMixedElements over these same words. Keep that order when adding a caller.
        if (npe == 0) {
            elementType = int(buffer[position++]);
            count = nodesPerElement(elementType);
        }
        if (count <= 0 || position + count > words) {
            Debugger()->Debug(QStringLiteral("Cell connectivity does not fit its section"), DebugLevelError);
            return false;
        }
        // The table was sized from the cell counts in the zone headers, summed over all files.
        // Sections holding more than that would run past its end.
        if (cellIndex >= cells.size()) {
            Debugger()->Debug(QStringLiteral("More cells than the %1 the CGNS zones announce").arg(cells.size()),
                              DebugLevelError);
            return false;
        }
        // All nodes are checked before a record is taken, so a bad cell neither fills a record nor
        // moves cellIndex on.
        for (int n = 0; n < count; ++n) {
            if (!validNode(buffer[position + n], vertices))
                return false;
        }
        SCellRecord& cell = cells.cell(cellIndex++);
        // The record points into the connectivity buffer and copies no nodes, so the buffer has to
        // live as long as the records do. That is why copyToTable puts it into the table first.
        cell.pPoints = const_cast<qint64*>(buffer) + position;
        cell.nPointCount = count;
        cell.nElementType = quint32(elementType);
        // Cells, unlike polygons, keep the file's node numbers and carry the shift beside them: in
        // a zone that starts at 100 the shift is 99, and node 1 plus 99 is vertex 100. In the
        // first zone the shift is -1.
        cell.nIndexOffset = offset - 1;
        position += count;
    }
    return true;
}

// Reads the connectivity of a section of one element type with npe nodes per element; false
// (with a log line) when it cannot be read or holds fewer nodes than its element range needs.
bool readFixedSection(int file, int base, int zone, int s, const SSection& section, int npe,
                      std::vector<cgsize_t>& data, qint64& elements)
{
    if (!readConnectivity(file, base, zone, s, data))
        return false;
    // Both ends count: a section from 11 to 20 has 20 - 11 + 1 = 10 elements.
    elements = qint64(section.last) - section.first + 1;
    // Ten TETRA_4 elements need 40 entries; more are accepted, fewer are not, since fillCells and
    // appendPolygons step through elements times npe entries. Types without a fixed node count and
    // ranges running backwards are refused too.
    if (npe <= 0 || elements < 0 || elements * npe > qint64(data.size())) {
        Debugger()->Debug(QStringLiteral("Section %1 holds fewer nodes than its elements need")
                              .arg(QString::fromUtf8(section.name)),
                          DebugLevelError);
        return false;
    }
    return true;
}

// Copies a connectivity into a new buffer of the table.
const qint64* copyToTable(CCGNSCellTable& cells, const std::vector<cgsize_t>& data)
{
    // The vector the library filled goes away with its section, while the cell records keep
    // pointing at their nodes; so the entries are copied into memory the table owns. The copy also
    // widens them where cgsize_t has 32 bits.
    qint64* buffer = cells.newBuffer(qint64(data.size()));
    if (!buffer) {
        logPolygonFailure();
        return nullptr;
    }
    std::copy(data.begin(), data.end(), buffer);
    return buffer;
}

// Visits every zone of every volume base of an open file whose bases and zones can be counted.
template <typename Visit> void forEachZone(int file, Visit visit)
{
    // Failures end the walk without a word to the caller, which suits questions about a file but
    // not loading; readZones is the strict counterpart. The visitor cannot stop the walk, so one
    // that has its answer must ignore further calls itself.
    int bases = 0;
    if (cg_nbases(file, &bases) != CG_OK)
        return;
    for (int base = 1; base <= bases; ++base) {
        if (!isVolumeBase(file, base))
            continue;
        int zones = 0;
        if (cg_nzones(file, base, &zones) != CG_OK)
            return;
        for (int zone = 1; zone <= zones; ++zone)
            visit(base, zone);
    }
}

// Connectivity words of all sections of a zone (unreadable sizes count 0).
qint64 zoneWords(int file, const SZone& zone)
{
    int sections = 0;
    if (cg_nsections(file, zone.base, zone.zone, &sections) != CG_OK)
        return 0;
    qint64 words = 0;
    for (int s = 1; s <= sections; ++s) {
        cgsize_t size = 0;
        // The sum stops at the largest qint64 and does not wrap round, so absurd sizes in a
        // damaged file cannot turn the total negative.
        if (cg_ElementDataSize(file, zone.base, zone.zone, s, &size) == CG_OK && size > 0)
            words += qMin<qint64>(size, std::numeric_limits<qint64>::max() - words);
    }
    return words;
}

// Whether the cell count of a zone's header fits what its sections hold: at least four
// connectivity entries per cell (a volume cell has four nodes or more). The header is read before
// anything is allocated, so a damaged one must not size the cell table. (A vertex count that
// differs from the coordinate arrays' size makes the library refuse the file when it opens it.)
bool cellCountFitsSections(int file, const SZone& zone)
{
    // A zone announcing 10 cells needs at least 40 entries. Mixed sections hold type words as well
    // and boundary sections count too, so this is a loose upper bound, not an exact test. The
    // words are divided because multiplying a huge cell count could overflow.
    return zone.cells == 0 || zone.cells <= zoneWords(file, zone) / 4;
}

// The cells a zone's sections hold: the elements of its volume sections (typed layout) or of its
// cell section (mixed layout, the last one).
qint64 heldCells(int file, const SZone& zone, bool typed)
{
    int sections = 0;
    if (cg_nsections(file, zone.base, zone.zone, &sections) != CG_OK)
        return 0;
    qint64 cells = 0;
    // A mixed zone starts at its last section, the one ReadBCAndCellsMixedFormat reads as cells.
    // Without sections the loop does not run and the answer is 0.
    for (int s = typed ? 1 : qMax(sections, 1); s <= sections; ++s) {
        SSection section;
        // A section from 101 to 300 adds 200 cells. One whose range runs backwards adds none, and
        // one that cannot be described is left out.
        if (readSectionInfo(file, zone.base, zone.zone, s, section) && (!typed || isVolumeType(section.type)))
            cells += qMax<qint64>(0, qint64(section.last) - section.first + 1);
    }
    return cells;
}

// The first node number of the sections a zone's layout reads (typed: those of face and volume
// elements; mixed: every section, each element led by its type word) that names none of the zone's
// vertices, for the user; empty when there is none.
QString nodeOutsideZone(int file, const SZone& zone, bool typed, const QString& label)
{
    int sections = 0;
    if (cg_nsections(file, zone.base, zone.zone, &sections) != CG_OK)
        return QString();
    for (int s = 1; s <= sections; ++s) {
        SSection section;
        if (!readSectionInfo(file, zone.base, zone.zone, s, section))
            continue;
        if (typed && !isFaceType(section.type) && !isVolumeType(section.type))
            continue;
        // In the mixed layout 0 is a mere placeholder here, as the count is taken from each type
        // word below.
        const int npe = typed ? nodesPerElement(section.type) : 0;
        std::vector<cgsize_t> data;
        // Sections that cannot be read are passed over: this looks for bad node numbers and
        // nothing else.
        if (!readConnectivity(file, zone.base, zone.zone, s, data, !typed))
            continue;
        size_t position = 0;
        while (position < data.size()) {
            // Reading a type word also steps over it, so it is not mistaken for a node number.
            const int count = typed ? npe : nodesPerElement(int(data[position++]));
            if (count <= 0)
                break;
            // The second condition ends the check quietly when the last element is cut off by the
            // end of the data.
            for (int n = 0; n < count && position < data.size(); ++n, ++position) {
                const qint64 node = data[position];
                if (node < 1 || node > zone.vertices)
                    return QStringLiteral("section '%1' of %2 names node %3, outside the zone's %4 vertices")
                        .arg(QString::fromUtf8(section.name), label)
                        .arg(node)
                        .arg(zone.vertices);
            }
        }
    }
    return QString();
}

// Why a zone of an open file cannot be read, for the user; empty when nothing is known against it.
// The zone is named by its name and the text of where (" of <file>" or empty).
QString zoneProblem(int file, int base, int zone, bool typed, const QString& where)
{
    // The checks run from the zone's header to its contents, and the first one that finds
    // something gives the answer. They mirror the tests made while loading, so a change to what
    // loading accepts has to be made here as well.
    char name[33] = {0};
    cgsize_t size[9] = {0};
    CGNS_ENUMT(ZoneType_t) type = CGNS_ENUMV(ZoneTypeNull);
    if (cg_zone_type(file, base, zone, &type) != CG_OK || cg_zone_read(file, base, zone, name, size) != CG_OK)
        return QString();
    const QString label = QStringLiteral("zone '%1'%2").arg(QString::fromUtf8(name), where);
    if (type != CGNS_ENUMV(Unstructured))
        return QStringLiteral("%1 is structured; only unstructured zones are read").arg(label);
    int coordinates = 0;
    // The same limit as in GetCoordinatesAmount, which makes loading refuse a zone with fewer than
    // three arrays.
    if (cg_ncoords(file, base, zone, &coordinates) != CG_OK || coordinates < 3)
        return QStringLiteral("%1 has fewer than three coordinate arrays").arg(label);
    const SZone info{base, zone, QString::fromUtf8(name), qint64(size[0]), qint64(size[1])};
    if (!cellCountFitsSections(file, info))
        return QStringLiteral("%1 announces %2 cells, more than its element sections hold").arg(label).arg(info.cells);
    const qint64 held = heldCells(file, info, typed);
    // Only a surplus is reported: too many cells can bring fillCells to the end of the table,
    // while too few do not stop it.
    if (held > info.cells)
        return QStringLiteral("%1 holds %2 cells, more than the %3 it announces").arg(label).arg(held).arg(info.cells);
    int conditions = 0;
    // Conditions matter in the typed layout alone, as mixed zones take their boundaries from
    // sections. The test repeats that of ReadBCAndCellsTypedFormat, except that a condition which
    // cannot be read is passed over here.
    if (typed && cg_nbocos(file, base, zone, &conditions) == CG_OK) {
        for (int bc = 1; bc <= conditions; ++bc) {
            SCondition condition;
            CGNS_ENUMT(GridLocation_t) location = CGNS_ENUMV(GridLocationNull);
            if (readConditionInfo(file, base, zone, bc, condition) &&
                cg_boco_gridlocation_read(file, base, zone, bc, &location) == CG_OK &&
                (location != CGNS_ENUMV(FaceCenter) || condition.setType != CGNS_ENUMV(PointRange) ||
                 condition.points != 2))
                return QStringLiteral("the boundary condition '%1' of %2 is not a range of face elements; only such "
                                      "ranges are read")
                    .arg(QString::fromUtf8(condition.name), label);
        }
    }
    // Left to the end because it reads the connectivity of the sections, where the checks above
    // get by with headers and counts.
    return nodeOutsideZone(file, info, typed, label);
}
}

// " of <part>" for a part a layout lists; empty for the file itself, so a message names the part too.
static QString partOfLayout(const QString& name, const QString& fileName)
{
    // Comparing as QFileInfo looks at the files meant, so two spellings of one path do not make a
    // part look like another file.
    return QFileInfo(name) == QFileInfo(fileName) ? QString() : " of " + QDir::toNativeSeparators(name);
}

// Gives the files to open, in the order that decides where their vertices land in the grid. A name
// that is neither a layout nor a CGNS file gives an empty list, and so does a layout that cannot
// be read. Nothing here removes repeated entries.
QStringList CCGNSReader::fileList(const QString& fileName)
{
    if (IsFvlayoutFile(fileName)) {
        QStringList entries;
        if (!ReadFilesUtils::readLayoutEntries(fileName, entries)) {
            Debugger()->Debug(QStringLiteral("Failed to open Fvlayout file for reading: %1").arg(fileName),
                              DebugLevelError);
            return {};
        }
        // Absolute and relative entries are both kept: the layout names the files to open.
        const QDir folder = QFileInfo(fileName).absoluteDir();
        QStringList files;
        for (const QString& entry : entries) {
            // A relative entry is looked up from the layout's own folder, not from the working
            // directory, so a layout can be moved together with its parts.
            const QFileInfo part(folder, entry);
            if (part.exists() && !part.isFile()) {
                Debugger()->Debug(QStringLiteral("Skipped layout entry that is no file: %1").arg(entry),
                                  DebugLevelError);
                continue;
            }
            // A missing file stays in the list, so that opening it fails and the gap is noticed.
            // It needs the cleaned absolute path because canonicalFilePath is empty for a file
            // that does not exist.
            files.append(part.exists() ? part.canonicalFilePath() : QDir::cleanPath(part.absoluteFilePath()));
        }
        return files;
    }
    if (IsCGNSFile(fileName))
        return {fileName};
    return {};
}

// The order of the steps is fixed: the totals size the vertex arrays and the cell table, and
// reading the vertices gives the zone starts that the cells and boundaries need. After a failure
// the grid and the outputs may be partly filled, so use them only on TaskDone.
TaskStatus_e CCGNSReader::load(IGrid* grid, CCGNSCellTable& cells, QStringList& names,
                               QVector<QVector<QVector<qint64>>>& polygons) const
{
    // Held for the whole load, not call by call, so CGNS work on other threads waits until this
    // load has ended.
    QMutexLocker lock(&CCGNSLock::mutex());
    const QStringList files = fileList(grid->getFileName());
    if (files.isEmpty()) {
        Debugger()->Debug(QStringLiteral("No CGNS file to read in %1").arg(grid->getFileName()), DebugLevelError);
        return TaskInvalid;
    }
    qint64 nodes = 0;
    qint64 cellCount = 0;
    TaskStatus_e status = GetTotalNodesAmount(nodes, cellCount, files);
    if (status != TaskDone)
        return status;
    QVector<qint64> offsets;
    status = ReadVertices(grid, nodes, files, offsets);
    if (status != TaskDone)
        return status;

    // Cleared this late, the lists keep their former contents when counting or reading vertices
    // fails.
    names.clear();
    polygons.clear();
    // The cell count has passed cellCountFitsSections zone by zone, so a damaged header has been
    // turned away before it can ask for a huge table.
    if (!cells.reset(cellCount))
        return TaskMemoryRefused;
    CGNSBoundaryTable table;
    qint64 cellIndex = 0;
    // Counts zones across all files and picks the zone's start from offsets, to which ReadVertices
    // added one entry per zone in this same order.
    int part = 0;
    for (const QString& name : files) {
        CCGNSFile file;
        if (!file.open(name))
            return TaskFailed;
        // What counts is that the call succeeds. The layout is told from the types of the
        // sections, not from this number.
        float version = 0.0f;
        if (cg_version(file.id(), &version) != CG_OK) {
            Debugger()->Debug(QStringLiteral("Failed reading CGNS version of %1: %2").arg(name, libraryError()),
                              DebugLevelError);
            return TaskFailed;
        }
        QVector<SZone> zones;
        if (!readZones(file.id(), name, zones))
            return TaskFailed;
        // Each zone numbers its nodes from 1 and has its own place among the grid's vertices.
        for (const SZone& zone : qAsConst(zones)) {
            // The bound covers a file that shows more zones now than when its vertices were read.
            // cellIndex is not reset between zones, so their cells follow one another in the
            // table.
            if (part >= offsets.size() || !ReadBCAndCells(table, cells, file.id(), zone.base, zone.zone,
                                                          offsets.at(part), zone.vertices, cellIndex)) {
                Debugger()->Debug(QStringLiteral("Failed reading bc"), DebugLevelDetail);
                return TaskFailed;
            }
            ++part;
        }
        if (!file.close())
            return TaskFailed;
    }
    // Sorting gives the boundaries an order that does not depend on which zone or file named them
    // first.
    QStringList sorted = table.keys();
    std::sort(sorted.begin(), sorted.end());
    // Both lists grow together, so the polygons at an index belong to the name at that index.
    for (const QString& name : sorted) {
        names.append(name);
        polygons.append(table.value(name));
    }
    return TaskDone;
}

// Adds to nodes and cells and does not reset them, so callers start both at 0. After a failure
// they hold the sums up to the zone that failed.
TaskStatus_e CCGNSReader::GetTotalNodesAmount(qint64& nodes, qint64& cells, const QStringList& files) const
{
    QMutexLocker lock(&CCGNSLock::mutex());
    for (const QString& name : files) {
        CCGNSFile file;
        if (!file.open(name))
            return TaskFailed;
        QVector<SZone> zones;
        if (!readZones(file.id(), name, zones))
            return TaskFailed;
        for (const SZone& zone : qAsConst(zones)) {
            if (!cellCountFitsSections(file.id(), zone)) {
                Debugger()->Debug(
                    QStringLiteral("Zone %1 of CGNS file %2 announces %3 cells, more than its sections hold")
                        .arg(zone.name, name)
                        .arg(zone.cells),
                    DebugLevelError);
                return TaskFailed;
            }
            nodes += zone.vertices;
            cells += zone.cells;
        }
        if (!file.close())
            return TaskFailed;
    }
    return TaskDone;
}

// The count in nodes must come from GetTotalNodesAmount over the same files: it sizes the arrays
// and is also the limit the zone shares are checked against.
TaskStatus_e CCGNSReader::ReadVertices(IGrid* grid, qint64 nodes, const QStringList& files,
                                       QVector<qint64>& offsets) const
{
    if (!grid->allocateMemory(nodes)) {
        Debugger()->Debug(QStringLiteral("failed to assign memory of %1").arg(nodes), DebugLevelDetail);
        return TaskMemoryRefused;
    }
    if (files.isEmpty())
        return TaskInvalid;
    // An unstructured grid has no rows or layers, so all its vertices lie along the first
    // dimension.
    grid->setDimension(IVector3D(nodes, 1, 1));
    // The arrays are fetched after allocateMemory has succeeded, as the coordinates are written
    // straight into them.
    return ReadVerticesCoordinatesFrom(files, offsets, grid->getDoubleVec(X), grid->getDoubleVec(Y),
                                       grid->getDoubleVec(Z), nodes, {X, Y, Z});
}

// The count is that of coordinate arrays, not of vertices. TaskInvalid means fewer than three
// arrays or a count that cannot be read; TaskFailed means the file would not open or close.
TaskStatus_e CCGNSReader::GetCoordinatesFromFile(const QString& name, int& count, int base, int zone) const
{
    QMutexLocker lock(&CCGNSLock::mutex());
    CCGNSFile file;
    if (!file.open(name))
        return TaskFailed;
    if (!GetCoordinatesAmount(file.id(), base, zone, &count))
        return TaskInvalid;
    return file.close() ? TaskDone : TaskFailed;
}

// Fills the arrays of the wanted axes; a null array is skipped, and the others need room for
// capacity values. Offsets is emptied first and then gets the start of each zone read, so after a
// failure it covers just the zones before the failing one.
TaskStatus_e CCGNSReader::ReadVerticesCoordinatesFrom(const QStringList& files, QVector<qint64>& offsets, double* x,
                                                      double* y, double* z, qint64 capacity,
                                                      const QVector<Axis_e>& axes) const
{
    QMutexLocker lock(&CCGNSLock::mutex());
    offsets.clear();
    const auto readCoordinates = [&](int file, const SZone& zone, qint64 first) -> TaskStatus_e {
        int count = 0;
        if (!GetCoordinatesAmount(file, zone.base, zone.zone, &count)) {
            Debugger()->Debug(QStringLiteral("Zone %1 has fewer than three coordinate arrays").arg(zone.name),
                              DebugLevelError);
            return TaskInvalid;
        }
        // The range within the zone counts from 0. A zone without vertices gives a last index of
        // -1, which the callee takes as nothing to read.
        const TaskStatus_e status =
            ReadVerticesCoordinates(file, count, zone.base, zone.zone, 0, zone.vertices - 1, first, x, y, z, axes);
        if (status != TaskDone) {
            Debugger()->Debug(QStringLiteral("failed to read vertices coordinates from CGNS file: %1").arg(libraryError()),
                              DebugLevelDetail);
            return status;
        }
        // Added for a zone without vertices too; otherwise the starts of all later zones would
        // slip by one against the zones that load walks through.
        offsets.append(first);
        return TaskDone;
    };
    return readZoneShares(files, capacity, readCoordinates);
}

// First and last count from 0 within the zone, both included, while offset is the place in the
// arrays where the value of first goes.
TaskStatus_e CCGNSReader::ReadVerticesCoordinates(int file, int count, int base, int zone, qint64 first, qint64 last,
                                                  qint64 offset, double* x, double* y, double* z,
                                                  const QVector<Axis_e>& axes) const
{
    QMutexLocker lock(&CCGNSLock::mutex());
    // All coordinate arrays of the zone must be double precision, even those of axes not asked
    // for, and this is tested before the empty range is let through. One RealSingle array fails
    // the zone, which hasSinglePrecisionCoordinates can tell beforehand.
    for (int c = 1; c <= count; ++c) {
        CGNS_ENUMT(DataType_t) type = CGNS_ENUMV(DataTypeNull);
        char name[33] = {0};
        if (cg_coord_info(file, base, zone, c, &type, name) != CG_OK || type != CGNS_ENUMV(RealDouble))
            return TaskFailed;
    }
    if (last < first)
        return TaskDone;
    const char* names[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
    double* arrays[3] = {x, y, z};
    for (int a = 0; a < 3; ++a) {
        if (!axes.contains(Axis_e(a)) || !arrays[a])
            continue;
        // The library counts from 1 and includes both ends: indices 0 to 99 become 1 to 100.
        cgsize_t from = cgsize_t(first + 1);
        cgsize_t to = cgsize_t(last + 1);
        // With an offset of 150, a zone of 100 vertices fills entries 150 to 249 and leaves the
        // shares of other zones untouched.
        if (cg_coord_read(file, base, zone, names[a], CGNS_ENUMV(RealDouble), &from, &to, arrays[a] + offset) !=
            CG_OK) {
            Debugger()->Debug(QStringLiteral("failed to read coordinates of vertices from CGNS file: %1").arg(libraryError()),
                              DebugLevelDetail);
            return TaskFailed;
        }
    }
    return TaskDone;
}

// Chooses between the two layouts for this zone alone, so zones of one file may differ. Offset is
// the zone's start among the grid's vertices; cellIndex is the next free record and comes back
// moved past the zone's cells.
bool CCGNSReader::ReadBCAndCells(CGNSBoundaryTable& polygons, CCGNSCellTable& cells, int file, int base, int zone,
                                 qint64 offset, qint64 vertices, qint64& cellIndex) const
{
    QMutexLocker lock(&CCGNSLock::mutex());
    if (isTypedFormatReader(file, base, zone)) {
        qDebug("Detected Typed-Element Format (v4.5 style).");
        return ReadBCAndCellsTypedFormat(polygons, cells, file, base, zone, offset, vertices, cellIndex);
    }
    qDebug("Detected Mixed-Element Format (v3.4 style).");
    return ReadBCAndCellsMixedFormat(polygons, cells, file, base, zone, offset, vertices, cellIndex);
}

// One MIXED section is enough to make the zone mixed, whatever the types of the others. A zone
// without sections counts as typed.
bool CCGNSReader::isTypedFormatReader(int file, int base, int zone) const
{
    QMutexLocker lock(&CCGNSLock::mutex());
    const int sections = GetSectionsAmount(file, base, zone);
    for (int s = 1; s <= sections; ++s) {
        SSection section;
        if (!readSectionInfo(file, base, zone, s, section)) {
            // The first section that cannot be described settles the answer, without looking at
            // those behind it.
            qWarning("Could not read the last section to determine grid format. Defaulting to Typed-Element format.");
            return true;
        }
        if (section.type == CGNS_ENUMV(MIXED))
            return false;
    }
    return true;
}

// Boundaries come from the zone's conditions, each pointing at face sections through a range of
// element numbers; cells come from the sections of volume types. A false result can leave polygons
// and cells of this zone behind, so the caller must give up the whole load.
bool CCGNSReader::ReadBCAndCellsTypedFormat(CGNSBoundaryTable& polygons, CCGNSCellTable& cells, int file, int base,
                                            int zone, qint64 offset, qint64 vertices, qint64& cellIndex) const
{
    QMutexLocker lock(&CCGNSLock::mutex());
    // A zone whose sections cannot be counted has none.
    int sections = 0;
    if (cg_nsections(file, base, zone, &sections) != CG_OK)
        sections = 0;
    int conditions = 0;
    if (cg_nbocos(file, base, zone, &conditions) != CG_OK)
        return false;
    for (int bc = 1; bc <= conditions; ++bc) {
        SCondition condition;
        CGNS_ENUMT(GridLocation_t) location = CGNS_ENUMV(GridLocationNull);
        if (!readConditionInfo(file, base, zone, bc, condition) ||
            cg_boco_gridlocation_read(file, base, zone, bc, &location) != CG_OK)
            return false;
        const QString name = QString::fromUtf8(condition.name);
        // The buffer below has room for exactly two numbers, so anything but a range with two ends
        // must be refused before cg_boco_read fills it.
        if (location != CGNS_ENUMV(FaceCenter) || condition.setType != CGNS_ENUMV(PointRange) ||
            condition.points != 2) {
            Debugger()->Debug(QStringLiteral("Boundary condition %1 is not a face-centred point range").arg(name),
                              DebugLevelError);
            return false;
        }
        cgsize_t range[2] = {0, 0};
        if (cg_boco_read(file, base, zone, bc, range, nullptr) != CG_OK)
            return false;
        for (int s = 1; s <= sections; ++s) {
            SSection section;
            if (!readSectionInfo(file, base, zone, s, section))
                return false;
            // Element numbers run on through a zone's sections, so ranges can be compared
            // directly: for a condition from 101 to 200, a section from 201 to 300 is passed over
            // because it starts past the end. Volume sections are passed over whatever their
            // range.
            if (section.last < range[0] || section.first > range[1] || !isFaceType(section.type))
                continue;
            std::vector<cgsize_t> data;
            qint64 elements = 0;
            const int npe = nodesPerElement(section.type);
            if (!readFixedSection(file, base, zone, s, section, npe, data, elements) ||
                !appendPolygons(polygons, name, data, elements, npe, offset, vertices))
                return false;
        }
    }
    // All sections, boundaries included, must be able to tell their size before the first cell of
    // this zone goes into the table.
    for (int s = 1; s <= sections; ++s) {
        cgsize_t size = 0;
        if (cg_ElementDataSize(file, base, zone, s, &size) != CG_OK) {
            logPolygonFailure();
            return false;
        }
    }
    // Cells enter the table in the order of the sections, and within a section in the order of its
    // elements.
    for (int s = 1; s <= sections; ++s) {
        SSection section;
        if (!readSectionInfo(file, base, zone, s, section))
            return false;
        if (!isVolumeType(section.type))
            continue;
        std::vector<cgsize_t> data;
        qint64 elements = 0;
        const int npe = nodesPerElement(section.type);
        if (!readFixedSection(file, base, zone, s, section, npe, data, elements))
            return false;
        const qint64* buffer = copyToTable(cells, data);
        if (!buffer ||
            !fillCells(cells, buffer, qint64(data.size()), elements, section.type, npe, offset, vertices, cellIndex))
            return false;
    }
    return true;
}

// The last section holds the cells, and each one before it is a boundary named after the section:
// of four sections, 1 to 3 are boundaries and 4 holds the cells. Boundary conditions are not
// consulted.
bool CCGNSReader::ReadBCAndCellsMixedFormat(CGNSBoundaryTable& polygons, CCGNSCellTable& cells, int file, int base,
                                            int zone, qint64 offset, qint64 vertices, qint64& cellIndex) const
{
    QMutexLocker lock(&CCGNSLock::mutex());
    const int sections = GetSectionsAmount(file, base, zone);
    for (int s = 1; s < sections; ++s) {
        char name[33] = {0};
        if (!ReadSection(file, base, zone, s, name))
            return false;
        std::vector<cgsize_t> data;
        if (!readConnectivity(file, base, zone, s, data, true))
            return false;
        // A section without data is left out altogether, so its name does not turn up among the
        // boundaries.
        if (data.empty())
            continue;
        // Counted by walking the data, not taken from the section's range, so the number surely
        // fits the words that are read next.
        const qint64 elements = countMixedElements(data);
        if (elements < 0) {
            Debugger()->Debug(QStringLiteral("Mixed section %1 holds an element without a node count")
                                  .arg(QString::fromUtf8(name)),
                              DebugLevelError);
            return false;
        }
        if (!appendPolygons(polygons, QString::fromUtf8(name), data, elements, 0, offset, vertices))
            return false;
    }
    // A lone section is taken as the cells, which leaves the zone without boundaries.
    const int cellSection = sections < 2 ? 1 : sections;
    int bases = 0;
    int zones = 0;
    if (cg_nbases(file, &bases) != CG_OK || cg_nzones(file, base, &zones) != CG_OK)
        return false;
    char name[33] = {0};
    std::vector<cgsize_t> data;
    if (!readConnectivity(file, base, zone, cellSection, data, true))
        return false;
    if (!ReadSection(file, base, zone, cellSection, name))
        return false;
    // An empty cell section is no failure: the zone adds its boundaries and no cells.
    if (data.empty())
        return true;
    const qint64 elements = countMixedElements(data);
    if (elements < 0) {
        Debugger()->Debug(QStringLiteral("Mixed section %1 holds an element without a node count")
                              .arg(QString::fromUtf8(name)),
                          DebugLevelError);
        return false;
    }
    const qint64* buffer = copyToTable(cells, data);
    // The two zeros for type and node count tell fillCells to take both from the type word ahead
    // of each cell.
    return buffer && fillCells(cells, buffer, qint64(data.size()), elements, 0, 0, offset, vertices, cellIndex);
}

// The lock is held for the opening alone, so the caller must take it again around its own calls
// with the handle.
bool CCGNSReader::OpenFile(int* file, const QString& name) const
{
    QMutexLocker lock(&CCGNSLock::mutex());
    return CCGNSFile::openHandle(name, file);
}

bool CCGNSReader::hasSinglePrecisionCoordinates(const QString& fileName)
{
    QMutexLocker lock(&CCGNSLock::mutex());
    bool single = false;
    // Files that do not open are passed over: the answer covers what can be read, and a list
    // without files gives false.
    for (const QString& name : fileList(fileName)) {
        CCGNSFile file;
        if (!file.open(name))
            continue;
        forEachZone(file.id(), [&](int base, int zone) {
            int count = 0;
            if (cg_ncoords(file.id(), base, zone, &count) != CG_OK)
                return;
            for (int c = 1; c <= count; ++c) {
                CGNS_ENUMT(DataType_t) type = CGNS_ENUMV(DataTypeNull);
                char coordinate[33] = {0};
                // Once one array is found, the left side settles it and the library is not asked
                // again, though the walk itself goes on to the end of the file.
                single = single || (cg_coord_info(file.id(), base, zone, c, &type, coordinate) == CG_OK &&
                                    type == CGNS_ENUMV(RealSingle));
            }
        });
        if (single)
            return true;
    }
    return false;
}

// Gives the first problem found, in the order of files, bases and zones. A file that does not open
// is passed over here, as openFailure is the one to explain that.
QString CCGNSReader::unreadableZone(const QString& fileName)
{
    QMutexLocker lock(&CCGNSLock::mutex());
    const CCGNSReader reader;
    for (const QString& name : fileList(fileName)) {
        CCGNSFile file;
        if (!file.open(name))
            continue;
        const QString where = partOfLayout(name, fileName);
        QString problem;
        forEachZone(file.id(), [&](int base, int zone) {
            // The walk cannot be stopped, so later zones are skipped by this test. That keeps the
            // first message and spares reading further connectivity.
            if (problem.isEmpty())
                problem = zoneProblem(file.id(), base, zone, reader.isTypedFormatReader(file.id(), base, zone), where);
        });
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

// An empty answer means that some zone holds volume cells, and the search ends at the first such
// zone. Otherwise the reason is picked after all files have been seen, from the bases and zones
// noted on the way. The text speaks of the file as "it", to follow a sentence of the caller.
QString CCGNSReader::missingVolume(const QString& fileName)
{
    QMutexLocker lock(&CCGNSLock::mutex());
    const CCGNSReader reader;
    bool volumeBase = false;
    QString emptyZone;
    QStringList otherBases;
    for (const QString& name : fileList(fileName)) {
        CCGNSFile file;
        if (!file.open(name))
            continue;
        const QString where = partOfLayout(name, fileName);
        int bases = 0;
        if (cg_nbases(file.id(), &bases) != CG_OK)
            continue;
        for (int base = 1; base <= bases; ++base) {
            char baseName[33] = {0};
            int cellDimension = 0;
            int physicalDimension = 0;
            if (cg_base_read(file.id(), base, baseName, &cellDimension, &physicalDimension) != CG_OK)
                continue;
            // Bases of other dimensions are collected, not just dropped, so that the message can
            // say what the file holds in place of a volume.
            if (cellDimension != 3) {
                otherBases.append(QStringLiteral("base '%1'%2, whose cells have dimension %3")
                                      .arg(QString::fromUtf8(baseName), where)
                                      .arg(cellDimension));
                continue;
            }
            // Noted before the zones are counted, so a volume base without zones is told apart
            // from having no volume base.
            volumeBase = true;
            int zones = 0;
            if (cg_nzones(file.id(), base, &zones) != CG_OK)
                continue;
            for (int zone = 1; zone <= zones; ++zone) {
                char zoneName[33] = {0};
                cgsize_t size[9] = {0};
                if (cg_zone_read(file.id(), base, zone, zoneName, size) != CG_OK)
                    continue;
                const SZone info{base, zone, QString::fromUtf8(zoneName), qint64(size[0]), qint64(size[1]), name};
                // Both must agree: the header has to announce cells and the sections have to hold
                // some. A header count alone does not prove that there is a volume.
                if (info.cells > 0 && heldCells(file.id(), info, reader.isTypedFormatReader(file.id(), base, zone)) > 0)
                    return QString();
                // The first empty zone is kept as the example for the message; later ones do not
                // replace it.
                if (emptyZone.isEmpty())
                    emptyZone = QStringLiteral("zone '%1'%2 holds %3 vertices but no volume cells")
                                    .arg(info.name, where)
                                    .arg(info.vertices);
            }
        }
    }
    if (!volumeBase)
        return otherBases.isEmpty()
                   ? QStringLiteral("it holds no base")
                   : QStringLiteral("it holds no volume base (of cells of dimension 3), only %1").arg(otherBases.join(", "));
    return emptyZone.isEmpty() ? QStringLiteral("its volume bases hold no zone") : emptyZone;
}

// Opens the file once more so that the library's last message is about this file, and gives an
// empty text if it opens after all. It suits files that begin as a container, since others are
// refused before the library is asked for them.
QString CCGNSReader::openFailure(const QString& name)
{
    QMutexLocker lock(&CCGNSLock::mutex());
    CCGNSFile file;
    if (file.open(name))
        return QString();
    // Past the opening of the file the library names what it found wrong (a field whose length is
    // not its zone's vertex count, for one); a file it cannot open says nothing more.
    const QString error = libraryError();
    if (error.isEmpty() || error.startsWith(QLatin1String("cgio_open_file")))
        return QStringLiteral("damaged or cut short");
    return QStringLiteral("damaged (the CGNS library reports \"%1\")").arg(error);
}

// Answers whether files can supply one value per vertex of a block for the named fields; empty
// means nothing was found against them. A negative vertices count skips the comparison with the
// grid. The texts begin with a noun so that they can end a sentence of the caller.
QString CCGNSReader::stepValuesProblem(const QStringList& files, qint64 vertices, const QStringList& fields)
{
    QMutexLocker lock(&CCGNSLock::mutex());
    qint64 held = 0;
    for (const QString& name : files) {
        const QString shown = QDir::toNativeSeparators(name);
        const auto problem = [&shown](const QString& reason) {
            return QStringLiteral("the CGNS file %1, which cannot be read: %2").arg(shown, reason);
        };
        // Asked first, so trouble with reaching the file is reported as such and not as damage to
        // its contents.
        const QString access = CGridIO::fileAccessProblem(name);
        if (!access.isEmpty())
            return problem(access);
        CCGNSFile file;
        if (!file.open(name))
            return problem(CCGNSFile::beginsAsContainer(name) ? QStringLiteral("it is ") + openFailure(name)
                                                              : QStringLiteral("it is not a CGNS file"));
        QVector<SZone> zones;
        if (!readZones(file.id(), name, zones))
            return problem(QStringLiteral("its zones cannot be read"));
        for (const SZone& zone : qAsConst(zones)) {
            held += zone.vertices;
            // A fresh table for each zone, so a field missing here is not judged by the length it
            // had in the zone before.
            QHash<QString, qint64> lengths;
            // This moves the library's current position, which cg_narrays and cg_array_info then
            // read from. No other call that moves it may come between them. A zone without a flow
            // solution leaves the table empty, which is not a problem here.
            if (cg_goto(file.id(), zone.base, "Zone_t", zone.zone, "FlowSolution_t", 1, "end") == CG_OK) {
                int arrays = 0;
                if (cg_narrays(&arrays) != CG_OK)
                    arrays = 0;
                for (int a = 1; a <= arrays; ++a) {
                    char array[33] = {0};
                    CGNS_ENUMT(DataType_t) type = CGNS_ENUMV(DataTypeNull);
                    int dimensions = 0;
                    // CGNS arrays have at most 12 dimensions.
                    cgsize_t sizes[12] = {0};
                    if (cg_array_info(a, array, &type, &dimensions, sizes) != CG_OK || dimensions < 1 ||
                        dimensions > 12)
                        continue;
                    qint64 length = 1;
                    // Multiplies the sizes: 10 by 20 by 5 gives 1000 values. A negative size or a
                    // product too large for qint64 gives -1, which ends the loop and equals no
                    // vertex count, so such a field is reported below. The test for a size above 0
                    // also keeps the division from dividing by zero.
                    for (int d = 0; d < dimensions && length >= 0; ++d)
                        length =
                            sizes[d] < 0 || (sizes[d] > 0 && length > std::numeric_limits<qint64>::max() / sizes[d])
                                ? -1
                                : length * qint64(sizes[d]);
                    lengths.insert(QString::fromUtf8(array), length);
                }
            }
            for (const QString& field : fields) {
                // These three names mean the coordinates, which ReadScalarValues takes from the
                // coordinate arrays, so there is no field to measure.
                if (field == QLatin1String("X") || field == QLatin1String("Y") || field == QLatin1String("Z"))
                    continue;
                // A field a zone lacks leaves that zone without values, which the views tell.
                if (lengths.contains(field) && lengths.value(field) != zone.vertices)
                    return problem(QStringLiteral("field '%1' of zone '%2' holds %3 values for its %4 vertices")
                                       .arg(field, zone.name)
                                       .arg(lengths.value(field))
                                       .arg(zone.vertices));
            }
        }
        if (!file.close())
            return problem(QStringLiteral("it is damaged or cut short"));
    }
    // Compared after the last file because the block may be spread over several: files of 600 and
    // 400 vertices together fit a grid of 1000.
    if (vertices >= 0 && held != vertices)
        return QStringLiteral("CGNS files that hold %1 vertices, not the %2 of the block's grid")
            .arg(held)
            .arg(vertices);
    return QString();
}

// The count may be filled in even when the answer is false, for instance with 2 for a flat zone.
bool CCGNSReader::GetCoordinatesAmount(int file, int base, int zone, int* count) const
{
    QMutexLocker lock(&CCGNSLock::mutex());
    return cg_ncoords(file, base, zone, count) == CG_OK && *count > 2;
}

// A count that cannot be read comes back as 0, so callers cannot tell it from a zone without
// sections.
int CCGNSReader::GetSectionsAmount(int file, int base, int zone) const
{
    QMutexLocker lock(&CCGNSLock::mutex());
    int sections = 0;
    return cg_nsections(file, base, zone, &sections) == CG_OK ? sections : 0;
}

// The name must point at 33 bytes or more, as up to that many are copied, closing zero included.
// It is left untouched when the section cannot be read.
bool CCGNSReader::ReadSection(int file, int base, int zone, int section, char* name) const
{
    QMutexLocker lock(&CCGNSLock::mutex());
    SSection info;
    if (!readSectionInfo(file, base, zone, section, info))
        return false;
    qstrncpy(name, info.name, sizeof(info.name));
    return true;
}

// Adds to the set without emptying it, so names can be gathered over several calls; after a
// failure it keeps those found so far. Unlike load, it does not touch node numbers or
// connectivity.
TaskStatus_e CCGNSReader::ReadBCNames(const QString& fileName, QSet<QString>& names) const
{
    QMutexLocker lock(&CCGNSLock::mutex());
    const QStringList files = fileList(fileName);
    // A name that gives no list is tried as a CGNS file itself, so the opening decides and not the
    // name.
    for (const QString& name : files.isEmpty() ? QStringList{fileName} : files) {
        CCGNSFile file;
        if (!file.open(name))
            return TaskFailed;
        int bases = 0;
        if (cg_nbases(file.id(), &bases) != CG_OK)
            return TaskFailed;
        for (int base = 1; base <= bases; ++base) {
            if (!isVolumeBase(file.id(), base))
                continue;
            int zones = 0;
            if (cg_nzones(file.id(), base, &zones) != CG_OK)
                return TaskFailed;
            for (int zone = 1; zone <= zones; ++zone) {
                if (isTypedFormatReader(file.id(), base, zone)) {
                    int conditions = 0;
                    if (cg_nbocos(file.id(), base, zone, &conditions) != CG_OK)
                        return TaskFailed;
                    for (int bc = 1; bc <= conditions; ++bc) {
                        SCondition condition;
                        if (!readConditionInfo(file.id(), base, zone, bc, condition))
                            return TaskFailed;
                        names.insert(QString::fromUtf8(condition.name));
                    }
                } else {
                    const int sections = GetSectionsAmount(file.id(), base, zone);
                    // Here the last section, the one with the cells, gives its name as well.
                    for (int s = 1; s <= sections; ++s) {
                        char sectionName[33] = {0};
                        if (!ReadSection(file.id(), base, zone, s, sectionName))
                            return TaskFailed;
                        names.insert(QString::fromUtf8(sectionName));
                    }
                }
            }
        }
        if (!file.close())
            return TaskFailed;
    }
    return TaskDone;
}

// Looks at the first file of a layout alone and takes its fields as those of the whole set. A file
// that does not open gives an empty list.
QStringList CCGNSReader::ReadScalarNames(const QString& fileName) const
{
    QMutexLocker lock(&CCGNSLock::mutex());
    const QString name = fileList(fileName).value(0, fileName);
    CCGNSFile file;
    QStringList names;
    if (file.open(name)) {
        // The fields of the first zone of the first volume base.
        int base = 0;
        // The visitor is called for zones, so a volume base without any is passed over, and zone 1
        // surely exists in the base that is kept. A base of 0 means none was found.
        forEachZone(file.id(), [&base](int b, int) {
            if (base == 0)
                base = b;
        });
        int fields = 0;
        if (base > 0 && cg_nfields(file.id(), base, 1, 1, &fields) == CG_OK) {
            for (int f = 1; f <= fields; ++f) {
                CGNS_ENUMT(DataType_t) type = CGNS_ENUMV(DataTypeNull);
                char fieldName[33] = {0};
                if (cg_field_info(file.id(), base, 1, 1, f, &type, fieldName) == CG_OK)
                    names.append(QString::fromUtf8(fieldName));
            }
        }
        // A failure on closing throws away the names already read.
        if (!file.close())
            return {};
    }
    return names;
}

// On success values points to a new array that the caller must free with delete[]; on failure it
// stays null, though count may already be set. When a grid is given its vertices are read too, and
// they stay changed even if the values then fail.
bool CCGNSReader::ReadScalarValues(const QStringList& files, const QString& name, double** values, qint64& count,
                                   IGrid* grid) const
{
    QMutexLocker lock(&CCGNSLock::mutex());
    *values = nullptr;
    // Must be 0 here because GetTotalNodesAmount adds to it.
    count = 0;
    if (files.isEmpty())
        return false;
    qint64 cells = 0;
    if (GetTotalNodesAmount(count, cells, files) != TaskDone)
        return false;
    QVector<qint64> offsets;
    if (grid && ReadVertices(grid, count, files, offsets) != TaskDone)
        return false;

    // At least one element is allocated, so files without vertices still give a pointer that is
    // not null. Until release hands the array over, every early return frees it.
    std::unique_ptr<double[]> array(new (std::nothrow) double[size_t(qMax<qint64>(count, 1))]);
    if (!array)
        return false;
    // X, Y and Z are read as coordinates, so a field that bears one of these names cannot be
    // reached here; -1 stands for a field.
    const int axis = name == QLatin1String("X") ? 0 : name == QLatin1String("Y") ? 1 : name == QLatin1String("Z") ? 2 : -1;
    if (axis >= 0) {
        double* arrays[3] = {nullptr, nullptr, nullptr};
        // The other two stay null, and with one axis asked for they are skipped.
        arrays[axis] = array.get();
        if (ReadVerticesCoordinatesFrom(files, offsets, arrays[0], arrays[1], arrays[2], count, {Axis_e(axis)}) !=
            TaskDone)
            return false;
        *values = array.release();
        return true;
    }
    // Each zone's field of its first flow solution, at the zone's place among the vertices.
    const QByteArray field = name.toUtf8();
    double* target = array.get();
    const auto readField = [&](int file, const SZone& zone, qint64 first) -> TaskStatus_e {
        // The whole zone in the library's counting from 1: 50 vertices are 1 to 50.
        cgsize_t from = 1;
        cgsize_t to = cgsize_t(zone.vertices);
        // Asked before reading so that the log can name the zone that lacks the field. A zone
        // without vertices passes even without it, since it adds no values.
        if (zone.vertices > 0 && !zoneHasField(file, zone, field)) {
            Debugger()->Debug(QStringLiteral("Zone %1 of CGNS file %2 has no field %3 in its first flow solution")
                                  .arg(zone.name, zone.fileName, name),
                              DebugLevelError);
            return TaskFailed;
        }
        // Asking for RealDouble lets the library convert fields stored in another precision, so
        // unlike coordinates they need not be double in the file.
        if (zone.vertices > 0 && cg_field_read(file, zone.base, zone.zone, 1, field.constData(), CGNS_ENUMV(RealDouble),
                                               &from, &to, target + first) != CG_OK) {
            Debugger()->Debug(QStringLiteral("Failed reading scalars vertices values: ") + libraryError(),
                              DebugLevelDetail);
            return TaskFailed;
        }
        return TaskDone;
    };
    // The count from the first pass is the size of the array, so a file that has grown since is
    // refused and not written past the end.
    if (readZoneShares(files, count, readField) != TaskDone)
        return false;
    *values = array.release();
    return true;
}
