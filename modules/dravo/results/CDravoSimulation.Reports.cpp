// CDravoSimulation: the force reports of an analysed run and the cells the
// solver flagged in its status words.
//
// Binary force report ("<run>/<zone>.force"), little-endian, no padding; a
// sequence of records:
//   face (uint32, 0..5; anything else ends the file), I, J, K (int32),
//   N (uint32), S, Sq (float64),
//   then up to N polygons: count (uint32, 0 ends the record), count x (x, y, z float64).
// Counts come from the file: memory grows only with what is actually read.
//
// Text force report ("<run>/<zone>.force.fmt"): "#" lines name the polygon,
// "[x, y, z]" lines are its vertices, and any other line ends it.
//
// The solver writes cell faces of a few vertices. A polygon of more than
// MaxReportPolygonVertices is skipped (the triangulation of a polygon grows
// with the square of its vertices) and a report that had any says so once in
// the debug log.

#include "modules/dravo/model/CDravoSimulation.h"

#include "core/CGeometry.h"
#include "core/RegularFile.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/solution/IStructredSolution.h"
#include "data/solution/SolutionValues.h"
#include "data/variable/CVariableManager.h"
#include "framework/CDebugger.h"
#include "framework/CDisposer.h"
#include "framework/CSimulationManager.h"
#include "framework/IPrompt.h"
#include "framework/NameLists.h"
#include "modules/dravo/model/CDravoItem.h"
#include "selection/CCellPackSelectable.h"
#include "selection/CPolygonPackSelectable.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace
{
const qint64 g_nPolygonMask = 0x20000;
constexpr int MaxReportPolygonVertices = 256;
constexpr qint64 VertexBytes = 24;

void reportSkippedPolygons(const QString& path, qint64 skipped)
{
    if (skipped > 0)
        Debugger()->Debug(QStringLiteral("Skipped %1 polygon(s) of more than %2 vertices in %3")
                              .arg(skipped)
                              .arg(MaxReportPolygonVertices)
                              .arg(path));
}

bool readVertex(QDataStream& stream, DVector3D& vertex)
{
    stream >> vertex.x;
    if (stream.status() != QDataStream::Ok)
        return false;
    stream >> vertex.y;
    if (stream.status() != QDataStream::Ok)
        return false;
    stream >> vertex.z;
    return stream.status() == QDataStream::Ok;
}

// Reads one record's header; false at the end of the file or a face outside 0..5.
bool readRecordHeader(QDataStream& stream, QString& label, quint32& count)
{
    quint32 face = 0;
    qint32 ijk[3] = {0, 0, 0};
    double s = 0.0;
    double sq = 0.0;
    stream >> face;
    if (stream.status() != QDataStream::Ok || face > 5)
        return false;
    for (qint32& index : ijk) {
        stream >> index;
        if (stream.status() != QDataStream::Ok)
            return false;
    }
    stream >> count;
    if (stream.status() != QDataStream::Ok)
        return false;
    stream >> s;
    if (stream.status() != QDataStream::Ok)
        return false;
    stream >> sq;
    if (stream.status() != QDataStream::Ok)
        return false;
    label = QStringLiteral("%1 IJK: [%2, %3, %4], N: %5, S: %6, Sq: %7")
                .arg(getFaceNameList().value(int(face)))
                .arg(ijk[0])
                .arg(ijk[1])
                .arg(ijk[2])
                .arg(count)
                .arg(QString::number(s, 'g', 6), QString::number(sq, 'g', 6));
    return true;
}

// A vertex "[x, y, z]" of a text report's line (brackets already known there).
bool parseVertexLine(QString line, DVector3D& vertex)
{
    line = line.trimmed();
    line.remove('[');
    line.remove(']');
    const QStringList parts = line.split(',');
    if (parts.size() != 3)
        return false;
    double values[3];
    for (int c = 0; c < 3; ++c) {
        bool ok = false;
        values[c] = parts.at(c).toDouble(&ok);
        if (!ok || !std::isfinite(values[c]))
            return false;
    }
    vertex = DVector3D(values[0], values[1], values[2]);
    return true;
}

void reportUnopenedFile(const QString& path, const QString& why)
{
    Prompt().message(nullptr, PromptCritical, QCoreApplication::translate("Dravo", "Read File"),
                     QCoreApplication::translate("Dravo", "Failed to open file %1 for reading: %2").arg(path, why),
                     PromptButton::Ok);
}
} // namespace

void SPolygonPack::append(const QVector<DVector3D>& polygon, const QString& name)
{
    polygons.append(polygon);
    triangles.append(CGeometry::triangulatePolygon(polygon));
    names.append(name);
}

bool CDravoSimulation::readForceReport(const QString& path, SPolygonPack& pack, QString* why)
{
    QFile file(path);
    if (!RegularFile::open(file, QIODevice::ReadOnly, why))
        return false;
    QDataStream stream(&file);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
    QString label;
    quint32 polygonCount = 0;
    qint64 skipped = 0;
    while (readRecordHeader(stream, label, polygonCount)) {
        for (quint32 p = 0; p < polygonCount; ++p) {
            quint32 vertexCount = 0;
            stream >> vertexCount;
            if (stream.status() != QDataStream::Ok || vertexCount == 0)
                break;
            if (vertexCount > quint32(MaxReportPolygonVertices)) {
                const qint64 bytes = qint64(vertexCount) * VertexBytes;
                if (bytes > file.size() - file.pos() || !file.seek(file.pos() + bytes)) {
                    stream.setStatus(QDataStream::ReadPastEnd);
                    break;
                }
                ++skipped;
                continue;
            }
            QVector<DVector3D> polygon;
            DVector3D vertex;
            while (quint32(polygon.size()) < vertexCount && readVertex(stream, vertex))
                polygon.append(vertex);
            if (quint32(polygon.size()) != vertexCount)
                break;
            pack.append(polygon, label);
        }
        if (stream.status() != QDataStream::Ok)
            break;
    }
    reportSkippedPolygons(path, skipped);
    return true;
}

bool CDravoSimulation::readForceReportText(const QString& path, SPolygonPack& pack, QString* why)
{
    QFile file(path);
    if (!RegularFile::open(file, QIODevice::ReadOnly | QIODevice::Text, why))
        return false;
    QTextStream stream(&file);
    QString name;
    QVector<DVector3D> polygon;
    // Vertices of the current polygon, kept or not.
    qint64 vertexCount = 0;
    qint64 skipped = 0;
    const auto finish = [&] {
        if (vertexCount > MaxReportPolygonVertices)
            ++skipped;
        else if (!polygon.isEmpty())
            pack.append(polygon, name);
        name.clear();
        polygon.clear();
        vertexCount = 0;
    };
    QString line;
    while (stream.readLineInto(&line)) {
        if (line.contains('#')) {
            line.remove('#');
            name = line;
        }
        if (line.contains('[')) {
            DVector3D vertex;
            if (parseVertexLine(line, vertex) && ++vertexCount <= MaxReportPolygonVertices)
                polygon.append(vertex);
        } else if (vertexCount > 0) {
            finish();
        }
    }
    if (vertexCount > 0)
        finish();
    reportSkippedPolygons(path, skipped);
    return true;
}

bool CDravoSimulation::readPolygonData(const QString& echoPath)
{
    const QVector<qint64> viewIds = SimulationManager()->getSimulationViewIdList(getId());
    const QString folder = QFileInfo(echoPath).path();
    for (CItem* item : getItemList(ItemTypeZone)) {
        auto* zone = dynamic_cast<CDravoItem*>(item);
        if (!zone)
            continue;
        // The run name comes from the echo: a report is only ever read inside the run directory.
        const QString name = zone->getAnalyzeName();
        if (name.isEmpty() || name.contains('/') || name.contains(QChar(0)))
            continue;
        const QString binaryPath = QStringLiteral("%1/%2.force").arg(folder, name);
        const QString textPath = QStringLiteral("%1.fmt").arg(binaryPath);
        SPolygonPack pack;
        QString why;
        if (QFileInfo::exists(binaryPath)) {
            if (!readForceReport(binaryPath, pack, &why)) {
                reportUnopenedFile(binaryPath, why);
                continue;
            }
        } else if (QFileInfo::exists(textPath)) {
            if (!readForceReportText(textPath, pack, &why)) {
                reportUnopenedFile(textPath, why);
                continue;
            }
        }
        if (pack.polygons.isEmpty())
            continue;
        for (qint64 viewId : viewIds) {
            auto* selectable = new CPolygonPackSelectable(g_nPolygonMask, getId(), viewId, zone->getId(),
                                                          pack.polygons, pack.triangles, pack.names);
            selectable->setVisible(false, false);
        }
    }
    return true;
}

// ---------------------------------------------------------------- status words

namespace
{
struct SStatusFamily
{
    qint64 mask;
    Qt::GlobalColor color;
    bool visible;
};

// Interpolation errors, solver warnings and used interpolation kinds.
const SStatusFamily g_StatusFamilies[] = {
    {0x8000, Qt::red, true},
    {0x4000, Qt::yellow, false},
    {0x10000, Qt::blue, false},
};

struct SStatusField
{
    DRAVOVariable_e variable;
    int family;
};

// The status variables that make packs, in the order they are tested.
const SStatusField g_StatusFields[] = {
    {DravoVariableNoInterpolation, 0},
    {DravoVariableUnwiseCells, 1},
    {DravoVariableNegativeJacobian, 1},
    {DravoVariableNoLogical, 1},
    {DravoVariableNoTrilinear, 1},
    {DravoVariableInnerInterpolation, 1},
    {DravoVariableFreestreamInterpolation, 1},
    {DravoVariableLayers1, 1},
    {DravoVariableUnhandledInterpolation, 1},
    {DravoVariableInsufficientInterpolation, 1},
    {DravoVariableGeometricInterpolation, 2},
    {DravoVariableLogicalInterpolation, 2},
    {DravoVariableTrilinearInterpolation, 2},
    {DravoVariableMBInterpolation, 2},
    {DravoVariableAMRInterpolation, 2},
    {DravoVariableFirstOrder, 2},
};
constexpr int g_nStatusFieldCount = int(sizeof(g_StatusFields) / sizeof(g_StatusFields[0]));
} // namespace

void CDravoSimulation::createErrorWarningPack()
{
    const qint64 simulationId = getId();
    const qint64 variableId =
        VariableManager()->searchVariable(simulationId, QStringLiteral("TAVLO.ERR"), VariablePosition_CellCentres);
    if (variableId == -1)
        return;
    const QVector<qint64> viewIds = SimulationManager()->getSimulationViewIdList(simulationId);

    quint64 masks[g_nStatusFieldCount];
    qint64 firstBits[g_nStatusFieldCount];
    for (int f = 0; f < g_nStatusFieldCount; ++f) {
        firstBits[f] = getDravoVariableBitStart(g_StatusFields[f].variable);
        const qint64 amount = getDravoVariableBitAmount(g_StatusFields[f].variable);
        masks[f] = ((amount >= 64 ? ~quint64(0) : (quint64(1) << amount) - 1)) << firstBits[f];
    }

    CDisposer disposer;
    for (qint64 zoneId : getItemIdList(ItemTypeZone)) {
        const CItem* zone = getItem(zoneId, -1);
        if (!zone)
            continue;
        // Every node or cell index of the zone lies within its point counts.
        const IVector3D dimension = zone->getGridDimension();
        const IVector3D last(qMax<qint64>(dimension.i, 1), qMax<qint64>(dimension.j, 1),
                             qMax<qint64>(dimension.k, 1));
        ISolution* solution =
            SolutionManager()->getSolution(variableId, simulationId, zoneId, -1.0, IVector3D(1, 1, 1), last);
        if (!solution)
            continue;
        disposer.append(solution);
        auto* structured = dynamic_cast<IStructredSolution*>(solution);
        // An error file that cannot be read marks no cell.
        if (!structured || solutionLacksValues(solution))
            continue;

        QVector<IVector3D> cells[g_nStatusFieldCount];
        const IVector3D minimum = structured->getIJKMin();
        const IVector3D maximum = structured->getIJKMax();
        for (qint64 i = minimum.i; i <= maximum.i; ++i)
            for (qint64 j = minimum.j; j <= maximum.j; ++j)
                for (qint64 k = minimum.k; k <= maximum.k; ++k) {
                    const qint64 ijk[3] = {i, j, k};
                    const quint64 word = quint64(structured->getByteScalar(ijk));
                    for (int f = 0; f < g_nStatusFieldCount; ++f)
                        if (((word & masks[f]) >> firstBits[f]) == 1)
                            cells[f].append(IVector3D(i, j, k));
                }

        for (int f = 0; f < g_nStatusFieldCount; ++f) {
            if (cells[f].isEmpty())
                continue;
            const SStatusFamily& family = g_StatusFamilies[g_StatusFields[f].family];
            for (qint64 viewId : viewIds) {
                auto* selectable =
                    new CCellPackSelectable(family.mask, simulationId, viewId, zoneId, cells[f], -1, QString());
                selectable->setWireframeColor(QColor(family.color), false);
                selectable->setVisible(family.visible, false);
            }
        }
    }
    disposer.disposeSelf();
}
