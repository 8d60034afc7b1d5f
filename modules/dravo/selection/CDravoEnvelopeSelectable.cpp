/*
 * Draws an index box of a zone as six surface drawables and keeps them in step with its two stored
 * corners. Both constructors set the corners and then share one build step, which creates the
 * faces and registers the object if asked. Later corner changes all pass through moveCorner(),
 * which adjusts the existing drawables instead of making new ones. The status and column texts are
 * formed from the stored corners.
 */
#include "modules/dravo/selection/CDravoEnvelopeSelectable.h"

#include "framework/CSelectableManager.h"
#include "modules/dravo/selection/DravoSelectableSupport.h"
#include "selection/CItemSelectable.h"
#include "view/CSurfaceDrawable.h"

namespace
{
// The drawable list's order of the faces.
const Face_e g_DrawOrder[6] = {Face_Imin, Face_Jmin, Face_Kmin, Face_Imax, Face_Jmax, Face_Kmax};
} // namespace

CDravoEnvelopeSelectable::CDravoEnvelopeSelectable(long long mask, long long simulationId, long long viewId,
                                                   long long itemId, bool registerIt)
    : CSelectable(mask, simulationId, viewId, itemId, false),
      m_IJKMin(1, 1, 1),
      m_IJKMax(dravoZoneDimension(simulationId, itemId))
{
    build(registerIt);
}

CDravoEnvelopeSelectable::CDravoEnvelopeSelectable(long long mask, long long simulationId, long long viewId,
                                                   long long itemId, IVector3D ijkMin, IVector3D ijkMax,
                                                   long long envelopeId, bool registerIt)
    : CSelectable(mask, simulationId, viewId, itemId, false),
      m_IJKMin(ijkMin),
      m_IJKMax(ijkMax),
      m_nEnvelopeId(envelopeId)
{
    build(registerIt);
}

CDravoEnvelopeSelectable::~CDravoEnvelopeSelectable() = default;

void CDravoEnvelopeSelectable::build(bool registerIt)
{
    setUnifyType(0);
    setColumnCount(2);
    for (Face_e face : g_DrawOrder) {
        // Even faces lie on the minimum corner and odd ones on the maximum: face 4 is direction 2
        // at the minimum, face 5 direction 2 at the maximum.
        const IVector3D constant = face % 2 == 0 ? m_IJKMin : m_IJKMax;
        auto* drawable = new CSurfaceDrawable(getSimulationId(), getViewId(), getItemId(), Direction_e(face / 2),
                                              constant, m_IJKMin, m_IJKMax);
        drawable->setSelectable(this);
        // Indexed by face number, while the drawable list follows g_DrawOrder. moveCorner()
        // computes face numbers, so the two orders must not be mixed up.
        m_pFaces[face] = drawable;
        m_pDrawableList.append(drawable);
    }
    if (registerIt)
        SelectableManager()->addSelectable(this);
}

CSurfaceDrawable* CDravoEnvelopeSelectable::getFaceDrawable(Face_e face) const
{
    return face >= 0 && face < 6 ? m_pFaces[face] : nullptr;
}

void CDravoEnvelopeSelectable::setIJKMin(const IVector3D& value)
{
    if (value == m_IJKMin)
        return;
    // Components that did not change return early in moveCorner(), so the manager is told once for
    // each one that did.
    for (int d = 0; d < 3; ++d)
        setIJKMin(Direction_e(d), value[d]);
}

void CDravoEnvelopeSelectable::setIJKMax(const IVector3D& value)
{
    if (value == m_IJKMax)
        return;
    for (int d = 0; d < 3; ++d)
        setIJKMax(Direction_e(d), value[d]);
}

void CDravoEnvelopeSelectable::setIJKMin(Direction_e direction, long long value)
{
    moveCorner(false, direction, value);
}

void CDravoEnvelopeSelectable::setIJKMax(Direction_e direction, long long value)
{
    moveCorner(true, direction, value);
}

// Every face spans the box, so all six get the new range, but only one changes plane. Setting J of
// the maximum corner to 20 writes m_IJKMax[1] and moves face 2 * 1 + 1 = 3 to plane 20.
void CDravoEnvelopeSelectable::moveCorner(bool maximum, Direction_e direction, long long value)
{
    IVector3D& corner = maximum ? m_IJKMax : m_IJKMin;
    // The direction is tested before it indexes the corner; an invalid one is ignored.
    if (direction < 0 || direction > 2 || corner[direction] == value)
        return;
    corner[direction] = value;
    for (CSurfaceDrawable* drawable : m_pFaces) {
        if (maximum)
            drawable->setIJKMax(direction, value);
        else
            drawable->setIJKMin(direction, value);
    }
    // The face on that corner moves with it.
    m_pFaces[2 * direction + (maximum ? 1 : 0)]->setConstantValue(direction, value);
    SelectableManager()->updateSelectable(this);
}

qint64 CDravoEnvelopeSelectable::getItemOrder() const
{
    // Groups by envelope id, then by zone, for zone ids below 10000. The id -1 sorts ahead of
    // envelope 0: zone 12 gives 12 - 10000 = -9988.
    return getParameterInt(QStringLiteral("ItemOrder"), getItemId() + 10000 * m_nEnvelopeId);
}

QString CDravoEnvelopeSelectable::getStatusbarString() const
{
    // The three texts are filled in by one arg() call, so a percent sign within the zone's text is
    // not taken for a placeholder.
    return QString("Envelope (%2) - (%3) [%1]")
        .arg(CItemSelectable::getItemStatusbarString(getSimulationId(), getItemId()),
             dravoTripleText(m_IJKMin, true), dravoTripleText(m_IJKMax, true));
}

QString CDravoEnvelopeSelectable::getColumnText(qint64 column) const
{
    if (column == 0)
        return CItemSelectable::getItemColumnText(getSimulationId(), getItemId(), 0, getColumnCount());
    if (column == 1)
        return QString("(%1)-(%2)").arg(dravoTripleText(m_IJKMin, false), dravoTripleText(m_IJKMax, false));
    return " ";
}

ISelectable* CDravoEnvelopeSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    // The box and envelope id go in through the constructor, so the copy's faces are built in
    // place and need no move afterwards.
    auto* duplicate = new CDravoEnvelopeSelectable(getMask(), getSimulationId(), viewId, itemId, m_IJKMin, m_IJKMax,
                                                   m_nEnvelopeId, true);
    duplicate->copySelectableData(this);
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}
