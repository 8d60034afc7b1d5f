/*
 * Holds a cylinder as stored face centres and radii and derives the span, the shape transform, the
 * drawings and the export text from them. A setter that changes a value ends in updateSelectable,
 * which runs updateData before it passes values to the drawables. getP0 and getP1 return mapped
 * points, while updateData, writeVertices and hasFiniteValues start from the stored ones.
 */
#include "modules/dravo/model/CCylinderPhantom.h"

#include "modules/dravo/selection/CCylinderSelectable.h"
#include "view/CCylinderDrawable.h"

#include <QCoreApplication>
#include <QTextStream>

namespace
{
const DVector3D g_DefaultP0(0, 0, 0);
const DVector3D g_DefaultP1(1, 0, 0);
const QPointF g_DefaultRadii(0, 0.5);

DVector3D defaultPoint(const char* key)
{
    // Any key other than "P0" gets the default of the second face.
    return qstrcmp(key, "P0") == 0 ? g_DefaultP0 : g_DefaultP1;
}
} // namespace

CCylinderPhantom::CCylinderPhantom() : CPhantom(PhantomKindCylinder)
{
    // During construction this runs the class's own updateData, so "Span" and the shape transform
    // exist before any setter is called; the default points give a span of 1.
    updateData();
}

CCylinderPhantom::~CCylinderPhantom() = default;

DVector3D CCylinderPhantom::getP0() const
{
    return mapByPhantom(getParameterDVector3D("P0", g_DefaultP0));
}

DVector3D CCylinderPhantom::getP1() const
{
    return mapByPhantom(getParameterDVector3D("P1", g_DefaultP1));
}

void CCylinderPhantom::setP0(const DVector3D& point)
{
    setPoint("P0", point);
}

void CCylinderPhantom::setP1(const DVector3D& point)
{
    setPoint("P1", point);
}

void CCylinderPhantom::setPoint(const char* key, const DVector3D& point)
{
    // The drawings are refreshed only when storeShownPoint returns true.
    if (storeShownPoint(QLatin1String(key), point, defaultPoint(key)))
        updateSelectable();
}

void CCylinderPhantom::setP0(Axis_e axis, double value)
{
    DVector3D point;
    // Starts from the mapped point because setP0 expects a point as shown; when the replacement is
    // refused, nothing is stored.
    if (replaceCoordinate(getP0(), axis, value, &point))
        setP0(point);
}

void CCylinderPhantom::setP1(Axis_e axis, double value)
{
    DVector3D point;
    if (replaceCoordinate(getP1(), axis, value, &point))
        setP1(point);
}

QPointF CCylinderPhantom::getR0() const
{
    return getParameterQPointF("R0", g_DefaultRadii);
}

QPointF CCylinderPhantom::getR1() const
{
    return getParameterQPointF("R1", g_DefaultRadii);
}

bool CCylinderPhantom::setR0(const QPointF& radii, bool showMessages)
{
    return setRadii("R0", radii, showMessages);
}

bool CCylinderPhantom::setR1(const QPointF& radii, bool showMessages)
{
    return setRadii("R1", radii, showMessages);
}

bool CCylinderPhantom::setRadii(const char* key, const QPointF& radii, bool showMessages)
{
    // Has to come before the range tests: a comparison with NaN is false, so neither of them would
    // stop it.
    if (!acceptsNumbers({radii.x(), radii.y()}, "a radius"))
        return false;
    // QPointF compares approximately, so a change within its tolerance counts as none: it reports
    // success without storing or redrawing.
    if (radii == getParameterQPointF(QLatin1String(key), g_DefaultRadii))
        return true;
    QString refusal;
    // Zero and equal radii pass: (0, 0.5) and (0.5, 0.5) are stored, while (0.6, 0.5) and (-0.1,
    // 0.5) are refused.
    if (radii.x() < 0 || radii.y() < 0)
        refusal = QCoreApplication::translate("CCylinderPhantom", "Cylinder radius must be positive");
    else if (radii.x() > radii.y())
        refusal =
            QCoreApplication::translate("CCylinderPhantom", "Inner radius must be smaller or equal to outer radius");
    if (!refusal.isEmpty()) {
        if (showMessages)
            showInputError(refusal);
        return false;
    }
    setParameter(QLatin1String(key), radii, g_DefaultRadii);
    updateSelectable();
    return true;
}

double CCylinderPhantom::getSpan() const
{
    return getParameterDouble("Span", 1);
}

void CCylinderPhantom::updateData()
{
    const DVector3D p0 = getParameterDVector3D("P0", g_DefaultP0);
    const DVector3D p1 = getParameterDVector3D("P1", g_DefaultP1);
    // Measured between the stored points: (0,0,0) and (3,4,0) give 5. getSpan only reads this
    // parameter, so it is out of date until this runs after a point changes.
    setParameter("Span", (p1 - p0).length(), 1.0);
    setShapeAlong(p0, p1, 0);
}

void CCylinderPhantom::updateSelectable()
{
    // Must come first, as showDrawingValues hands the stored span to the drawables.
    updateData();
    updateKindSelectables<CCylinderSelectable>("CCylinderSelectable",
                                               [this](CCylinderDrawable* drawable) { showDrawingValues(drawable); });
}

void CCylinderPhantom::showDrawingValues(CCylinderDrawable* drawable) const
{
    drawable->setR0(getR0());
    drawable->setR1(getR1());
    drawable->setSpan(getSpan());
}

void CCylinderPhantom::createSelectable(qint64 viewId) const
{
    createKindSelectable<CCylinderSelectable>(
        viewId, [this](CCylinderDrawable* drawable) { showDrawingValues(drawable); },
        [this](qint64 view) {
            return new CCylinderSelectable(getMask(), getSimulationId(), view, getId(), getR0(), getR1(), getSpan());
        });
}

bool CCylinderPhantom::exportHeader(QTextStream& stream, PhantomHeader_e header) const
{
    const QString name = getNameInFile(-1);
    // In each pair x is the inner radius and y the outer one, so y goes to rmax and x to rmin. All
    // values go through one arg call, which keeps a "%" in a value from being taken for a
    // placeholder.
    const QPointF r0 = getR0();
    const QPointF r1 = getR1();
    // The cylinder has no "inside" word: its line ends after the last radius.
    return writeShapeLine(stream, header,
                          QStringLiteral("cylinder c1 %1.c1 c2 %1.c2 rmax1 %2 rmax2 %3 rmin1 %4 rmin2 %5%6")
                              .arg(name, number(r0.y()), number(r1.y()), number(r0.x()), number(r1.x()),
                                   getParameterBool("External", false) ? QStringLiteral(" outside") : QString()));
}

bool CCylinderPhantom::writeVertices(QTextStream& stream) const
{
    // The ".c1" and ".c2" names must stay equal to those in exportHeader, whose line refers to
    // these vertices.
    const QString name = getNameInFile(-1);
    stream << vertexLine(name + QStringLiteral(".c1"), vertexOf(getParameterDVector3D("P0", g_DefaultP0)))
           << vertexLine(name + QStringLiteral(".c2"), vertexOf(getParameterDVector3D("P1", g_DefaultP1)));
    return true;
}

bool CCylinderPhantom::hasFiniteValues() const
{
    const DVector3D p0 = getParameterDVector3D("P0", g_DefaultP0);
    const DVector3D p1 = getParameterDVector3D("P1", g_DefaultP1);
    const QPointF r0 = getR0();
    const QPointF r1 = getR1();
    return allFinite({p0.x, p0.y, p0.z, p1.x, p1.y, p1.z, r0.x(), r0.y(), r1.x(), r1.y()}) &&
           CPhantom::hasFiniteValues();
}
