/*
 * Stores a box as two corner points in the item's parameters and turns them into drawing values
 * and into the bounds of the shape line. A setter checks, stores and then refreshes the drawings,
 * so that they read the new corner. The corners go into the shape line as stored, without passing
 * through a placement transform.
 */
#include "modules/dravo/model/CRegionPhantom.h"

#include "modules/dravo/selection/CRegionSelectable.h"
#include "view/CRegionDrawable.h"

#include <QTextStream>

namespace
{
const double NotSet = 999999;
const DVector3D g_Unset(NotSet, NotSet, NotSet);
} // namespace

CRegionPhantom::CRegionPhantom() : CPhantom(PhantomKindRegion)
{}

CRegionPhantom::~CRegionPhantom() = default;

DVector3D CRegionPhantom::getStartPoint() const
{
    return getParameterDVector3D("Start", g_Unset);
}

DVector3D CRegionPhantom::getEndPoint() const
{
    return getParameterDVector3D("End", g_Unset);
}

void CRegionPhantom::setStartPoint(const DVector3D& point)
{
    // The marker 999999 is finite, so a corner with an unset coordinate passes this check and
    // leaves that side open.
    if (!acceptsNumbers({point.x, point.y, point.z}, "a corner"))
        return;
    setParameter("Start", point, g_Unset);
    updateSelectable();
}

void CRegionPhantom::setEndPoint(const DVector3D& point)
{
    if (!acceptsNumbers({point.x, point.y, point.z}, "a corner"))
        return;
    setParameter("End", point, g_Unset);
    updateSelectable();
}

void CRegionPhantom::updateSelectable()
{
    updateKindSelectables<CRegionSelectable>("CRegionSelectable",
                                             [this](CRegionDrawable* drawable) { showDrawingValues(drawable); });
}

void CRegionPhantom::showDrawingValues(CRegionDrawable* drawable) const
{
    drawable->setStartEndPoint(getStartPoint(), getEndPoint());
}

void CRegionPhantom::createSelectable(qint64 viewId) const
{
    createKindSelectable<CRegionSelectable>(
        viewId, [this](CRegionDrawable* drawable) { showDrawingValues(drawable); },
        [this](qint64 view) {
            return new CRegionSelectable(getMask(), getSimulationId(), view, getId(), getStartPoint(), getEndPoint());
        });
}

bool CRegionPhantom::exportHeader(QTextStream& stream, PhantomHeader_e header) const
{
    const DVector3D start = getStartPoint();
    const DVector3D end = getEndPoint();
    const double starts[3] = {start.x, start.y, start.z};
    const double ends[3] = {end.x, end.y, end.z};
    static const char* const axes[3] = {"x", "y", "z"};
    QString bounds;
    for (int axis = 0; axis < 3; ++axis) {
        double low = starts[axis];
        double high = ends[axis];
        // Only a pair with both values set is put in order: x from 5 to 2 becomes x > 2 x < 5.
        // Swapping an unset start of 999999 with an end of 3 would turn the upper bound into a
        // lower one.
        if (low != NotSet && high != NotSet && high < low)
            std::swap(low, high);
        if (low != NotSet)
            bounds += QStringLiteral(" %1 > %2").arg(QLatin1String(axes[axis]), number(low));
        if (high != NotSet)
            bounds += QStringLiteral(" %1 < %2").arg(QLatin1String(axes[axis]), number(high));
    }
    // Each bound brings its own leading space, so a box open on all sides gives just the word
    // region and the side word.
    return writeShapeLine(stream, header, QStringLiteral("region") + bounds + QLatin1Char(' ') + sideWord());
}

bool CRegionPhantom::writeVertices(QTextStream&) const
{
    return true;
}

bool CRegionPhantom::hasFiniteValues() const
{
    const DVector3D start = getStartPoint();
    const DVector3D end = getEndPoint();
    return allFinite({start.x, start.y, start.z, end.x, end.y, end.z}) && CPhantom::hasFiniteValues();
}
