/*
 * Keeps a polygon as numbered point parameters plus a count, and exports it as an extruded shape.
 * Edits to the points read the stored list, change it and pass it whole to setPointList, which
 * flattens it into one plane, rewrites the parameters and refreshes the drawings. Stored points
 * are in the phantom's base frame; getPoint and getPointList apply the phantom transform. A convex
 * polygon is exported in one piece by the base class, and any other is cut into triangles that
 * share one set of vertices.
 */
#include "modules/dravo/model/CFanPhantom.h"

#include "modules/dravo/selection/CFanSelectable.h"
#include "view/CFanDrawable.h"

#include "core/CGeometry.h"
#include "data/grid/GridGeometry.h"

#include <QTextStream>

namespace
{
const double NotSet = 999999;
// Serves as the default both when a point is written and when it is read; the two must agree, or a
// gap would read as a real point.
const DVector3D g_Unset(NotSet, NotSet, NotSet);

// The part before the dot must match the group name that getBasePointList lists and setPointList
// clears.
QString pointKey(qint64 index)
{
    return QStringLiteral("Points.%1").arg(index);
}
} // namespace

CFanPhantom::CFanPhantom() : CPhantom(PhantomKindFan)
{
    setPointList({DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(1, 1, 0), DVector3D(0, 1, 0)});
}

CFanPhantom::~CFanPhantom() = default;

QVector<DVector3D> CFanPhantom::getBasePointList() const
{
    // A damaged count must not lead past the points actually stored; a point
    // equal to the unset value is not stored, so gaps read as unset.
    const qint64 count = getParameterInt("PointCount", 0);
    // The highest stored index below the count sets the length. With a count of 10 and points 0,
    // 1, 2 and 5, six entries come back, 3 and 4 unset; with a count of 4, index 5 is ignored and
    // three come back. With nothing stored, -1 gives an empty list.
    qint64 last = -1;
    for (const QString& name : getDVector3DParameterNameList(QStringLiteral("Points"))) {
        bool ok = false;
        const qint64 index = name.toLongLong(&ok);
        if (ok && index < count)
            last = qMax(last, index);
    }
    QVector<DVector3D> points;
    points.reserve(int(last + 1));
    for (qint64 i = 0; i <= last; ++i)
        points.append(getParameterDVector3D(pointKey(i), g_Unset));
    return points;
}

QVector<DVector3D> CFanPhantom::getPointList() const
{
    QVector<DVector3D> points = getBasePointList();
    for (DVector3D& point : points)
        point = mapByPhantom(point);
    return points;
}

DVector3D CFanPhantom::getPoint(qint64 index) const
{
    // There is no range check here: an index without a stored point yields the unset value after
    // mapping.
    return mapByPhantom(getParameterDVector3D(pointKey(index), g_Unset));
}

void CFanPhantom::setPointList(const QVector<DVector3D>& points)
{
    // All points are checked before anything is cleared, so a refused list leaves the old polygon
    // whole.
    for (const DVector3D& point : points)
        if (!acceptsNumbers({point.x, point.y, point.z}, "a polygon point"))
            return;
    // Without this, a shorter list would leave the old higher-numbered points behind.
    clearSubParameter(QStringLiteral("Points"));
    const QVector<DVector3D> planar = calcPlanarPoints(points);
    for (int i = 0; i < planar.size(); ++i)
        setParameter(pointKey(i), planar.at(i), g_Unset);
    setParameter("PointCount", qint64(planar.size()), qint64(0));
    // Must come last, because the drawings read the points and the count back from the parameters.
    updateSelectable();
}

QVector<DVector3D> CFanPhantom::calcPlanarPoints(const QVector<DVector3D>& points) const
{
    QVector<DVector3D> planar = points;
    if (planar.size() <= 3)
        return planar;
    const DVector3D p0 = planar.at(0);
    // The first three points fix the plane and stay put; each later one moves along the normal by
    // its signed distance. After (0,0,0), (1,0,0), (1,1,0), a fourth point (0,1,0.5) has distance
    // 0.5 to the normal (0,0,1) and becomes (0,1,0).
    const DVector3D normal = cross(planar.at(1) - p0, planar.at(2) - p0).normalized();
    for (int i = 3; i < planar.size(); ++i)
        planar[i] = planar.at(i) - normal * planar.at(i).distanceToPlane(p0, normal);
    return planar;
}

void CFanPhantom::setPoint(qint64 index, const DVector3D& point)
{
    // Only the edited point is taken back through the phantom transform; the
    // others keep their stored values.
    QVector<DVector3D> points = getBasePointList();
    if (index < 0 || index >= points.size() || getPoint(index) == point)
        return;
    DVector3D stored;
    if (!acceptsNumbers({point.x, point.y, point.z}, "a polygon point") || !toStored(point, &stored))
        return;
    points[int(index)] = stored;
    // Moving one of the first three points can tilt the plane and shift the later ones; a later
    // point is itself pulled back into the plane.
    setPointList(points);
}

void CFanPhantom::setPoint(qint64 index, Axis_e axis, double value)
{
    DVector3D point;
    // An index outside the list is caught by the range test in the setPoint called here.
    if (replaceCoordinate(getPoint(index), axis, value, &point))
        setPoint(index, point);
}

DVector3D CFanPhantom::addPoint(const DVector3D& point)
{
    QVector<DVector3D> points = getBasePointList();
    DVector3D stored;
    if (!acceptsNumbers({point.x, point.y, point.z}, "a polygon point") || !toStored(point, &stored))
        return g_Unset;
    points.append(stored);
    setPointList(points);
    // Read back instead of returning the argument, since flattening may have moved the new point.
    return getPoint(points.size() - 1);
}

void CFanPhantom::removePoint(qint64 index)
{
    QVector<DVector3D> points = getBasePointList();
    if (index < 0 || index >= points.size())
        return;
    points.remove(int(index));
    // Rewriting the whole list renumbers the points after the removed one, so indices held by a
    // caller may no longer fit.
    setPointList(points);
}

void CFanPhantom::swapPoint(qint64 a, qint64 b)
{
    QVector<DVector3D> points = getBasePointList();
    if (a < 0 || b < 0 || a >= points.size() || b >= points.size())
        return;
    std::swap(points[int(a)], points[int(b)]);
    // List order is the order of the outline, so a swap can change the shape as well as the
    // numbering.
    setPointList(points);
}

double CFanPhantom::getSpan() const
{
    return getParameterDouble("Span", 1);
}

void CFanPhantom::setSpan(double span)
{
    setSpanValue(span);
}

void CFanPhantom::updateSelectable()
{
    updateKindSelectables<CFanSelectable>("CFanSelectable",
                                          [this](CFanDrawable* drawable) { showDrawingValues(drawable); });
}

void CFanPhantom::showDrawingValues(CFanDrawable* drawable) const
{
    // The drawables get the base points, without the phantom transform, while export works on the
    // mapped ones.
    drawable->setPointList(getBasePointList());
    drawable->setSpan(getSpan());
}

void CFanPhantom::createSelectable(qint64 viewId) const
{
    createKindSelectable<CFanSelectable>(
        viewId, [this](CFanDrawable* drawable) { showDrawingValues(drawable); },
        [this](qint64 view) {
            return new CFanSelectable(getMask(), getSimulationId(), view, getId(), getBasePointList(), getSpan());
        });
}

bool CFanPhantom::exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) const
{
    const QVector<DVector3D> points = getPointList();
    if (CGeometry::isConvex2DPolygon(CGeometry::convertPolygonTo2D(points)))
        return CPhantom::exportInputFile(stream, excludedIds);

    if (!beginSection(stream))
        return false;
    bool ok = true;
    bool verticesDone = false;
    // Headers refer to vertices by name, so the vertices go out before the first header, and just
    // once however many triangles follow. The flag also tells the code after the loop whether any
    // block was attempted.
    auto verticesOnce = [&] {
        if (!verticesDone && ok)
            ok = writeVertices(stream);
        verticesDone = true;
    };
    const bool kill = hasWrittenSubjects(PhantomActionKill, excludedIds);
    const bool revive = hasWrittenSubjects(PhantomActionRevive, excludedIds);
    const QString initial = initialValueText();

    const QVector<qint64> corners = CGeometry::triangulatePolygon(points);
    // Each three entries form one triangle: six entries give triangles 0 and 1, and with both kill
    // and revive subjects that makes four headers, each followed by its subject list.
    for (int t = 0; t + 2 < corners.size(); t += 3) {
        const qint64 triangle = t / 3;
        const IVector3D corner(corners.at(t), corners.at(t + 1), corners.at(t + 2));
        if (kill) {
            verticesOnce();
            if (ok) {
                exportHeaderTriangle(stream, PhantomHeaderKill, triangle, corner);
                ok = exportSubjectList(stream, PhantomActionKill, excludedIds);
            }
        }
        if (revive) {
            verticesOnce();
            if (ok) {
                exportHeaderTriangle(stream, PhantomHeaderRevive, triangle, corner);
                ok = exportSubjectList(stream, PhantomActionRevive, excludedIds);
            }
        }
        if (!initial.isEmpty()) {
            verticesOnce();
            if (ok)
                exportHeaderTriangle(stream, PhantomHeaderShape, triangle, corner);
            stream << initial << "\n";
        }
    }
    // Reached with the flag unset when no triangle had subjects or initial values to write; the
    // polygon then goes out whole, under a single kill header.
    if (!verticesDone)
        ok = ok && writeVertices(stream) && exportHeader(stream, PhantomHeaderKill) &&
             exportSubjectList(stream, PhantomActionKill, excludedIds);
    return ok;
}

bool CFanPhantom::exportHeader(QTextStream& stream, PhantomHeader_e header) const
{
    // A triangle number of -1 stands for the whole polygon, and the corners are then not used to
    // pick vertices.
    return exportHeaderTriangle(stream, header, -1, IVector3D(0, 0, 0));
}

bool CFanPhantom::exportHeaderTriangle(QTextStream& stream, PhantomHeader_e header, qint64 triangle,
                                       const IVector3D& corners) const
{
    QVector<qint64> indices;
    if (triangle == -1) {
        for (int i = 0; i < getBasePointList().size(); ++i)
            indices.append(i);
    } else {
        indices = {corners.i, corners.j, corners.k};
    }
    const QString name = getNameInFile(-1);
    QStringList items;
    // Indices count from 0 but vertex names from 1: corners 0, 2, 3 become p1, p3, p4.
    // writeVertices uses the same numbering.
    for (qint64 index : indices)
        items.append(QStringLiteral("np %1.p%2").arg(name, QString::number(index + 1)));

    DVector3D reference(0, 0, 1);
    DVector3D normal(0, 0, 1);
    if (indices.size() >= 3) {
        const DVector3D q0 = getPoint(0);
        // The first three points give the reference side. On a unit square in z = 0, left
        // unmapped, it is (0,0,-1); corners 0, 1, 2 agree and keep the span, while corners 0, 3, 2
        // give (0,0,1) and negate it, making up for their reversed winding.
        reference = cross(getPoint(2) - q0, getPoint(1) - q0).normalized();
        const DVector3D c0 = getPoint(corners.i);
        normal = cross(getPoint(corners.k) - c0, getPoint(corners.j) - c0).normalized();
    }
    const double span = dot(normal, reference) < 0 ? -getSpan() : getSpan();
    // Gives each triangle's shape its own name, numbered from 1.
    const QString suffix = triangle == -1 ? QString() : QStringLiteral("_Triangle%1").arg(triangle + 1);
    return writeShapeLine(stream, header,
                          QStringLiteral("fan.cylinder %1 span %2 %3").arg(items.join(' '), number(span), sideWord()),
                          suffix);
}

bool CFanPhantom::writeVertices(QTextStream& stream) const
{
    const QString name = getNameInFile(-1);
    const QVector<DVector3D> points = getPointList();
    // The points arrive already mapped by the phantom transform and are then converted to the item
    // frame.
    for (int i = 0; i < points.size(); ++i)
        stream << vertexLine(QStringLiteral("%1.p%2").arg(name, QString::number(i + 1)), toItemFrame(points.at(i)),
                             QStringLiteral("    "));
    return true;
}

bool CFanPhantom::hasFiniteValues() const
{
    for (const DVector3D& point : getBasePointList())
        if (!allFinite({point.x, point.y, point.z}))
            return false;
    // The span and the base class are checked only once each stored point has passed.
    return allFinite({getSpan()}) && CPhantom::hasFiniteValues();
}
