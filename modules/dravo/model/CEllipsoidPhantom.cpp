/*
 * Keeps the axis ends and cross semi-axis of an ellipsoid of revolution as parameters and derives
 * its transform, drawings and export text from them. An edited axis end is stored, then
 * updateSelectable rebuilds the shape transform and refreshes the drawings. Export needs one more
 * vertex at distance B from the axis, and the symmetry about the axis leaves its direction free,
 * so a fixed rule picks it.
 */
#include "modules/dravo/model/CEllipsoidPhantom.h"

#include "modules/dravo/selection/CEllipsoidSelectable.h"
#include "view/CEllipsoidDrawable.h"

#include "data/grid/GridGeometry.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cmath>

namespace
{
QString refusal()
{
    return QCoreApplication::translate("CEllipsoidPhantom", "Ellipsoid semi-axis must be positive");
}

// A unit direction across the axis d. The fixed reference direction serves
// unless d runs along it; then the coordinate axis least aligned with d does.
DVector3D acrossAxis(const DVector3D& d)
{
    const DVector3D reference(3.4, 19.7, 23.12);
    // The cross product is perpendicular to d: for d = (1, 0, 0) it is (0, -23.12, 19.7),
    // normalized to about (0, -0.761, 0.649). The limit below scales with both lengths, so the
    // test depends on the angle between them and not on the size of the axis.
    const DVector3D n = cross(d, reference);
    // Rounding leaves a tiny cross product for a d along the reference.
    if (n.length() > 1e-12 * d.length() * reference.length())
        return n.normalized();
    const double ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    // Ties go to x before y before z. For a d along the reference, x is the smallest component, so
    // the x axis is taken.
    const DVector3D axis =
        ax <= ay && ax <= az ? DVector3D(1, 0, 0) : (ay <= az ? DVector3D(0, 1, 0) : DVector3D(0, 0, 1));
    return cross(d, axis).normalized();
}
} // namespace

CEllipsoidPhantom::CEllipsoidPhantom() : CPhantom(PhantomKindEllipsoid)
{
    updateData();
}

CEllipsoidPhantom::~CEllipsoidPhantom() = default;

DVector3D CEllipsoidPhantom::getA1() const
{
    return mapByPhantom(getStoredA1());
}

DVector3D CEllipsoidPhantom::getA2() const
{
    return mapByPhantom(getStoredA2());
}

void CEllipsoidPhantom::setA1(const DVector3D& point)
{
    // Comparing first leaves the stored value untouched and skips the redraw when the shown point
    // does not change.
    if (point != getA1() && storeShownPoint("A1", point, DVector3D(0, 0, 0)))
        updateSelectable();
}

void CEllipsoidPhantom::setA2(const DVector3D& point)
{
    if (point != getA2() && storeShownPoint("A2", point, DVector3D(1, 0, 0)))
        updateSelectable();
}

void CEllipsoidPhantom::setA1(Axis_e axis, double value)
{
    DVector3D point;
    if (replaceCoordinate(getA1(), axis, value, &point))
        setA1(point);
}

void CEllipsoidPhantom::setA2(Axis_e axis, double value)
{
    DVector3D point;
    if (replaceCoordinate(getA2(), axis, value, &point))
        setA2(point);
}

double CEllipsoidPhantom::getA() const
{
    return getHalfAxis();
}

void CEllipsoidPhantom::setA(double value)
{
    setHalfAxis(value, refusal());
}

double CEllipsoidPhantom::getB() const
{
    return getSemiAxis();
}

void CEllipsoidPhantom::setB(double value)
{
    setSemiAxis(value, refusal());
}

void CEllipsoidPhantom::updateData()
{
    // The turn is zero because a solid of revolution looks the same at any angle about its axis.
    setShapeAlong(getStoredA1(), getStoredA2(), 0);
}

void CEllipsoidPhantom::updateSelectable()
{
    updateData();
    updateKindSelectables<CEllipsoidSelectable>("CEllipsoidSelectable",
                                                [this](CEllipsoidDrawable* drawable) { showDrawingValues(drawable); });
}

void CEllipsoidPhantom::showDrawingValues(CEllipsoidDrawable* drawable) const
{
    drawable->setA(getA());
    drawable->setB(getB());
}

void CEllipsoidPhantom::createSelectable(qint64 viewId) const
{
    createKindSelectable<CEllipsoidSelectable>(
        viewId, [this](CEllipsoidDrawable* drawable) { showDrawingValues(drawable); },
        [this](qint64 view) {
            // Only A and B are needed here: with no span, there is no sign to carry for a mirrored
            // phantom.
            return new CEllipsoidSelectable(getMask(), getSimulationId(), view, getId(), getA(), getB());
        });
}

bool CEllipsoidPhantom::exportHeader(QTextStream& stream, PhantomHeader_e header) const
{
    return writeShapeLine(stream, header,
                          QStringLiteral("ellipsoid a1 %1.a1 a2 %1.a2 b %1.b %2").arg(getNameInFile(-1), sideWord()));
}

bool CEllipsoidPhantom::writeVertices(QTextStream& stream) const
{
    const DVector3D a1 = vertexOf(getStoredA1());
    const DVector3D a2 = vertexOf(getStoredA2());
    // Starts at the midpoint of the mapped ends and goes B along a unit direction across the axis.
    // The direction depends only on the axis, so repeated exports of the same phantom give the
    // same vertex.
    const DVector3D b = (a1 + a2) * 0.5 + acrossAxis(a2 - a1) * getB();
    stream << axisVertexLines() << vertexLine(getNameInFile(-1) + QStringLiteral(".b "), b);
    return true;
}

bool CEllipsoidPhantom::hasFiniteValues() const
{
    const DVector3D a1 = getStoredA1();
    const DVector3D a2 = getStoredA2();
    return allFinite({a1.x, a1.y, a1.z, a2.x, a2.y, a2.z, getB()}) && CPhantom::hasFiniteValues();
}
