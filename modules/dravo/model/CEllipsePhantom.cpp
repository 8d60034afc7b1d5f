/*
 * Keeps an elliptic phantom's axis ends, semi-axis, span and turn angle as parameters and derives
 * its transform, drawings and export text from them. Editing an axis end or the angle stores the
 * value first and then calls updateSelectable, which rebuilds the shape transform before the
 * drawables receive new values. On export, the header line refers to vertices by name, and
 * writeVertices has to define them under those same names.
 */
#include "modules/dravo/model/CEllipsePhantom.h"

#include "modules/dravo/selection/CEllipseSelectable.h"
#include "view/CEllipseDrawable.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cmath>

namespace
{
const double Pi = 3.141592653589793;

// Being a function, it looks up the translation at each call, so the message follows the
// translator installed at that moment.
QString refusal()
{
    return QCoreApplication::translate("CEllipsePhantom", "Ellipse semi-axis must be positive");
}
} // namespace

CEllipsePhantom::CEllipsePhantom() : CPhantom(PhantomKindEllipse)
{
    // During construction this virtual call resolves to this class's own updateData.
    updateData();
}

CEllipsePhantom::~CEllipsePhantom() = default;

DVector3D CEllipsePhantom::getA1() const
{
    return mapByPhantom(getStoredA1());
}

DVector3D CEllipsePhantom::getA2() const
{
    return mapByPhantom(getStoredA2());
}

void CEllipsePhantom::setA1(const DVector3D& point)
{
    if (storeShownPoint("A1", point, DVector3D(0, 0, 0)))
        updateSelectable();
}

void CEllipsePhantom::setA2(const DVector3D& point)
{
    if (storeShownPoint("A2", point, DVector3D(1, 0, 0)))
        updateSelectable();
}

void CEllipsePhantom::setA1(Axis_e axis, double value)
{
    // The coordinate is replaced in the shown point, since the setter called below expects a shown
    // point too.
    DVector3D point;
    if (replaceCoordinate(getA1(), axis, value, &point))
        setA1(point);
}

void CEllipsePhantom::setA2(Axis_e axis, double value)
{
    DVector3D point;
    if (replaceCoordinate(getA2(), axis, value, &point))
        setA2(point);
}

double CEllipsePhantom::getA() const
{
    return getHalfAxis();
}

void CEllipsePhantom::setA(double value)
{
    setHalfAxis(value, refusal());
}

double CEllipsePhantom::getB() const
{
    return getSemiAxis();
}

void CEllipsePhantom::setB(double value)
{
    setSemiAxis(value, refusal());
}

double CEllipsePhantom::getSpan() const
{
    return getParameterDouble("Span", 1);
}

void CEllipsePhantom::setSpan(double span)
{
    setSpanValue(span);
}

double CEllipsePhantom::getSignedSpan() const
{
    // The sign carries the mirroring: a stored span of 2 becomes -2 when the phantom is not
    // right-handed.
    return getIsRightHand() ? getSpan() : -getSpan();
}

double CEllipsePhantom::getAngleDeg() const
{
    return getParameterDouble("AngleDeg", 0);
}

void CEllipsePhantom::setAngleDeg(double angle)
{
    if (!acceptsNumbers({angle}, "an angle"))
        return;
    // Both limits are accepted. A NaN compares false here, so the range test alone would not stop
    // it; the number check has to come first.
    if (std::fabs(angle) > 360) {
        showInputError(QCoreApplication::translate("CEllipsePhantom", "Ellipse angle outside range [-360, 360]"));
        return;
    }
    setParameter("AngleDeg", angle, 0.0);
    updateSelectable();
}

void CEllipsePhantom::updateData()
{
    // Converts degrees to radians with the sign reversed: 90 degrees is passed as about -1.571.
    setShapeAlong(getStoredA1(), getStoredA2(), getAngleDeg() * Pi / -180);
}

void CEllipsePhantom::updateSelectable()
{
    updateData();
    updateKindSelectables<CEllipseSelectable>("CEllipseSelectable",
                                              [this](CEllipseDrawable* drawable) { showDrawingValues(drawable); });
}

void CEllipsePhantom::showDrawingValues(CEllipseDrawable* drawable) const
{
    drawable->setA(getA());
    drawable->setB(getB());
    drawable->setSpan(getSignedSpan());
}

void CEllipsePhantom::createSelectable(qint64 viewId) const
{
    createKindSelectable<CEllipseSelectable>(
        viewId, [this](CEllipseDrawable* drawable) { showDrawingValues(drawable); },
        [this](qint64 view) {
            // A new selectable takes the same A, B and signed span that showDrawingValues hands to
            // a drawable; a new drawing value belongs in both places.
            return new CEllipseSelectable(getMask(), getSimulationId(), view, getId(), getA(), getB(), getSignedSpan());
        });
}

bool CEllipsePhantom::exportHeader(QTextStream& stream, PhantomHeader_e header) const
{
    return writeShapeLine(stream, header,
                          QStringLiteral("ellipse a1 %1.a1 a2 %1.a2 b %1.b span %2 %3")
                              .arg(getNameInFile(-1), number(getSignedSpan()), sideWord()));
}

bool CEllipsePhantom::writeVertices(QTextStream& stream) const
{
    // B lies on the local y axis, so mapping (0, B, 0) by the effective transform includes the
    // turn angle.
    const DVector3D b = toItemFrame(m_EffectiveTransform.m_Matrix.Map(DVector3D(0, getB(), 0)));
    stream << axisVertexLines() << vertexLine(getNameInFile(-1) + QStringLiteral(".b "), b);
    return true;
}

bool CEllipsePhantom::hasFiniteValues() const
{
    const DVector3D a1 = getStoredA1();
    const DVector3D a2 = getStoredA2();
    // A is not listed because it is half the axis length and so follows from the two ends.
    return allFinite({a1.x, a1.y, a1.z, a2.x, a2.y, a2.z, getB(), getSpan(), getAngleDeg()}) &&
           CPhantom::hasFiniteValues();
}
