/*
 * Keeps reference values and motion stages as item parameters and writes them with the children as
 * one solver block. A stage exists as long as its parameter pack does: createStage makes the pack
 * and hands out the id that the span methods take. Export first gathers the stages and checks all
 * numbers, so nothing is written for a bad one. It then opens the block, lets the base class write
 * the children, and closes it again.
 */
#include "modules/dravo/model/CFormation.h"

#include "core/CByteWriter.h"
#include "framework/CDebugger.h"
#include "modules/dravo/solver/DravoTables.h"

#include <QTextStream>

#include <cmath>

namespace
{
// Stands for a value that is not set. It is finite, so it passes the check in export and has to be
// compared for separately.
const double g_dUnset = 999999;
const DVector3D g_UnsetVector(g_dUnset, g_dUnset, g_dUnset);

QString stageKey(qint64 stageId, const char* name)
{
    return QStringLiteral("Stage.%1.%2").arg(stageId).arg(QLatin1String(name));
}

QString real(double value)
{
    // Ten significant digits in the shorter of plain and exponent notation: 1234567.891234 is
    // written as 1234567.891.
    return QString::number(value, 'g', 10);
}

bool isFinite(const DVector3D& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}

CFormation::CFormation()
{
    setItemType(ItemTypeFormation);
    setMask(512);
    setIsContainer(true);
    setDescription(QStringLiteral("0 Item(s)"));
}

CFormation::~CFormation() = default;

qint64 CFormation::getStageCount() const
{
    return getSubParameterIdList("Stage").size();
}

qint64 CFormation::getStageId(qint64 index) const
{
    const QVector<long long> ids = getSubParameterIdList("Stage");
    // The range is tested on the full 64-bit index, so narrowing it to int afterwards cannot
    // change it.
    return index >= 0 && index < ids.size() ? ids.at(int(index)) : -1;
}

qint64 CFormation::getStageIndex(qint64 stageId) const
{
    return getSubParameterIdList("Stage").indexOf(stageId);
}

qint64 CFormation::createStage()
{
    const QVector<long long> ids = getSubParameterIdList("Stage");
    // Relies on the id list ending with its highest id. Stages 1, 2 and 5 give 6; the gaps are not
    // filled, but the id of a removed last stage is given out again.
    const qint64 id = ids.isEmpty() ? 1 : ids.last() + 1;
    // A new stage has no spans yet, and stages are found by their parameters. This entry, written
    // with a value other than its default, makes the pack exist, so that the stage is counted.
    setParameter(stageKey(id, "Junk"), 1.0, g_dUnset);
    return id;
}

void CFormation::deleteStage(qint64 stageId)
{
    // Clears the whole pack, including the entry that createStage wrote, so the id leaves the
    // list.
    if (getStageIndex(stageId) >= 0)
        clearSubParameter(QStringLiteral("Stage.%1").arg(stageId));
}

double CFormation::getStageSpanMin(qint64 stageId) const
{
    return getParameterDouble(stageKey(stageId, "SpanMin"), g_dUnset);
}

double CFormation::getStageSpanMax(qint64 stageId) const
{
    return getParameterDouble(stageKey(stageId, "SpanMax"), g_dUnset);
}

// Does not check that the id is a stage; callers are expected to pass one from createStage or
// getStageId.
void CFormation::setStageSpanMin(qint64 stageId, double value)
{
    setParameter(stageKey(stageId, "SpanMin"), value, g_dUnset);
}

void CFormation::setStageSpanMax(qint64 stageId, double value)
{
    setParameter(stageKey(stageId, "SpanMax"), value, g_dUnset);
}

DVector3D CFormation::getRefLength() const
{
    return getParameterDVector3D("1D.RefLength", g_UnsetVector);
}

void CFormation::setRefLength(const DVector3D& length)
{
    setParameter("1D.RefLength", length, g_UnsetVector);
}

DVector3D CFormation::getRefPoint() const
{
    return getParameterDVector3D("1D.RefPoint", g_UnsetVector);
}

void CFormation::setRefPoint(const DVector3D& point)
{
    setParameter("1D.RefPoint", point, g_UnsetVector);
}

bool CFormation::copyItemData(CItem* source)
{
    // Past this test the source has the same parameter keys. Its stages and children are not taken
    // over.
    if (!source || source->getItemType() != getItemType())
        return false;
    setParameter("1D.RefArea", source->getParameterDouble("1D.RefArea", g_dUnset), g_dUnset);
    setParameter("1D.RefLength", source->getParameterDVector3D("1D.RefLength", g_UnsetVector), g_UnsetVector);
    setParameter("1D.RefPoint", source->getParameterDVector3D("1D.RefPoint", g_UnsetVector), g_UnsetVector);
    setParameter("1D.RefPointInside", source->getParameterBool("1D.RefPointInside", false), false);
    setName(source->getName(0), 0);
    return true;
}

QByteArray CFormation::getItemData() const
{
    const DVector3D length = getRefLength();
    const DVector3D point = getRefPoint();
    CByteWriter writer;
    // The order of the fields is the format of the bytes. They cover the same values that
    // copyItemData takes, so a value added to one belongs in the other too.
    writer << getParameterDouble("1D.RefArea", g_dUnset) << length.x << length.y << length.z << point.x << point.y
           << point.z << getParameterBool("1D.RefPointInside", false) << getName(0);
    return writer.bytes();
}

bool CFormation::exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) const
{
    const double area = getParameterDouble("1D.RefArea", g_dUnset);
    const DVector3D length = getRefLength();
    const DVector3D point = getRefPoint();
    const bool pointInside = getParameterBool("1D.RefPointInside", false);
    QVector<qint64> stages;
    // One flag gathers the checks of the reference values and of every span, so the refusal below
    // comes before the first line is written.
    bool finite = std::isfinite(area) && isFinite(length) && isFinite(point);
    for (long long id : getSubParameterIdList("Stage"))
    {
        stages.append(id);
        finite = finite && std::isfinite(getStageSpanMin(id)) && std::isfinite(getStageSpanMax(id));
    }
    if (!finite)
    {
        Debugger()->Debug(QStringLiteral("Formation %1: a reference value or span is not finite; it is not written")
                              .arg(getId()));
        return false;
    }

    const QString name = getNameInFile(-1);
    const QString vertexName = name + QStringLiteral(".vertex");
    // Built once because it goes to one of two places: before the refpoint command or after the
    // block is closed.
    const QString vertexLine =
        QStringLiteral("-vertex %1 %2 %3 %4\n").arg(vertexName, real(point.x), real(point.y), real(point.z));
    // Only the first component decides, so a point with x unset is left out even if y and z have
    // values.
    const bool hasPoint = point.x != g_dUnset;
    stream << "-formation new " << name << "\n";
    if (area != g_dUnset)
        stream << "-formation refarea " << real(area) << "\n";
    if (length.x != g_dUnset)
        stream << QStringLiteral("-formation reflen %1 %2 %3\n").arg(real(length.x), real(length.y), real(length.z));
    if (hasPoint)
    {
        // With the point inside, its vertex is written while the block is open and so ahead of the
        // command that names it. Otherwise the command comes first and the vertex follows after
        // the clear line.
        if (pointInside)
            stream << vertexLine;
        stream << "-formation refpoint " << vertexName << "\n";
    }
    // The -dof line is a heading for the spans and is left out when there are none.
    if (!stages.isEmpty())
    {
        stream << "-dof\n";
        for (qint64 id : stages)
            stream << QStringLiteral("span start %1 end %2\n").arg(real(getStageSpanMin(id)), real(getStageSpanMax(id)));
    }
    // The result is kept and not returned at once, so the block is closed even when a child's
    // export fails.
    const bool result = CDravoItem::exportInputFile(stream, excludedIds);
    stream << "-formation clear\n";
    if (hasPoint && !pointInside)
        stream << vertexLine;
    return result;
}
