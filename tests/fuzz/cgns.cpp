// CGNS grid files through a temporary file: the kind probe, the file list,
// the boundary and field names, the reasons a grid or a results step is
// refused, the whole grid
// and the vertex scalars. With
// the first byte 0 the rest is the file (an ADF file goes only through the
// container check: the library's ADF layer cannot read damaged ones safely);
// otherwise the rest describes the content of a file of one to three zones
// (counts, sections, connectivity, conditions) that the CGNS library writes,
// so that well-formed files with hostile content are read too.

#include "FuzzSupport.h"

#include "data/grid/CGridDoublePrecision.h"
#include "data/io/CCGNSCellTable.h"
#include "data/io/CCGNSFile.h"
#include "data/io/CCGNSReader.h"
#include "common/CGNSFixtures.h"
#include "data/io/CFileCaches.h"
#include "data/io/CGridIO.h"

#include <QFile>

#include <cgnslib.h>

#include <memory>

namespace
{
// Reads small numbers from the input, 0 once it is used up.
class CDescription
{
public:
    CDescription(const uint8_t* data, size_t size) : m_pData(data), m_nSize(size) {}
    int byte() { return m_nAt < m_nSize ? m_pData[m_nAt++] : 0; }
    int word() { return qint16(byte() | (byte() << 8)); }
    bool more() const { return m_nAt < m_nSize; }

private:
    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nAt = 0;
};

// One zone: vertex count, announced cell count, then sections (element type, range and
// connectivity words), conditions (name, range, point list or range) and one field.
SCGNSZone describedZone(CDescription& in)
{
    SCGNSZone zone = cgnsVertices(1 + in.byte() % 40);
    zone.cells = in.word();
    // Element types with a fixed node count, and MIXED; the connectivity always holds what the
    // element range needs, as the library reads that much from it when writing.
    const int types[] = {CGNS_ENUMV(NODE),   CGNS_ENUMV(BAR_2),  CGNS_ENUMV(TRI_3),    CGNS_ENUMV(QUAD_4),
                         CGNS_ENUMV(TETRA_4), CGNS_ENUMV(PYRA_5), CGNS_ENUMV(PENTA_6),  CGNS_ENUMV(HEXA_8),
                         CGNS_ENUMV(TETRA_10), CGNS_ENUMV(MIXED)};
    const int sections = in.byte() % 4;
    for (int s = 0; s < sections; ++s) {
        SCGNSSection section;
        section.name = QString("s%1").arg(s);
        section.type = types[in.byte() % 10];
        section.first = in.word();
        int elements = 1 + in.byte() % 8;
        int npe = 0;
        if (section.type != CGNS_ENUMV(MIXED)) {
            cg_npe(CGNS_ENUMT(ElementType_t)(section.type), &npe);
            for (int w = 0; w < elements * npe; ++w)
                section.connectivity.append(in.word());
        } else {
            // Each element a type word (a known type more often than not) and its nodes.
            for (int e = 0; e < elements; ++e) {
                const int type = in.byte() & 1 ? types[in.byte() % 9] : in.word();
                section.connectivity.append(type);
                if (cg_npe(CGNS_ENUMT(ElementType_t)(type), &npe) != CG_OK || npe <= 0)
                    npe = 1;
                for (int w = 0; w < npe; ++w)
                    section.connectivity.append(in.word());
            }
        }
        section.last = section.first + elements - 1;
        zone.sections.append(section);
    }
    const int conditions = in.byte() % 3;
    for (int c = 0; c < conditions; ++c) {
        SCGNSBoundary boundary{QString("bc%1").arg(c), in.word(), 0, false};
        boundary.last = boundary.first + in.byte() % 4;
        boundary.pointList = in.byte() & 1;
        zone.boundaries.append(boundary);
    }
    // A field of one value per vertex, or (bit 1) of another length, as a damaged file holds.
    const int field = in.byte();
    if (field & 1) {
        QVector<double> values = zone.x;
        if (field & 2)
            values.resize(1 + (field >> 2) % 40);
        zone.fields.append({QStringLiteral("p"), values});
    }
    zone.singlePrecision = in.more() && (in.byte() & 1);
    return zone;
}

void readAll(const QString& name)
{
    CGridIO io;
    io.getFileType(name, false, true);
    QSet<QString> conditions;
    io.ReadBCNames(name, conditions);
    const QStringList fields = io.ReadScalarNames(name);
    CCGNSReader::unreadableZone(name);
    CCGNSReader::missingVolume(name);
    CCGNSReader::stepValuesProblem(CCGNSReader::fileList(name), 8, QStringList{"X", "Y", "Z"} + fields);
    CGridDoublePrecision grid;
    grid.setData(name, 0, IVector3D(0, 1, 1), IVector3D(1, 1, 1), false);
    CCGNSCellTable cells;
    QStringList names;
    BCPolygonList polygons;
    if (CCGNSReader().load(&grid, cells, names, polygons) == TaskDone) {
        const qint64 vertices = grid.getDimension().i;
        for (qint64 c = 0; c < cells.size(); ++c) {
            const SCellRecord& cell = cells.cell(c);
            for (int n = 0; n < cell.nPointCount; ++n) {
                const qint64 point = cell.pPoints[n] + cell.nIndexOffset;
                if (point < 0 || point >= vertices)
                    Fuzz::fail("a cell naming a vertex outside the grid");
            }
        }
    }
    double* values = nullptr;
    long count = 0;
    if (io.ReadScalarValues(CCGNSReader::fileList(name), fields.value(0, QStringLiteral("X")), &values, count))
        delete[] values;
}
}

TAVLO_FUZZ_TARGET(cgns)
{
    Fuzz::setUp();
    if (size < 1)
        return 0;
    FileCaches().clear();
    const QString name = Fuzz::path("grid.cgns");
    if (data[0] == 0) {
        const QByteArray bytes = Fuzz::bytes(data + 1, size - 1);
        Fuzz::writeFile("grid.cgns", bytes);
        // A damaged ADF file whose header is whole reaches the library, whose ADF layer then
        // overflows its buffers: outside the program's reach, so such files stop at the check.
        if (bytes.mid(4, 20) == "ADF Database Version") {
            CCGNSFile::isContainer(name);
            return 0;
        }
    } else {
        CDescription in(data + 1, size - 1);
        QFile::remove(name);
        // What is left after a zone describes the next one.
        QVector<SCGNSZone> zones{describedZone(in)};
        while (in.more() && zones.size() < 3)
            zones.append(describedZone(in));
        if (!writeCGNS(name, zones))
            return 0;
    }
    readAll(name);
    return 0;
}
